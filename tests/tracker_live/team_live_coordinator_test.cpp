#include "live_test_rig.h"

#include "presentation/tracker/live/team_live_run_store.h"
#include "tests/support/test_registry.h"

#include <QStandardPaths>
#include <QTest>

using namespace std::chrono_literals;
using Fault = FakeLiveServer::Fault;

// A team Live end to end: simulated trackers over the pool, the coordinator and a tracker server
// on 127.0.0.1, all on the test clock.
class TeamLiveCoordinatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void threeTrackersForTenMinutes();
    void startRefusals_data();
    void startRefusals();
    void serverRefusalsEndTheStart_data();
    void serverRefusalsEndTheStart();
    void serverAwayAtStartRunsLocallyThenRegisters();
    void localIdsNeverReachTheServer();
    void stalledServerKeepsTheQueueShortAndTheStopQuick();
    void failedUploadsOpenAGap_data();
    void failedUploadsOpenAGap();
    void linkDropIsRevivedAndRecordedAsAGap();
    void serverAwayAtStopLeavesTheRunPending();
    void stopWithoutFinalIdAsksAgainThenGivesUp();
    void restartTakesOverAPendingRun();
    void restartTakesOverARunningLive();
    void trackerClockBehindStillCounts();
    void substitutionRetriedAfterLostReply();
    void substitutionRefusals();
    void faultRunsLoseNoPoint_data();
    void faultRunsLoseNoPoint();
    void recoveryFollowsTheTrackerClock_data();
    void recoveryFollowsTheTrackerClock();
    void stagedJobIsFinalisedWithoutReadingTheTracker();
    void liveStartingMidDownloadPausesTheRecovery();
    void concurrentStopsShareOneStop();
    void disposedCoordinatorFinishesTheRecovery();
};

namespace {

int positionAndBatteryRequests(const LiveRig &rig, int index)
{
    return rig.tracker(index)->commandCount(0x3A) + rig.tracker(index)->commandCount(0x20);
}

} // namespace

void TeamLiveCoordinatorTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    qRegisterMetaType<TeamTrackerBleEvent>();
    qRegisterMetaType<TeamTrackerBleLog>();
}

void TeamLiveCoordinatorTest::threeTrackersForTenMinutes()
{
    LiveRig rig(3);
    auto &live = rig.coordinator();
    QList<int> before;
    for (int i = 0; i < 3; ++i)
        before.append(positionAndBatteryRequests(rig, i));

    const Status started = rig.start(rig.bindings());
    QVERIFY2(started.ok(), qPrintable(started.error()));
    QVERIFY(live.isRunning());
    QVERIFY(!live.isLocalOnly());
    QVERIFY(rig.pool.livePolling());
    QVERIFY(live.clientSessionKey().startsWith(QStringLiteral("team_7_")));
    const QJsonObject startBody = rig.server.bodies(QStringLiteral("start_team_tracker_live_sessions.php")).first();
    QCOMPARE(startBody.value(QStringLiteral("ble_lease_token")).toString(), QStringLiteral("tablet_7_1_1_1"));
    QCOMPARE(startBody.value(QStringLiteral("bindings")).toArray().size(), 3);
    QVERIFY(startBody.value(QStringLiteral("shared_live_run_id")).isNull());

    rig.advance(10min);

    // Each tracker is asked once every 3 x 250 ms; one request in 20 s is for the battery.
    for (int i = 0; i < 3; ++i) {
        const int asked = positionAndBatteryRequests(rig, i) - before.at(i);
        QVERIFY2(asked >= 795 && asked <= 801, qPrintable(QString::number(asked)));
        const int battery = rig.tracker(i)->commandCount(0x20);
        QVERIFY2(battery >= 30 && battery <= 32, qPrintable(QString::number(battery)));
    }
    const auto rows = live.debugRows();
    QCOMPARE(rows.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto sessions = rig.server.sessionsOfPlayer(11 + i);
        QCOMPARE(sessions.size(), 1);
        QCOMPARE(rows.at(i).liveSessionId, sessions.first().id);
        QVERIFY2(rows.at(i).savedPoints > 750, qPrintable(QString::number(rows.at(i).savedPoints) + QStringLiteral(" ") + rows.at(i).lastError.value_or(QString())));
        // 2 m per second for ten minutes, measured between polls.
        QVERIFY2(rows.at(i).totalDistanceM > 1150 && rows.at(i).totalDistanceM < 1210,
                 qPrintable(QString::number(rows.at(i).totalDistanceM)));
        QVERIFY(rows.at(i).bleReady);
        QVERIFY(!rows.at(i).hasDataGap);
        QVERIFY(!rows.at(i).needsRecovery);
    }

    const Status stopped = rig.stop(true);
    QVERIFY2(stopped.ok(), qPrintable(stopped.error()));
    QVERIFY(!live.isRunning());
    QVERIFY(!rig.pool.livePolling());
    // Every point the coordinator counted as stored is on the server, and no other.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(live.debugRows().at(i).savedPoints, int(rig.server.sessionsOfPlayer(11 + i).first().pointTimes.size()));
    QCOMPARE(live.finalSessionIds().size(), 3);
    // Saving asks for the whole window of every player from the trackers' memory.
    QCOMPARE(rig.server.jobs().size(), 3);
    for (const auto &job : rig.server.jobs()) {
        QCOMPARE(job.gaps.size(), 1);
        QCOMPARE(qint64(job.gaps.first().toObject().value(QStringLiteral("from_ms")).toDouble()), job.startedMs);
        QCOMPARE(qint64(job.gaps.first().toObject().value(QStringLiteral("to_ms")).toDouble()), job.stoppedMs);
        QVERIFY(job.stoppedMs - job.startedMs >= 600'000);
    }
    QVERIFY(rig.notices.contains(QStringLiteral("Live остановлен · GPS recovery продолжен автоматически")));
    QVERIFY(live.offlineRecoveryBusy());
}

void TeamLiveCoordinatorTest::startRefusals_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("error");
    QTest::newRow("no bindings") << QStringLiteral("empty") << QStringLiteral("Нет привязанных GPS-трекеров команды");
    QTest::newRow("player twice") << QStringLiteral("player") << QStringLiteral("Игрок Игрок 2 привязан более чем к одному GPS");
    QTest::newRow("uuid twice") << QStringLiteral("uuid")
                                << QStringLiteral("Один UUID назначен нескольким игрокам: C0:11:22:33:44:10");
    QTest::newRow("tracker not linked") << QStringLiteral("unlinked")
                                        << QStringLiteral("GPS $ATP-9999 (C0:11:22:33:44:99) не подключён");
    QTest::newRow("another window runs a Live") << QStringLiteral("polling")
                                                << QStringLiteral("Командный Live уже работает в другом окне этой команды. Вернитесь в него или сначала выполните Stop.");
    QTest::newRow("shared run without a member token") << QStringLiteral("shared")
                                                       << QStringLiteral("Не получено подтверждение общей Live-сессии");
}

void TeamLiveCoordinatorTest::startRefusals()
{
    QFETCH(QString, scenario);
    QFETCH(QString, error);
    LiveRig rig(2);
    QList<TeamTrackerBinding> bindings = rig.bindings();
    QCborMap shared;
    if (scenario == u"empty")
        bindings.clear();
    if (scenario == u"player") {
        bindings[1].playerId = bindings[0].playerId;
    }
    if (scenario == u"uuid") {
        bindings[1].deviceUuid = bindings[0].deviceUuid;
    }
    if (scenario == u"unlinked")
        bindings.append(TeamTrackerBinding{19, QStringLiteral("Игрок 9"), QStringLiteral("C0:11:22:33:44:99"),
                                           QStringLiteral("$ATP-9999"), std::nullopt});
    if (scenario == u"polling")
        rig.pool.setLivePolling(true);
    if (scenario == u"shared") {
        shared.insert(QStringLiteral("run_id"), QStringLiteral("12"));
        shared.insert(QStringLiteral("member_token"), QStringLiteral("  "));
        shared.insert(QStringLiteral("session_key"), QStringLiteral("shared_key"));
    }
    const Status started = rig.start(bindings, shared);
    QCOMPARE(started.error(), error);
    QVERIFY(!rig.coordinator().isRunning());
    QVERIFY(!rig.coordinator().isStarting());
    QCOMPARE(rig.server.requestCount(QStringLiteral("start_team_tracker_live_sessions.php")), 0);
    if (scenario == u"polling")
        rig.pool.setLivePolling(false);
    else
        QVERIFY(!rig.pool.livePolling());
    // Refusals before the live polling change nothing on the server; later ones release the leases.
    const bool early = scenario == u"empty" || scenario == u"polling";
    QCOMPARE(rig.server.requestCount(QStringLiteral("tracker_ble_lease.php")), early ? 0 : 1);
}

void TeamLiveCoordinatorTest::serverRefusalsEndTheStart_data()
{
    QTest::addColumn<bool>("shared");
    QTest::addColumn<bool>("leaseBusy");
    QTest::addColumn<QString>("error");
    QTest::newRow("lease held by another tablet") << false << true << QStringLiteral("Трекер занят: BLE_LEASE_BUSY");
    QTest::newRow("shared run, server away") << true << false << QString();
}

void TeamLiveCoordinatorTest::serverRefusalsEndTheStart()
{
    QFETCH(bool, shared);
    QFETCH(bool, leaseBusy);
    QFETCH(QString, error);
    LiveRig rig(2);
    rig.server.setLeaseBusy(leaseBusy);
    QCborMap run;
    if (shared) {
        rig.server.setFault(QStringLiteral("start_team_tracker_live_sessions.php"), Fault::away);
        run.insert(QStringLiteral("run_id"), 12);
        run.insert(QStringLiteral("member_token"), QStringLiteral("member"));
        run.insert(QStringLiteral("session_key"), QStringLiteral("shared_key"));
    }
    const Status started = rig.start(rig.bindings(), run);
    QVERIFY(!started.ok());
    if (!error.isEmpty())
        QCOMPARE(started.error(), error);
    auto &live = rig.coordinator();
    QVERIFY(!live.isRunning() && !live.isLocalOnly());
    QVERIFY(!rig.pool.livePolling());
    const auto leaseCalls = rig.server.bodies(QStringLiteral("tracker_ble_lease.php"));
    QCOMPARE(leaseCalls.size(), 1);
    QCOMPARE(leaseCalls.first().value(QStringLiteral("action")).toString(), QStringLiteral("release"));
    rig.advance(3s);
    QCOMPARE(rig.server.requestCount(QStringLiteral("save_tracker_live_point.php")), 0);
}

void TeamLiveCoordinatorTest::serverAwayAtStartRunsLocallyThenRegisters()
{
    LiveRig rig(2);
    auto &live = rig.coordinator();
    rig.server.setFault(QStringLiteral("start_team_tracker_live_sessions.php"), Fault::away);
    QVERIFY(rig.start(rig.bindings()).ok());
    const qint64 localStartMs = rig.radio.clock.nowMs();
    QVERIFY(live.isRunning());
    QVERIFY(live.isLocalOnly());
    const auto local = live.localLiveSessions();
    QCOMPARE(local.first().id, qint64(700'007'011));
    QCOMPARE(local.last().id, qint64(700'007'012));
    QCOMPARE(local.first().source, QStringLiteral("team_tracker_local_offline"));
    rig.advance(40s);
    QVERIFY(live.debugRows().first().totalDistanceM > 60); // metrics go on without the server
    QCOMPARE(rig.server.requestCount(QStringLiteral("save_tracker_live_point.php")), 0);
    QCOMPARE(live.debugRows().first().lastError, QStringLiteral("Серверный Live недоступен · GPS и метрики продолжаются локально"));
    // The heartbeat tries again to register the run.
    QVERIFY(rig.server.requestCount(QStringLiteral("start_team_tracker_live_sessions.php")) >= 3);

    rig.server.clearFaults();
    QVERIFY(rig.advanceUntil([&] { return !live.isLocalOnly(); }, 20s)); // the heartbeat registers the run
    rig.advance(5s);
    const auto sessions = rig.server.sessionsOfPlayer(11);
    QCOMPARE(sessions.size(), 1);
    QCOMPARE(live.liveSessionIdForPlayer(11), sessions.first().id);
    QVERIFY(!sessions.first().pointTimes.isEmpty());
    // The summary checkpoint carries the local metrics into the new session.
    bool checkpoint = false;
    for (const QJsonObject &body : rig.server.bodies(QStringLiteral("save_tracker_live_point.php")))
        checkpoint |= body.value(QStringLiteral("raw_hex")).toString() == u"LOCAL_OFFLINE_SUMMARY_CHECKPOINT";
    QVERIFY(checkpoint);

    QVERIFY(rig.stop(true).ok());
    QVERIFY(!live.stoppedRunPending());
    QCOMPARE(live.finalSessionIds().size(), 2);
    for (const auto &job : rig.server.jobs())
        QVERIFY(job.startedMs <= localStartMs); // the window starts with the local Live, not the registration
}

void TeamLiveCoordinatorTest::localIdsNeverReachTheServer()
{
    LiveRig rig(2);
    QList<TeamTrackerBinding> bindings = rig.bindings();
    bindings[0].playerId = 1234;
    bindings[1].playerId = 2234;
    auto &live = rig.coordinator();
    rig.server.setFault(QStringLiteral("start_team_tracker_live_sessions.php"), Fault::away);
    QVERIFY(rig.start(bindings).ok());
    const auto local = live.localLiveSessions();
    QCOMPARE(local.first().id, qint64(700'007'234));
    QCOMPARE(local.last().id, qint64(700'007'235));
    // Heart-rate uploads ask this: a local id would file samples under a session of nobody.
    QVERIFY(!live.liveSessionIdForPlayer(1234));
    QVERIFY(!live.liveSessionIdForPlayer(2234));
    rig.advance(30s);
    QVERIFY(rig.stop(false).ok());
    for (const auto &request : rig.server.http().requests()) {
        const QJsonValue id = request.jsonBody().value(QStringLiteral("live_session_id"));
        QVERIFY2(id.isNull() || id.isUndefined() || id.toDouble() < 700'000'000, qPrintable(request.path));
    }
}

void TeamLiveCoordinatorTest::stalledServerKeepsTheQueueShortAndTheStopQuick()
{
    LiveRig rig(3);
    auto &live = rig.coordinator();
    QVERIFY(rig.start(rig.bindings()).ok());
    rig.advance(30s);
    rig.server.setFault(QStringLiteral("save_tracker_live_point.php"), Fault::stall);
    const int sentBefore = rig.server.requestCount(QStringLiteral("save_tracker_live_point.php"));
    rig.advance(2min);
    // One upload per tracker in flight, each waiting its 25 s: about five per tracker in two
    // minutes, not one per position.
    const int sentWhileStalled = rig.server.requestCount(QStringLiteral("save_tracker_live_point.php")) - sentBefore;
    QVERIFY2(sentWhileStalled <= 3 * 6, qPrintable(QString::number(sentWhileStalled)));
    for (const auto &row : live.debugRows())
        QVERIFY(row.hasDataGap);

    const qint64 stopAsked = rig.radio.elapsedMs();
    qint64 firstSessionStop = -1;
    QObject::connect(&rig.server.http(), &testing::ScriptedHttpServer::requestReceived, &rig.server.http(),
                     [&](const QString &path) {
                         if (firstSessionStop < 0 && path.endsWith(QStringLiteral("stop_tracker_live_session.php")))
                             firstSessionStop = rig.radio.elapsedMs() - stopAsked;
                     });
    bletest::Running<Status> stopping(live.stop(true));
    QVERIFY(rig.advanceUntil([&] { return stopping.done(); }, 60s));
    // The stop waits about one upload's time-out (25 s), not for every upload queued behind it.
    QVERIFY2(firstSessionStop > 0 && firstSessionStop <= 30'000, qPrintable(QString::number(firstSessionStop)));
    QVERIFY(stopping.value().ok());
    QCOMPARE(live.finalSessionIds().size(), 3);
    QCOMPARE(rig.server.jobs().size(), 3);
}

void TeamLiveCoordinatorTest::failedUploadsOpenAGap_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("server away") << int(Fault::away);
    QTest::newRow("HTTP 500 with a JSON body") << int(Fault::http500);
    QTest::newRow("HTML error page") << int(Fault::html);
}

void TeamLiveCoordinatorTest::failedUploadsOpenAGap()
{
    QFETCH(int, fault);
    LiveRig rig(1);
    auto &live = rig.coordinator();
    QVERIFY(rig.start(rig.bindings()).ok());
    rig.advance(20s);
    const qint64 lastSavedBefore = rig.server.sessionsOfPlayer(11).first().pointTimes.last();
    rig.server.setFault(QStringLiteral("save_tracker_live_point.php"), Fault(fault));
    rig.advance(60s);
    QVERIFY(live.debugRows().first().hasDataGap);
    QVERIFY(rig.advanceUntil(
        [&] { return live.debugRows().first().lastError.value_or(QString()).startsWith(QStringLiteral("server offline · Live локально продолжается: ")); },
        2s));
    rig.server.clearFaults();
    rig.advance(5s);
    const auto segment = live.segments().first();
    QVERIFY(!segment.offlineSince);
    QVERIFY(segment.needsRecovery);
    QCOMPARE(segment.gaps.size(), 1);
    // The gap runs from the last stored point to the first one stored again.
    QCOMPARE(segment.gaps.first().from.toMSecsSinceEpoch(), lastSavedBefore);
    const QList<qint64> stored = rig.server.sessionsOfPlayer(11).first().pointTimes;
    const qint64 firstAfter = *std::upper_bound(stored.cbegin(), stored.cend(), lastSavedBefore + 30'000);
    QCOMPARE(segment.gaps.first().to.toMSecsSinceEpoch(), firstAfter);
    QVERIFY(segment.gaps.first().to.toMSecsSinceEpoch() - lastSavedBefore >= 59'000);
}

void TeamLiveCoordinatorTest::linkDropIsRevivedAndRecordedAsAGap()
{
    LiveRig rig(2);
    auto &live = rig.coordinator();
    QVERIFY(rig.start(rig.bindings()).ok());
    rig.advance(10s);
    rig.tracker(1)->setSilent(0x3A);
    rig.tracker(1)->setSilent(0x20);
    rig.advance(60s); // 55 s without a packet: the watchdog reconnects
    QVERIFY(live.segments().at(1).lastWatchdogAttemptAt);
    QVERIFY(live.segments().at(1).bleGapStartedAt);
    QVERIFY(!live.segments().at(0).lastWatchdogAttemptAt);
    QVERIFY(rig.advanceUntil(
        [&] {
            const QString error = live.debugRows().at(1).lastError.value_or(QString());
            return error.startsWith(QStringLiteral("BLE восстановлен автоматически · ожидаем GPS · попыток "))
                || error == QStringLiteral("Трекер пока не отвечает · повтор через 45s");
        },
        60s));
    rig.tracker(1)->setSilent(0x3A, false);
    rig.tracker(1)->setSilent(0x20, false);
    rig.advance(20s);
    const auto segment = live.segments().at(1);
    QVERIFY(!segment.bleGapStartedAt);
    QCOMPARE(segment.gaps.size(), 1);
    QVERIFY(segment.gaps.first().from.msecsTo(segment.gaps.first().to) >= 60'000);
    QVERIFY(segment.needsRecovery);
    QVERIFY(rig.server.debugMessages().join(QLatin1Char('\n')).contains(QStringLiteral("BLE GAP CLOSED · связь и валидный GPS вернулись")));
    QVERIFY(live.segments().at(0).gaps.isEmpty());
}

void TeamLiveCoordinatorTest::serverAwayAtStopLeavesTheRunPending()
{
    LiveRig rig(2);
    auto &live = rig.coordinator();
    QVERIFY(rig.start(rig.bindings()).ok());
    rig.advance(30s);
    rig.server.setFault(QStringLiteral("stop_tracker_live_session.php"), Fault::away);
    QVERIFY(rig.stop(true).ok());
    QVERIFY(live.stoppedRunPending());
    QVERIFY(live.finalSessionIds().isEmpty());
    const Status refused = rig.start(rig.bindings());
    QCOMPARE(refused.error(), QStringLiteral("Предыдущий локальный Live ещё не зарегистрирован на сервере. Подключите интернет и повторите Старт — GPS-запись сохранена в трекерах."));

    rig.server.clearFaults();
    QVERIFY(rig.advanceUntil([&] { return !live.stoppedRunPending(); }, 60s)); // the 30 s retry tick
    QCOMPARE(live.finalSessionIds().size(), 2);
    QCOMPARE(rig.server.jobs().size(), 2);
}

void TeamLiveCoordinatorTest::stopWithoutFinalIdAsksAgainThenGivesUp()
{
    LiveRig rig(2);
    auto &live = rig.coordinator();
    QVERIFY(rig.start(rig.bindings()).ok());
    rig.advance(20s);
    rig.server.setStopWithoutFinalId(true);
    QVERIFY(rig.stop(true).ok());
    QVERIFY(live.stoppedRunPending());
    const int stopsAtStop = rig.server.requestCount(QStringLiteral("stop_tracker_live_session.php"));
    QCOMPARE(stopsAtStop, 2);
    // Each retry asks again under the id that was stopped.
    QVERIFY(rig.advanceUntil([&] { return rig.server.requestCount(QStringLiteral("stop_tracker_live_session.php")) >= 4; }, 40s));
    const auto retries = rig.server.bodies(QStringLiteral("stop_tracker_live_session.php"));
    QCOMPARE(retries.at(2).value(QStringLiteral("live_session_id")), retries.at(0).value(QStringLiteral("live_session_id")));
    QVERIFY(live.stoppedRunPending());

    // Ten replies without a final id in all: the segments are given up and the leases released.
    QVERIFY(rig.advanceUntil([&] { return !live.stoppedRunPending(); }, 10 * 30s));
    rig.advance(1s);
    QCOMPARE(rig.server.requestCount(QStringLiteral("stop_tracker_live_session.php")), 2 * 10);
    QVERIFY(rig.notices.contains(QStringLiteral("Сервер не сохранил запись: Игрок 1, Игрок 2")));
    const auto leases = rig.server.bodies(QStringLiteral("tracker_ble_lease.php"));
    QCOMPARE(leases.last().value(QStringLiteral("action")).toString(), QStringLiteral("release"));
    QCOMPARE(rig.pool.backgroundWorkHolds(), 0);
    // A new Live is no longer refused.
    QVERIFY(rig.start(rig.bindings()).ok());
}

void TeamLiveCoordinatorTest::restartTakesOverAPendingRun()
{
    LiveRig rig(2);
    QVERIFY(rig.start(rig.bindings()).ok());
    rig.advance(30s);
    rig.server.setFault(QStringLiteral("stop_tracker_live_session.php"), Fault::away);
    QVERIFY(rig.stop(true).ok());
    QVERIFY(rig.coordinator().stoppedRunPending());
    const QString saved = TeamLiveRunStore(LiveRig::clubId, LiveRig::teamId).filePath();
    QVERIFY(QFile::exists(saved));

    rig.dropCoordinator(); // the program quits
    rig.server.clearFaults();
    auto &next = rig.coordinator();
    QVERIFY(next.stoppedRunPending());
    QVERIFY(rig.advanceUntil([&] { return !next.stoppedRunPending(); }, 60s));
    QCOMPARE(next.finalSessionIds().size(), 2);
    const qint64 final1 = rig.server.sessionsOfPlayer(11).first().finalSessionId;
    // Heart-rate backups are filed under the final session the restored run got.
    QCOMPARE(next.finalSessionIdForPlayerAt(11, next.segments().first().startedAt->addSecs(10)), final1);
    QCOMPARE(rig.server.jobs().size(), 2);
}

void TeamLiveCoordinatorTest::restartTakesOverARunningLive()
{
    LiveRig rig(1);
    QVERIFY(rig.start(rig.bindings()).ok());
    rig.advance(12s); // a heartbeat saved the run
    const QDateTime lastSave = rig.radio.clock.now().addSecs(-2);
    rig.coordinator();
    rig.dropCoordinator(); // a crash: nothing stopped
    rig.pool.setLivePolling(false);
    rig.advance(10s);

    auto &next = rig.coordinator();
    QVERIFY(next.stoppedRunPending());
    QVERIFY(!next.isRunning());
    QVERIFY(rig.advanceUntil([&] { return !next.stoppedRunPending(); }, 60s));
    QCOMPARE(next.finalSessionIds().size(), 1);
    const auto job = rig.server.jobs().first();
    // Counted as stopped when it was last written down.
    QVERIFY(job.stoppedMs >= lastSave.toMSecsSinceEpoch() - 5000 && job.stoppedMs <= lastSave.toMSecsSinceEpoch() + 2000);
}

void TeamLiveCoordinatorTest::trackerClockBehindStillCounts()
{
    LiveRig rig(2, {-3'600'000, 0});
    auto &live = rig.coordinator();
    QVERIFY(rig.start(rig.bindings()).ok());
    rig.advance(30s);
    const auto rows = live.debugRows();
    QVERIFY(rows.at(0).savedPoints > 30);
    QVERIFY(rows.at(0).totalDistanceM > 40);
    QVERIFY(rows.at(0).lastError && rows.at(0).lastError->contains(QStringLiteral(" 3600s")));
    QVERIFY(!rows.at(1).lastError);
    QCOMPARE(live.clockOffsetMs(rig.binding(0).deviceUuid, rig.binding(0).deviceName).value_or(0) / 1000, qint64(3600));
}

void TeamLiveCoordinatorTest::substitutionRetriedAfterLostReply()
{
    LiveRig rig(2);
    auto &live = rig.coordinator();
    QVERIFY(rig.start(rig.bindings()).ok());
    rig.advance(20s);
    TeamTrackerBinding incoming = rig.binding(0);
    incoming.playerId = 21;
    incoming.playerName = QStringLiteral("Запасной");
    rig.server.loseNextSingleStartReply();
    auto first = rig.run(live.substitutePlayer(incoming.deviceUuid, incoming), 60s);
    QVERIFY(first && !first->ok());
    QCOMPARE(live.pendingReplacement(incoming.deviceUuid).value_or(TeamTrackerBinding{}).playerId, qint64(21));
    QVERIFY(live.playerIsTransitioning(11));
    QVERIFY(!live.activePlayerIds().contains(11));
    QVERIFY(live.debugRows().at(0).lastError->startsWith(QStringLiteral("Замена ожидает подтверждения сервера: ")));
    // The outgoing player's final session is already known.
    const qint64 outFinal = rig.server.sessionsOfPlayer(11).first().finalSessionId;
    QVERIFY(outFinal > 0);
    QVERIFY(live.finalSessionIds().contains(outFinal));

    rig.advance(2s);
    auto second = rig.run(live.substitutePlayer(incoming.deviceUuid, incoming), 60s);
    QVERIFY(second && second->ok());
    // The session made by the lost start is reused: one session for the incoming player.
    QCOMPARE(rig.server.sessionsOfPlayer(21).size(), 1);
    QCOMPARE(rig.server.requestCount(QStringLiteral("start_tracker_live_session.php")), 1);
    QCOMPARE(rig.server.sessionsOfPlayer(11).size(), 1);
    QCOMPARE(live.liveSessionIdForPlayer(21), rig.server.sessionsOfPlayer(21).first().id);
    QVERIFY(!live.playerIsTransitioning(21));
    // The outgoing segment ended at the first attempt; heart-rate moments up to 3 s later
    // still belong to it.
    const QDateTime outEnd = *live.segments().first().endedAt;
    QCOMPARE(live.finalSessionIdForPlayerAt(11, outEnd.addSecs(3)), outFinal);
    QVERIFY(!live.finalSessionIdForPlayerAt(11, outEnd.addSecs(4)));
    QVERIFY(!live.finalSessionIdForPlayerAt(21, rig.radio.clock.now()));

    rig.advance(10s);
    QVERIFY(!rig.server.sessionsOfPlayer(21).first().pointTimes.isEmpty());
    QVERIFY(rig.stop(true).ok());
    QCOMPARE(live.finalSessionIds().size(), 3);
}

void TeamLiveCoordinatorTest::substitutionRefusals()
{
    LiveRig rig(2);
    auto &live = rig.coordinator();
    TeamTrackerBinding other = rig.binding(0);
    other.playerId = 21;
    auto idle = rig.run(live.substitutePlayer(other.deviceUuid, other));
    QCOMPARE(idle->error(), QStringLiteral("Для замены нужен активный Live и связь с сервером"));
    QVERIFY(rig.start(rig.bindings()).ok());
    auto unknown = rig.run(live.substitutePlayer(QStringLiteral("nope"), other));
    QCOMPARE(unknown->error(), QStringLiteral("GPS или игрок для замены не найден"));
    auto same = rig.run(live.substitutePlayer(rig.binding(0).deviceUuid, rig.binding(0)));
    QCOMPARE(same->error(), QStringLiteral("Выберите другого игрока"));
    TeamTrackerBinding busy = rig.binding(0);
    busy.playerId = 12;
    auto inLive = rig.run(live.substitutePlayer(busy.deviceUuid, busy));
    QCOMPARE(inLive->error(), QStringLiteral("Этот игрок уже участвует в Live"));
    QCOMPARE(rig.server.requestCount(QStringLiteral("stop_tracker_live_session.php")), 0);
}

namespace {

bool allJobsDone(const FakeLiveServer &server)
{
    for (const auto &job : server.jobs()) {
        if (job.status != u"done")
            return false;
    }
    return !server.jobs().isEmpty();
}

// The points a player's recovery job got, against what the tracker recorded in the window.
void compareRecoveredWithRecorded(const LiveRig &rig, int index)
{
    const qint64 playerId = rig.binding(index).playerId;
    for (const auto &job : rig.server.jobs()) {
        if (job.playerId != playerId)
            continue;
        const QList<qint64> recorded = rig.recordedUtcTimes(index, job.startedMs - 3000, job.stoppedMs + 3000);
        QVERIFY(recorded.size() > 50);
        QCOMPARE(job.inserted, recorded);
        // Every recorded moment is on the server, live or recovered.
        const QList<qint64> onServer = rig.server.pointTimesOfPlayer(playerId);
        for (qint64 at : recorded)
            QVERIFY(std::binary_search(onServer.cbegin(), onServer.cend(), at));
        return;
    }
    QFAIL("no recovery job for the player");
}

} // namespace

void TeamLiveCoordinatorTest::faultRunsLoseNoPoint_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("link drop") << QStringLiteral("link");
    QTest::newRow("server away at start") << QStringLiteral("start");
    QTest::newRow("server stalls mid-Live") << QStringLiteral("stall");
    QTest::newRow("server away at stop") << QStringLiteral("stop");
}

void TeamLiveCoordinatorTest::faultRunsLoseNoPoint()
{
    QFETCH(QString, fault);
    LiveRig rig(2);
    auto &live = rig.coordinator();
    if (fault == u"start")
        rig.server.setFault(QStringLiteral("start_team_tracker_live_sessions.php"), Fault::away);
    QVERIFY(rig.start(rig.bindings()).ok());
    rig.advance(60s);
    if (fault == u"start")
        rig.server.clearFaults();
    if (fault == u"link") {
        rig.tracker(1)->setSilent(0x3A);
        rig.tracker(1)->setSilent(0x20);
    }
    if (fault == u"stall")
        rig.server.setFault(QStringLiteral("save_tracker_live_point.php"), Fault::stall);
    rig.advance(60s);
    rig.tracker(1)->setSilent(0x3A, false);
    rig.tracker(1)->setSilent(0x20, false);
    if (fault == u"stall")
        rig.server.clearFaults();
    rig.advance(60s);
    rig.recordingStops();
    if (fault == u"stop")
        rig.server.setFault(QStringLiteral("stop_tracker_live_session.php"), Fault::away);
    QVERIFY(rig.stop(true).ok());
    rig.server.clearFaults();
    QVERIFY(rig.advanceUntil([&] { return allJobsDone(rig.server) && !live.offlineRecoveryBusy(); }, 5min));
    QCOMPARE(rig.server.jobs().size(), 2);
    for (int i = 0; i < 2; ++i)
        compareRecoveredWithRecorded(rig, i);
    QVERIFY(rig.notices.join(QLatin1Char('\n')).contains(QStringLiteral("GPS восстановлен: Игрок 2 · ")));
}

void TeamLiveCoordinatorTest::recoveryFollowsTheTrackerClock_data()
{
    QTest::addColumn<qint64>("offsetMs");
    QTest::addColumn<bool>("seenLive"); // the Live saw the tracker's clock before the stop
    QTest::newRow("3 h ahead, seen live") << qint64(3 * 3'600'000) << true;
    QTest::newRow("1 h behind, seen live") << qint64(-3'600'000) << true;
    QTest::newRow("3 h ahead, job of an earlier run") << qint64(3 * 3'600'000) << false;
}

void TeamLiveCoordinatorTest::recoveryFollowsTheTrackerClock()
{
    QFETCH(qint64, offsetMs);
    QFETCH(bool, seenLive);
    LiveRig rig(1, {offsetMs});
    auto &live = rig.coordinator();
    rig.advance(30s);
    if (seenLive) {
        QVERIFY(rig.start(rig.bindings()).ok());
        rig.advance(5min);
        rig.recordingStops();
        QVERIFY(rig.stop(true).ok());
        // Decoding time minus the tracker's time, give or take the radio's delay.
        const qint64 seen = live.clockOffsetMs(rig.binding(0).deviceUuid, rig.binding(0).deviceName).value_or(0);
        QVERIFY2(qAbs(seen + offsetMs) < 2000, qPrintable(QString::number(seen)));
    } else {
        rig.advance(5min);
        rig.recordingStops();
        FakeLiveServer::Job job;
        job.finalSessionId = 9100;
        job.playerId = 11;
        job.deviceUuid = rig.binding(0).deviceUuid;
        job.deviceName = rig.binding(0).deviceName;
        job.startedMs = rig.radio.clock.nowMs() - 5 * 60'000;
        job.stoppedMs = rig.radio.clock.nowMs();
        rig.server.addJob(job);
        QVERIFY(rig.runVoid(live.recoverAllNow(rig.bindings()), 3min));
    }
    QVERIFY(rig.advanceUntil([&] { return allJobsDone(rig.server); }, 3min));
    compareRecoveredWithRecorded(rig, 0);
    const QString shiftLog = QStringLiteral("ATP clock скорректирован для recovery · file=1 · shift=")
        + QString::number(-offsetMs) + QStringLiteral("ms");
    QVERIFY(rig.server.debugMessages().contains(shiftLog));
}

void TeamLiveCoordinatorTest::stagedJobIsFinalisedWithoutReadingTheTracker()
{
    LiveRig rig(1);
    auto &live = rig.coordinator();
    FakeLiveServer::Job job;
    job.finalSessionId = 9200;
    job.playerId = 11;
    job.deviceUuid = rig.binding(0).deviceUuid;
    job.deviceName = rig.binding(0).deviceName;
    job.startedMs = rig.radio.clock.nowMs() - 600'000;
    job.stoppedMs = rig.radio.clock.nowMs();
    job.message = QStringLiteral("SQLSTATE[40001]: Deadlock found; error 1213");
    for (int i = 0; i < 1200; ++i)
        job.staged.append(job.startedMs + i * 500);
    job.record = QJsonObject{{QStringLiteral("file_id"), 4}, {QStringLiteral("recovery_clock_shift_ms"), 0}};
    rig.server.addJob(job);
    const int listsBefore = rig.tracker(0)->commandCount(0x30);
    QVERIFY(rig.runVoid(live.recoverAllNow(rig.bindings()), 60s));
    QVERIFY(allJobsDone(rig.server));
    QCOMPARE(rig.server.jobs().first().inserted.size(), 1200);
    QCOMPARE(rig.tracker(0)->commandCount(0x30), listsBefore);
    QCOMPARE(rig.tracker(0)->commandCount(0x42), 0);
    QVERIFY(rig.notices.contains(QStringLiteral("GPS recovery готов: Игрок 1 · session 9200")));
    QJsonObject finalize;
    for (const QJsonObject &body : rig.server.bodies(QStringLiteral("tracker_offline_recovery.php"))) {
        QVERIFY(body.value(QStringLiteral("action")).toString() != u"upload_chunk");
        if (body.value(QStringLiteral("action")).toString() == u"finalize")
            finalize = body;
    }
    QCOMPARE(finalize.value(QStringLiteral("record")).toObject().value(QStringLiteral("file_id")).toInt(), 4);
}

void TeamLiveCoordinatorTest::liveStartingMidDownloadPausesTheRecovery()
{
    LiveRig rig(1);
    auto &live = rig.coordinator();
    rig.advance(10min);
    rig.recordingStops();
    FakeLiveServer::Job job;
    job.finalSessionId = 9300;
    job.playerId = 11;
    job.deviceUuid = rig.binding(0).deviceUuid;
    job.deviceName = rig.binding(0).deviceName;
    job.startedMs = rig.radio.clock.nowMs() - 600'000;
    job.stoppedMs = rig.radio.clock.nowMs();
    rig.server.addJob(job);
    rig.tracker(0)->setPacketInterval(200ms); // a slow download
    bletest::RunningVoid recovering(live.recoverAllNow(rig.bindings()));
    QVERIFY(rig.advanceUntil([&] { return rig.tracker(0)->commandCount(0x42) > 0; }, 60s));
    rig.advance(2s);
    QVERIFY(live.offlineRecoveryBusy());

    QVERIFY(rig.start(rig.bindings()).ok());
    QVERIFY(rig.notices.contains(QStringLiteral("GPS recovery поставлен на паузу · новый Team Live имеет приоритет")));
    QVERIFY(rig.advanceUntil([&] { return recovering.done(); }, 30s));
    QCOMPARE(rig.server.jobs().first().message, QStringLiteral("Восстановление поставлено на паузу новым Team Live"));
    QVERIFY(rig.server.jobs().first().inserted.isEmpty());
    rig.advance(30s);
    QVERIFY(rig.stop(false).ok());

    // Once the Live is over the retry tick (every 30 s, each tracker at most every 90 s) ends it.
    rig.tracker(0)->setPacketInterval(20ms);
    QVERIFY(rig.advanceUntil([&] { return allJobsDone(rig.server); }, 4min));
    compareRecoveredWithRecorded(rig, 0);
}

void TeamLiveCoordinatorTest::concurrentStopsShareOneStop()
{
    LiveRig rig(1);
    auto &live = rig.coordinator();
    QVERIFY(rig.start(rig.bindings()).ok());
    rig.advance(10s);
    bletest::Running<Status> saving(live.stop(true));
    bletest::Running<Status> leaving(live.stop(false));
    QVERIFY(rig.advanceUntil([&] { return saving.done() && leaving.done(); }, 60s));
    const auto stops = rig.server.bodies(QStringLiteral("stop_tracker_live_session.php"));
    QCOMPARE(stops.size(), 1);
    QCOMPARE(stops.first().value(QStringLiteral("create_final_session")).toInt(), 1);
    QCOMPARE(rig.server.jobs().size(), 1);
}

void TeamLiveCoordinatorTest::disposedCoordinatorFinishesTheRecovery()
{
    LiveRig rig(1);
    auto &live = rig.coordinator();
    QVERIFY(rig.start(rig.bindings()).ok());
    rig.advance(60s);
    rig.recordingStops();
    rig.tracker(0)->setSilent(0x30); // the record list does not come yet
    QVERIFY(rig.runVoid(live.dispose(), 120s)); // closing the workspace saves the Live
    QVERIFY(!live.isRunning());
    QCOMPARE(rig.server.jobs().size(), 1);
    QVERIFY(rig.advanceUntil([&] { return !rig.server.jobs().first().message.isEmpty(); }, 60s));
    QVERIFY(rig.server.jobs().first().message.startsWith(QStringLiteral("Список записей GPS не получен после 3 попыток: ")));
    QVERIFY(rig.pool.backgroundWorkHolds() >= 1); // the shared pool stays for the recovery

    rig.tracker(0)->setSilent(0x30, false);
    QVERIFY(rig.advanceUntil([&] { return allJobsDone(rig.server) && !live.offlineRecoveryBusy(); }, 3min));
    compareRecoveredWithRecorded(rig, 0);
    QCOMPARE(rig.pool.backgroundWorkHolds(), 0);
    QVERIFY(rig.notices.isEmpty()); // nobody listens after the screen is gone
}

VELMORANDA_TEST(TeamLiveCoordinatorTest)
#include "team_live_coordinator_test.moc"
