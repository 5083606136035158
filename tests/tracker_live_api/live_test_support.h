#pragma once

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/result.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/tracker_clients/await_result.h"

#include <QCborMap>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// Shared pieces of the live client tests: JSON texts as ordered objects, a recorded body
// compared with an expected one key by key and in order, and the checks every operation of
// a Live client goes through (its POST body, its time limit).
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

// One operation of a Live client, run to its end: its error text, empty on success.
template <class Api>
struct ClientCall
{
    QString endpoint;
    std::function<QCoro::Task<QString>(Api &)> run;
};

template <class Api>
ClientCall<Api> clientCall(const char *endpoint, std::function<QCoro::Task<QString>(Api &)> run)
{
    return {QString::fromLatin1(endpoint), std::move(run)};
}

template <class T>
QCoro::Task<QString> errorOf(QCoro::Task<Result<T>> task)
{
    const Result<T> result = co_await std::move(task);
    co_return result.error();
}

// Every POST of a client by row name: the call and the body it must send.
template <class Api>
using PostCases = QList<QPair<QByteArray, QPair<ClientCall<Api>, QByteArray>>>;

// A row per POST, in the columns `callColumn` and "expected".
template <class Api>
void addPostRows(const char *callColumn, const PostCases<Api> &cases)
{
    QTest::addColumn<ClientCall<Api>>(callColumn);
    QTest::addColumn<QByteArray>("expected");
    for (const auto &[name, entry] : cases)
        QTest::newRow(name.constData()) << entry.first << entry.second;
}

// The call, answered with success, sends a JSON POST whose body is `expected`.
template <class Api>
void verifyPostsBody(const ClientCall<Api> &call, const QByteArray &expected)
{
    testing::ScriptedHttpServer server;
    const QString endpoint = path(call.endpoint.toLatin1().constData());
    server.on(endpoint, testing::ScriptedReply::json(QJsonObject{{QStringLiteral("success"), true}}));
    Api api(trackerBase(server));
    QCOMPARE(finish(call.run(api)), QString());
    const auto request = server.lastRequest(endpoint);
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    QCOMPARE(sentBody(request), compact(expected));
}

// The call, never answered, still waits 100 ms before `limitMs` and has failed with the
// timeout text 100 ms after it.
template <class Api>
void verifyTimeLimit(const ClientCall<Api> &call, int limitMs, QObject *context)
{
    using namespace std::chrono_literals;
    testing::ManualClock clock;
    testing::ScriptedHttpServer server;
    const QString endpoint = path(call.endpoint.toLatin1().constData());
    server.on(endpoint, testing::ScriptedReply::stall());
    Api api(trackerBase(server));
    std::optional<QString> error;
    QCoro::connect(call.run(api), context, [&error](const QString &text) { error = text; });
    QTRY_COMPARE(server.requestCount(endpoint), 1);
    clock.advance(std::chrono::milliseconds(limitMs - 100));
    QVERIFY(!error);
    clock.advance(200ms);
    QTRY_VERIFY(error.has_value());
    QCOMPARE(*error, ApiReply::messageFor(ApiReply::Failure::Timeout));
}

} // namespace livetest
