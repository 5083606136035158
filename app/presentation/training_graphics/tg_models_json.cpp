// The model encoding of board elements: one JSON map per element, written in a fixed key
// order and read leniently (alias point keys, numeric texts, colour texts), so that the
// annotation overlay and the layer operations can write an element, change keys in the map
// and read back an equal element of the same kind.

#include "presentation/training_graphics/tg_models.h"

#include "presentation/training_graphics/tg_element_json_p.h"
#include "presentation/training_graphics/tg_json_values.h"

#include "core/json/json_value.h"

#include <QCborArray>

namespace {

using namespace Qt::StringLiterals;
using namespace tgjson;

// A number truncated toward zero, or a text holding a decimal integer ("12.9" as text is none).
std::optional<qint64> intFromJson(const QCborValue &value)
{
    return value.isString() ? json::integer(value) : truncatedNumber(value);
}

TgColor colorFromJson(const QCborValue &value, TgColor fallback)
{
    if (value.isInteger())
        return colorBits(value.toInteger());
    if (!value.isString())
        return fallback;
    const QString text = value.toString().trimmed();
    if (text.startsWith(u'#')) {
        const QStringView digits = QStringView(text).mid(1);
        if (digits.isEmpty())
            return fallback;
        quint64 number = 0;
        for (const QChar c : digits) {
            const int digit = (c >= u'0' && c <= u'9') ? c.unicode() - '0'
                : (c >= u'a' && c <= u'f')      ? c.unicode() - 'a' + 10
                : (c >= u'A' && c <= u'F')      ? c.unicode() - 'A' + 10
                                                : -1;
            if (digit < 0)
                return fallback;
            // Only the low 32 bits of the number count, so longer texts keep their last digits.
            number = ((number << 4) | quint64(digit)) & 0xFFFFFFFFu;
        }
        if (digits.size() == 6)
            return TgColor(0xFF000000u + number);
        return TgColor(number);
    }
    if (const auto number = json::parseInteger(text))
        return colorBits(*number);
    return fallback;
}

QPointF offFromJson(const QCborValue &value)
{
    if (value.isMap()) {
        const QCborMap map = value.toMap();
        auto coordinate = [&map](json::Keys keys) {
            return realFromNumber(json::firstPresent(map, keys)).value_or(0.0);
        };
        return QPointF(coordinate({u"dx", u"x"}), coordinate({u"dy", u"y"}));
    }
    if (value.isArray()) {
        const QCborArray list = value.toArray();
        if (list.size() < 2)
            return QPointF();
        if (!isNumber(list.at(0)) || !isNumber(list.at(1)))
            fail(u"Точка элемента задана списком, в котором первые два значения не числа"_s);
        return QPointF(realFromNumber(list.at(0)).value_or(0.0), realFromNumber(list.at(1)).value_or(0.0));
    }
    return QPointF();
}

TgPoints pointsFromJson(const QCborValue &value)
{
    TgPoints points;
    if (!value.isArray())
        return points;
    const QCborArray list = value.toArray();
    points.reserve(list.size());
    for (const QCborValue &item : list)
        points.append(offFromJson(item));
    return points;
}

template <class E>
E enumFromJson(const QCborValue &value, E fallback)
{
    return tgEnumFromName<E>(json::presentText(value)).value_or(fallback);
}

// Reads the keys of one element map.
class Reader
{
public:
    explicit Reader(const QCborMap &map)
        : m_map(map)
    {
    }

    QCborValue value(const QString &key) const { return m_map.value(key); }
    bool contains(const QString &key) const { return m_map.contains(key); }

    double real(const QString &key, double fallback) const { return json::real(value(key)).value_or(fallback); }
    // Rectangle and circle sizes take numbers only; a numeric text keeps the default.
    double number(const QString &key, double fallback) const { return realFromNumber(value(key)).value_or(fallback); }
    double opacity(const QString &key = u"opacity"_s) const { return qBound(0.0, real(key, 1), 1.0); }
    TgColor color(const QString &key, TgColor fallback) const { return colorFromJson(value(key), fallback); }
    QPointF point(const QString &key) const { return offFromJson(value(key)); }
    TgPoints points(const QString &key) const { return pointsFromJson(value(key)); }
    TgDash dash() const { return realListFromJson(value(u"dash"_s)); }
    bool truth(const QString &key) const { return value(key).isTrue(); }
    template <class E>
    E member(const QString &key, E fallback) const
    {
        return enumFromJson(value(key), fallback);
    }

    void base(TgElement &element) const
    {
        element.id = json::presentText(value(u"id"_s));
        element.layer = json::textOf(value(u"layer"_s)).value_or(u"default"_s);
        element.locked = truth(u"locked"_s);
        element.hidden = truth(u"hidden"_s);
        element.name = json::textOf(value(u"name"_s));
        element.createdAt = intFromJson(value(u"createdAt"_s));
    }

    int selectedPointIndex() const { return pointIndexFromJson(value(u"selectedPointIndex"_s)); }

private:
    QCborMap m_map;
};

void readLine(const Reader &r, TgLine &e)
{
    r.base(e);
    e.a = r.point(u"a"_s);
    e.b = r.point(u"b"_s);
    e.color = r.color(u"color"_s, 0xFF000000);
    e.width = r.real(u"width"_s, 4);
    e.kind = r.member(u"kind"_s, LineKind::normal);
    e.end = r.member(u"end"_s, LineEnd::none);
    e.arrowSize = r.real(u"arrowSize"_s, 16);
    e.opacity = r.opacity();
    e.cap = r.member(u"cap"_s, TgStrokeCap::round);
    e.join = r.member(u"join"_s, TgStrokeJoin::round);
    e.dash = r.dash();
    e.curveMode = r.member(u"curveMode"_s, TgLineCurve::straight);
    e.curveAmount = qBound(-1.0, r.real(u"curveAmount"_s, 0), 1.0);
}

void readRect(const Reader &r, TgRect &e)
{
    r.base(e);
    e.position = r.point(u"position"_s);
    e.width = r.number(u"width"_s, 140);
    e.height = r.number(u"height"_s, 90);
    e.rotation = r.number(u"rotation"_s, 0);
    e.fill = r.color(u"fill"_s, 0x00000000);
    e.opacity = r.opacity();
    e.border = r.color(u"border"_s, 0xFF000000);
    e.borderWidth = r.number(u"borderWidth"_s, 2);
    e.borderKind = r.member(u"borderKind"_s, BorderKind::solid);
    e.borderRadius = r.number(u"borderRadius"_s, 0);
}

void readCircle(const Reader &r, TgCircle &e)
{
    r.base(e);
    e.position = r.point(u"position"_s);
    e.radius = r.number(u"radius"_s, 45);
    e.rotation = r.number(u"rotation"_s, 0);
    e.fill = r.color(u"fill"_s, 0x00000000);
    e.opacity = r.opacity();
    e.border = r.color(u"border"_s, 0xFF000000);
    e.borderWidth = r.number(u"borderWidth"_s, 2);
    e.borderKind = r.member(u"borderKind"_s, BorderKind::solid);
}

void readText(const Reader &r, TgText &e)
{
    r.base(e);
    e.position = r.point(u"position"_s);
    e.text = json::presentText(r.value(u"text"_s));
    e.size = r.real(u"size"_s, 18);
    e.color = r.color(u"color"_s, 0xFF000000);
    e.opacity = r.opacity();
    e.rotation = r.real(u"rotation"_s, 0);
    e.fontFamily = json::textOf(r.value(u"fontFamily"_s));
    const std::optional<qint64> weight = truncatedNumber(r.value(u"weight"_s));
    e.weight = weight ? tgFontWeightFromIndex(*weight).value_or(tgDefaultTextWeight) : tgDefaultTextWeight;
    e.alignment = r.member(u"alignment"_s, TgTextAlign::center);
    e.style = r.member(u"style"_s, TgTextStyle::normal);
}

void readStamp(const Reader &r, TgStamp &e)
{
    r.base(e);
    e.asset = json::presentText(r.value(u"asset"_s));
    e.pos = r.point(u"pos"_s);
    e.size = r.real(u"size"_s, 72);
    e.rotation = r.real(u"rotation"_s, 0);
    e.opacity = r.opacity();
    if (r.contains(u"color"_s)) {
        const QCborValue color = r.value(u"color"_s);
        if (!color.isInteger())
            fail(u"Цвет штампа должен быть целым числом"_s);
        e.color = colorBits(color.toInteger());
    }
    if (r.contains(u"playerColors"_s)) {
        const QCborValue colors = r.value(u"playerColors"_s);
        if (!colors.isMap())
            fail(u"Цвета игрока штампа должны быть объектом"_s);
        Result<PlayerColors> read = PlayerColors::fromJson(colors.toMap());
        if (!read)
            fail(read.error());
        e.playerColors = *read;
    }
}

void readPolyline(const Reader &r, TgPolyline &e)
{
    r.base(e);
    e.points = r.points(u"points"_s);
    e.color = r.color(u"color"_s, 0xFF000000);
    e.width = r.real(u"width"_s, 4);
    e.kind = r.member(u"kind"_s, LineKind::normal);
    e.end = r.member(u"end"_s, LineEnd::none);
    e.arrowSize = r.real(u"arrowSize"_s, 16);
    e.opacity = r.opacity();
    e.cap = r.member(u"cap"_s, TgStrokeCap::round);
    e.join = r.member(u"join"_s, TgStrokeJoin::round);
    e.dash = r.dash();
}

void readZone(const Reader &r, TgZone &e)
{
    r.base(e);
    e.points = r.points(u"points"_s);
    e.fill = r.color(u"fill"_s, 0xFF4CAF50);
    e.opacity = qBound(0.0, r.real(u"opacity"_s, 0.25), 1.0);
    e.border = r.color(u"border"_s, 0xFF000000);
    e.borderWidth = r.real(u"borderWidth"_s, 2);
    e.borderKind = r.member(u"borderKind"_s, BorderKind::solid);
}

void readGroup(const Reader &r, TgGroup &e)
{
    r.base(e);
    const QCborValue children = r.value(u"childrenIds"_s);
    if (children.isArray()) {
        for (const QCborValue &child : children.toArray())
            e.childrenIds.append(json::presentText(child));
    }
}

void readCurve(const Reader &r, TgCurve &e)
{
    r.base(e);
    e.points = r.points(u"points"_s);
    e.color = r.color(u"color"_s, 0xFFFFFFFF);
    e.width = r.real(u"width"_s, 4);
    e.kind = r.member(u"kind"_s, LineKind::normal);
    e.curveType = r.member(u"curveType"_s, CurveType::line);
    e.opacity = r.opacity();
    e.end = r.member(u"end"_s, LineEnd::none);
    e.arrowSize = r.real(u"arrowSize"_s, 16);
    e.cap = r.member(u"cap"_s, TgStrokeCap::round);
    e.join = r.member(u"join"_s, TgStrokeJoin::round);
    e.dash = r.dash();
}

void readWavy(const Reader &r, TgWavy &e)
{
    r.base(e);
    e.start = r.point(u"start"_s);
    e.endPoint = r.point(u"endPoint"_s);
    e.controlPoints = r.points(u"controlPoints"_s);
    e.color = r.color(u"color"_s, 0xFF000000);
    e.width = r.real(u"width"_s, 4);
    e.kind = r.member(u"kind"_s, LineKind::wavy);
    e.opacity = r.opacity();
    e.amplitude = r.real(u"amplitude"_s, 15);
    e.wavelength = r.real(u"wavelength"_s, 25);
    e.phase = r.real(u"phase"_s, 0);
    e.lineEnd = r.member(u"lineEnd"_s, LineEnd::none);
    e.arrowSize = r.real(u"arrowSize"_s, 16);
    e.cap = r.member(u"cap"_s, TgStrokeCap::round);
    e.join = r.member(u"join"_s, TgStrokeJoin::round);
    e.dash = r.dash();
}

// Springs and zigzags: the same keys, different defaults.
template <class T>
void readOscillation(const Reader &r, T &e, double amplitude, double frequency)
{
    r.base(e);
    e.start = r.point(u"start"_s);
    e.endPoint = r.point(u"endPoint"_s);
    e.color = r.color(u"color"_s, 0xFF000000);
    e.width = r.real(u"width"_s, 4);
    e.kind = r.member(u"kind"_s, LineKind::normal);
    e.opacity = r.opacity();
    e.amplitude = r.real(u"amplitude"_s, amplitude);
    e.frequency = r.real(u"frequency"_s, frequency);
    e.phase = r.real(u"phase"_s, 0);
    e.lineEnd = r.member(u"lineEnd"_s, LineEnd::none);
    e.arrowSize = r.real(u"arrowSize"_s, 16);
}

void readSpiral(const Reader &r, TgSpiral &e)
{
    r.base(e);
    e.start = r.point(u"start"_s);
    e.endPoint = r.point(u"endPoint"_s);
    e.color = r.color(u"color"_s, 0xFF000000);
    e.width = r.real(u"width"_s, 4);
    e.kind = r.member(u"kind"_s, LineKind::normal);
    e.opacity = r.opacity();
    e.amplitude = r.real(u"amplitude"_s, 10);
    e.turns = r.real(u"turns"_s, 14);
    e.phase = r.real(u"phase"_s, 0);
    e.fadeEdge = qBound(0.0, r.real(u"fadeEdge"_s, 0.12), 0.49);
    e.grow = qBound(0.0, r.real(u"grow"_s, 0), 4.0);
    e.lineEnd = r.member(u"lineEnd"_s, LineEnd::none);
    e.arrowSize = r.real(u"arrowSize"_s, 16);
}

template <class T>
void readEditing(const Reader &r, T &e)
{
    e.selectedPointIndex = r.selectedPointIndex();
    e.showControlPoints = r.truth(u"showControlPoints"_s);
}

template <class T>
void readControlPoints(const Reader &r, T &e)
{
    e.controlPoints = r.points(u"controlPoints"_s);
}

template <class T, class F>
TgElementPtr build(const Reader &r, F read)
{
    auto element = std::make_shared<T>();
    read(r, *element);
    return element;
}

TgElementPtr readElement(const QCborMap &map)
{
    const Reader r(map);
    const QString type = json::presentText(map.value(u"type"_s));

    if (type == u"line")
        return build<TgLine>(r, readLine);
    if (type == u"rect")
        return build<TgRect>(r, readRect);
    if (type == u"circle")
        return build<TgCircle>(r, readCircle);
    if (type == u"text")
        return build<TgText>(r, readText);
    if (type == u"stamp")
        return build<TgStamp>(r, readStamp);
    if (type == u"polyline")
        return build<TgPolyline>(r, readPolyline);
    if (type == u"zone")
        return build<TgZone>(r, readZone);
    if (type == u"group")
        return build<TgGroup>(r, readGroup);
    if (type == u"curve")
        return build<TgCurve>(r, readCurve);
    if (type == u"editable_curve") {
        return build<TgEditableCurve>(r, [](const Reader &r, TgEditableCurve &e) {
            readCurve(r, e);
            readEditing(r, e);
        });
    }
    if (type == u"zigzag")
        return build<TgZigzag>(r, [](const Reader &r, TgZigzag &e) { readOscillation(r, e, 20, 5); });
    if (type == u"editable_zigzag") {
        return build<TgEditableZigzag>(r, [](const Reader &r, TgEditableZigzag &e) {
            readOscillation(r, e, 20, 5);
            readEditing(r, e);
            readControlPoints(r, e);
        });
    }
    if (type == u"spiral")
        return build<TgSpiral>(r, readSpiral);
    if (type == u"editable_spiral") {
        return build<TgEditableSpiral>(r, [](const Reader &r, TgEditableSpiral &e) {
            readSpiral(r, e);
            readEditing(r, e);
            readControlPoints(r, e);
        });
    }
    if (type == u"spring")
        return build<TgSpring>(r, [](const Reader &r, TgSpring &e) { readOscillation(r, e, 30, 8); });
    if (type == u"editable_spring") {
        return build<TgEditableSpring>(r, [](const Reader &r, TgEditableSpring &e) {
            readOscillation(r, e, 30, 8);
            readEditing(r, e);
            readControlPoints(r, e);
        });
    }
    if (type == u"editable_wavy") {
        return build<TgEditableWavy>(r, [](const Reader &r, TgEditableWavy &e) {
            readWavy(r, e);
            readEditing(r, e);
        });
    }
    if (type == u"wavy")
        return build<TgWavy>(r, readWavy);

    // A map without a known type: a stamp when it names an asset, otherwise a rectangle.
    if (map.contains(u"asset"_s))
        return build<TgStamp>(r, readStamp);
    return build<TgRect>(r, readRect);
}

// Starts a map with "type" and the six base keys.
QCborMap begin(const TgElement &element)
{
    QCborMap map;
    map.insert(u"type"_s, element.typeTag());
    const QCborMap meta = element.metaJson();
    for (auto it = meta.cbegin(); it != meta.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

void writeCurve(const TgCurve &e, QCborMap &map)
{
    map.insert(u"points"_s, pointsToJson(e.points, PointKeys::Offset));
    map.insert(u"color"_s, colorToJson(e.color));
    map.insert(u"width"_s, e.width);
    map.insert(u"kind"_s, enumToJson(e.kind));
    map.insert(u"curveType"_s, enumToJson(e.curveType));
    map.insert(u"opacity"_s, e.opacity);
    map.insert(u"end"_s, enumToJson(e.end));
    map.insert(u"arrowSize"_s, e.arrowSize);
    map.insert(u"cap"_s, enumToJson(e.cap));
    map.insert(u"join"_s, enumToJson(e.join));
    map.insert(u"dash"_s, realListToJson(e.dash));
}

void writeWavy(const TgWavy &e, QCborMap &map)
{
    map.insert(u"start"_s, pointToJson(e.start, PointKeys::Offset));
    map.insert(u"endPoint"_s, pointToJson(e.endPoint, PointKeys::Offset));
    map.insert(u"controlPoints"_s, pointsToJson(e.controlPoints, PointKeys::Offset));
    map.insert(u"color"_s, colorToJson(e.color));
    map.insert(u"width"_s, e.width);
    map.insert(u"kind"_s, enumToJson(e.kind));
    map.insert(u"opacity"_s, e.opacity);
    map.insert(u"amplitude"_s, e.amplitude);
    map.insert(u"wavelength"_s, e.wavelength);
    map.insert(u"phase"_s, e.phase);
    map.insert(u"lineEnd"_s, enumToJson(e.lineEnd));
    map.insert(u"arrowSize"_s, e.arrowSize);
    map.insert(u"cap"_s, enumToJson(e.cap));
    map.insert(u"join"_s, enumToJson(e.join));
    map.insert(u"dash"_s, realListToJson(e.dash));
}

// An editable kind writes the map of its plain kind under its own tag, then its editing keys.
template <class Plain, class Editable>
QCborMap editableJson(const Editable &e)
{
    QCborMap map = e.Plain::toJson();
    map.insert(u"type"_s, e.typeTag());
    map.insert(u"selectedPointIndex"_s, qint64(e.selectedPointIndex));
    map.insert(u"showControlPoints"_s, e.showControlPoints);
    return map;
}

// Springs, zigzags and spirals keep their control points apart from their geometry: last.
template <class Plain, class Editable>
QCborMap editableWaveJson(const Editable &e)
{
    QCborMap map = editableJson<Plain>(e);
    map.insert(u"controlPoints"_s, pointsToJson(e.controlPoints, PointKeys::Offset));
    return map;
}

} // namespace

QCborMap PlayerColors::toJson() const
{
    QCborMap map;
    map.insert(u"jersey"_s, colorToJson(jersey));
    map.insert(u"shorts"_s, colorToJson(shorts));
    map.insert(u"skin"_s, colorToJson(skin));
    map.insert(u"socks"_s, colorToJson(socks));
    map.insert(u"isProp"_s, isProp);
    return map;
}

Result<PlayerColors> PlayerColors::fromJson(const QCborMap &map)
{
    PlayerColors colors;
    const std::pair<const char16_t *, TgColor *> fields[] = {
        {u"jersey", &colors.jersey},
        {u"shorts", &colors.shorts},
        {u"skin", &colors.skin},
        {u"socks", &colors.socks},
    };
    for (const auto &[key, field] : fields) {
        const QCborValue value = map.value(QString::fromUtf16(key));
        if (!json::isPresent(value))
            continue;
        if (!value.isInteger())
            return Result<PlayerColors>::failure(u"Цвет игрока «%1» должен быть целым числом"_s.arg(QString::fromUtf16(key)));
        *field = colorBits(value.toInteger());
    }
    const QCborValue isProp = map.value(u"isProp"_s);
    if (json::isPresent(isProp)) {
        if (!isProp.isBool())
            return Result<PlayerColors>::failure(u"Признак реквизита «isProp» должен быть логическим значением"_s);
        colors.isProp = isProp.toBool();
    }
    return colors;
}

QCborMap TgElement::metaJson() const
{
    QCborMap map;
    map.insert(u"id"_s, id);
    map.insert(u"layer"_s, layer);
    map.insert(u"locked"_s, locked);
    map.insert(u"hidden"_s, hidden);
    map.insert(u"name"_s, name ? QCborValue(*name) : QCborValue(nullptr));
    map.insert(u"createdAt"_s, createdAt ? QCborValue(*createdAt) : QCborValue(nullptr));
    return map;
}

Result<TgElementPtr> TgElement::fromJson(const QCborMap &map)
{
    try {
        return readElement(map);
    } catch (const ReadError &error) {
        return Result<TgElementPtr>::failure(error.message);
    }
}

QCborMap TgLine::toJson() const
{
    QCborMap map = begin(*this);
    map.insert(u"a"_s, pointToJson(a, PointKeys::Offset));
    map.insert(u"b"_s, pointToJson(b, PointKeys::Offset));
    map.insert(u"color"_s, colorToJson(color));
    map.insert(u"width"_s, width);
    map.insert(u"kind"_s, enumToJson(kind));
    map.insert(u"end"_s, enumToJson(end));
    map.insert(u"arrowSize"_s, arrowSize);
    map.insert(u"opacity"_s, opacity);
    map.insert(u"cap"_s, enumToJson(cap));
    map.insert(u"join"_s, enumToJson(join));
    map.insert(u"dash"_s, realListToJson(dash));
    map.insert(u"curveMode"_s, enumToJson(curveMode));
    map.insert(u"curveAmount"_s, curveAmount);
    return map;
}

QCborMap TgRect::toJson() const
{
    QCborMap map = begin(*this);
    map.insert(u"position"_s, pointToJson(position, PointKeys::Offset));
    map.insert(u"width"_s, width);
    map.insert(u"height"_s, height);
    map.insert(u"rotation"_s, rotation);
    map.insert(u"fill"_s, colorToJson(fill));
    map.insert(u"opacity"_s, opacity);
    map.insert(u"border"_s, colorToJson(border));
    map.insert(u"borderWidth"_s, borderWidth);
    map.insert(u"borderKind"_s, enumToJson(borderKind));
    map.insert(u"borderRadius"_s, borderRadius);
    return map;
}

QCborMap TgCircle::toJson() const
{
    QCborMap map = begin(*this);
    map.insert(u"position"_s, pointToJson(position, PointKeys::Offset));
    map.insert(u"radius"_s, radius);
    map.insert(u"rotation"_s, rotation);
    map.insert(u"fill"_s, colorToJson(fill));
    map.insert(u"opacity"_s, opacity);
    map.insert(u"border"_s, colorToJson(border));
    map.insert(u"borderWidth"_s, borderWidth);
    map.insert(u"borderKind"_s, enumToJson(borderKind));
    return map;
}

QCborMap TgText::toJson() const
{
    QCborMap map = begin(*this);
    map.insert(u"position"_s, pointToJson(position, PointKeys::Offset));
    map.insert(u"text"_s, text);
    map.insert(u"size"_s, size);
    map.insert(u"color"_s, colorToJson(color));
    map.insert(u"opacity"_s, opacity);
    map.insert(u"rotation"_s, rotation);
    map.insert(u"fontFamily"_s, fontFamily ? QCborValue(*fontFamily) : QCborValue(nullptr));
    map.insert(u"weight"_s, qint64(tgFontWeightIndex(weight)));
    map.insert(u"alignment"_s, enumToJson(alignment));
    map.insert(u"style"_s, enumToJson(style));
    return map;
}

QCborMap TgStamp::toJson() const
{
    QCborMap map = begin(*this);
    map.insert(u"asset"_s, asset);
    map.insert(u"pos"_s, pointToJson(pos, PointKeys::Offset));
    map.insert(u"size"_s, size);
    map.insert(u"rotation"_s, rotation);
    map.insert(u"opacity"_s, opacity);
    if (color)
        map.insert(u"color"_s, colorToJson(*color));
    if (playerColors)
        map.insert(u"playerColors"_s, playerColors->toJson());
    return map;
}

QCborMap TgPolyline::toJson() const
{
    QCborMap map = begin(*this);
    map.insert(u"points"_s, pointsToJson(points, PointKeys::Offset));
    map.insert(u"color"_s, colorToJson(color));
    map.insert(u"width"_s, width);
    map.insert(u"kind"_s, enumToJson(kind));
    map.insert(u"end"_s, enumToJson(end));
    map.insert(u"arrowSize"_s, arrowSize);
    map.insert(u"opacity"_s, opacity);
    map.insert(u"cap"_s, enumToJson(cap));
    map.insert(u"join"_s, enumToJson(join));
    map.insert(u"dash"_s, realListToJson(dash));
    return map;
}

QCborMap TgZone::toJson() const
{
    QCborMap map = begin(*this);
    map.insert(u"points"_s, pointsToJson(points, PointKeys::Offset));
    map.insert(u"fill"_s, colorToJson(fill));
    map.insert(u"opacity"_s, opacity);
    map.insert(u"border"_s, colorToJson(border));
    map.insert(u"borderWidth"_s, borderWidth);
    map.insert(u"borderKind"_s, enumToJson(borderKind));
    return map;
}

QCborMap TgGroup::toJson() const
{
    QCborMap map = begin(*this);
    QCborArray children;
    for (const QString &child : childrenIds)
        children.append(child);
    map.insert(u"childrenIds"_s, children);
    return map;
}

QCborMap TgCurve::toJson() const
{
    QCborMap map = begin(*this);
    writeCurve(*this, map);
    return map;
}

QCborMap TgEditableCurve::toJson() const
{
    return editableJson<TgCurve>(*this);
}

QCborMap TgWavy::toJson() const
{
    QCborMap map = begin(*this);
    writeWavy(*this, map);
    return map;
}

QCborMap TgEditableWavy::toJson() const
{
    return editableJson<TgWavy>(*this);
}

QCborMap TgSpring::toJson() const
{
    QCborMap map = begin(*this);
    writeOscillationFields(*this, map, PointKeys::Offset);
    return map;
}

QCborMap TgEditableSpring::toJson() const
{
    return editableWaveJson<TgSpring>(*this);
}

QCborMap TgZigzag::toJson() const
{
    QCborMap map = begin(*this);
    writeOscillationFields(*this, map, PointKeys::Offset);
    return map;
}

QCborMap TgEditableZigzag::toJson() const
{
    return editableWaveJson<TgZigzag>(*this);
}

QCborMap TgSpiral::toJson() const
{
    QCborMap map = begin(*this);
    writeSpiralFields(*this, map, PointKeys::Offset);
    return map;
}

QCborMap TgEditableSpiral::toJson() const
{
    return editableWaveJson<TgSpiral>(*this);
}
