// The scene document: the whole board as one JSON object, and the element encoding used
// inside it (short keys, {"x", "y"} points, colours only as integers, no layer or lock).

#include "presentation/training_graphics/training_graphics_state.h"

#include "presentation/training_graphics/tg_element_json_p.h"
#include "presentation/training_graphics/tg_json_values.h"

#include "core/json/json_value.h"

#include <QCborArray>
#include <QDebug>

using namespace Qt::StringLiterals;
using namespace tgjson;

namespace {

QCborValue optionalText(const std::optional<QString> &text)
{
    return text ? QCborValue(*text) : QCborValue(nullptr);
}

// Reads one element map of the document encoding.
class DocumentReader
{
public:
    explicit DocumentReader(const QCborMap &map)
        : m_map(map)
    {
    }

    QCborValue value(const QString &key) const { return m_map.value(key); }
    bool contains(const QString &key) const { return m_map.contains(key); }

    double real(const QString &key, double fallback) const { return json::real(value(key)).value_or(fallback); }
    double opacity() const { return qBound(0.0, real(u"opacity"_s, 1), 1.0); }

    static QPointF pointOf(const QCborValue &value)
    {
        if (!value.isMap())
            return QPointF();
        const QCborMap map = value.toMap();
        return QPointF(json::real(map.value(u"x"_s)).value_or(0), json::real(map.value(u"y"_s)).value_or(0));
    }

    QPointF point(const QString &key) const { return pointOf(value(key)); }

    TgPoints points(const QString &key) const
    {
        TgPoints points;
        const QCborValue list = value(key);
        if (!list.isArray())
            return points;
        for (const QCborValue &item : list.toArray())
            points.append(pointOf(item));
        return points;
    }

    TgDash dash() const { return realListFromJson(value(u"dash"_s)); }

    template <class E>
    E name(const QString &key, E fallback) const
    {
        return tgEnumFromName<E>(json::presentText(value(key))).value_or(fallback);
    }

    static TgColor colorOf(const QCborValue &value, TgColor fallback, const QString &key)
    {
        if (!json::isPresent(value))
            return fallback;
        if (!value.isInteger())
            fail(u"Цвет «%1» элемента должен быть целым числом"_s.arg(key));
        return colorBits(value.toInteger());
    }

    TgColor color(const QString &key, TgColor fallback) const { return colorOf(value(key), fallback, key); }

    bool truth(const QString &key) const { return value(key).isTrue(); }

    int selectedPointIndex() const { return pointIndexFromJson(value(u"selectedPointIndex"_s)); }

    QString text(const QString &key) const { return json::presentText(value(key)); }

private:
    QCborMap m_map;
};

} // namespace

// --- element encoding ---

QCborMap TgState::elementToJson(const TgElement &element)
{
    QCborMap map;
    auto begin = [&map, &element](const QString &type) {
        map.insert(u"type"_s, type);
        map.insert(u"id"_s, element.id);
    };

    switch (element.elementKind()) {
    case TgElementKind::line: {
        const auto &e = static_cast<const TgLine &>(element);
        begin(u"line"_s);
        map.insert(u"a"_s, pointToJson(e.a, PointKeys::Plain));
        map.insert(u"b"_s, pointToJson(e.b, PointKeys::Plain));
        map.insert(u"color"_s, colorToJson(e.color));
        map.insert(u"width"_s, e.width);
        map.insert(u"kind"_s, enumToJson(e.kind));
        map.insert(u"end"_s, enumToJson(e.end));
        map.insert(u"arrow_size"_s, e.arrowSize);
        map.insert(u"opacity"_s, e.opacity);
        map.insert(u"cap"_s, enumToJson(e.cap));
        map.insert(u"join"_s, enumToJson(e.join));
        map.insert(u"dash"_s, realListToJson(e.dash));
        map.insert(u"curveMode"_s, enumToJson(e.curveMode));
        map.insert(u"curveAmount"_s, e.curveAmount);
        return map;
    }
    case TgElementKind::wavy:
    case TgElementKind::editableWavy: {
        const auto &e = static_cast<const TgWavy &>(element);
        const auto *editable = dynamic_cast<const TgEditableWavy *>(&element);
        begin(editable ? u"editable_wavy"_s : u"wavy"_s);
        map.insert(u"start"_s, pointToJson(e.start, PointKeys::Plain));
        map.insert(u"endPoint"_s, pointToJson(e.endPoint, PointKeys::Plain));
        map.insert(u"controlPoints"_s, pointsToJson(e.controlPoints, PointKeys::Plain));
        map.insert(u"color"_s, colorToJson(e.color));
        map.insert(u"width"_s, e.width);
        map.insert(u"kind"_s, enumToJson(e.kind));
        map.insert(u"amplitude"_s, e.amplitude);
        map.insert(u"wavelength"_s, e.wavelength);
        map.insert(u"phase"_s, e.phase);
        map.insert(u"lineEnd"_s, enumToJson(e.lineEnd));
        map.insert(u"arrowSize"_s, e.arrowSize);
        map.insert(u"opacity"_s, e.opacity);
        map.insert(u"cap"_s, enumToJson(e.cap));
        map.insert(u"join"_s, enumToJson(e.join));
        map.insert(u"dash"_s, realListToJson(e.dash));
        if (editable) {
            map.insert(u"showControlPoints"_s, editable->showControlPoints);
            map.insert(u"selectedPointIndex"_s, qint64(editable->selectedPointIndex));
        }
        return map;
    }
    case TgElementKind::editableZigzag:
    case TgElementKind::editableSpring: {
        auto write = [&](const auto &e, const QString &type) {
            begin(type);
            writeOscillationFields(e, map, PointKeys::Plain);
            map.insert(u"showControlPoints"_s, e.showControlPoints);
            map.insert(u"selectedPointIndex"_s, qint64(e.selectedPointIndex));
            map.insert(u"controlPoints"_s, pointsToJson(e.controlPoints, PointKeys::Plain));
        };
        if (element.elementKind() == TgElementKind::editableZigzag)
            write(static_cast<const TgEditableZigzag &>(element), u"editable_zigzag"_s);
        else
            write(static_cast<const TgEditableSpring &>(element), u"editable_spring"_s);
        return map;
    }
    case TgElementKind::editableSpiral: {
        const auto &e = static_cast<const TgEditableSpiral &>(element);
        begin(u"editable_spiral"_s);
        writeSpiralFields(e, map, PointKeys::Plain);
        map.insert(u"showControlPoints"_s, e.showControlPoints);
        map.insert(u"selectedPointIndex"_s, qint64(e.selectedPointIndex));
        map.insert(u"controlPoints"_s, pointsToJson(e.controlPoints, PointKeys::Plain));
        return map;
    }
    case TgElementKind::editableCurve: {
        const auto &e = static_cast<const TgEditableCurve &>(element);
        begin(u"editable_curve"_s);
        map.insert(u"points"_s, pointsToJson(e.points, PointKeys::Plain));
        map.insert(u"color"_s, colorToJson(e.color));
        map.insert(u"width"_s, e.width);
        map.insert(u"kind"_s, enumToJson(e.kind));
        map.insert(u"curveType"_s, enumToJson(e.curveType));
        map.insert(u"opacity"_s, e.opacity);
        map.insert(u"end"_s, enumToJson(e.end));
        map.insert(u"arrow_size"_s, e.arrowSize);
        map.insert(u"showControlPoints"_s, e.showControlPoints);
        map.insert(u"selectedPointIndex"_s, qint64(e.selectedPointIndex));
        return map;
    }
    case TgElementKind::stamp: {
        const auto &e = static_cast<const TgStamp &>(element);
        begin(u"stamp"_s);
        map.insert(u"asset"_s, e.asset);
        map.insert(u"pos"_s, pointToJson(e.pos, PointKeys::Plain));
        map.insert(u"size"_s, e.size);
        map.insert(u"rot"_s, e.rotation);
        map.insert(u"opacity"_s, e.opacity);
        if (e.color)
            map.insert(u"color"_s, colorToJson(*e.color));
        if (e.playerColors)
            map.insert(u"playerColors"_s, e.playerColors->toJson());
        return map;
    }
    case TgElementKind::text: {
        const auto &e = static_cast<const TgText &>(element);
        begin(u"text"_s);
        map.insert(u"pos"_s, pointToJson(e.position, PointKeys::Plain));
        map.insert(u"text"_s, e.text);
        map.insert(u"size"_s, e.size);
        map.insert(u"color"_s, colorToJson(e.color));
        map.insert(u"opacity"_s, e.opacity);
        map.insert(u"rot"_s, e.rotation);
        map.insert(u"font_family"_s, optionalText(e.fontFamily));
        map.insert(u"weight"_s, qint64(tgFontWeightIndex(e.weight)));
        map.insert(u"align"_s, enumToJson(e.alignment));
        map.insert(u"style"_s, enumToJson(e.style));
        return map;
    }
    case TgElementKind::circle: {
        const auto &e = static_cast<const TgCircle &>(element);
        begin(u"circle"_s);
        map.insert(u"pos"_s, pointToJson(e.position, PointKeys::Plain));
        map.insert(u"r"_s, e.radius);
        map.insert(u"rot"_s, e.rotation);
        map.insert(u"fill"_s, colorToJson(e.fill));
        map.insert(u"opacity"_s, e.opacity);
        map.insert(u"border"_s, colorToJson(e.border));
        map.insert(u"border_w"_s, e.borderWidth);
        map.insert(u"border_kind"_s, enumToJson(e.borderKind));
        return map;
    }
    case TgElementKind::rect: {
        const auto &e = static_cast<const TgRect &>(element);
        begin(u"rect"_s);
        map.insert(u"pos"_s, pointToJson(e.position, PointKeys::Plain));
        map.insert(u"w"_s, e.width);
        map.insert(u"h"_s, e.height);
        map.insert(u"rot"_s, e.rotation);
        map.insert(u"fill"_s, colorToJson(e.fill));
        map.insert(u"opacity"_s, e.opacity);
        map.insert(u"border"_s, colorToJson(e.border));
        map.insert(u"border_w"_s, e.borderWidth);
        map.insert(u"border_kind"_s, enumToJson(e.borderKind));
        map.insert(u"border_radius"_s, e.borderRadius);
        return map;
    }
    case TgElementKind::polyline:
    case TgElementKind::zone:
    case TgElementKind::group:
    case TgElementKind::curve:
    case TgElementKind::zigzag:
    case TgElementKind::spring:
    case TgElementKind::spiral:
        break;
    }
    // Kinds the document does not carry keep only their id, and are dropped on reading.
    begin(u"unknown"_s);
    return map;
}

namespace {

template <class T>
void readEditing(const DocumentReader &r, T &e)
{
    e.showControlPoints = r.truth(u"showControlPoints"_s);
    e.selectedPointIndex = r.selectedPointIndex();
}

template <class T>
void readOscillation(const DocumentReader &r, T &e, LineKind kind, double amplitude, double frequency)
{
    e.start = r.point(u"start"_s);
    e.endPoint = r.point(u"endPoint"_s);
    e.color = r.color(u"color"_s, 0xFFFFFFFF);
    e.width = r.real(u"width"_s, 2);
    e.kind = r.name(u"kind"_s, kind);
    e.opacity = r.opacity();
    e.amplitude = r.real(u"amplitude"_s, amplitude);
    e.frequency = r.real(u"frequency"_s, frequency);
    e.phase = r.real(u"phase"_s, 0);
    e.lineEnd = r.name(u"lineEnd"_s, LineEnd::none);
    e.arrowSize = r.real(u"arrowSize"_s, 16);
    readEditing(r, e);
    e.controlPoints = r.points(u"controlPoints"_s);
}

std::shared_ptr<TgElement> readDocumentElement(const DocumentReader &r, const QString &type)
{
    if (type == u"line") {
        auto e = std::make_shared<TgLine>();
        e->a = r.point(u"a"_s);
        e->b = r.point(u"b"_s);
        e->color = r.color(u"color"_s, 0xFFFFFFFF);
        e->width = r.real(u"width"_s, 4);
        e->kind = r.name(u"kind"_s, LineKind::normal);
        e->end = r.name(u"end"_s, LineEnd::none);
        e->arrowSize = r.real(u"arrow_size"_s, 18);
        e->opacity = r.real(u"opacity"_s, 1); // taken as read for lines
        e->cap = r.name(u"cap"_s, TgStrokeCap::round);
        e->join = r.name(u"join"_s, TgStrokeJoin::round);
        e->dash = r.dash();
        e->curveMode = r.name(u"curveMode"_s, TgLineCurve::straight);
        e->curveAmount = r.real(u"curveAmount"_s, 0);
        return e;
    }
    if (type == u"wavy" || type == u"editable_wavy") {
        const bool editable = type == u"editable_wavy";
        std::shared_ptr<TgWavy> e = editable ? std::make_shared<TgEditableWavy>() : std::make_shared<TgWavy>();
        e->start = r.point(u"start"_s);
        e->endPoint = r.point(u"endPoint"_s);
        e->controlPoints = r.points(u"controlPoints"_s);
        e->color = r.color(u"color"_s, 0xFFFFFFFF);
        e->width = r.real(u"width"_s, 4);
        e->kind = r.name(u"kind"_s, LineKind::wavy);
        e->amplitude = r.real(u"amplitude"_s, 15);
        e->wavelength = r.real(u"wavelength"_s, 25);
        e->phase = r.real(u"phase"_s, 0);
        e->lineEnd = r.name(u"lineEnd"_s, LineEnd::none);
        e->arrowSize = r.real(u"arrowSize"_s, 18);
        e->opacity = r.opacity();
        e->cap = r.name(u"cap"_s, TgStrokeCap::round);
        e->join = r.name(u"join"_s, TgStrokeJoin::round);
        e->dash = r.dash();
        if (editable)
            readEditing(r, static_cast<TgEditableWavy &>(*e));
        return e;
    }
    if (type == u"rect") {
        auto e = std::make_shared<TgRect>();
        e->position = r.point(u"pos"_s);
        e->width = r.real(u"w"_s, 10);
        e->height = r.real(u"h"_s, 10);
        e->rotation = r.real(u"rot"_s, 0);
        e->fill = r.color(u"fill"_s, 0x00000000);
        e->opacity = r.opacity();
        e->border = r.color(u"border"_s, 0xFFFFFFFF);
        e->borderWidth = r.real(u"border_w"_s, 4);
        e->borderKind = r.name(u"border_kind"_s, BorderKind::solid);
        e->borderRadius = r.real(u"border_radius"_s, 10);
        return e;
    }
    if (type == u"circle") {
        auto e = std::make_shared<TgCircle>();
        e->position = r.point(u"pos"_s);
        e->radius = r.real(u"r"_s, 10);
        e->rotation = r.real(u"rot"_s, 0);
        e->fill = r.color(u"fill"_s, 0x00000000);
        e->opacity = r.opacity();
        e->border = r.color(u"border"_s, 0xFFFFFFFF);
        e->borderWidth = r.real(u"border_w"_s, 4);
        e->borderKind = r.name(u"border_kind"_s, BorderKind::solid);
        return e;
    }
    if (type == u"text") {
        auto e = std::make_shared<TgText>();
        e->position = r.point(u"pos"_s);
        e->text = r.text(u"text"_s);
        e->size = r.real(u"size"_s, 28);
        e->color = r.color(u"color"_s, 0xFFFFFFFF);
        e->opacity = r.opacity();
        e->rotation = r.real(u"rot"_s, 0);
        const QCborValue family = r.value(u"font_family"_s);
        if (json::isPresent(family)) {
            if (!family.isString())
                fail(u"Шрифт текста «font_family» должен быть строкой"_s);
            e->fontFamily = family.toString();
        }
        const QCborValue weight = r.value(u"weight"_s);
        e->weight = 600;
        if (weight.isInteger())
            e->weight = tgFontWeightFromIndex(weight.toInteger()).value_or(600);
        e->alignment = r.name(u"align"_s, TgTextAlign::center);
        e->style = r.name(u"style"_s, TgTextStyle::normal);
        return e;
    }
    if (type == u"stamp") {
        auto e = std::make_shared<TgStamp>();
        e->asset = r.text(u"asset"_s);
        e->pos = r.point(u"pos"_s);
        e->size = r.real(u"size"_s, 90);
        e->rotation = r.real(u"rot"_s, 0);
        e->opacity = r.opacity();
        if (r.contains(u"color"_s)) {
            const QCborValue color = r.value(u"color"_s);
            if (!color.isInteger())
                fail(u"Цвет штампа должен быть целым числом"_s);
            e->color = colorBits(color.toInteger());
        }
        if (r.contains(u"playerColors"_s)) {
            const QCborValue value = r.value(u"playerColors"_s);
            if (!value.isMap())
                fail(u"Цвета игрока штампа должны быть объектом"_s);
            const DocumentReader colors(value.toMap());
            PlayerColors read;
            read.jersey = colors.color(u"jersey"_s, read.jersey);
            read.shorts = colors.color(u"shorts"_s, read.shorts);
            read.skin = colors.color(u"skin"_s, read.skin);
            read.socks = colors.color(u"socks"_s, read.socks);
            read.isProp = colors.truth(u"isProp"_s);
            e->playerColors = read;
        }
        return e;
    }
    if (type == u"editable_curve") {
        auto e = std::make_shared<TgEditableCurve>();
        e->points = r.points(u"points"_s);
        e->color = r.color(u"color"_s, 0xFFFFFFFF);
        e->width = r.real(u"width"_s, 4);
        e->kind = r.name(u"kind"_s, LineKind::normal);
        e->curveType = r.name(u"curveType"_s, CurveType::line);
        e->opacity = r.opacity();
        e->end = r.name(u"end"_s, LineEnd::none);
        e->arrowSize = r.real(u"arrow_size"_s, 16);
        readEditing(r, *e);
        return e;
    }
    if (type == u"editable_zigzag") {
        auto e = std::make_shared<TgEditableZigzag>();
        readOscillation(r, *e, LineKind::zigzag, 20, 4);
        return e;
    }
    if (type == u"editable_spring") {
        auto e = std::make_shared<TgEditableSpring>();
        readOscillation(r, *e, LineKind::normal, 25, 8);
        return e;
    }
    if (type == u"editable_spiral") {
        auto e = std::make_shared<TgEditableSpiral>();
        e->start = r.point(u"start"_s);
        e->endPoint = r.point(u"endPoint"_s);
        e->color = r.color(u"color"_s, 0xFFFFFFFF);
        e->width = r.real(u"width"_s, 3);
        e->kind = r.name(u"kind"_s, LineKind::normal);
        e->opacity = r.opacity();
        e->amplitude = r.real(u"amplitude"_s, 12);
        e->turns = r.real(u"turns"_s, 18);
        e->phase = r.real(u"phase"_s, 0);
        e->fadeEdge = qBound(0.0, r.real(u"fadeEdge"_s, 0.12), 0.49);
        e->grow = qBound(0.0, r.real(u"grow"_s, 0), 4.0);
        e->lineEnd = r.name(u"lineEnd"_s, LineEnd::none);
        e->arrowSize = r.real(u"arrowSize"_s, 16);
        readEditing(r, *e);
        e->controlPoints = r.points(u"controlPoints"_s);
        return e;
    }
    return nullptr;
}

} // namespace

Result<TgElementPtr> TgState::elementFromJson(const QCborMap &map)
{
    const QString id = json::presentText(map.value(u"id"_s));
    if (id.isEmpty())
        return TgElementPtr();
    try {
        const DocumentReader reader(map);
        std::shared_ptr<TgElement> element = readDocumentElement(reader, json::presentText(map.value(u"type"_s)));
        if (element)
            element->id = id;
        return TgElementPtr(std::move(element));
    } catch (const ReadError &error) {
        return Result<TgElementPtr>::failure(error.message);
    }
}

double TgState::asDouble(const QCborValue &value, double fallback)
{
    return json::real(value).value_or(fallback);
}

// --- document ---

QSizeF TgState::normalizeFootballFieldSize(QSizeF size)
{
    if (size.width() < size.height())
        return QSizeF(1050, 680);
    return size;
}

bool TgState::isCustomFieldTextureWithinLimit(QStringView base64)
{
    qsizetype significant = 0;
    for (QChar c : base64) {
        if (!c.isSpace() && c != u'=')
            ++significant;
    }
    return significant / 4 * 3 + (significant % 4) * 3 / 4 <= maxCustomFieldTextureBytes;
}

QCborMap TgState::toJson() const
{
    QCborMap map;
    map.insert(u"v"_s, 1);
    map.insert(u"team_id"_s, m_teamId);
    map.insert(u"team_name"_s, m_teamName);
    map.insert(u"tool"_s, tgEnumName(m_tool));
    map.insert(u"field_edit_mode"_s, m_fieldEditMode);
    map.insert(u"lock_viewport_gestures"_s, m_lockViewportGestures);
    map.insert(u"sticky_stamp_mode"_s, m_stickyStampMode);
    map.insert(u"field_view"_s, tgEnumName(m_fieldView));
    map.insert(u"grid_enabled"_s, m_gridEnabled);
    map.insert(u"grid_step"_s, m_gridStep);
    map.insert(u"snap_rotation_enabled"_s, m_snapRotationEnabled);
    map.insert(u"snap_rotation_degrees"_s, m_snapRotationDegrees);
    map.insert(u"active_stamp_asset"_s, optionalText(m_activeStampAsset));
    QCborArray viewport;
    for (double entry : m_viewport->matrix())
        viewport.append(entry);
    map.insert(u"viewport"_s, viewport);
    QCborArray elements;
    for (const TgElementPtr &element : m_elements)
        elements.append(elementToJson(*element));
    map.insert(u"elements"_s, elements);
    QCborArray selected;
    for (const QString &id : m_selectedIds)
        selected.append(id);
    map.insert(u"selected_ids"_s, selected);
    map.insert(u"is_3d_mode"_s, m_is3DMode);
    map.insert(u"presentation_mode"_s, m_presentationMode);
    map.insert(u"rotation_x"_s, m_rotationX);
    map.insert(u"rotation_y"_s, m_rotationY);
    map.insert(u"rotation_z"_s, m_rotationZ);
    map.insert(u"perspective"_s, m_perspective);
    map.insert(u"camera_3d_zoom"_s, m_camera3DZoom);
    map.insert(u"field_logical_width"_s, m_fieldLogicalSize.width());
    map.insert(u"field_logical_height"_s, m_fieldLogicalSize.height());
    map.insert(u"custom_field_texture_base64"_s, optionalText(m_customFieldTextureBase64));
    map.insert(u"custom_field_texture_name"_s, optionalText(m_customFieldTextureName));
    map.insert(u"custom_field_texture_opacity"_s, m_customFieldTextureOpacity);
    return map;
}

namespace {

// A text with blanks around it removed; empty, null and missing give none.
std::optional<QString> trimmedText(const QCborValue &value)
{
    const QString text = json::presentText(value).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

Status TgState::loadFromJson(const QCborMap &document)
{
    // Every element is read before anything changes, so a bad one leaves the board as it was.
    QList<TgElementPtr> elements;
    const QCborValue elementList = document.value(u"elements"_s);
    if (elementList.isArray()) {
        for (const QCborValue &entry : elementList.toArray()) {
            if (!entry.isMap())
                continue;
            Result<TgElementPtr> element = elementFromJson(entry.toMap());
            if (!element)
                return Status::failure(element.error());
            if (*element)
                elements.append(*element);
        }
    }

    const QCborValue value = document.value(u"tool"_s);
    if (const auto tool = tgEnumFromName<TgTool>(json::presentText(value)))
        m_tool = *tool;

    m_fieldEditMode = document.value(u"field_edit_mode"_s).isTrue();
    m_lockViewportGestures = document.value(u"lock_viewport_gestures"_s).isTrue();
    m_stickyStampMode = !document.value(u"sticky_stamp_mode"_s).isFalse();
    const QCborValue fieldView = document.value(u"field_view"_s);
    m_fieldView = fieldView.isString() ? tgEnumFromName<TgFieldView>(fieldView.toString()).value_or(TgFieldView::full)
                                       : TgFieldView::full;
    m_gridEnabled = document.value(u"grid_enabled"_s).isTrue();
    m_gridStep = asDouble(document.value(u"grid_step"_s), m_gridStep);
    m_snapRotationEnabled = document.value(u"snap_rotation_enabled"_s).isTrue();
    m_snapRotationDegrees = qBound(1.0, asDouble(document.value(u"snap_rotation_degrees"_s), m_snapRotationDegrees), 90.0);
    m_activeStampAsset = trimmedText(document.value(u"active_stamp_asset"_s));

    const QCborValue viewport = document.value(u"viewport"_s);
    if (viewport.isArray() && viewport.toArray().size() == 16) {
        const QCborArray entries = viewport.toArray();
        TgMatrix4 matrix{};
        for (qsizetype i = 0; i < 16; ++i)
            matrix[size_t(i)] = asDouble(entries.at(i), 0);
        m_viewport->setMatrix(matrix);
    }

    const QCborValue is3D = document.value(u"is_3d_mode"_s);
    m_is3DMode = document.contains(u"is_3d_mode"_s) ? is3D.isTrue() : true;
    m_presentationMode = document.value(u"presentation_mode"_s).isTrue();
    if (m_presentationMode)
        m_is3DMode = true;

    m_rotationX = asDouble(document.value(u"rotation_x"_s), m_is3DMode ? -0.34 : 0);
    m_rotationY = asDouble(document.value(u"rotation_y"_s), 0);
    m_rotationZ = asDouble(document.value(u"rotation_z"_s), 0);
    m_perspective = asDouble(document.value(u"perspective"_s), 0.00135);
    m_camera3DZoom = qBound(0.96, asDouble(document.value(u"camera_3d_zoom"_s), 0.96), 1.38);

    m_fieldLogicalSize = normalizeFootballFieldSize(QSizeF(asDouble(document.value(u"field_logical_width"_s), 1050),
        asDouble(document.value(u"field_logical_height"_s), 680)));

    m_customFieldTextureBase64 = trimmedText(document.value(u"custom_field_texture_base64"_s));
    if (m_customFieldTextureBase64 && !isCustomFieldTextureWithinLimit(*m_customFieldTextureBase64)) {
        // A picture larger than any the editor accepts is not carried into the board, where
        // the canvas would decode it.
        qWarning().noquote() << "[TG_STATE] custom field texture over the size limit ignored:"
                             << m_customFieldTextureBase64->size() << "characters";
        m_customFieldTextureBase64.reset();
    }
    m_customFieldTextureName = trimmedText(document.value(u"custom_field_texture_name"_s));
    m_customFieldTextureOpacity = qBound(0.0, asDouble(document.value(u"custom_field_texture_opacity"_s), 0.72), 1.0);

    m_elements = elements;
    m_selectedIds.clear();
    const QCborValue selected = document.value(u"selected_ids"_s);
    if (selected.isArray()) {
        for (const QCborValue &entry : selected.toArray()) {
            const QString id = json::presentText(entry);
            if (!id.isEmpty())
                addSelectedId(id);
        }
    }

    clearTransientState();
    m_undoStack.clear();
    m_redoStack.clear();
    notifyListeners();
    return success();
}
