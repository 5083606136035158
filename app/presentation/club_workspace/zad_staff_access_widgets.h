#pragma once

#include <QString>
#include <QStringList>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;

// The small pieces the staff access panel draws with. Outside text is always plain text.
namespace staff_widgets {

struct StatusLook
{
    QString label;
    QString colour;     // #RRGGBB of the dot and the label
    QString background; // #RRGGBB of the chip
};

enum class RowKind { Plain, Danger };

struct InfoRow
{
    QWidget *row = nullptr;
    QHBoxLayout *layout = nullptr; // buttons go at its end
};

struct DangerBox
{
    QWidget *box = nullptr;
    QAbstractButton *cancel = nullptr;
    QAbstractButton *confirm = nullptr;
};

QWidget *divider(QWidget *parent);
// The header that opens and closes the body: title, subtitle, status chip and arrow.
QAbstractButton *headerRow(QWidget *parent, const QString &subtitle, const StatusLook &status, bool expanded);
QLabel *note(QWidget *parent, const QString &objectName, const QString &text);
QLabel *sectionTitle(QWidget *parent, const QString &text);
// A grey label and a value of up to two lines; the value label is named `<name>Value`.
InfoRow infoRow(QWidget *parent, const QString &name, const QString &label, const QString &value);
QToolButton *iconButton(QWidget *parent, const QString &objectName, const QString &glyph, const QString &toolTip);
// A bold title, a grey subtitle and a chevron; a disabled row is drawn at 45 % opacity.
QAbstractButton *actionRow(QWidget *parent, const QString &objectName, const QString &title, const QString &subtitle,
                           RowKind kind, bool enabled);
// A pale red box with its text, "Отмена" and a red confirm button.
DangerBox dangerBox(QWidget *parent, const QString &text, const QString &confirmText, bool enabled);
// One rounded pill per label, wrapped into lines; a note without labels.
QWidget *teamPills(QWidget *parent, const QStringList &labels);
QLabel *errorBox(QWidget *parent, const QString &text);

} // namespace staff_widgets
