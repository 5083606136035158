#include "presentation/tracker/reports/tracker_report_merge.h"
#include "presentation/tracker/reports/tracker_report_roster_identity.h"
#include "presentation/tracker/reports/tracker_report_speed_validation.h"
#include "presentation/tracker/reports/tracker_report_track_fit.h"

#include "tests/support/test_registry.h"
#include "tests/tracker_reports/report_test_support.h"

#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using report_testing::northOf;

namespace {

struct Fix
{
    qint64 timeMs;
    double northM;
    std::optional<qint64> liveSessionId = std::nullopt;
};

QList<ActionTrackerGpsPoint> walk(const QList<Fix> &fixes, std::optional<qint64> playerId = 9)
{
    QList<ActionTrackerGpsPoint> points;
    for (const Fix &fix : fixes) {
        ActionTrackerGpsPoint point;
        point.timeMs = fix.timeMs;
        point.latitude = northOf(fix.northM);
        point.longitude = 37.6;
        point.playerId = playerId;
        point.liveSessionId = fix.liveSessionId;
        points.append(point);
    }
    return points;
}

// km/h of a step of `metres` in `ms`.
double kmh(double metres, qint64 ms)
{
    return metres / (static_cast<double>(ms) / 1000.0) * 3.6;
}

TrackerPlayerOption player(qint64 id, const QString &name, QList<qint64> identityIds = {})
{
    TrackerPlayerOption option;
    option.id = id;
    option.name = name;
    option.identityIds = identityIds.isEmpty() ? QList<qint64>{id} : identityIds;
    return option;
}

TrackerTrainingPlayerRow row(std::optional<qint64> id, const QString &name)
{
    TrackerTrainingPlayerRow result;
    result.playerId = id;
    result.name = name;
    return result;
}

TrackerReportEvent reportEvent(const QString &id, qint64 timeMs, bool hasPoint = false)
{
    TrackerReportEvent result;
    result.id = id;
    result.timeMs = timeMs;
    result.hasPoint = hasPoint;
    return result;
}

} // namespace

class TrackerReportProcessingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fastestPlausibleStep_data()
    {
        QTest::addColumn<QList<Fix>>("fixes");
        QTest::addColumn<double>("fastest");
        const double twenty = 20.0 / 3.6; // metres in a second at 20 km/h
        const double thirty = 30.0 / 3.6;
        QTest::newRow("standing") << QList<Fix>{{1000, 0}, {2000, 0.2}, {3000, 0.4}} << 0.0;
        QTest::newRow("single fix") << QList<Fix>{{1000, 0}} << 0.0;
        QTest::newRow("jump of a fix is skipped")
            << QList<Fix>{{1000, 0}, {2000, 5}, {3000, 125}, {4000, 10}, {5000, 15}} << kmh(5, 1000);
        QTest::newRow("30 from 20 within a second")
            << QList<Fix>{{1000, 0}, {2000, twenty}, {3000, twenty + thirty}} << 30.0;
        QTest::newRow("30 from standing within a second") << QList<Fix>{{1000, 0}, {2000, thirty}} << 0.0;
        QTest::newRow("20 from standing within half a second") << QList<Fix>{{1000, 0}, {1500, twenty / 2}} << 0.0;
        QTest::newRow("11 s apart is no step") << QList<Fix>{{1000, 0}, {12000, 30}} << 0.0;
        QTest::newRow("10 s apart is a step") << QList<Fix>{{1000, 0}, {11000, 30}} << kmh(30, 10000);
        QTest::newRow("two live sessions are never joined")
            << QList<Fix>{{1000, 0, 1}, {2000, 3, 2}} << 0.0;
        QTest::newRow("order of arrival does not matter")
            << QList<Fix>{{3000, 8}, {1000, 0}, {2000, 4}} << kmh(4, 1000);
    }

    void fastestPlausibleStep()
    {
        QFETCH(QList<Fix>, fixes);
        QFETCH(double, fastest);
        const auto validation = tracker_report::validateReportGpsSpeeds(walk(fixes));
        QVERIFY(validation.hasPoints);
        QVERIFY2(std::abs(validation.playerMaxSpeedKmh.value(9, -1.0) - fastest) < 1e-6,
                 qPrintable(QString::number(validation.playerMaxSpeedKmh.value(9, -1.0))));
        QVERIFY(std::abs(validation.maxSpeedKmh - fastest) < 1e-6);
    }

    void unusableFixesLeaveTheReportAsItIs()
    {
        QList<ActionTrackerGpsPoint> fixes = walk({{0, 10}, {2000, 20}});
        fixes[1].longitude = 0.0;
        TrackerTrainingReport report;
        report.summary.maxSpeedKmh = 33.0;
        report.players = {row(9, u"Иванов"_s)};
        report.players.first().maxSpeedKmh = 33.0;
        QCOMPARE(tracker_report::withValidatedGpsSpeeds(report, fixes, {}), report);
    }

    void reportSpeedsAreHeldAgainstTheFixes()
    {
        // Player 42 is recorded under his user id 1001; 25 km/h is his fastest plausible step.
        const QList<ActionTrackerGpsPoint> fixes = walk({{1000, 0}, {2000, 25.0 / 3.6}}, 1001);
        TrackerTrainingReport report;
        report.summary.maxSpeedKmh = 41.0;
        report.players = {row(42, u"Иванов"_s), row(7, u"Петров"_s)};
        report.players[0].maxSpeedKmh = 35.0;
        report.players[1].maxSpeedKmh = 22.0;
        for (const double speed : {25.5, 25.8, 0.0}) {
            TrackerReportPoint point;
            point.playerId = 1001;
            point.speedKmh = speed;
            point.breakBefore = true;
            report.routePoints.append(point);
        }
        const QList<TrackerPlayerOption> roster{player(42, u"Иванов"_s, {42, 1001})};

        const TrackerTrainingReport checked = tracker_report::withValidatedGpsSpeeds(report, fixes, roster);
        QVERIFY(std::abs(checked.players.at(0).maxSpeedKmh - 25.0) < 1e-6);
        QCOMPARE(checked.players.at(1).maxSpeedKmh, 22.0); // no fixes of his: the server's figure
        QVERIFY(std::abs(checked.summary.maxSpeedKmh - 25.0) < 1e-6);
        QCOMPARE(checked.routePoints.at(0).speedKmh, 25.5); // within 0.75 km/h of the limit
        QCOMPARE(checked.routePoints.at(1).speedKmh, 0.0);
        QVERIFY(checked.routePoints.at(1).breakBefore);
        QCOMPARE(checked.routePoints.size(), 3);

        const TrackerTrainingReport unknown = tracker_report::withValidatedGpsSpeeds(report, fixes, {});
        QCOMPARE(unknown.players.at(0).maxSpeedKmh, 35.0); // without the roster 1001 is nobody
    }

    void rosterPlayerOfARow_data()
    {
        QTest::addColumn<QList<TrackerPlayerOption>>("roster");
        QTest::addColumn<std::optional<qint64>>("playerId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("found"); // 0: nobody
        const QList<TrackerPlayerOption> squad{player(7, u"Иванов Пётр"_s), player(8, u"Сидоров"_s, {8, 1001})};
        QTest::newRow("own id") << squad << std::optional<qint64>(7) << QString() << qint64(7);
        QTest::newRow("identity id") << squad << std::optional<qint64>(1001) << QString() << qint64(8);
        QTest::newRow("unknown id ignores the name")
            << squad << std::optional<qint64>(1002) << u"Сидоров"_s << qint64(0);
        QTest::newRow("two players with one id")
            << QList<TrackerPlayerOption>{player(7, u"А"_s), player(7, u"Б"_s, {7, 3})} << std::optional<qint64>(7)
            << QString() << qint64(0);
        QTest::newRow("name key") << squad << std::optional<qint64>() << u"  ИВАНОВ   петр "_s << qint64(7);
        QTest::newRow("ambiguous name")
            << QList<TrackerPlayerOption>{player(7, u"Иванов Петр"_s), player(9, u"иванов пётр"_s)}
            << std::optional<qint64>() << u"Иванов Пётр"_s << qint64(0);
        QTest::newRow("placeholder") << QList<TrackerPlayerOption>{player(12, u"Игрок 12"_s)}
                                     << std::optional<qint64>() << u"ИГРОК12"_s << qint64(0);
        QTest::newRow("blank") << squad << std::optional<qint64>() << u"  "_s << qint64(0);
    }

    void rosterPlayerOfARow()
    {
        QFETCH(QList<TrackerPlayerOption>, roster);
        QFETCH(std::optional<qint64>, playerId);
        QFETCH(QString, name);
        QFETCH(qint64, found);
        const auto match = tracker_report::uniqueReportRosterPlayer(roster, playerId, name);
        QCOMPARE(match ? match->id : 0, found);
    }

    void rowsAndEventsTakeTheRostersIdentity()
    {
        TrackerPlayerOption sidorov = player(8, u"Сидоров Илья"_s, {8, 1001});
        sidorov.number = u"10"_s;
        sidorov.position = u"  "_s;
        TrackerTrainingReport report;
        report.players = {row(1001, u"Игрок 1001"_s), row(55, u"Петров"_s)};
        report.players[0].avatarUrl = u"/own.png"_s;
        report.players[0].position = u"ЦП"_s;
        report.players[0].distanceM = 4200.0;
        report.diagnosticPlayers = {row(std::nullopt, u"сидоров  илья"_s)};
        TrackerReportEvent sprint = reportEvent(u"s"_s, 5);
        sprint.playerId = 1001;
        sprint.kind = u"sprint"_s;
        report.events = {sprint, reportEvent(u"t"_s, 4)};

        const TrackerTrainingReport named = tracker_report::withRosterIdentity(report, {sidorov});
        const TrackerTrainingPlayerRow &first = named.players.at(0);
        QCOMPARE(first.name, u"Сидоров Илья"_s);
        QCOMPARE(first.playerId, 1001);
        QCOMPARE(first.number, u"10"_s);
        QCOMPARE(first.avatarUrl, u"/own.png"_s); // the roster has no photo
        QCOMPARE(first.position, u"ЦП"_s);        // nor a position worth the name
        QCOMPARE(first.distanceM, 4200.0);
        QCOMPARE(named.players.at(1), report.players.at(1));
        QCOMPARE(named.diagnosticPlayers.first().name, u"Сидоров Илья"_s);
        QCOMPARE(named.events.at(0).playerName, u"Сидоров Илья"_s);
        QCOMPARE(named.events.at(0).kind, u"sprint"_s);
        QCOMPARE(named.events.at(1), report.events.at(1));
        QCOMPARE(tracker_report::withRosterIdentity(report, {}), report);
    }

    void mergedListsHoldEachItemOnce()
    {
        TrackerTrainingReport a;
        a.sessionId = 7;
        a.summary.totalDistanceM = 999.0;
        a.playersCount = 3;
        a.events = {reportEvent(u"x"_s, 10), reportEvent(u"y"_s, 20)};
        a.speedZones = {{u"HIR"_s, 14, 18, 100, 4}, {u"HIR"_s, 15, 18, 10, 1}};
        a.periods = {{u"Разминка"_s, u"10:00"_s, u"10:15"_s, 900, 1000, 3}};
        a.microcycle = {{u"пн"_s, 5000, 300, 40}};
        TrackerTrainingReport b;
        b.teamId = 12;
        b.logoUrl = u"/logo.png"_s;
        b.opponent = u" Заря "_s;
        b.playersCount = 5;
        b.events = {reportEvent(u"x"_s, 10, true), reportEvent(u"  "_s, 30)};
        b.speedZones = {{u"hir"_s, 14, 18, 250, 2}};
        b.periods = a.periods;
        b.microcycle = {{u"пн"_s, 5000, 300, 40}, {u"вт"_s, 4000, 200, 30}};

        const TrackerTrainingReport merged = tracker_report::mergeTrainingReports({a, b}, {7, 9});
        QCOMPARE(merged.teamId, 12);
        QCOMPARE(merged.logoUrl, u"/logo.png"_s);
        QCOMPARE(merged.opponent, u"Заря"_s);
        QCOMPARE(merged.summary, a.summary); // no rows: the first report's totals
        QCOMPARE(merged.playersCount, 5);
        QCOMPARE(merged.events.size(), 3);
        QCOMPARE(merged.events.at(0).timeMs, 30);
        QCOMPARE(merged.events.at(2).id, u"x"_s);
        QVERIFY(merged.events.at(2).hasPoint); // the copy with a position wins
        QCOMPARE(merged.speedZones.size(), 2);
        QCOMPARE(merged.speedZones.at(0).label, u"HIR"_s);
        QCOMPARE(merged.speedZones.at(0).distanceM, 250.0);
        QCOMPARE(merged.speedZones.at(0).pointsCount, 4);
        QCOMPARE(merged.periods.size(), 1);
        QCOMPARE(merged.microcycle.size(), 2);
    }

    void theNewest420MergedEventsAreKept()
    {
        TrackerTrainingReport a;
        TrackerTrainingReport b;
        for (int i = 0; i < 500; ++i)
            (i % 2 ? a : b).events.append(reportEvent(u"e%1"_s.arg(i), i));
        const TrackerTrainingReport merged = tracker_report::mergeTrainingReports({a, b}, {1, 2});
        QCOMPARE(merged.events.size(), 420);
        QCOMPARE(merged.events.first().timeMs, 499);
        QCOMPARE(merged.events.last().timeMs, 80);
    }

    void aTrackIsFittedIntoThePitchKeepingItsShape()
    {
        // 200 m east to west and 50 m north to south: the length fills the pitch.
        const double eastPerMetre = 1.0 / (6371000.0 * M_PI / 180.0 * std::cos(55.75 * M_PI / 180.0));
        const QList<QPointF> fitted = tracker_report::fitTrackToPitch(
            {{northOf(0), 37.6}, {northOf(50), 37.6 + 200 * eastPerMetre}, {northOf(0), 37.6 + 100 * eastPerMetre}});
        QCOMPARE(fitted.size(), 3);
        QVERIFY(std::abs(fitted.at(0).x() - 0.0) < 1e-6);
        QVERIFY(std::abs(fitted.at(1).x() - 1.0) < 1e-6);
        QVERIFY(std::abs(fitted.at(2).x() - 0.5) < 1e-6);
        // 50 m at 105/200 scale is 26.25 m of the 68 m width, centred, north up.
        QVERIFY(std::abs((fitted.at(0).y() - fitted.at(1).y()) * 68.0 - 26.25) < 1e-3);
        QVERIFY(std::abs((fitted.at(0).y() + fitted.at(1).y()) / 2.0 - 0.5) < 1e-6);
        QCOMPARE(tracker_report::fitTrackToPitch({{55.0, 37.0}, {55.0, 37.0}}),
                 (QList<QPointF>{{0.5, 0.5}, {0.5, 0.5}}));
    }
};

VELMORANDA_TEST(TrackerReportProcessingTest)
#include "tracker_report_processing_test.moc"
