#include "core/utils/pref_utils.h"
#include "platform/sqlite_key_value_store.h"
#include "presentation/esports_workspace/esports_direction_service.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/workspace_hub/hub_fixture.h"

#include <QCborArray>
#include <QTest>

using namespace std::chrono_literals;
using namespace hub_testing;
using testing::ScriptedReply;

namespace {

EsportsDirectionState loadFor(qint64 clubId, qint64 userId = 5)
{
    return *testing::finishTask(EsportsDirectionService::load(clubId, userId));
}

} // namespace

class EsportsDirectionServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clubZeroAsksNothing()
    {
        HubFixture fixture;
        const EsportsDirectionState state = loadFor(0);
        QVERIFY(!state.active);
        QCOMPARE(state.status, QStringLiteral("not_configured"));
        QCOMPARE(fixture.server.requests().size(), 0);
    }

    void statusReplies_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("synced");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("disciplines");
        QTest::newRow("nested direction") << HubFixture::json(
            R"({"message":"Готово","direction":{"enabled":"1","games":"EA Sports FC, eFootball, "}})")
            << true << true << QStringLiteral("active") << QStringList{QStringLiteral("EA Sports FC"), QStringLiteral("eFootball")};
        QTest::newRow("status says active") << HubFixture::json(R"({"active":false,"status":"ACTIVE"})") << true << true
                                            << QStringLiteral("active") << QStringList();
        QTest::newRow("negative number") << HubFixture::json(R"({"active":-1})") << true << true
                                         << QStringLiteral("active") << QStringList();
        QTest::newRow("off with own status") << HubFixture::json(R"({"active":0,"status":"paused"})") << false << true
                                             << QStringLiteral("paused") << QStringList();
        QTest::newRow("404") << HubFixture::json(R"({"active":true})", 404) << false << false
                             << QStringLiteral("not_configured") << QStringList();
        QTest::newRow("html") << ScriptedReply::html() << false << false << QStringLiteral("not_configured") << QStringList();
        QTest::newRow("not an object") << HubFixture::json("[true]") << false << false
                                       << QStringLiteral("not_configured") << QStringList();
        QTest::newRow("invalid utf-8") << HubFixture::json("{\"active\":true,\"m\":\"\xff\"}") << false << false
                                       << QStringLiteral("not_configured") << QStringList();
        QTest::newRow("success as text") << HubFixture::json(R"({"success":"true"})") << false << true
                                         << QStringLiteral("inactive") << QStringList();
    }

    void statusReplies()
    {
        QFETCH(ScriptedReply, reply);
        HubFixture fixture;
        fixture.server.on(esportsStatus, reply);
        const EsportsDirectionState state = loadFor(31);
        QCOMPARE(state.active, HUB_FETCH(bool, active));
        QCOMPARE(state.serverSynced, HUB_FETCH(bool, synced));
        QCOMPARE(state.status, HUB_FETCH(QString, status));
        QCOMPARE(state.disciplines, HUB_FETCH(QStringList, disciplines));
        const testing::RecordedRequest request = fixture.server.lastRequest(esportsStatus);
        QCOMPARE(request.queryValue(QStringLiteral("club_id")), QStringLiteral("31"));
        QCOMPARE(request.queryValue(QStringLiteral("user_id")), QStringLiteral("5"));
        // A usable reply is remembered on this device; a failed one leaves the copy alone.
        QCOMPARE(fixture.prefs.store().contains(EsportsDirectionService::activeKey(31)), state.serverSynced);
    }

    void aStallFallsBackToTheDeviceCopyAfterEightSeconds()
    {
        HubFixture fixture;
        fixture.prefs.set(EsportsDirectionService::activeKey(31), true);
        fixture.server.on(esportsStatus, ScriptedReply::stall());
        std::optional<EsportsDirectionState> state;
        QObject context;
        QCoro::connect(EsportsDirectionService::load(31, 0), &context,
                       [&state](EsportsDirectionState result) { state = result; });
        QTRY_COMPARE(fixture.server.requestCount(esportsStatus), 1);
        QVERIFY(!fixture.server.lastRequest(esportsStatus).hasQueryItem(QStringLiteral("user_id")));
        fixture.clock.advance(7999ms);
        QVERIFY(!state);
        fixture.clock.advance(1ms);
        QTRY_VERIFY(state);
        QVERIFY(state->active);
        QVERIFY(!state->serverSynced);
        QCOMPARE(state->status, QStringLiteral("active_local"));
    }

    void aDeviceSwitchIsSentAgainWhenTheServerSaysOff()
    {
        HubFixture fixture;
        fixture.prefs.set(EsportsDirectionService::activeKey(31), true);
        fixture.server.on(esportsStatus, HubFixture::json(R"({"active":false})"));
        fixture.server.on(esportsActivate, HubFixture::json(R"({"status":"ok"})"));
        const EsportsDirectionState state = loadFor(31);
        QVERIFY(state.active);
        QVERIFY(state.serverSynced);
        const QCborMap body = testing::orderedBody(fixture.server.lastRequest(esportsActivate));
        QCOMPARE(testing::keysOf(body), (QStringList{QStringLiteral("club_id"), QStringLiteral("user_id"),
                                                     QStringLiteral("direction"), QStringLiteral("disciplines")}));
        QCOMPARE(body.value(QStringLiteral("disciplines")).toArray().toVariantList(), QVariantList{QStringLiteral("EA Sports FC")});
    }

    void activateCleansAndCachesWhateverTheServerSays()
    {
        HubFixture fixture;
        fixture.server.on(esportsActivate, ScriptedReply::html(500));
        const EsportsDirectionState state = *testing::finishTask(EsportsDirectionService::activate(
            31, {QStringLiteral(" Dota 2"), QStringLiteral("Dota 2"), QString()}, 0));
        QVERIFY(state.active);
        QCOMPARE(state.status, QStringLiteral("active_local"));
        QCOMPARE(state.disciplines, QStringList{QStringLiteral("Dota 2")});
        QCOMPARE(state.message.value_or(QString()),
                 QStringLiteral("Направление включено в приложении. Серверную синхронизацию можно подключить позже."));
        fixture.server.on(esportsStatus, ScriptedReply::drop());
        const EsportsDirectionState cached = loadFor(31);
        QVERIFY(cached.active);
        QCOMPARE(cached.disciplines, QStringList{QStringLiteral("Dota 2")});
    }
};

VELMORANDA_TEST(EsportsDirectionServiceTest)
#include "esports_direction_service_test.moc"
