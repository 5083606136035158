#include "presentation/training_graphics/tg_analytics_toolbar.h"

#include "presentation/training_graphics/tg_analytics_overlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace TgAnalyticsToolbarTexts {

const QList<QPair<quint32, QString>> &palette()
{
    static const QList<QPair<quint32, QString>> colors = {
        {0xFFE53935, u"Красный"_qs},   {0xFFEF334D, u"Малиновый"_qs}, {0xFFFF8A00, u"Оранжевый"_qs},
        {0xFFF6C445, u"Жёлтый"_qs},    {0xFF0D7B42, u"Зелёный"_qs},   {0xFF13A35F, u"Лайм"_qs},
        {0xFF1976D2, u"Синий"_qs},     {0xFF38BDF8, u"Голубой"_qs},   {0xFF7C3AED, u"Фиолетовый"_qs},
        {0xFFFFFFFF, u"Белый"_qs},     {0xFF17201B, u"Чёрный"_qs},
    };
    return colors;
}

QString colorName(quint32 color)
{
    for (const auto &[value, name] : palette()) {
        if (value == color)
            return name;
    }
    return QStringLiteral("Цвет");
}

const QList<double> &strokeWidths()
{
    static const QList<double> widths = {3, 5, 8, 12, 16};
    return widths;
}

QString widthLabel(double width)
{
    const bool whole = std::isfinite(width) && width == std::trunc(width);
    return QString::number(width, 'f', whole ? 0 : 1) + u" px"_qs;
}

bool isCurrentWidth(double current, double row)
{
    return std::abs(current - row) < 0.01;
}

QString countBadge(qsizetype count)
{
    return QString::number(count) + u" объектов"_qs;
}

} // namespace TgAnalyticsToolbarTexts

namespace {

struct ToolEntry
{
    const char16_t *key;
    const char16_t *label;
    TgAnalyticsTool tool;
};

const ToolEntry toolEntries[] = {
    {u"select", u"Выбор", TgAnalyticsTool::select}, {u"freeDraw", u"Рисовать", TgAnalyticsTool::freeDraw},
    {u"arrow", u"Стрелка", TgAnalyticsTool::arrow}, {u"circle", u"Круг", TgAnalyticsTool::circle},
    {u"zone", u"Зона", TgAnalyticsTool::zone},       {u"text", u"Текст", TgAnalyticsTool::text},
    {u"note", u"Заметка", TgAnalyticsTool::note},
};

struct KindEntry
{
    const char16_t *key;
    const char16_t *label;
    LineKind kind;
};

// The dotted kind of the element model is not offered.
const KindEntry kindEntries[] = {
    {u"normal", u"Сплошная", LineKind::normal},
    {u"dashed", u"Пунктир", LineKind::dashed},
    {u"wavy", u"Волна", LineKind::wavy},
    {u"zigzag", u"Зигзаг", LineKind::zigzag},
};

bool isObjectTool(TgAnalyticsTool tool)
{
    switch (tool) {
    case TgAnalyticsTool::player:
    case TgAnalyticsTool::ball:
    case TgAnalyticsTool::chip:
    case TgAnalyticsTool::cone:
    case TgAnalyticsTool::dummy:
    case TgAnalyticsTool::goal:
    case TgAnalyticsTool::stamp:
        return true;
    default:
        return false;
    }
}

} // namespace

QList<TgAnalyticsToolbarItem> TgAnalyticsToolbarModel::items(const TgAnalyticsOverlayController &controller)
{
    using Kind = TgAnalyticsToolbarItem::Kind;
    QList<TgAnalyticsToolbarItem> row;
    for (const ToolEntry &entry : toolEntries)
        row.append({QString::fromUtf16(entry.key), QString::fromUtf16(entry.label), Kind::tool, true,
                    controller.tool() == entry.tool});
    row.append({u"color"_qs, u"Цвет"_qs, Kind::color, true, false});
    row.append({u"width"_qs, TgAnalyticsToolbarTexts::widthLabel(controller.strokeWidth()), Kind::width, true, false});
    for (const KindEntry &entry : kindEntries)
        row.append({QString::fromUtf16(entry.key), QString::fromUtf16(entry.label), Kind::lineKind, true,
                    controller.lineKind() == entry.kind});
    row.append({u"objects"_qs, u"Объекты"_qs, Kind::objects, true, isObjectTool(controller.tool())});
    const bool selection = controller.selectedElement() != nullptr;
    row.append({u"smaller"_qs, u"Меньше"_qs, Kind::action, selection, false});
    row.append({u"larger"_qs, u"Больше"_qs, Kind::action, selection, false});
    row.append({u"rotateLeft"_qs, u"−15°"_qs, Kind::action, selection, false});
    row.append({u"rotateRight"_qs, u"+15°"_qs, Kind::action, selection, false});
    row.append({u"undo"_qs, u"Назад"_qs, Kind::action, controller.canUndo(), false});
    row.append({u"redo"_qs, u"Вперёд"_qs, Kind::action, controller.canRedo(), false});
    row.append({u"delete"_qs, u"Удалить"_qs, Kind::action, controller.hasSelection(), false});
    const qsizetype count = controller.elementCount();
    row.append({u"clear"_qs, u"Очистить"_qs, Kind::action, count > 0, false});
    if (count > 0)
        row.append({u"count"_qs, TgAnalyticsToolbarTexts::countBadge(count), Kind::badge, true, false});
    return row;
}

void TgAnalyticsToolbarModel::activate(TgAnalyticsOverlayController &controller, const QString &key, bool confirmed)
{
    const QList<TgAnalyticsToolbarItem> row = items(controller);
    const auto item = std::find_if(row.cbegin(), row.cend(), [&key](const auto &i) { return i.key == key; });
    if (item == row.cend() || !item->enabled)
        return;
    for (const ToolEntry &entry : toolEntries) {
        if (key == QStringView(entry.key)) {
            controller.setTool(entry.tool);
            return;
        }
    }
    for (const KindEntry &entry : kindEntries) {
        if (key == QStringView(entry.key)) {
            controller.setLineKind(entry.kind);
            return;
        }
    }
    constexpr double step = std::numbers::pi / 12;
    if (key == u"smaller")
        controller.scaleSelected(0.86);
    else if (key == u"larger")
        controller.scaleSelected(1.16);
    else if (key == u"rotateLeft")
        controller.rotateSelected(-step);
    else if (key == u"rotateRight")
        controller.rotateSelected(step);
    else if (key == u"undo")
        controller.undo();
    else if (key == u"redo")
        controller.redo();
    else if (key == u"delete")
        controller.deleteSelected();
    else if (key == u"clear" && confirmed)
        controller.clearAll();
}
