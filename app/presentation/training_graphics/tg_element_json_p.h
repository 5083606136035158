#pragma once

#include "presentation/training_graphics/tg_json_values.h"
#include "presentation/training_graphics/tg_models.h"

#include <QCborArray>
#include <QCborMap>

// Writers shared by the model encoding and the scene-document encoding of board elements.
// The two differ in how they write a point: {"dx", "dy"} in the model, {"x", "y"} in the
// document.
namespace tgjson {

enum class PointKeys { Offset, Plain };

inline QCborMap pointToJson(QPointF point, PointKeys keys)
{
    const bool offset = keys == PointKeys::Offset;
    QCborMap map;
    map.insert(offset ? QStringLiteral("dx") : QStringLiteral("x"), point.x());
    map.insert(offset ? QStringLiteral("dy") : QStringLiteral("y"), point.y());
    return map;
}

inline QCborArray pointsToJson(const TgPoints &points, PointKeys keys)
{
    QCborArray list;
    for (const QPointF &point : points)
        list.append(pointToJson(point, keys));
    return list;
}

template <class E>
QCborValue enumToJson(E value)
{
    return tgEnumName(value);
}

// The geometry and style keys of springs and zigzags, in the order both encodings write them.
template <class T>
void writeOscillationFields(const T &e, QCborMap &map, PointKeys keys)
{
    map.insert(QStringLiteral("start"), pointToJson(e.start, keys));
    map.insert(QStringLiteral("endPoint"), pointToJson(e.endPoint, keys));
    map.insert(QStringLiteral("color"), colorToJson(e.color));
    map.insert(QStringLiteral("width"), e.width);
    map.insert(QStringLiteral("kind"), enumToJson(e.kind));
    map.insert(QStringLiteral("opacity"), e.opacity);
    map.insert(QStringLiteral("amplitude"), e.amplitude);
    map.insert(QStringLiteral("frequency"), e.frequency);
    map.insert(QStringLiteral("phase"), e.phase);
    map.insert(QStringLiteral("lineEnd"), enumToJson(e.lineEnd));
    map.insert(QStringLiteral("arrowSize"), e.arrowSize);
}

// The geometry and style keys of spirals, in the order both encodings write them.
template <class T>
void writeSpiralFields(const T &e, QCborMap &map, PointKeys keys)
{
    map.insert(QStringLiteral("start"), pointToJson(e.start, keys));
    map.insert(QStringLiteral("endPoint"), pointToJson(e.endPoint, keys));
    map.insert(QStringLiteral("color"), colorToJson(e.color));
    map.insert(QStringLiteral("width"), e.width);
    map.insert(QStringLiteral("kind"), enumToJson(e.kind));
    map.insert(QStringLiteral("opacity"), e.opacity);
    map.insert(QStringLiteral("amplitude"), e.amplitude);
    map.insert(QStringLiteral("turns"), e.turns);
    map.insert(QStringLiteral("phase"), e.phase);
    map.insert(QStringLiteral("fadeEdge"), e.fadeEdge);
    map.insert(QStringLiteral("grow"), e.grow);
    map.insert(QStringLiteral("lineEnd"), enumToJson(e.lineEnd));
    map.insert(QStringLiteral("arrowSize"), e.arrowSize);
}

} // namespace tgjson
