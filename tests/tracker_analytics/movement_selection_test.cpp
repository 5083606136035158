#include "presentation/tracker/widgets/tracker_analytics_pitch.h"
#include "presentation/tracker/widgets/tracker_movement_selection.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_analytics/track_builder.h"

#include <QTest>

using namespace trackbuilder;

namespace {

ActionTrackerGpsPoint ofPlayer(ActionTrackerGpsPoint p, std::optional<qint64> player)
{
    p.playerId = player;
    return p;
}

QList<qint64> playersOf(const QList<ActionTrackerGpsPoint> &points)
{
    QList<qint64> ids;
    for (const ActionTrackerGpsPoint &p : points)
        ids.append(p.playerId.value_or(0));
    return ids;
}

// A point whose longitude is a whole number of 2^-20 degree steps east of 37.5, so that the
// shares of a box of such points are exact.
ActionTrackerGpsPoint atSteps(int eastSteps, double metresNorth = 0)
{
    ActionTrackerGpsPoint p = point(0, metresNorth);
    p.longitude = 37.5 + eastSteps / 1048576.0;
    return p;
}

AnalyticsHrPoint sample(std::optional<qint64> player, qint64 timeMs, int bpm, int minute = 0)
{
    AnalyticsHrPoint point;
    point.playerId = player;
    point.timeMs = timeMs;
    point.bpm = bpm;
    point.minute = minute;
    point.zone = QStringLiteral("z3");
    return point;
}

} // namespace

class MovementSelectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pointsOfSelectedPlayers()
    {
        const QList<ActionTrackerGpsPoint> points{ofPlayer(point(0, 0), 2), ofPlayer(point(0, 1), std::nullopt),
                                                  ofPlayer(point(0, 2), 1), ofPlayer(point(1000, 3), 2)};
        QCOMPARE(playersOf(analytics::movementPointsForPlayers(points, {})), (QList<qint64>{2, 2, 1, 0}));
        QCOMPARE(playersOf(analytics::movementPointsForPlayers(points, {2})), (QList<qint64>{2, 2}));
        QCOMPARE(playersOf(analytics::movementPointsForPlayers(points, {9})), (QList<qint64>{2, 2, 1, 0}));
        const QList<ActionTrackerGpsPoint> anonymous{point(0, 0), point(1000, 1)};
        QCOMPARE(analytics::movementPointsForPlayers(anonymous, {1, 2}), anonymous);
        QVERIFY(analytics::movementPointsForPlayers({}, {1}).isEmpty());
    }

    void rowsAndIdsOfTheSelection()
    {
        TrackerPlayerLoadRow a;
        a.playerId = 1;
        TrackerPlayerLoadRow team;
        const QList<TrackerPlayerLoadRow> rows{a, team};
        QCOMPARE(analytics::movementRowsForSelection(rows, {}).size(), 2);
        QCOMPARE(analytics::movementRowsForSelection(rows, {1}).size(), 1);

        const QList<TrackerPlayerOption> players{rosterPlayer(12, QStringLiteral("A"), {12, 3012}),
                                                 rosterPlayer(13, QStringLiteral("B"))};
        QVERIFY(analytics::movementExpandedPlayerIds(players, {}).isEmpty());
        QCOMPARE(analytics::movementExpandedPlayerIds(players, {3012, 99}), (QSet<qint64>{3012, 99, 12}));
    }

    void playersOffered()
    {
        QList<TrackerPlayerOption> players;
        for (int i = 40; i >= 1; --i)
            players.append(rosterPlayer(i, QStringLiteral("Игрок %1").arg(i, 2, 10, QChar(u'0'))));
        QList<TrackerPlayerOption> offered = analytics::movementVisiblePlayers(players, {}, std::nullopt);
        QCOMPARE(offered.size(), 36);
        QCOMPARE(offered.first().id, 1); // by name

        TrackerSessionModel recording;
        recording.participantIds = {7, 3};
        TrackerPlayerLoadRow row;
        row.playerId = 20;
        offered = analytics::movementVisiblePlayers(players, {row}, recording);
        QCOMPARE(offered.size(), 3);
        QCOMPARE(offered.at(0).id, 3);
        QCOMPARE(offered.at(2).id, 20);

        recording.participantIds = {99};
        QCOMPARE(analytics::movementVisiblePlayers(players, {}, recording).size(), 36); // nobody matched: all
    }

    void mapTracks()
    {
        TrackerPlayerOption orlov = rosterPlayer(12, QStringLiteral("Орлов"), {12, 3012});
        orlov.avatar = QStringLiteral("o.png");
        const QList<TrackerPlayerOption> players{orlov};
        QList<ActionTrackerGpsPoint> points{ofPlayer(point(2000, 2), 3012), ofPlayer(point(1000, 1), 12),
                                            ofPlayer(point(0, 0), std::nullopt)};
        points[0].speedKmh = 11;
        points[0].breakBefore = true;
        for (int id = 20; id < 26; ++id)
            points.append(ofPlayer(point(0, 0), id));

        QList<TrackerGeoTrack> tracks = analytics::analyticsGeoTracks(players, points, {3012});
        QCOMPARE(tracks.size(), 8);
        const TrackerGeoTrack &first = tracks.first();
        QCOMPARE(first.id, QStringLiteral("analytics-12-0"));
        QCOMPARE(first.name, QStringLiteral("Орлов"));
        QCOMPARE(first.avatar, std::optional<QString>(QStringLiteral("o.png")));
        QCOMPARE(first.color, QColor(0x16, 0x79, 0x4B));
        QVERIFY(first.selected);
        QCOMPARE(first.points.size(), 2);
        QCOMPARE(first.points.at(0).timeMs, baseTimeMs + 1000); // sorted by time
        QCOMPARE(first.points.at(1).speedKmh, 11.0);
        QVERIFY(first.points.at(1).breakBefore);
        // A point without a player on a map of one selected player belongs to that player.
        QCOMPARE(tracks.at(1).id, QStringLiteral("analytics-3012-1"));
        QCOMPARE(tracks.at(1).name, QStringLiteral("Орлов"));
        QCOMPARE(tracks.at(2).name, QStringLiteral("Игрок 20"));
        QVERIFY(!tracks.at(2).selected);
        QCOMPARE(tracks.at(6).color, QColor(0x16, 0x79, 0x4B)); // the seventh track starts the palette again

        // With two selected players the unassigned points form the track "Маршрут".
        tracks = analytics::analyticsGeoTracks(players, points, {12, 20});
        QCOMPARE(tracks.at(1).name, QStringLiteral("Маршрут"));
        QCOMPARE(tracks.at(1).id, QStringLiteral("analytics-0-1"));
        QVERIFY(tracks.at(0).selected);
        // Nothing is selected with an empty selection.
        tracks = analytics::analyticsGeoTracks(players, points, {});
        QVERIFY(std::none_of(tracks.cbegin(), tracks.cend(), [](const TrackerGeoTrack &t) { return t.selected; }));
    }

    void shortPlayerNames()
    {
        QCOMPARE(analytics::shortPlayerName(QStringLiteral("  Иванов  Пётр ")), QStringLiteral("Иванов П."));
        QCOMPARE(analytics::shortPlayerName(QStringLiteral("Константинопольский")), QStringLiteral("Константинопольский"));
        QCOMPARE(analytics::shortPlayerName(QString()), QStringLiteral("Игрок"));
    }

    void filterLabelsAndEvents()
    {
        QCOMPARE(analytics::activityFilterLabel(analytics::kindSprint), QStringLiteral("Спринты"));
        QCOMPARE(analytics::activityFilterLabel(QStringLiteral("odd")), QStringLiteral("Весь маршрут"));
        QCOMPARE(analytics::activityFilterIcon(analytics::kindStop), AnalyticsIcon::pauseCircle);
        QCOMPARE(analytics::activityFilterIcon(analytics::kindAll), AnalyticsIcon::timeline);
        MovementEvent turn;
        turn.kind = analytics::kindTurn;
        QVERIFY(analytics::movementEventMatchesFilter(turn, analytics::kindAll));
        QVERIFY(analytics::movementEventMatchesFilter(turn, analytics::kindTurn));
        QVERIFY(!analytics::movementEventMatchesFilter(turn, analytics::kindWalk));
        QVERIFY(!analytics::movementEventMatchesFilter(turn, QStringLiteral("odd")));
    }

    void filtersRoutePoints_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("kept"); // indexes of the points kept

        // Steps: walk 5, run 10, sprint 26, run 12 (braking), then standing at index 5 and 6.
        QTest::newRow("walk") << analytics::kindWalk << QList<int>{0, 1};
        QTest::newRow("run") << analytics::kindRun << QList<int>{1, 2, 3, 4};
        QTest::newRow("sprint") << analytics::kindSprint << QList<int>{2, 3};
        QTest::newRow("accel") << analytics::kindAccel << QList<int>{0, 1, 2, 3};
        QTest::newRow("decel") << analytics::kindDecel << QList<int>{3, 4};
        QTest::newRow("stop") << analytics::kindStop << QList<int>{5, 6};
        QTest::newRow("unknown: every step") << QStringLiteral("odd") << QList<int>{0, 1, 2, 3, 4};
        QTest::newRow("all") << analytics::kindAll << QList<int>{0, 1, 2, 3, 4, 5, 6};
    }

    void filtersRoutePoints()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, kept);
        const QList<ActionTrackerGpsPoint> points = Track().run(5).run(10).run(26).run(12).step(1000, 0.1).step(1000, 0).points();
        const QList<ActionTrackerGpsPoint> result = analytics::filterActivityPoints(points, filter, 25, 18);
        QList<int> indexes;
        for (const ActionTrackerGpsPoint &p : result)
            indexes.append(int(points.indexOf(p)));
        QCOMPARE(indexes, kept);
    }

    void filtersTurnSteps()
    {
        const QList<ActionTrackerGpsPoint> points{point(0, 0), point(1000, 3), point(2000, 6), point(3000, 6, 3),
                                                 point(4000, 6, 6)};
        QCOMPARE(analytics::filterActivityPoints(points, analytics::kindTurn, 25, 18).size(), 3); // 1, 2, 3
        const QList<ActionTrackerGpsPoint> one{point(0, 0)};
        QCOMPARE(analytics::filterActivityPoints(one, analytics::kindStop, 25, 18), one);
    }

    void fieldZones_data()
    {
        QTest::addColumn<int>("eastSteps");
        QTest::addColumn<double>("north");
        QTest::addColumn<QString>("zone");
        // The box spans 1000 steps east and 30 m north.
        QTest::newRow("third A, top flank") << 100 << 29.0 << "треть A · верхний фланг";
        QTest::newRow("u = 0.333 is the middle third") << 333 << 15.0 << "средняя треть · центр";
        QTest::newRow("u = 0.666 is the middle third") << 666 << 15.0 << "средняя треть · центр";
        QTest::newRow("u = 0.667 is third C") << 667 << 1.0 << "треть C · нижний фланг";
    }

    void fieldZones()
    {
        QFETCH(int, eastSteps);
        QFETCH(double, north);
        QFETCH(QString, zone);
        const QList<ActionTrackerGpsPoint> box{atSteps(0, 0), atSteps(1000, 30)};
        QCOMPARE(analytics::movementFieldZone(atSteps(eastSteps, north), box, std::nullopt), zone);
    }

    void fieldZoneWithoutABox()
    {
        QCOMPARE(analytics::movementFieldZone(point(0, 0), {point(0, 0)}, std::nullopt),
                 QStringLiteral("средняя треть · центр"));
    }

    void nearestHeartRate_data()
    {
        QTest::addColumn<qint64>("offsetMs");
        QTest::addColumn<std::optional<qint64>>("player");
        QTest::addColumn<int>("bpm"); // 0: none
        QTest::newRow("44 s away") << qint64(44'000) << std::optional<qint64>(1) << 150;
        QTest::newRow("46 s away") << qint64(46'000) << std::optional<qint64>(1) << 0;
        QTest::newRow("another player's only") << qint64(200'000) << std::optional<qint64>(1) << 0;
        QTest::newRow("any player") << qint64(200'000) << std::optional<qint64>() << 170;
        QTest::newRow("a minute-only sample without a player") << qint64(600'000) << std::optional<qint64>(1) << 120;
    }

    void nearestHeartRate()
    {
        QFETCH(qint64, offsetMs);
        QFETCH(std::optional<qint64>, player);
        QFETCH(int, bpm);
        AnalyticsHeartRate heartRate;
        heartRate.points = {sample(1, baseTimeMs, 150), sample(2, baseTimeMs + 200'000, 170),
                            sample(std::nullopt, 0, 120, 10)};
        const auto found = analytics::nearestHrForGps(heartRate, player, baseTimeMs + offsetMs, baseTimeMs);
        QCOMPARE(found ? found->bpm : 0, bpm);
    }

    void heartRateOnRelativeTimes()
    {
        // A track timed from its start: samples with epoch times are placed by their minute.
        AnalyticsHeartRate heartRate;
        heartRate.points = {sample(1, baseTimeMs, 150, 2), sample(1, 65'000, 140)};
        QCOMPARE(analytics::nearestHrForGps(heartRate, 1, 120'000, 0)->bpm, 150);
        QCOMPARE(analytics::nearestHrForGps(heartRate, 1, 70'000, 0)->bpm, 140);
        QVERIFY(!analytics::nearestHrForGps(heartRate, 1, 0, 0));
        QVERIFY(!analytics::nearestHrForGps(AnalyticsHeartRate(), 1, 70'000, 0));
    }

    void pointDetails()
    {
        QList<ActionTrackerGpsPoint> points = Track().run(6.8).run(7.2).run(19).run(26).step(1000, 0.1).points();
        for (ActionTrackerGpsPoint &p : points)
            p.playerId = 3;
        AnalyticsHeartRate heartRate;
        heartRate.points = {sample(3, baseTimeMs + 2000, 155)};
        const QStringList labels{QStringLiteral("остановка"), QStringLiteral("ходьба"), QStringLiteral("бег"),
                                 QStringLiteral("высокая интенсивность"), QStringLiteral("спринт"),
                                 QStringLiteral("остановка")};
        for (int i = 0; i < points.size(); ++i) {
            const auto info = analytics::mapPointInfoFromIndex(points, i, std::nullopt, points, heartRate, 18, 25);
            QVERIFY(info);
            QCOMPARE(info->intensityLabel, labels.at(i));
        }
        const auto info = analytics::mapPointInfoFromIndex(points, 2, std::nullopt, points, heartRate, 18, 25);
        QCOMPARE(info->index, 2);
        QCOMPARE(info->clockLabel, QStringLiteral("00:02"));
        QVERIFY(qAbs(info->stepDistanceM - 2) < 1e-6);
        QVERIFY(qAbs(info->stepAccelerationMs2 - 0.4 / 3.6) < 1e-6);
        QCOMPARE(info->bpm, std::optional<int>(155));
        QCOMPARE(info->hrZone, QStringLiteral("z3"));
        QCOMPARE(info->playerId, std::optional<qint64>(3));
        QVERIFY(!analytics::mapPointInfoFromIndex(points, 6, std::nullopt, points, heartRate, 18, 25));
        QVERIFY(!analytics::mapPointInfoFromIndex(points, -1, std::nullopt, points, heartRate, 18, 25));

        const auto byTime = analytics::mapPointInfoFromTime(points, baseTimeMs + 2400, std::nullopt, points, heartRate, 18, 25);
        QCOMPARE(byTime->index, 2);

        ActionTrackerGpsPoint untimed = points.at(1);
        untimed.timeMs = 0;
        QCOMPARE(analytics::mapPointInfoFromIndex(QList<ActionTrackerGpsPoint>{untimed}, 0, std::nullopt, {untimed},
                                                  heartRate, 18, 25)
                     ->clockLabel,
                 QStringLiteral("—"));
    }

    void tapsOnThePitch()
    {
        const QList<ActionTrackerGpsPoint> points = Track().run(10).run(10).run(10).run(10).points();
        const QSizeF size(220, 120);
        const Bounds bounds = Bounds::fromGps(points);
        const QPointF third = analytics::projectGpsForSize(points.at(2), size, std::nullopt, bounds, false);

        const auto hit = analytics::nearestPointInfo(third + QPointF(20, 0), size, points, std::nullopt, points,
                                                     AnalyticsHeartRate(), 18, 25, points);
        QVERIFY(hit);
        QCOMPARE(hit->index, 2);
        QVERIFY(!analytics::nearestPointInfo(third + QPointF(31, 0), size, points, std::nullopt, points,
                                             AnalyticsHeartRate(), 18, 25, points));

        // Drawn points that are a part of all points are found in them by time and player.
        const QList<ActionTrackerGpsPoint> drawn = points.mid(2);
        const auto found = analytics::nearestPointInfo(third, size, drawn, std::nullopt, points, AnalyticsHeartRate(), 18,
                                                       25, points);
        QCOMPARE(found->index, 2);
        QVERIFY(!analytics::nearestPointInfo(third, size, {}, std::nullopt, points, AnalyticsHeartRate(), 18, 25, points));
    }
};

VELMORANDA_TEST(MovementSelectionTest)

#include "movement_selection_test.moc"
