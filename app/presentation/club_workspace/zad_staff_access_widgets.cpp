#include "presentation/club_workspace/zad_staff_access_widgets.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace staff_widgets {

namespace {

QLabel *plainLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A flat button that lays out its own labels.
QPushButton *rowButton(QWidget *parent, const QString &objectName)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(u"QPushButton { text-align: left; border: none; padding: 0; }"_s);
    return button;
}

void fitToContent(QPushButton *button, QLayout *layout)
{
    button->setMinimumHeight(layout->sizeHint().height());
}

} // namespace

QWidget *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(u"color: #E6E8EB;"_s);
    return line;
}

QAbstractButton *headerRow(QWidget *parent, const QString &subtitle, const StatusLook &status, bool expanded)
{
    auto *button = rowButton(parent, u"staffAccessHeader"_s);
    auto *layout = new QHBoxLayout(button);
    layout->addWidget(plainLabel(button, u"💼"_s));
    auto *texts = new QVBoxLayout;
    auto *title = plainLabel(button, u"Рабочий профиль"_s);
    title->setStyleSheet(u"font-weight: bold;"_s);
    texts->addWidget(title);
    auto *sub = plainLabel(button, subtitle);
    sub->setObjectName(u"staffAccessSubtitle"_s);
    sub->setWordWrap(false);
    sub->setStyleSheet(u"color: #8A9099;"_s);
    texts->addWidget(sub);
    layout->addLayout(texts, 1);
    auto *chip = plainLabel(button, u"● "_s + status.label);
    chip->setObjectName(u"staffAccessStatusChip"_s);
    chip->setProperty("statusLabel", status.label);
    chip->setStyleSheet(u"color: %1; background: %2; border-radius: 10px; padding: 2px 8px;"_s.arg(status.colour,
                                                                                                  status.background));
    layout->addWidget(chip);
    auto *arrow = plainLabel(button, expanded ? u"▴"_s : u"▾"_s);
    arrow->setObjectName(u"staffAccessArrow"_s);
    layout->addWidget(arrow);
    fitToContent(button, layout);
    return button;
}

QLabel *note(QWidget *parent, const QString &objectName, const QString &text)
{
    auto *label = plainLabel(parent, text);
    label->setObjectName(objectName);
    label->setStyleSheet(u"color: #8A9099;"_s);
    return label;
}

QLabel *sectionTitle(QWidget *parent, const QString &text)
{
    auto *label = plainLabel(parent, text);
    label->setStyleSheet(u"font-weight: bold;"_s);
    return label;
}

InfoRow infoRow(QWidget *parent, const QString &name, const QString &label, const QString &value)
{
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *texts = new QVBoxLayout;
    auto *caption = plainLabel(row, label);
    caption->setObjectName(name + u"Label"_s);
    caption->setStyleSheet(u"color: #8A9099;"_s);
    texts->addWidget(caption);
    auto *shown = plainLabel(row, value);
    shown->setObjectName(name + u"Value"_s);
    shown->setMaximumHeight(shown->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(shown);
    layout->addLayout(texts, 1);
    return {row, layout};
}

QToolButton *iconButton(QWidget *parent, const QString &objectName, const QString &glyph, const QString &toolTip)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(glyph);
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    return button;
}

QAbstractButton *actionRow(QWidget *parent, const QString &objectName, const QString &title, const QString &subtitle,
                           RowKind kind, bool enabled)
{
    auto *button = rowButton(parent, objectName);
    button->setProperty("title", title);
    const QString colour = kind == RowKind::Danger ? u"#D92D20"_s : u"#1F2328"_s;
    auto *layout = new QHBoxLayout(button);
    auto *texts = new QVBoxLayout;
    auto *heading = plainLabel(button, title);
    heading->setStyleSheet(u"font-weight: bold; color: %1;"_s.arg(colour));
    texts->addWidget(heading);
    auto *sub = plainLabel(button, subtitle);
    sub->setStyleSheet(u"color: #8A9099; font-size: 11px;"_s);
    texts->addWidget(sub);
    layout->addLayout(texts, 1);
    auto *chevron = plainLabel(button, u"›"_s);
    chevron->setStyleSheet(u"color: %1;"_s.arg(colour));
    layout->addWidget(chevron);
    fitToContent(button, layout);
    button->setEnabled(enabled);
    if (!enabled) {
        auto *faded = new QGraphicsOpacityEffect(button);
        faded->setOpacity(0.45);
        button->setGraphicsEffect(faded);
    }
    return button;
}

DangerBox dangerBox(QWidget *parent, const QString &text, const QString &confirmText, bool enabled)
{
    auto *box = new QFrame(parent);
    box->setObjectName(u"dangerConfirmation"_s);
    box->setStyleSheet(u"#dangerConfirmation { background: #FFF1F1; border-radius: 12px; }"_s);
    auto *layout = new QVBoxLayout(box);
    auto *label = plainLabel(box, text);
    label->setObjectName(u"dangerConfirmationText"_s);
    layout->addWidget(label);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(u"Отмена"_s, box);
    cancel->setObjectName(u"dangerCancel"_s);
    cancel->setEnabled(enabled);
    buttons->addWidget(cancel);
    auto *confirm = new QPushButton(confirmText, box);
    confirm->setObjectName(u"dangerConfirm"_s);
    confirm->setEnabled(enabled);
    confirm->setStyleSheet(u"background: #D92D20; color: white; border-radius: 8px; padding: 6px 12px;"_s);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    return {box, cancel, confirm};
}

QWidget *teamPills(QWidget *parent, const QStringList &labels)
{
    if (labels.isEmpty())
        return note(parent, u"staffAccessNoTeams"_s, u"Команды пока не назначены"_s);
    constexpr int pillsPerLine = 3;
    auto *box = new QWidget(parent);
    box->setObjectName(u"staffAccessTeamPills"_s);
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < labels.size(); ++i) {
        auto *pill = plainLabel(box, labels[i]);
        pill->setObjectName(u"staffAccessTeamPill"_s);
        pill->setStyleSheet(u"background: #F3FAF6; border-radius: 10px; padding: 2px 8px;"_s);
        grid->addWidget(pill, i / pillsPerLine, i % pillsPerLine);
    }
    return box;
}

QLabel *errorBox(QWidget *parent, const QString &text)
{
    auto *label = plainLabel(parent, text);
    label->setObjectName(u"staffAccessError"_s);
    label->setStyleSheet(u"color: #D92D20; background: #FFF1F1; border-radius: 10px; padding: 8px;"_s);
    return label;
}

} // namespace staff_widgets
