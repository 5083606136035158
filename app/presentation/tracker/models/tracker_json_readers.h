#pragma once

#include "core/json/json_value.h"

#include <QCborMap>
#include <QCborValue>
#include <QString>

#include <initializer_list>
#include <optional>

// The tracker server's own reading rules, where they read a value otherwise than the shared
// readers of core/json. Values come from OrderedJson, so a whole real such as 12.0 stays a
// real: its text form is "12.0", which is no whole number.
namespace tracker_json {

// The text form of a text, number or truth value, untrimmed; `fallback` for anything else
// (absent, null, a list or an object), which the tracker's records never take for a text.
QString scalarTextOr(const QCborValue &value, const QString &fallback = {});

// Of the keys in order, the first value whose trimmed scalar text (empty for the others) is
// neither empty nor "null"; `fallback` when none is.
QString firstNonEmpty(const QCborMap &map, json::Keys keys, const QString &fallback = {});

// The boolean true, or a value whose text form is "1" (the integer 1, not the real 1.0); the
// text "true" is no flag.
bool oneFlag(const QCborValue &value);

// The value under `inner` of the object under `outer`; undefined when `outer` holds no object.
QCborValue nested(const QCborMap &map, QStringView outer, QStringView inner);

// An optional field as written to the server: its value, or null for none.
template <class T>
QCborValue orNull(const std::optional<T> &value)
{
    return value ? QCborValue(*value) : QCborValue(nullptr);
}

} // namespace tracker_json
