#pragma once

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "tests/support/scripted_http_server.h"
#include "tests/tracker_clients/await_result.h"

#include <QCborMap>
#include <QTest>

// Shared pieces of the live client tests: JSON texts as ordered objects, and a recorded body
// compared with an expected one key by key and in order.
namespace livetest {

using trackertest::finish;
using trackertest::path;
using trackertest::trackerBase;

// An object from JSON text, key order and whole reals kept.
inline QCborMap object(const QByteArray &json)
{
    const auto parsed = json::parseObject(json);
    if (!parsed)
        qFatal("bad JSON in a test fixture: %s", json.constData());
    return *parsed;
}

// The body as the server got it, compact and in the order sent.
inline QByteArray sentBody(const testing::RecordedRequest &request)
{
    const auto parsed = json::parseObject(request.body);
    return parsed ? OrderedJson::write(*parsed) : QByteArray("<not a JSON object> ") + request.body;
}

inline QByteArray compact(const QByteArray &json)
{
    return OrderedJson::write(object(json));
}

} // namespace livetest
