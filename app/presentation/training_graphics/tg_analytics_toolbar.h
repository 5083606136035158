#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TgAnalyticsOverlayController;

// What the annotation toolbar shows that does not depend on its widgets: the colour palette
// with its names, the stroke widths it offers and their labels.
namespace TgAnalyticsToolbarTexts {

// The palette of the colour menu, in menu order.
const QList<QPair<quint32, QString>> &palette();
// The palette name of a colour; "Цвет" for any other colour.
QString colorName(quint32 color);

// The widths of the width menu.
const QList<double> &strokeWidths();
// The width without decimals when whole, with one otherwise, followed by " px".
QString widthLabel(double width);
// A menu row carries the check mark when the current width is within 0.01 of it.
bool isCurrentWidth(double current, double row);

// The element count badge: the count followed by " объектов".
QString countBadge(qsizetype count);

// The confirmation asked before clearing the overlay.
inline constexpr char16_t clearTitle[] = u"Очистить разбор?";
inline constexpr char16_t clearText[] = u"Все стрелки, зоны, объекты и заметки этого разбора будут удалены.";
inline constexpr char16_t clearConfirm[] = u"Очистить";
inline constexpr char16_t clearCancel[] = u"Отмена";

} // namespace TgAnalyticsToolbarTexts

// One item of the toolbar row as the controller makes it look now.
struct TgAnalyticsToolbarItem
{
    enum class Kind { tool, color, width, lineKind, objects, action, badge };

    QString key; // stable name of the item ("select", "dashed", "undo", ...)
    QString label;
    Kind kind = Kind::action;
    bool enabled = true;
    bool highlighted = false;
};

// The toolbar's row, rebuilt from the controller on every notification: tool chips, colour
// and width buttons, line kinds, the object library, size and rotation steps, undo, redo,
// delete, clear and the element count (present only while there are elements).
class TgAnalyticsToolbarModel
{
public:
    static QList<TgAnalyticsToolbarItem> items(const TgAnalyticsOverlayController &controller);

    // Runs the item's action on the controller; disabled items do nothing. "clear" runs only
    // with `confirmed` (the user answered yes to the confirmation); the colour, width and
    // object items open their menus instead and do nothing here.
    static void activate(TgAnalyticsOverlayController &controller, const QString &key, bool confirmed = false);
};
