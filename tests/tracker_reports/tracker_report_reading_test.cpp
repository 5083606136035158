#include "presentation/tracker/reports/tracker_training_report_models.h"

#include "tests/support/test_registry.h"
#include "tests/tracker_reports/report_test_support.h"

#include <QDateTime>
#include <QTest>

using namespace Qt::StringLiterals;
using report_testing::object;
using report_testing::report;

namespace {

qint64 utcMs(int hour)
{
    return QDateTime(QDate(2026, 3, 1), QTime(hour, 0), Qt::UTC).toMSecsSinceEpoch();
}

// A route of one player, a point a second, with the given speeds (km/h) from 100,000 ms on.
QByteArray route(const QList<double> &speeds, qint64 stepMs = 1000, double stepX = 0.01)
{
    QByteArray points;
    for (qsizetype i = 0; i < speeds.size(); ++i) {
        if (i > 0)
            points += ',';
        points += QStringLiteral(R"({"player_id":9,"time_ms":%1,"nx":%2,"ny":0.5,"speed_kmh":%3})")
                      .arg(100000 + i * stepMs)
                      .arg(0.1 + i * stepX)
                      .arg(speeds.at(i))
                      .toUtf8();
    }
    return "[" + points + "]";
}

QStringList kindsOf(const QList<TrackerReportEvent> &events)
{
    QStringList kinds;
    for (const auto &event : events)
        kinds.append(event.kind);
    return kinds;
}

} // namespace

class TrackerReportReadingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anEmptyObjectIsAnEmptyReport()
    {
        const TrackerTrainingReport read = report("{}");
        QCOMPARE(read.title, u"Отчёт по тренировке"_s);
        QCOMPARE(read.durationLabel, u"00:00:00"_s);
        QCOMPARE(read.summary, TrackerReportSummary());
        QVERIFY(!read.hasData);
        QVERIFY(read.events.isEmpty() && read.heatmapPoints.isEmpty() && read.speedZones.isEmpty());
        QVERIFY(read.periods.isEmpty() && read.microcycle.isEmpty() && read.routePoints.isEmpty());
        QCOMPARE(read, TrackerTrainingReport::empty(0, QString()));
    }

    void pointPositionsAndTimes_data()
    {
        QTest::addColumn<QByteArray>("point");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<qint64>("timeMs");
        QTest::newRow("metres") << QByteArray(R"({"x":52.5,"y":34})") << 0.5 << 0.5 << qint64(0);
        QTest::newRow("fraction just past the side") << QByteArray(R"({"x":1.04,"y":0.2})") << 1.0 << 0.2 << qint64(0);
        QTest::newRow("small metres stay a fraction") << QByteArray(R"({"field_x_m":1.2})") << 1.0 << 0.0 << qint64(0);
        QTest::newRow("norm clamped") << QByteArray(R"({"nx":3,"ny":-2})") << 1.0 << 0.0 << qint64(0);
        QTest::newRow("no position") << QByteArray(R"({"time_ms":"77"})") << 0.0 << 0.0 << qint64(77);
        QTest::newRow("seconds rounded") << QByteArray(R"({"time_s":12.3456})") << 0.0 << 0.0 << qint64(12346);
        // The instant the text names, on every machine (the suite runs in UTC+10 too).
        QTest::newRow("utc text") << QByteArray(R"({"time_ms":"0","time":"2026-03-01T10:00:00Z"})") << 0.0 << 0.0
                                  << utcMs(10);
        QTest::newRow("moscow text") << QByteArray(R"({"created_at":"2026-03-01T13:00:00+03:00"})") << 0.0 << 0.0
                                     << utcMs(10);
        QTest::newRow("unreadable text") << QByteArray(R"({"time":"вчера"})") << 0.0 << 0.0 << qint64(0);
    }

    void pointPositionsAndTimes()
    {
        QFETCH(QByteArray, point);
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(qint64, timeMs);
        const TrackerReportPoint read = TrackerReportPoint::fromJson(object(point));
        QCOMPARE(read.x, x);
        QCOMPARE(read.y, y);
        QCOMPARE(read.timeMs, timeMs);
    }

    void heartRateTimesAreInstantsToo()
    {
        const TrackerTrainingReport read =
            report(R"({"heart_rate_timeline":[{"bpm":150,"measured_at":"2026-03-01 13:00:00+03:00"},
                                              {"bpm":140,"minute":2},{"bpm":0,"minute":1}]})");
        QCOMPARE(read.heartRatePoints.size(), 2);
        QCOMPARE(read.heartRatePoints.at(0).bpm, 140); // minute 2 orders before 2026
        QCOMPARE(read.heartRatePoints.at(1).timeMs, utcMs(10));
    }

    void aCopyWithABreakBetweenPlayersIsABreak()
    {
        TrackerReportPoint point;
        point.speedKmh = 12.0;
        const TrackerReportPoint copy = point.withBreaks(false, true);
        QVERIFY(copy.breakBefore);
        QVERIFY(copy.identityBreakBefore);
        QCOMPARE(copy.speedKmh, 12.0);
        QVERIFY(!point.withBreaks(false, false).breakBefore);
    }

    void heatmapAndRouteAreGatheredApart()
    {
        const TrackerTrainingReport read = report(R"({
            "heatmap":[{"x":10,"y":10,"value":3}],
            "maps":{"heatmap_points":[{"x":10,"y":10,"value":3},{"x":20,"y":10}]},
            "route_points":[{"x":1,"y":1,"time_ms":5}],
            "players":[{"player_id":4,"name":"Пётр","heatmap_points":[{"x":30,"y":30}],
                        "points":[{"x":2,"y":2,"time_ms":2},{"x":3,"y":3,"time_ms":1}]}]})");
        QCOMPARE(read.heatmapPoints.size(), 3); // the repeated point once
        QCOMPARE(read.heatmapPoints.at(0).value, 3.0);
        QCOMPARE(read.heatmapPoints.at(1).value, 1.0);
        QCOMPARE(read.heatmapPoints.at(2).playerId, 4);
        QCOMPARE(read.routePoints.size(), 3);
        QCOMPARE(read.routePoints.at(1).playerName, u"Пётр"_s);
        QCOMPARE(read.routePoints.at(1).timeMs, 1); // a player's points sorted by time
        QVERIFY(read.routePoints.at(1).breakBefore); // the first of its player, after sorting
    }

    void repeatedPointsAreKeptOnce_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("kept");
        const auto twoPoints = [](const char *first, const char *second) {
            return QByteArray(R"({"route_points":[)") + first + ',' + second + "]}";
        };
        QTest::newRow("alike to the written digits")
            << twoPoints(R"({"player_id":9,"time_ms":5,"nx":0.123451,"ny":0.5,"speed_kmh":12.001})",
                         R"({"player_id":9,"time_ms":5,"nx":0.1234512,"ny":0.5,"speed_kmh":12.004})")
            << 1;
        QTest::newRow("x differs in the fifth decimal")
            << twoPoints(R"({"player_id":9,"time_ms":5,"nx":0.12341,"ny":0.5})",
                         R"({"player_id":9,"time_ms":5,"nx":0.12342,"ny":0.5})")
            << 2;
        QTest::newRow("y differs in the fifth decimal")
            << twoPoints(R"({"player_id":9,"time_ms":5,"nx":0.5,"ny":0.12341})",
                         R"({"player_id":9,"time_ms":5,"nx":0.5,"ny":0.12342})")
            << 2;
        QTest::newRow("speed differs in the second decimal")
            << twoPoints(R"({"player_id":9,"time_ms":5,"speed_kmh":12.01})",
                         R"({"player_id":9,"time_ms":5,"speed_kmh":12.02})")
            << 2;
        QTest::newRow("weight differs") << twoPoints(R"({"time_ms":5,"value":1})", R"({"time_ms":5,"value":2})") << 2;
        QTest::newRow("another time") << twoPoints(R"({"player_id":9,"time_ms":5})", R"({"player_id":9,"time_ms":6})")
                                      << 2;
        QTest::newRow("another player") << twoPoints(R"({"player_id":9,"time_ms":5})", R"({"player_id":10,"time_ms":5})")
                                        << 2;
        QTest::newRow("name in another letter case")
            << twoPoints(R"({"name":"Пётр","time_ms":5})", R"({"name":"пётр","time_ms":5})") << 2;
        QTest::newRow("id 0 names nobody") << twoPoints(R"({"player_id":0,"time_ms":5})", R"({"time_ms":5})") << 1;
        QTest::newRow("three at one moment, the last repeating the first")
            << QByteArray(R"({"route_points":[{"player_id":9,"time_ms":5,"nx":0.1},{"player_id":9,"time_ms":5,"nx":0.2},
                                              {"player_id":9,"time_ms":5,"nx":0.1000001}]})")
            << 2;
        QTest::newRow("a player's copy of a report point")
            << QByteArray(R"({"route_points":[{"player_id":4,"player_name":"Пётр","time_ms":5,"nx":0.25}],
                              "players":[{"player_id":4,"name":"Пётр","points":[{"time_ms":5,"nx":0.25},
                                                                                {"time_ms":6,"nx":0.25}]}]})")
            << 2;
    }

    void repeatedPointsAreKeptOnce()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, kept);
        QCOMPARE(report(reply).routePoints.size(), kept);
    }

    void repeatedHeartRateSamplesAreKeptOnce_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("kept");
        QTest::newRow("the same sample")
            << QByteArray(R"({"hr_timeline":[{"player_id":4,"time_ms":5,"bpm":150},{"player_id":4,"ts_ms":5,"hr":150}]})")
            << 1;
        QTest::newRow("another minute")
            << QByteArray(R"({"hr_timeline":[{"bpm":150,"minute":1},{"bpm":150,"minute":2}]})") << 2;
        QTest::newRow("other beats") << QByteArray(R"({"hr_timeline":[{"bpm":150},{"bpm":151}]})") << 2;
        QTest::newRow("another player")
            << QByteArray(R"({"hr_timeline":[{"player_id":4,"bpm":150},{"player_id":5,"bpm":150}]})") << 2;
        QTest::newRow("a player's copy of a report sample")
            << QByteArray(R"({"hr_timeline":[{"player_id":4,"player_name":"Пётр","time_ms":5,"bpm":150}],
                              "players":[{"player_id":4,"name":"Пётр","hr_points":[{"time_ms":5,"bpm":150}]}]})")
            << 1;
    }

    void repeatedHeartRateSamplesAreKeptOnce()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, kept);
        QCOMPARE(report(reply).heartRatePoints.size(), kept);
    }

    void pointsWithoutAnIdAreGroupedByNameInAnyCase()
    {
        const TrackerTrainingReport read = report(R"({"route_points":[
            {"name":"Анна","time_ms":1},{"name":"Пётр","time_ms":3},{"name":" пётр ","time_ms":2}]})");
        QCOMPARE(read.routePoints.size(), 3);
        QCOMPARE(read.routePoints.at(0).playerName, u"Анна"_s);
        QCOMPARE(read.routePoints.at(1).timeMs, 2);
        QCOMPARE(read.routePoints.at(2).timeMs, 3);
        QVERIFY(read.routePoints.at(1).breakBefore); // the first of its player, after sorting
        QVERIFY(!read.routePoints.at(2).breakBefore);
    }

    void reportFieldsAndSmallLists()
    {
        const TrackerTrainingReport read = report(R"({
            "team":{"id":4,"logo_url":"/media/t.png"}, "club_logo":null, "opponent":"Заря", "data_status":" ready ",
            "speed_zones":[], "locomotor":{"zones":{"items":[{"name":"HSR","from":"19,8","to":25,"distance":"120.5"}]}},
            "drills":[{"name":"Рондо","start_time":"10:00","duration_sec":"600","total_distance_m":800},{}, 5],
            "microcycle":{"items":[{"date":"2026-03-01","hsr_m":300,"accdec":12}]}})");
        QCOMPARE(read.teamId, 4);
        QCOMPARE(read.logoUrl, u"/media/t.png"_s);
        QCOMPARE(read.opponent, u"Заря"_s);
        QCOMPARE(read.dataStatus, u"ready"_s);
        QCOMPARE(read.speedZones.size(), 1); // an empty top-level list does not hide them
        QCOMPARE(read.speedZones.first().label, u"HSR"_s);
        QCOMPARE(read.speedZones.first().fromKmh, 19.8);
        QCOMPARE(read.speedZones.first().distanceM, 120.5);
        QCOMPARE(read.periods.size(), 2);
        QCOMPARE(read.periods.at(0).title, u"Рондо"_s);
        QCOMPARE(read.periods.at(0).durationSec, 600);
        QCOMPARE(read.periods.at(0).distanceM, 800.0);
        QCOMPARE(read.periods.at(1).title, u"Период"_s);
        QCOMPARE(read.microcycle.size(), 1);
        QCOMPARE(read.microcycle.first().label, u"2026-03-01"_s);
        QCOMPARE(read.microcycle.first().highSpeedRunningM, 300.0);
        QCOMPARE(read.microcycle.first().accDec, 12.0);
    }

    void eventKinds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("kind");
        QTest::newRow("russian sprint") << u"Спринт"_s << u"sprint"_s;
        QTest::newRow("hsr is its own kind") << u"HSR"_s << u"hsr"_s;
        QTest::newRow("hir") << u" HIR "_s << u"hir"_s;
        QTest::newRow("high intensity") << u"high_intensity_run"_s << u"hir"_s;
        QTest::newRow("braking") << u"Торможение"_s << u"decel"_s;
        QTest::newRow("sprint before acceleration") << u"sprint_accel"_s << u"sprint"_s;
        QTest::newRow("change of direction") << u"cod"_s << u"turn"_s;
        QTest::newRow("gps") << u"GPS lost"_s << u"gps_gap"_s;
        QTest::newRow("stop") << u"Остановка"_s << u"stop"_s;
        QTest::newRow("other") << u"Goal"_s << u"goal"_s;
        QTest::newRow("none") << u""_s << u"moment"_s;
    }

    void eventKinds()
    {
        QFETCH(QString, type);
        QFETCH(QString, kind);
        QCborMap event;
        event.insert(u"type"_s, type);
        QCOMPARE(TrackerReportEvent::fromJson(event).kind, kind);
    }

    void receivedEventsAreCompleted()
    {
        const TrackerTrainingReport read = report(R"({
            "players":[{"player_id":9,"name":" Иванов "}],
            "route_points":[{"player_id":8,"time_ms":100500,"x":90,"y":60},
                            {"player_id":9,"time_ms":104000,"x":52.5,"y":34},
                            {"player_id":9,"time_ms":208000,"x":10,"y":10}],
            "heart_rate_timeline":[{"player_id":9,"time_ms":114000,"bpm":171},{"player_id":9,"time_ms":300000,"bpm":99}],
            "events":[{"event_id":"a","type":"sprint","player_id":9,"time_ms":100000,"severity":"RED"},
                      {"event_id":"b","type":"accel","player_id":9,"time_ms":200000,"x":10,"y":0.5,"bpm":120},
                      {"type":"stop","player_id":"7","player_name":"Сидоров"}],
            "journal":{"events":[{"event_id":"a","type":"sprint","player_id":9,"time_ms":100000}]}})");
        QCOMPARE(read.events.size(), 3); // the journal's copy once
        const TrackerReportEvent &accel = read.events.at(0);
        QCOMPARE(accel.id, u"b"_s);
        QCOMPARE(accel.x, 10.0 / 105.0);
        QCOMPARE(accel.y, 0.5);
        QCOMPARE(accel.bpm, 120);
        QCOMPARE(accel.severity, u"orange"_s);
        const TrackerReportEvent &sprint = read.events.at(1);
        QCOMPARE(sprint.playerName, u"Иванов"_s); // from the row
        QVERIFY(sprint.hasPoint);                  // the own player's point 4 s later
        QCOMPARE(sprint.x, 0.5);
        QCOMPARE(sprint.bpm, 171); // a sample 14 s later
        QCOMPARE(sprint.severity, u"red"_s);
        const TrackerReportEvent &stop = read.events.at(2);
        QCOMPARE(stop.id, u"stop:0"_s);
        QCOMPARE(stop.playerName, u"Сидоров"_s);
        QCOMPARE(stop.bpm, 0); // without a time no sample is near
        QVERIFY(!stop.hasPoint); // player 7 has no points and the others are no candidates
    }

    void anEventTooFarFromEveryPointStaysWithoutPosition()
    {
        const TrackerTrainingReport read = report(R"({
            "route_points":[{"player_id":9,"time_ms":108000,"x":52.5,"y":34}],
            "events":[{"id":"e","player_id":9,"time_ms":100000}]})");
        QVERIFY(!read.events.first().hasPoint);
        QCOMPARE(read.events.first().playerName, u"Игрок 9"_s);
    }

    void theNewest320EventsAreKept()
    {
        QByteArray events;
        for (int i = 0; i < 500; ++i)
            events += (i ? "," : "") + QStringLiteral(R"({"id":"e%1","time_ms":%2})").arg(i).arg(i * 1000).toUtf8();
        const TrackerTrainingReport read = report(R"({"events":[)" + events + "]}");
        QCOMPARE(read.events.size(), 320);
        QCOMPARE(read.events.first().timeMs, 499000);
        QCOMPARE(read.events.last().timeMs, 180000);
    }

    void eventsAreRebuiltFromTheRoute_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("kinds"); // newest first
        QTest::addColumn<QString>("firstDetail");
        // U12: sprints from 17 km/h; 12 → 17.5 in 1 s is also an acceleration of 1.53 m/s².
        QTest::newRow("age group sprint") << R"({"team_name":"Academy u 12","route_points":)" + route({12, 17.5}) + "}"
                                          << QStringList{u"sprint"_s, u"accel"_s} << u"скорость 17.5 км/ч"_s;
        QTest::newRow("adults have no sprint at 17.5")
            << R"({"team_name":"Основа","route_points":)" + route({12, 17.5}) + "}" << QStringList{u"hir"_s, u"accel"_s}
            << u"скорость 17.5 км/ч"_s;
        QTest::newRow("zones decide before the name")
            << R"({"team_name":"U12","speed_zones":[{"label":"Спринт","from_kmh":20}],"route_points":)"
                   + route({12, 17.5}) + "}"
            << QStringList{u"hir"_s, u"accel"_s} << u"скорость 17.5 км/ч"_s;
        QTest::newRow("second sprint too soon") << R"({"team_name":"U12","route_points":)" + route({5, 17.5, 5, 17.5}, 500) + "}"
                                                << QStringList{u"decel"_s, u"sprint"_s, u"accel"_s}
                                                << u"-6.94 м/с² · 5.0 км/ч"_s;
        QTest::newRow("gap") << R"({"route_points":)" + route({20, 30}, 20000) + "}" << QStringList{u"gps_gap"_s}
                             << u"без новой GPS-точки 20.0 с"_s;
        QTest::newRow("one point") << R"({"route_points":)" + route({20}) + "}" << QStringList{} << QString();
    }

    void eventsAreRebuiltFromTheRoute()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, kinds);
        QFETCH(QString, firstDetail);
        const TrackerTrainingReport read = report(reply);
        QCOMPARE(kindsOf(read.events), kinds);
        if (!kinds.isEmpty()) {
            QCOMPARE(read.events.first().detail, firstDetail);
            QVERIFY(read.events.first().id.startsWith(u"reconstructed:9:"_s));
            QVERIFY(read.events.first().hasPoint);
        }
    }

    void aRebuiltSprintCarriesItsMoment()
    {
        const TrackerTrainingReport read = report(R"({"team_name":"U12","heart_rate_timeline":[{"player_id":9,"time_ms":101000,"bpm":166}],
                                                      "route_points":)" + route({12, 17.5}) + "}");
        const TrackerReportEvent &sprint = read.events.first();
        QCOMPARE(sprint.id, u"reconstructed:9:sprint:101000"_s);
        QCOMPARE(sprint.title, u"Спринт"_s);
        QCOMPARE(sprint.severity, u"red"_s);
        QCOMPARE(sprint.elapsedMs, 1000);
        QCOMPARE(sprint.bpm, 166);
        QCOMPARE(qRound(sprint.acceleration * 100), 153);
        QCOMPARE(read.events.at(1).severity, u"orange"_s); // 1.53 m/s² is no strong acceleration
        QCOMPARE(read.events.at(1).acceleration, 0.0);
    }

    void aSharpTurnAtSpeedIsAnEvent()
    {
        const TrackerTrainingReport read = report(R"({"route_points":[
            {"player_id":9,"time_ms":1000,"nx":0.10,"ny":0.10,"speed_kmh":12},
            {"player_id":9,"time_ms":2000,"nx":0.20,"ny":0.10,"speed_kmh":12},
            {"player_id":9,"time_ms":3000,"nx":0.10,"ny":0.11,"speed_kmh":12}]})");
        QCOMPARE(kindsOf(read.events), QStringList{u"turn"_s});
        QCOMPARE(read.events.first().severity, u"red"_s);
        QVERIFY(read.events.first().detail.endsWith(u"° · 12.0 км/ч"_s));
    }
};

VELMORANDA_TEST(TrackerReportReadingTest)
#include "tracker_report_reading_test.moc"
