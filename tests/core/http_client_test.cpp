#include "core/network/api_reply.h"
#include "core/network/http_client.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/test_registry.h"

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

        HttpRequest request;
        request.url = server.url(QStringLiteral("/half"));
        request.timeout = 5s;
        std::optional<HttpResponse> response;
        QCoro::connect(HttpClient::send(request), this, [&response](HttpResponse r) { response = std::move(r); });
        QTRY_COMPARE(server.requestCount(QStringLiteral("/half")), 1);
        QTest::qWait(50); // the head reaches the client
        clock.advance(5001ms);
        QTRY_VERIFY(response.has_value());
        QCOMPARE(response->error, HttpResponse::Error::Timeout);
    }

    void untilHeadLimitStopsWhenTheHeadArrives()
    {
        testing::ManualClock clock;
        testing::ScriptedHttpServer server;
        server.on(QStringLiteral("/half"), ScriptedReply::headThenStall());

        HttpRequest request;
        request.url = server.url(QStringLiteral("/half"));
        request.timeout = 5s;
        request.limit = HttpRequest::Limit::UntilHead;
        std::optional<HttpResponse> response;
        QCoro::connect(HttpClient::send(request), this, [&response](HttpResponse r) { response = std::move(r); });
        QTRY_COMPARE(server.requestCount(QStringLiteral("/half")), 1);
        QTest::qWait(50);
        clock.advance(60s);
        QVERIFY(!response.has_value());
        server.dropAllConnections();
        QTRY_VERIFY(response.has_value());
        QCOMPARE(response->error, HttpResponse::Error::Network);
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

    void postJsonSendsTheObject()
    {
        testing::ScriptedHttpServer server;
        server.on(QStringLiteral("/j"), ScriptedReply::json(QJsonObject{{"status", "success"}}));
        const QJsonObject body{{"email", "a@b.ru"}, {"count", 3}};
        const auto response = finish(HttpClient::postJson(server.url(QStringLiteral("/j")), body));
        QVERIFY(ApiReply::fromResponse(response).ok());
        const auto request = server.lastRequest(QStringLiteral("/j"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.jsonBody(), body);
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
            30s, [&](qint64 sent, qint64 total) {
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
