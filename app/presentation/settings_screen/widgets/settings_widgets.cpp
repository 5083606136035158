#include "presentation/settings_screen/widgets/settings_widgets.h"

#include "toolkit/modal_layer.h"
#include "toolkit/switch_button.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace settings_widgets {

namespace {

const QColor accent(0x00, 0xA7, 0x50);

QLabel *text(const QString &value, const QString &style, QWidget *parent)
{
    auto *label = new QLabel(value, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget *card(const QString &objectName, const QString &style)
{
    auto *box = new QFrame;
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(objectName, style));
    auto *shadow = new QGraphicsDropShadowEffect(box);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, 12));
    box->setGraphicsEffect(shadow);
    return box;
}

QWidget *leftIcon(QWidget *parent)
{
    auto *tile = new QFrame(parent);
    tile->setFixedSize(42, 42);
    tile->setStyleSheet(QStringLiteral("background: #E8F7EF; border-radius: 14px;"));
    return tile;
}

QWidget *titleSubtitle(const QString &title, const QString &subtitle, QLabel **subtitleLabel, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(text(title, QStringLiteral("font-size: 13pt; font-weight: 700; color: #111827;"), box));
    auto *second = text(subtitle, QStringLiteral("font-size: 12pt; color: #6B7280;"), box);
    second->setObjectName(QStringLiteral("tileSubtitle"));
    layout->addWidget(second);
    if (subtitleLabel)
        *subtitleLabel = second;
    return box;
}

} // namespace

QWidget *headerCard(const QString &title, const QString &body)
{
    auto *box = card(QStringLiteral("settingsHeaderCard"), QStringLiteral("background: white; border-radius: 18px;"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(14, 14, 14, 14);
    auto *tile = leftIcon(box);
    tile->setFixedSize(46, 46);
    layout->addWidget(tile);
    auto *column = new QVBoxLayout;
    column->addWidget(text(title, QStringLiteral("font-weight: 700;"), box));
    column->addWidget(text(body, QStringLiteral("color: #6B7280;"), box));
    layout->addLayout(column, 1);
    return box;
}

QWidget *sectionTitle(const QString &title, const QString &trailing)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 4, 0);
    auto *heading = text(title.toUpper(), QStringLiteral("font-size: 9pt; color: #6B7280; letter-spacing: 1px;"), row);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    layout->addWidget(heading, 1);
    layout->addWidget(text(trailing, QStringLiteral("font-size: 9pt; color: #6B7280;"), row));
    return row;
}

QWidget *cardGroup(const QList<QWidget *> &rows)
{
    auto *box = card(QStringLiteral("settingsCardGroup"), QStringLiteral("background: white; border-radius: 18px;"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(6);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            auto *divider = new QFrame(box);
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: #EEF0F2;"));
            layout->addWidget(divider);
        }
        layout->addWidget(rows[i]);
    }
    return box;
}

QWidget *hint(const QString &value)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("settingsHint"));
    box->setStyleSheet(QStringLiteral("#settingsHint { background: #F3F4F6; border: 1px solid #E5E7EB; border-radius: 14px; }"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 10, 10, 10);
    auto *label = text(value, QStringLiteral("font-size: 9pt; color: #6B7280;"), box);
    label->setObjectName(QStringLiteral("settingsHintText"));
    layout->addWidget(label);
    return box;
}

ToggleTile toggleTile(const QString &objectName, const QString &title, const QString &subtitle)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(leftIcon(row));
    layout->addWidget(titleSubtitle(title, subtitle, nullptr, row), 1);
    auto *control = new toolkit::SwitchButton(row);
    control->setObjectName(objectName);
    control->setAccessibleName(title);
    control->setAccentColor(accent);
    layout->addWidget(control);
    return {row, control};
}

ActionTile actionTile(const QString &objectName, const QString &title, const QString &subtitle)
{
    auto *row = new QPushButton;
    row->setObjectName(objectName);
    row->setAccessibleName(title);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: 14px; text-align: left; }"
                                      "QPushButton:hover { background: #F3F4F6; }"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(leftIcon(row));
    QLabel *second = nullptr;
    layout->addWidget(titleSubtitle(title, subtitle, &second, row), 1);
    layout->addWidget(text(QStringLiteral("›"), QStringLiteral("font-size: 18pt; color: #9CA3AF;"), row));
    row->setMinimumHeight(row->layout()->sizeHint().height());
    return {row, second};
}

QWidget *dangerCard(const QString &title, const QString &body, const QString &buttonLabel,
                    std::function<void()> onPressed)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("settingsDangerCard"));
    box->setStyleSheet(QStringLiteral("#settingsDangerCard { background: #FFEBEE; border: 1px solid #FECACA; border-radius: 18px; }"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(text(QStringLiteral("⚠ Опасная зона"), QStringLiteral("color: #B91C1C; font-weight: 700;"), box));
    layout->addWidget(text(title, QStringLiteral("color: #B91C1C; font-weight: 700;"), box));
    layout->addWidget(text(body, QStringLiteral("color: #B91C1C;"), box));
    auto *button = new QPushButton(buttonLabel, box);
    button->setObjectName(QStringLiteral("settingsDeleteAccount"));
    button->setStyleSheet(QStringLiteral("QPushButton { color: #B91C1C; border: 1px solid #B91C1C; border-radius: 12px; padding: 8px; }"));
    QObject::connect(button, &QPushButton::clicked, box, std::move(onPressed));
    layout->addWidget(button);
    return box;
}

QWidget *bottomSheetContainer(const QString &title, QWidget *content)
{
    auto *panel = new QFrame;
    panel->setObjectName(QStringLiteral("settingsSheet"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#settingsSheet { background: white; border-top-left-radius: 22px; border-top-right-radius: 22px; }"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(16, 10, 16, 16);
    auto *grab = new QFrame(panel);
    grab->setFixedSize(44, 5);
    grab->setStyleSheet(QStringLiteral("background: #D1D5DB; border-radius: 2px;"));
    layout->addWidget(grab, 0, Qt::AlignHCenter);
    auto *header = new QHBoxLayout;
    auto *heading = text(title, QStringLiteral("font-weight: 700; font-size: 13pt;"), panel);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    header->addWidget(heading, 1);
    auto *close = new QToolButton(panel);
    close->setObjectName(QStringLiteral("sheetClose"));
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    QObject::connect(close, &QToolButton::clicked, panel, [panel] { toolkit::ModalLayer::finishFrom(panel, {}); });
    header->addWidget(close);
    layout->addLayout(header);
    layout->addWidget(content);
    return panel;
}

QPushButton *radioRow(const QString &label, bool selected)
{
    auto *row = new QPushButton(QStringLiteral("%1  %2").arg(selected ? QStringLiteral("◉") : QStringLiteral("○"), label));
    row->setObjectName(QStringLiteral("languageOption:") + label);
    row->setProperty("selected", selected);
    row->setFlat(true);
    row->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; padding: 8px; color: %1; }")
                           .arg(selected ? accent.name() : QStringLiteral("#111827")));
    return row;
}

QLineEdit *passwordField(const QString &objectName, const QString &label)
{
    auto *field = new QLineEdit;
    field->setObjectName(objectName);
    field->setPlaceholderText(label);
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #D1D5DB; border-radius: 14px; padding: 10px; "
                                        "lineedit-password-character: 8226; }"));
    return field;
}

} // namespace settings_widgets
