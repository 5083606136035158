#include "presentation/tracker/live/live_ble_watchdog.h"
#include "presentation/tracker/live/live_point_filter.h"
#include "presentation/tracker/live/local_live_session_ids.h"
#include "tests/support/test_registry.h"

#include <QTest>

#include <optional>

// The pure rules of a team Live: the position filter, the choice of the watchdog and the ids
// of a Live that runs without the server.
class LiveRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filterJudgesEachStep_data();
    void filterJudgesEachStep();
    void distanceIsHaversineOnTheEarth();
    void watchdogPicksTheMostSilentDueTracker_data();
    void watchdogPicksTheMostSilentDueTracker();
    void localIdsStayAboveTheFloorWithoutClashes_data();
    void localIdsStayAboveTheFloorWithoutClashes();
};

namespace {

// Metres north of a latitude near Moscow: one degree of latitude is 111,194.9 m on a sphere of
// 12,742 km diameter.
double north(double metres)
{
    return 55.75 + metres / 111'194.93;
}

} // namespace

void LiveRulesTest::filterJudgesEachStep_data()
{
    QTest::addColumn<bool>("hasAnchor");
    QTest::addColumn<double>("metres");
    QTest::addColumn<qint64>("afterMs");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("counted");
    QTest::addColumn<bool>("becomesAnchor");
    QTest::addColumn<QString>("reason");

    const QString repeated = QStringLiteral("GPS-время дублировано/откатилось — точка отброшена");
    const QString jump = QStringLiteral("GPS-телепорт координаты отброшен");
    const QString outlier = QStringLiteral("GPS-выброс скорости отброшен без сдвига опоры");
    QTest::newRow("first point anchors") << false << 0.0 << qint64(0) << true << false << true << QString();
    QTest::newRow("same time as the anchor") << true << 3.0 << qint64(0) << false << false << false << repeated;
    QTest::newRow("time ran back") << true << 3.0 << qint64(-1000) << false << false << false << repeated;
    QTest::newRow("0.3 m in 1 s stands") << true << 0.3 << qint64(1000) << true << false << true << QString();
    QTest::newRow("3 m in 1 s is a move") << true << 3.0 << qint64(1000) << true << true << true << QString();
    QTest::newRow("10 m in 1 s (36 km/h) still counts") << true << 9.99 << qint64(1000) << true << true << true << QString();
    QTest::newRow("12 m in 1 s (43.2 km/h) is an outlier") << true << 12.0 << qint64(1000) << false << false << false << outlier;
    QTest::newRow("300 m within 10 s is a jump") << true << 300.5 << qint64(9000) << false << false << false << jump;
    QTest::newRow("after 10 s a new anchor, nothing counted") << true << 500.0 << qint64(10'000) << true << false << true << QString();
    QTest::newRow("slow creep under 1.5 km/h stands") << true << 2.0 << qint64(6000) << true << false << true << QString();
}

void LiveRulesTest::filterJudgesEachStep()
{
    QFETCH(bool, hasAnchor);
    QFETCH(double, metres);
    QFETCH(qint64, afterMs);
    QFETCH(bool, accepted);
    QFETCH(bool, counted);
    QFETCH(bool, becomesAnchor);
    QFETCH(QString, reason);

    const qint64 anchorTime = 1'773'568'800'000;
    std::optional<LivePointFilter::Anchor> anchor;
    if (hasAnchor)
        anchor = LivePointFilter::Anchor{55.75, 37.6, anchorTime};
    const auto verdict = LivePointFilter::judge(anchor, north(metres), 37.6, anchorTime + afterMs);
    QCOMPARE(verdict.accepted, accepted);
    QCOMPARE(verdict.counted, counted);
    QCOMPARE(verdict.becomesAnchor, becomesAnchor);
    QCOMPARE(verdict.rejectReason, reason);
    if (counted) {
        QVERIFY(qAbs(verdict.distanceM - metres) < 0.01);
        QVERIFY(qAbs(verdict.speedKmh - metres / (afterMs / 1000.0) * 3.6) < 0.05);
    } else {
        QCOMPARE(verdict.distanceM, 0.0);
        QCOMPARE(verdict.speedKmh, 0.0);
    }
}

void LiveRulesTest::distanceIsHaversineOnTheEarth()
{
    // One degree of longitude on the equator is π × 12,742,000 / 360 metres.
    QVERIFY(qAbs(LivePointFilter::distanceM(0.0, 0.0, 0.0, 1.0) - 111'194.93) < 0.1);
    QCOMPARE(LivePointFilter::distanceM(55.75, 37.6, 55.75, 37.6), 0.0);
    QVERIFY(!LivePointFilter::hasFix(0.0000009, -0.0000009));
    QVERIFY(LivePointFilter::hasFix(0.0, 37.0));
}

void LiveRulesTest::watchdogPicksTheMostSilentDueTracker_data()
{
    QTest::addColumn<QList<int>>("connected");      // per tracker: 1 connected, 0 not
    QTest::addColumn<QList<int>>("silenceS");       // seconds since the last packet
    QTest::addColumn<QList<int>>("noFixS");         // seconds since the last valid position
    QTest::addColumn<QList<int>>("lastAttemptS");   // seconds since the last attempt, -1 none
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("reason");

    QTest::newRow("all well") << QList<int>{1, 1} << QList<int>{1, 2} << QList<int>{1, 2} << QList<int>{-1, -1} << -1 << QString();
    QTest::newRow("disconnected 12 s") << QList<int>{1, 0} << QList<int>{1, 12} << QList<int>{1, 12} << QList<int>{-1, -1}
                                       << 1 << QStringLiteral("канал отключён 12s");
    QTest::newRow("disconnected 11 s waits") << QList<int>{0} << QList<int>{11} << QList<int>{11} << QList<int>{-1} << -1 << QString();
    QTest::newRow("connected, no packet 55 s") << QList<int>{1} << QList<int>{55} << QList<int>{55} << QList<int>{-1}
                                               << 0 << QStringLiteral("нет RX 55s");
    QTest::newRow("connected, no fix 75 s") << QList<int>{1} << QList<int>{1} << QList<int>{75} << QList<int>{-1}
                                            << 0 << QStringLiteral("нет валидного GPS 75s");
    QTest::newRow("tried 44 s ago") << QList<int>{0} << QList<int>{80} << QList<int>{80} << QList<int>{44} << -1 << QString();
    QTest::newRow("tried 45 s ago") << QList<int>{0} << QList<int>{80} << QList<int>{80} << QList<int>{45}
                                    << 0 << QStringLiteral("канал отключён 80s");
    QTest::newRow("the most silent first") << QList<int>{0, 0, 0} << QList<int>{20, 40, 30} << QList<int>{20, 40, 30}
                                           << QList<int>{-1, -1, -1} << 1 << QStringLiteral("канал отключён 40s");
}

void LiveRulesTest::watchdogPicksTheMostSilentDueTracker()
{
    QFETCH(QList<int>, connected);
    QFETCH(QList<int>, silenceS);
    QFETCH(QList<int>, noFixS);
    QFETCH(QList<int>, lastAttemptS);
    QFETCH(int, chosen);
    QFETCH(QString, reason);

    const QDateTime now(QDate(2026, 3, 15), QTime(10, 30), Qt::UTC);
    QList<LiveBleWatchdog::Channel> channels;
    for (int i = 0; i < connected.size(); ++i) {
        LiveBleWatchdog::Channel channel;
        channel.connected = connected.at(i) == 1;
        channel.lastRxAt = now.addSecs(-silenceS.at(i));
        channel.lastGpsAt = now.addSecs(-noFixS.at(i));
        channel.lastActivityAt = now.addSecs(-600);
        if (lastAttemptS.at(i) >= 0)
            channel.lastWatchdogAttemptAt = now.addSecs(-lastAttemptS.at(i));
        channels.append(channel);
    }
    const auto choice = LiveBleWatchdog::choose(channels, now);
    QCOMPARE(choice ? choice->index : -1, chosen);
    QCOMPARE(choice ? choice->reason : QString(), reason);
}

void LiveRulesTest::localIdsStayAboveTheFloorWithoutClashes_data()
{
    QTest::addColumn<qint64>("teamId");
    QTest::addColumn<QList<qint64>>("players");
    QTest::addColumn<QList<qint64>>("expected");

    QTest::newRow("team 7, players 12 and 345") << qint64(7) << QList<qint64>{12, 345}
                                                << QList<qint64>{700'007'012, 700'007'345};
    QTest::newRow("players 1234 and 2234 share a first choice") << qint64(7) << QList<qint64>{1234, 2234}
                                                                << QList<qint64>{700'007'234, 700'007'235};
    QTest::newRow("the next free one skips taken ids") << qint64(7) << QList<qint64>{234, 1234, 235}
                                                       << QList<qint64>{700'007'234, 700'007'235, 700'007'236};
    QTest::newRow("negative ids use their magnitude") << qint64(-123'456) << QList<qint64>{-5}
                                                      << QList<qint64>{700'000'000 + 23'456'000 + 5};
}

void LiveRulesTest::localIdsStayAboveTheFloorWithoutClashes()
{
    QFETCH(qint64, teamId);
    QFETCH(QList<qint64>, players);
    QFETCH(QList<qint64>, expected);

    QSet<qint64> taken;
    QList<qint64> ids;
    for (qint64 player : players) {
        const qint64 id = LocalLiveSessionIds::allocate(teamId, player, taken);
        taken.insert(id);
        ids.append(id);
    }
    QCOMPARE(ids, expected);
    for (qint64 id : ids)
        QVERIFY(id >= 700'000'000);
}

VELMORANDA_TEST(LiveRulesTest)
#include "live_rules_test.moc"
