#include "presentation/club_workspace/zad_staff_access_widgets.h"

#include "core/theme/app_typography.h"
#include "widgets/custom_elevated_button.h"
#include "widgets/custom_outlined_button.h"
#include "widgets/flow_layout.h"
#include "widgets/plain_label.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace staff_widgets {

namespace {

QString hex(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

// A kit button of a compact height, for the rows of a panel rather than a full-width form.
BaseButton::Options compactButton()
{
    BaseButton::Options options;
    options.height = 36;
    return options;
}

} // namespace

QLabel *plainLabel(QWidget *parent, const QString &text)
{
    QLabel *label = ::plainLabel(text, parent);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(u"color: %1;"_s.arg(hex(colours::line)));
    return line;
}

HeaderRow headerRow(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(u"staffAccessHeader"_s);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(u"QPushButton { text-align: left; border: none; padding: 0; }"_s);
    auto *layout = new QHBoxLayout(button);
    layout->addWidget(new StaffGlyphView(StaffGlyph::Briefcase, QColor(AppTypography::ink), 22, button));
    auto *texts = new QVBoxLayout;
    auto *title = plainLabel(button, u"Рабочий профиль"_s);
    AppTypography::itemTitle().applyTo(title);
    texts->addWidget(title);
    auto *subtitle = plainLabel(button);
    subtitle->setObjectName(u"staffAccessSubtitle"_s);
    subtitle->setWordWrap(false);
    AppTypography::caption(colours::grey).applyTo(subtitle);
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    auto *chip = plainLabel(button);
    chip->setObjectName(u"staffAccessStatusChip"_s);
    AppTypography::chip(colours::grey).applyTo(chip);
    layout->addWidget(chip);
    auto *arrow = new StaffGlyphView(StaffGlyph::ExpandMore, colours::grey, 20, button);
    arrow->setObjectName(u"staffAccessArrow"_s);
    layout->addWidget(arrow);
    button->setMinimumHeight(layout->sizeHint().height());
    return {button, subtitle, chip, arrow};
}

void showStatus(QLabel *chip, const StatusLook &status)
{
    chip->setText(u"● "_s + status.label);
    chip->setProperty("statusLabel", status.label);
    chip->setStyleSheet(
        u"color: %1; background: %2; border-radius: 10px; padding: 2px 8px;"_s.arg(hex(status.colour),
                                                                                    hex(status.background)));
}

QLabel *note(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *label = plainLabel(parent, text);
    label->setObjectName(objectName);
    AppTypography::secondary(colours::grey).applyTo(label);
    return label;
}

QLabel *sectionTitle(QWidget *parent, const QString &text)
{
    auto *label = plainLabel(parent, text);
    AppTypography::subsectionTitle().applyTo(label);
    return label;
}

InfoRow infoRow(QWidget *parent, const QString &name, StaffGlyph icon, const QString &label)
{
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(new StaffGlyphView(icon, colours::grey, 20, row), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *caption = plainLabel(row, label);
    caption->setObjectName(name + u"Label"_s);
    AppTypography::caption(colours::grey).applyTo(caption);
    texts->addWidget(caption);
    auto *value = plainLabel(row);
    value->setObjectName(name + u"Value"_s);
    AppTypography::body().applyTo(value);
    value->setMaximumHeight(value->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(value);
    layout->addLayout(texts, 1);
    return {row, layout, caption, value};
}

QToolButton *iconButton(QWidget *parent, const QString &objectName, StaffGlyph glyph, const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setIconSize(QSize(18, 18));
    setGlyph(button, glyph);
    return button;
}

void setGlyph(QToolButton *button, StaffGlyph glyph)
{
    button->setIcon(staffGlyphIcon(glyph, colours::grey));
    button->setProperty("glyph", int(glyph));
}

ActionRow::ActionRow(const QString &objectName, StaffGlyph icon, const QString &title, const QString &subtitle,
                     RowKind kind, QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(objectName);
    setProperty("title", title);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(u"QPushButton { text-align: left; border: none; padding: 0; }"_s);
    const QColor colour = kind == RowKind::Danger ? colours::red : QColor(AppTypography::ink);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(new StaffGlyphView(icon, kind == RowKind::Danger ? colours::red : colours::grey, 20, this));
    auto *texts = new QVBoxLayout;
    auto *heading = plainLabel(this, title);
    AppTypography::itemTitle(colour).applyTo(heading);
    texts->addWidget(heading);
    auto *sub = plainLabel(this, subtitle);
    AppTypography::caption(colours::grey).applyTo(sub);
    texts->addWidget(sub);
    layout->addLayout(texts, 1);
    layout->addWidget(new StaffGlyphView(StaffGlyph::Chevron, colour, 18, this));
    setMinimumHeight(layout->sizeHint().height());
}

void ActionRow::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        fade();
}

void ActionRow::fade()
{
    if (isEnabled()) {
        setGraphicsEffect(nullptr);
        return;
    }
    auto *faded = new QGraphicsOpacityEffect(this);
    faded->setOpacity(0.45);
    setGraphicsEffect(faded);
}

BaseButton::Options formButton(std::optional<qreal> width)
{
    BaseButton::Options options;
    options.height = 40;
    options.width = width;
    return options;
}

void setButtonText(BaseButton *button, const QString &text)
{
    button->setText(text);
    button->label()->setText(text);
}

DangerBox dangerBox(QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(u"dangerConfirmation"_s);
    box->setStyleSheet(u"#dangerConfirmation { background: %1; border-radius: 12px; }"_s.arg(hex(colours::paleRed)));
    auto *layout = new QVBoxLayout(box);
    auto *text = plainLabel(box);
    text->setObjectName(u"dangerConfirmationText"_s);
    AppTypography::body().applyTo(text);
    layout->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new CustomOutlinedButton(u"Отмена"_s, compactButton(), box);
    cancel->setObjectName(u"dangerCancel"_s);
    cancel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    buttons->addWidget(cancel);
    BaseButton::Options red = compactButton();
    red.buttonStyle = ButtonStyle{.backgroundColor = colours::red, .foregroundColor = QColor(Qt::white)};
    auto *confirm = new CustomElevatedButton(QString(), red, box);
    confirm->setObjectName(u"dangerConfirm"_s);
    confirm->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    return {box, text, cancel, confirm};
}

QLabel *errorBox(QWidget *parent)
{
    auto *label = plainLabel(parent);
    label->setObjectName(u"staffAccessError"_s);
    AppTypography::body(colours::red).applyTo(label);
    label->setStyleSheet(u"background: %1; border-radius: 10px; padding: 8px;"_s.arg(hex(colours::paleRed)));
    return label;
}

TeamPills::TeamPills(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_empty = note(this, u"staffAccessNoTeams"_s, u"Команды пока не назначены"_s);
    layout->addWidget(m_empty);
}

void TeamPills::setLabels(const QStringList &labels)
{
    if (m_pills && labels == m_labels)
        return;
    m_labels = labels;
    delete m_pills;
    m_pills = new QWidget(this);
    m_pills->setObjectName(u"staffAccessTeamPills"_s);
    auto *flow = new FlowLayout(m_pills);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &text : labels) {
        auto *pill = plainLabel(m_pills, text);
        pill->setObjectName(u"staffAccessTeamPill"_s);
        pill->setWordWrap(false);
        AppTypography::chip(QColor(AppTypography::ink)).applyTo(pill);
        pill->setStyleSheet(u"background: %1; border-radius: 10px; padding: 2px 8px;"_s.arg(hex(colours::paleGreen)));
        flow->addWidget(pill);
    }
    layout()->addWidget(m_pills);
    m_pills->setVisible(!labels.isEmpty());
    m_empty->setVisible(labels.isEmpty());
}

} // namespace staff_widgets
