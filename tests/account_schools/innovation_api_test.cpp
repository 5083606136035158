#include "data/innovation_api.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"

#include <QCborArray>
#include <QTest>

using namespace std::chrono_literals;
using testing::ScriptedReply;

namespace {

InnovationApi::Reply finish(QCoro::Task<InnovationApi::Reply> task)
{
    return *testing::finishTask(std::move(task));
}

} // namespace

class InnovationApiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<testing::ScriptedHttpServer>();
        m_endpoints = std::make_unique<testing::TemporaryEndpoints>();
        m_endpoints->pointAt(m_server->baseUrl());
    }

    void cleanup()
    {
        m_endpoints.reset();
        m_server.reset();
    }

    void listReplyIsCheckedBeforeItPasses_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        const QByteArray success = R"({"status":"success","items":[{"id":1}],"has_more":true})";
        QTest::newRow("200 success") << ScriptedReply::raw(success) << true << QString();
        QTest::newRow("200 without items passes whole")
            << ScriptedReply::raw(R"({"status":"success"})") << true << QString();
        QTest::newRow("201 is not 200") << ScriptedReply::raw(success, "application/json", 201) << false
                                        << QStringLiteral("Bad API response: ") + QString::fromUtf8(success);
        QTest::newRow("status ok") << ScriptedReply::raw(R"({"status":"ok","items":[]})") << false
                                   << QStringLiteral(R"(Bad API response: {"status":"ok","items":[]})");
        QTest::newRow("success true without status")
            << ScriptedReply::raw(R"({"success":true,"items":[]})") << false
            << QStringLiteral(R"(Bad API response: {"success":true,"items":[]})");
        QTest::newRow("status not a text") << ScriptedReply::raw(R"({"status":1})") << false
                                           << QStringLiteral(R"(Bad API response: {"status":1})");
        QTest::newRow("array") << ScriptedReply::raw(R"([{"status":"success"}])") << false
                               << QStringLiteral(R"(Bad API response: [{"status":"success"}])");
        QTest::newRow("plain text") << ScriptedReply::raw("maintenance", "text/plain") << false
                                    << QStringLiteral("Bad API response: maintenance");
        QTest::newRow("html page") << ScriptedReply::html(200, "<html>502</html>") << false
                                   << QStringLiteral("Bad API response: <html>502</html>");
        QTest::newRow("server error") << ScriptedReply::raw(R"({"status":"success"})", "application/json", 500)
                                      << false << QStringLiteral("Ошибка сервера (код 500)");
        QTest::newRow("dropped") << ScriptedReply::drop() << false
                                 << QStringLiteral("Ошибка сети. Проверьте подключение к интернету");
    }

    void listReplyIsCheckedBeforeItPasses()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        m_server->on(QStringLiteral("/api/ai/list_sessions.php"), reply);
        const InnovationApi::Reply result = finish(InnovationApi::listAiSessions(1, QStringLiteral("7")));
        QCOMPARE(result.ok(), ok);
        QCOMPARE(result.error(), error);
        if (ok)
            QCOMPARE(result->value(QStringLiteral("status")).toString(), QStringLiteral("success"));
    }

    void everyListAsksForPagesOfTwenty_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("operation");
        QTest::newRow("ai") << QStringLiteral("/api/ai/list_sessions.php") << 0;
        QTest::newRow("ar") << QStringLiteral("/api/ar/list_overlays.php") << 1;
        QTest::newRow("plans") << QStringLiteral("/api/training/list_plans.php") << 2;
        QTest::newRow("heatmap") << QStringLiteral("/api/heatmap/list_sessions.php") << 3;
    }

    void everyListAsksForPagesOfTwenty()
    {
        QFETCH(QString, path);
        QFETCH(int, operation);
        m_server->on(path, ScriptedReply::raw(R"({"status":"success","items":[]})"));
        const auto list = [operation](int page, QString user) {
            switch (operation) {
            case 0:
                return InnovationApi::listAiSessions(page, user);
            case 1:
                return InnovationApi::listArOverlays(page, user);
            case 2:
                return InnovationApi::listTrainingPlans(page, user);
            default:
                return InnovationApi::listHeatmapSessions(page, user);
            }
        };
        QVERIFY(finish(list(3, QStringLiteral("42 a+b"))).ok());
        const testing::RecordedRequest request = m_server->lastRequest(path);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.queryValue(QStringLiteral("user_id")), QStringLiteral("42 a+b"));
        QCOMPARE(request.queryValue(QStringLiteral("page")), QStringLiteral("3"));
        QCOMPARE(request.queryValue(QStringLiteral("page_size")), QStringLiteral("20"));
    }

    void detailGivesItsItem_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("item") << QByteArray(R"({"status":"success","item":{"id":5,"reps":12}})") << true
                              << QStringList{"id", "reps"};
        QTest::newRow("no item") << QByteArray(R"({"status":"success"})") << true << QStringList();
        QTest::newRow("null item") << QByteArray(R"({"status":"success","item":null})") << true << QStringList();
        QTest::newRow("item is a list") << QByteArray(R"({"status":"success","item":[1]})") << false << QStringList();
        QTest::newRow("item is a text") << QByteArray(R"({"status":"success","item":"5"})") << false << QStringList();
        QTest::newRow("status ok") << QByteArray(R"({"status":"ok","item":{"id":5}})") << false << QStringList();
    }

    void detailGivesItsItem()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QStringList, keys);
        m_server->on(QStringLiteral("/api/heatmap/get_session.php"), ScriptedReply::raw(body));
        const InnovationApi::Reply result = finish(InnovationApi::getHeatmapSession(5));
        QCOMPARE(m_server->lastRequest(QStringLiteral("/api/heatmap/get_session.php")).queryValue(QStringLiteral("id")),
                 QStringLiteral("5"));
        QCOMPARE(result.ok(), ok);
        if (ok)
            QCOMPARE(testing::keysOf(*result), keys);
        else
            QCOMPARE(result.error(), QStringLiteral("Bad API response: ") + QString::fromUtf8(body));
    }

    void aStalledReplyEndsAfterTwentySeconds()
    {
        testing::ManualClock clock;
        m_server->on(QStringLiteral("/api/ar/get_overlay.php"), ScriptedReply::stall());
        std::optional<InnovationApi::Reply> result;
        QObject context;
        QCoro::connect(InnovationApi::getArOverlay(3), &context, [&result](InnovationApi::Reply reply) { result = reply; });
        QTRY_COMPARE(m_server->requestCount(QStringLiteral("/api/ar/get_overlay.php")), 1);
        clock.advance(19999ms);
        QVERIFY(!result);
        clock.advance(1ms);
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->error(), QStringLiteral("Сервер не ответил вовремя. Попробуйте ещё раз"));
    }

private:
    std::unique_ptr<testing::ScriptedHttpServer> m_server;
    std::unique_ptr<testing::TemporaryEndpoints> m_endpoints;
};

VELMORANDA_TEST(InnovationApiTest)

#include "innovation_api_test.moc"
