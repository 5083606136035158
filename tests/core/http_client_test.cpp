#include "core/network/api_reply.h"
#include "core/network/http_client.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"

#include <QCborMap>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;
using testing::ScriptedReply;

namespace {

// Runs a request coroutine to completion while the test's event loop turns.
template <class Task>
auto finish(Task &&task)
{
    return QCoro::waitFor(std::forward<Task>(task));
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

class HttpClientTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedRepliesCarryRussianMessages_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("message");

        using F = ApiReply::Failure;
        QTest::newRow("html page") << ScriptedReply::html(200) << int(F::Html)
                                   << QStringLiteral("Сервер вернул некорректный ответ");
        QTest::newRow("html error page 502") << ScriptedReply::html(502) << int(F::HttpStatus)
                                             << QStringLiteral("Ошибка сервера (код 502)");
        QTest::newRow("empty body") << ScriptedReply::raw("") << int(F::Empty)
                                    << QStringLiteral("Сервер вернул пустой ответ");
        QTest::newRow("not json") << ScriptedReply::raw("Fatal error: call to undefined function", "text/plain")
                                  << int(F::NotJson) << QStringLiteral("Сервер вернул некорректный ответ");
        QTest::newRow("array instead of object") << ScriptedReply::json(QJsonArray{1, 2}) << int(F::NotObject)
                                                 << QStringLiteral("Сервер вернул некорректный ответ");
        QTest::newRow("404 with json message")
            << ScriptedReply::json(QJsonObject{{"success", false}, {"message", "Нет такого"}}, 404)
            << int(F::HttpStatus) << QStringLiteral("Нет такого");
        QTest::newRow("500 without body") << ScriptedReply::raw("", "text/plain", 500) << int(F::HttpStatus)
                                          << QStringLiteral("Ошибка сервера (код 500)");
        QTest::newRow("envelope false with error")
            << ScriptedReply::json(QJsonObject{{"success", false}, {"error", "Неверный пароль"}})
            << int(F::Rejected) << QStringLiteral("Неверный пароль");
        QTest::newRow("envelope without success") << ScriptedReply::json(QJsonObject{{"data", 1}})
                                                  << int(F::Rejected) << QStringLiteral("Ошибка");
        QTest::newRow("dropped connection") << ScriptedReply::drop() << int(F::Network)
                                            << ApiReply::messageFor(F::Network);
    }

    void failedRepliesCarryRussianMessages()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(int, failure);
        QFETCH(QString, message);
        testing::ScriptedHttpServer server;
        server.on(QStringLiteral("/api/thing.php"), reply);

        const HttpResponse response = finish(HttpClient::get(server.url(QStringLiteral("/api/thing.php")), {}, 5s));
        const ApiReply api = ApiReply::fromResponse(response);

        QVERIFY(!api.ok());
        QCOMPARE(int(api.failure()), failure);
        QCOMPARE(api.message(), message);
    }

    void successfulEnvelopes_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("success true") << QJsonObject{{"success", true}};
        QTest::newRow("success 1") << QJsonObject{{"success", 1}};
        QTest::newRow("success text") << QJsonObject{{"success", "true"}};
        QTest::newRow("status success") << QJsonObject{{"status", "success"}};
        QTest::newRow("status ok") << QJsonObject{{"status", "OK"}};
    }

    void successfulEnvelopes()
    {
        QFETCH(QJsonObject, body);
        testing::ScriptedHttpServer server;
        server.on(QStringLiteral("/ok"), ScriptedReply::json(body));
        const ApiReply api = ApiReply::fromResponse(finish(HttpClient::get(server.url(QStringLiteral("/ok")))));
        QVERIFY2(api.ok(), qPrintable(api.message()));
        QCOMPARE(api.object(), QCborMap::fromJsonObject(body));
    }

    void refusedConnectionIsANetworkFailure()
    {
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/api/x.php").arg(closedPort()));
        const HttpResponse response = finish(HttpClient::get(url, {}, 5s));
        QCOMPARE(response.error, HttpResponse::Error::Network);
        QCOMPARE(ApiReply::fromResponse(response).failure(), ApiReply::Failure::Network);
    }

    // Qt ends some replies whose connection closes in the middle of the body as if they were
    // whole (about one in three here), so the case is tried twenty times.
    void bodyCutShortIsANetworkFailure()
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            testing::ScriptedHttpServer server;
            server.on(QStringLiteral("/cut"), ScriptedReply::headThenStall());
            QSignalSpy received(&server, &testing::ScriptedHttpServer::requestReceived);
            auto task = HttpClient::get(server.url(QStringLiteral("/cut")), {}, 5s);
            QVERIFY(received.wait());
            testing::settle(server); // the head has been read: the body is what goes missing
            server.dropAllConnections();
            const HttpResponse response = finish(std::move(task));
            QCOMPARE(response.error, HttpResponse::Error::Network);
            QCOMPARE(ApiReply::fromResponse(response).failure(), ApiReply::Failure::Network);
        }
    }

    void invalidAddressIsRefusedWithoutSending()
    {
        const HttpResponse response = finish(HttpClient::get(QUrl(QStringLiteral("ftp://example.org/x"))));
        QCOMPARE(response.error, HttpResponse::Error::Refused);
    }

    void stalledServerTimesOutOnTheRequestsOwnLimit()
    {
        testing::ManualClock clock;
        testing::ScriptedHttpServer server;
        server.on(QStringLiteral("/slow"), ScriptedReply::stall());

        auto task = HttpClient::get(server.url(QStringLiteral("/slow")), {}, 12s);
        QTRY_COMPARE(server.requestCount(QStringLiteral("/slow")), 1);
        std::optional<HttpResponse> response;
        QCoro::connect(std::move(task), this, [&response](HttpResponse r) { response = std::move(r); });

        clock.advance(11900ms);
        QVERIFY(!response);
        clock.advance(200ms);
        QTRY_VERIFY(response.has_value());
        QCOMPARE(response->error, HttpResponse::Error::Timeout);
        QCOMPARE(ApiReply::fromResponse(*response).failure(), ApiReply::Failure::Timeout);
    }

    void wholeExchangeLimitCoversAStalledBody()
    {
        testing::ManualClock clock;
        testing::ScriptedHttpServer server;
        server.on(QStringLiteral("/half"), ScriptedReply::headThenStall());
        QSignalSpy received(&server, &testing::ScriptedHttpServer::requestReceived);

        HttpRequest request;
        request.url = server.url(QStringLiteral("/half"));
        request.timeout = 5s;
        std::optional<HttpResponse> response;
        QObject receiver;
        QCoro::connect(HttpClient::send(request), &receiver, [&response](HttpResponse r) { response = std::move(r); });
        QVERIFY(received.wait());
        testing::settle(server); // the head reaches the client
        clock.advance(5001ms);
        QTRY_VERIFY(response.has_value());
        QCOMPARE(response->error, HttpResponse::Error::Timeout);
        QCOMPARE(response->status, 200); // the head had arrived before the limit ran out
    }

    void untilHeadLimitStopsWhenTheHeadArrives()
    {
        testing::ManualClock clock;
        testing::ScriptedHttpServer server;
        server.on(QStringLiteral("/half"), ScriptedReply::headThenStall());
        QSignalSpy received(&server, &testing::ScriptedHttpServer::requestReceived);

        HttpRequest request;
        request.url = server.url(QStringLiteral("/half"));
        request.timeout = 5s;
        request.limit = HttpRequest::Limit::UntilHead;
        std::optional<HttpResponse> response;
        QObject receiver;
        QCoro::connect(HttpClient::send(request), &receiver, [&response](HttpResponse r) { response = std::move(r); });
        QVERIFY(received.wait());
        testing::settle(server);
        clock.advance(60s);
        QVERIFY(!response.has_value());
        server.dropAllConnections();
        QTRY_VERIFY(response.has_value());
        QCOMPARE(response->error, HttpResponse::Error::Network);
    }

    void untilHeadLimitWaitsForTheHeadAfterARedirect()
    {
        testing::ManualClock clock;
        testing::ScriptedHttpServer server;
        server.on(QStringLiteral("/start"), ScriptedReply::redirect("/final"));
        server.on(QStringLiteral("/final"), ScriptedReply::stall());

        HttpRequest request;
        request.url = server.url(QStringLiteral("/start"));
        request.timeout = 5s;
        request.limit = HttpRequest::Limit::UntilHead;
        std::optional<HttpResponse> response;
        QObject receiver;
        QCoro::connect(HttpClient::send(request), &receiver, [&response](HttpResponse r) { response = std::move(r); });
        QTRY_COMPARE(server.requestCount(QStringLiteral("/final")), 1); // the redirect's head was read
        clock.advance(5001ms);
        QTRY_VERIFY(response.has_value());
        QCOMPARE(response->error, HttpResponse::Error::Timeout);
    }

    // Each reply takes 400 ms of test time and the server works on six at once, so one request
    // is well inside its 1 s limit while the sixty take 4 s: only a limit that starts when the
    // request leaves the queue lets them all through.
    void aBurstQueuesWithoutUsingUpItsTimeLimits()
    {
        testing::ManualClock clock;
        testing::ScriptedHttpServer server;
        ScriptedReply slow = ScriptedReply::json(QJsonObject{{"success", true}});
        slow.held = true;
        server.on(QStringLiteral("/slow"), slow);

        QList<HttpResponse> responses;
        QObject receiver;
        for (int i = 0; i < 60; ++i) {
            QCoro::connect(HttpClient::get(server.url(QStringLiteral("/slow")), {}, 1s), &receiver,
                           [&responses](HttpResponse r) { responses.append(std::move(r)); });
        }
        for (int round = 0; round < 10; ++round) {
            QTRY_COMPARE(server.heldCount(), 6);
            clock.advance(400ms);
            server.releaseHeld();
        }
        QTRY_COMPARE(responses.size(), 60);
        for (const HttpResponse &response : std::as_const(responses))
            QVERIFY2(response.isHttpSuccess(), qPrintable(response.errorText));
    }

    void aSeventhRequestWaitsForOneOfSixWhileOtherOriginsGoOn()
    {
        testing::ManualClock clock;
        testing::ScriptedHttpServer busy;
        testing::ScriptedHttpServer other; // another port: another origin
        ScriptedReply slow = ScriptedReply::json(QJsonObject{{"success", true}});
        slow.held = true;
        busy.on(QStringLiteral("/slow"), slow);
        other.on(QStringLiteral("/ok"), ScriptedReply::json(QJsonObject{{"success", true}}));

        QList<HttpResponse> responses;
        QObject receiver;
        for (int i = 0; i < 7; ++i) {
            QCoro::connect(HttpClient::get(busy.url(QStringLiteral("/slow")), {}, 5s), &receiver,
                           [&responses](HttpResponse r) { responses.append(std::move(r)); });
        }
        QTRY_COMPARE(busy.heldCount(), 6);
        QCOMPARE(clock.activeTimerCount(), 6); // a limit starts when Qt takes the request

        std::optional<HttpResponse> elsewhere;
        QCoro::connect(HttpClient::get(other.url(QStringLiteral("/ok")), {}, 5s), &receiver,
                       [&elsewhere](HttpResponse r) { elsewhere = std::move(r); });
        QTRY_VERIFY(elsewhere.has_value());
        QVERIFY(elsewhere->isHttpSuccess());
        QCOMPARE(busy.requestCount(QStringLiteral("/slow")), 6);

        busy.releaseHeld(1);
        QTRY_COMPARE(busy.requestCount(QStringLiteral("/slow")), 7);
        QCOMPARE(responses.size(), 1);
        QCOMPARE(busy.heldCount(), 6);
        busy.releaseHeld();
        QTRY_COMPARE(responses.size(), 7);
        for (const HttpResponse &response : std::as_const(responses))
            QVERIFY2(response.isHttpSuccess(), qPrintable(response.errorText));
    }

    void redirects_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("toOtherOrigin");
        QTest::addColumn<bool>("anyOrigin");
        QTest::addColumn<QString>("credential");
        QTest::addColumn<bool>("followed");

        QTest::newRow("same origin GET") << QByteArray("GET") << QByteArray() << 302 << false << false << QString()
                                         << true;
        QTest::newRow("same origin POST keeps its body")
            << QByteArray("POST") << QByteArray("a=1") << 307 << false << false << QString() << true;
        QTest::newRow("other origin GET by default")
            << QByteArray("GET") << QByteArray() << 302 << true << false << QString() << false;
        QTest::newRow("other origin GET marked any origin")
            << QByteArray("GET") << QByteArray() << 301 << true << true << QString() << true;
        QTest::newRow("other origin POST marked any origin, 307")
            << QByteArray("POST") << QByteArray("a=1") << 307 << true << true << QString() << false;
        QTest::newRow("other origin POST marked any origin, 303")
            << QByteArray("POST") << QByteArray("a=1") << 303 << true << true << QString() << false;
        QTest::newRow("other origin GET with Authorization")
            << QByteArray("GET") << QByteArray() << 302 << true << true << QStringLiteral("authorization") << false;
        QTest::newRow("other origin GET with a password in the address")
            << QByteArray("GET") << QByteArray() << 302 << true << true << QStringLiteral("password") << false;
    }

    void redirects()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, toOtherOrigin);
        QFETCH(bool, anyOrigin);
        QFETCH(QString, credential);
        QFETCH(bool, followed);
        testing::ScriptedHttpServer origin;
        testing::ScriptedHttpServer other; // another port: another origin
        const QByteArray location = toOtherOrigin ? other.url(QStringLiteral("/final")).toEncoded() : "/final";
        origin.on(QStringLiteral("/start"), ScriptedReply::redirect(location, status));
        origin.on(QStringLiteral("/final"), ScriptedReply::json(QJsonObject{{"at", "origin"}}));
        other.on(QStringLiteral("/final"), ScriptedReply::json(QJsonObject{{"at", "other"}}));

        HttpRequest request;
        request.method = method;
        request.url = origin.url(QStringLiteral("/start"));
        request.body = body;
        request.timeout = 5s;
        if (anyOrigin)
            request.redirects = HttpRequest::Redirects::AnyOrigin;
        if (credential == u"authorization")
            request.headers = {{"Authorization", "Bearer secret-token"}};
        if (credential == u"password") {
            request.url.setUserName(QStringLiteral("coach"));
            request.url.setPassword(QStringLiteral("secret"));
        }
        const HttpResponse response = finish(HttpClient::send(request));

        const int arrivals = origin.requestCount(QStringLiteral("/final")) + other.requestCount(QStringLiteral("/final"));
        if (followed) {
            QCOMPARE(response.status, 200);
            QCOMPARE(arrivals, 1);
            const auto arrived = (toOtherOrigin ? other : origin).lastRequest(QStringLiteral("/final"));
            QCOMPARE(arrived.method, method);
            QCOMPARE(arrived.body, body);
        } else {
            QCOMPARE(response.error, HttpResponse::Error::None);
            QCOMPARE(response.status, status);
            QCOMPARE(response.header("Location"), location);
            QCOMPARE(arrivals, 0);
        }
    }

    void redirectsNoneReturnsTheRedirectItselfWithItsBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("302") << 302;
        QTest::newRow("307 would resend the body") << 307;
        QTest::newRow("308 would resend the body") << 308;
        QTest::newRow("301") << 301;
        QTest::newRow("303") << 303;
    }

    void redirectsNoneReturnsTheRedirectItselfWithItsBody()
    {
        QFETCH(int, status);
        testing::ScriptedHttpServer server;
        ScriptedReply redirect = ScriptedReply::raw(R"({"success":true,"moved":"here"})", "application/json", status);
        redirect.headers = {{"Location", "/final"}};
        server.on(QStringLiteral("/start"), redirect);
        server.on(QStringLiteral("/final"), ScriptedReply::json(QJsonObject{{"at", "final"}}));

        HttpRequest request;
        request.method = "POST";
        request.url = server.url(QStringLiteral("/start"));
        request.body = R"({"password":"secret"})";
        request.timeout = 5s;
        request.redirects = HttpRequest::Redirects::None;
        const HttpResponse response = finish(HttpClient::send(request));

        QCOMPARE(response.error, HttpResponse::Error::None);
        QCOMPARE(response.status, status);
        QCOMPARE(response.header("Location"), QByteArray("/final"));
        QCOMPARE(response.body, QByteArray(R"({"success":true,"moved":"here"})"));
        QCOMPARE(server.requestCount(QStringLiteral("/final")), 0);
    }

    void queryValuesArePercentEncoded()
    {
        testing::ScriptedHttpServer server;
        server.on(QStringLiteral("/q"), ScriptedReply::json(QJsonObject{{"success", true}}));
        finish(HttpClient::get(server.url(QStringLiteral("/q")),
                               {{QStringLiteral("phone"), QStringLiteral("+7 900")},
                                {QStringLiteral("name"), QStringLiteral("A&B=Ц")}}));
        const auto request = server.lastRequest(QStringLiteral("/q"));
        QCOMPARE(request.rawQuery, QByteArray("phone=%2B7%20900&name=A%26B%3D%D0%A6"));
        QCOMPARE(request.queryValue(QStringLiteral("phone")), QStringLiteral("+7 900"));
        QCOMPARE(request.queryValue(QStringLiteral("name")), QStringLiteral("A&B=Ц"));
    }

    void formValuesArePercentEncoded()
    {
        testing::ScriptedHttpServer server;
        server.on(QStringLiteral("/f"), ScriptedReply::json(QJsonObject{{"success", true}}));
        finish(HttpClient::postForm(server.url(QStringLiteral("/f")),
                                    {{QStringLiteral("user_id"), QStringLiteral("7")},
                                     {QStringLiteral("note"), QStringLiteral("1+1 & more")}}));
        const auto request = server.lastRequest(QStringLiteral("/f"));
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(request.body, QByteArray("user_id=7&note=1%2B1%20%26%20more"));
        QCOMPARE(request.formValue(QStringLiteral("note")), QStringLiteral("1+1 & more"));
    }

    void postJsonSendsTheKeysInTheirOrder()
    {
        testing::ScriptedHttpServer server;
        server.on(QStringLiteral("/j"), ScriptedReply::json(QJsonObject{{"status", "success"}}));
        QCborMap body;
        body.insert(QStringLiteral("email"), QStringLiteral("a@b.ru"));
        body.insert(QStringLiteral("count"), 3);
        body.insert(QStringLiteral("weight"), 70.0);
        const auto response = finish(HttpClient::postJson(server.url(QStringLiteral("/j")), body));
        QVERIFY(ApiReply::fromResponse(response).ok());
        const auto request = server.lastRequest(QStringLiteral("/j"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.body, QByteArray(R"({"email":"a@b.ru","count":3,"weight":70.0})"));
    }

    void multipartReportsProgressAndSendsParts()
    {
        testing::ScriptedHttpServer server;
        server.on(QStringLiteral("/u"), ScriptedReply::json(QJsonObject{{"success", true}}));
        const QByteArray file(200000, 'x');
        qint64 lastSent = 0;
        qint64 lastTotal = 0;
        const auto response = finish(HttpClient::postMultipart(
            server.url(QStringLiteral("/u")),
            {{QStringLiteral("user_id"), "5", {}, {}},
             {QStringLiteral("file"), file, QStringLiteral("photo \"1\".jpg"), QStringLiteral("image/jpeg")}},
            30s, HttpRequest::Limit::WholeExchange, [&](qint64 sent, qint64 total) {
                lastSent = qMax(lastSent, sent);
                lastTotal = qMax(lastTotal, total);
            }));
        QVERIFY(response.isHttpSuccess());
        QVERIFY(lastTotal > file.size());
        QCOMPARE(lastSent, lastTotal);
        const auto request = server.lastRequest(QStringLiteral("/u"));
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QVERIFY(request.body.contains("name=\"user_id\"\r\n\r\n5\r\n"));
        QVERIFY(request.body.contains("filename=\"photo _1_.jpg\"\r\nContent-Type: image/jpeg\r\n\r\n" + file));
    }

    void bodyWithoutCharsetIsReadAsUtf8()
    {
        HttpResponse response;
        response.body = QStringLiteral("Привет").toUtf8();
        response.headers = {{"Content-Type", "application/json"}};
        QCOMPARE(response.text(), QStringLiteral("Привет"));
        response.headers = {{"Content-Type", "text/plain; charset=windows-1251"}};
        response.body = QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2");
        QCOMPARE(response.text(), QStringLiteral("Привет"));
    }
};


VELMORANDA_TEST(HttpClientTest)

#include "http_client_test.moc"
