#pragma once

#include "core/json/json_value.h"

#include <QCborMap>
#include <QCborValue>
#include <QString>

#include <optional>

// How the hub reads the loosely typed values of its replies. The hub's rules are its own (a
// truth value is only true/1/"yes", a media path hangs off the API base) and are written once
// here for the loaders, the staff rows and the cards.
namespace workspace_hub {

// A number truncated toward zero; a text holding a decimal integer; 0 for anything else.
qint64 asInt(const QCborValue &value);
// A truth value as it is; otherwise true only for "1", "true" or "yes" (trimmed, any case).
bool asBool(const QCborValue &value);
// An absolute address: http(s) addresses stay as they are; any other path becomes the API
// base, "/" and the path without its leading slashes. Empty for blank and "null".
QString normalizeMediaUrl(const QCborValue &value);

// The first present value of `keys` in each of `maps`, in order.
QCborValue firstOf(std::initializer_list<std::pair<const QCborMap *, json::Keys>> chain);

} // namespace workspace_hub
