#include "presentation/tracker/widgets/tracker_movement_playback.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_analytics/track_builder.h"

#include <QTest>

using namespace trackbuilder;

namespace {

ActionTrackerGpsPoint ofPlayer(ActionTrackerGpsPoint p, qint64 player, std::optional<double> speed = std::nullopt)
{
    p.playerId = player;
    p.speedKmh = speed;
    return p;
}

// One point a minute from `fromMinute` to `toMinute` for a player.
QList<ActionTrackerGpsPoint> minutes(qint64 player, int fromMinute, int toMinute)
{
    QList<ActionTrackerGpsPoint> points;
    for (int m = fromMinute; m <= toMinute; ++m)
        points.append(ofPlayer(point(qint64(m) * 60'000, m), player));
    return points;
}

} // namespace

class MovementPlaybackTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void progressAndTime()
    {
        const QList<ActionTrackerGpsPoint> points{point(0, 0), point(3, 0)};
        QCOMPARE(analytics::movementTimeAtProgress(points, 0.5), baseTimeMs + 2); // 1.5 ms rounds away from zero
        QCOMPARE(analytics::movementTimeAtProgress(points, 7), baseTimeMs + 3);
        QCOMPARE(analytics::movementTimeAtProgress({point(0, 0)}, 0.5), baseTimeMs);
        QCOMPARE(analytics::movementProgressForTime(points, baseTimeMs + 3), 1.0);
        QCOMPARE(analytics::movementProgressForTime(points, baseTimeMs - 100), 0.0);
        QCOMPARE(analytics::movementProgressForTime({point(0, 0)}, baseTimeMs), 0.0);

        const MovementRange range{0.2, 0.6};
        QCOMPARE(analytics::movementCursorInsideRange(range, 0.4), 0.5);
        QCOMPARE(analytics::movementCursorInsideRange(range, 0.9), 1.0);
        QCOMPARE(analytics::movementCursorInsideRange(MovementRange{0.3, 0.3}, 0.3), 0.0);
        QCOMPARE(analytics::movementGlobalProgress(range, 0.5), 0.4);
        QCOMPARE(analytics::movementGlobalProgress(range, 2), 0.6);
    }

    void cutsEveryTrackOnItsOwnSpan()
    {
        QList<ActionTrackerGpsPoint> points = minutes(1, 0, 90);
        points.append(minutes(2, 45, 90));
        const QList<ActionTrackerGpsPoint> cut = analytics::movementPointsForRange(points, MovementRange{0, 0.5});
        QList<int> first;
        QList<int> second;
        for (const ActionTrackerGpsPoint &p : cut)
            (*p.playerId == 1 ? first : second).append(int((p.timeMs - baseTimeMs) / 60'000));
        QCOMPARE(first.first(), 0);
        QCOMPARE(first.last(), 45);
        QCOMPARE(second.first(), 45);
        QCOMPARE(second.last(), 67);
        QCOMPARE(second.size(), 23);

        QCOMPARE(analytics::movementPointsForRange(points, MovementRange{0.00005, 0.99995}), points);
        // A range that leaves one point of a track keeps the whole track.
        const QList<ActionTrackerGpsPoint> three = minutes(3, 0, 2);
        QCOMPARE(analytics::movementPointsForRange(three, MovementRange{0.4, 0.6}), three);
    }

    void interpolatesBetweenFixes_data()
    {
        QTest::addColumn<qint64>("offsetMs");
        QTest::addColumn<bool>("sampled");
        QTest::addColumn<double>("metresNorth");
        QTest::addColumn<double>("speed");
        QTest::addColumn<qint64>("gap");
        // Fixes at 10 s (0 m, speed 7), 14 s (20 m), 34 s (30 m): 18 km/h, then a 20 s hole.
        QTest::newRow("1.5 s before the first fix") << qint64(8500) << true << 0.0 << 7.0 << qint64(1500);
        QTest::newRow("2.5 s before the first fix") << qint64(7500) << false << 0.0 << 0.0 << qint64(0);
        QTest::newRow("on the first fix") << qint64(10'000) << true << 0.0 << 7.0 << qint64(0);
        QTest::newRow("half-way along a step") << qint64(12'000) << true << 10.0 << 18.0 << qint64(2000);
        QTest::newRow("inside the 20 s hole") << qint64(20'000) << true << 20.0 << 0.0 << qint64(6000);
        QTest::newRow("10 s after the last fix") << qint64(44'000) << true << 30.0 << 0.0 << qint64(10'000);
        QTest::newRow("2 s after the last fix") << qint64(36'000) << true << 30.0 << 12.0 << qint64(2000);
    }

    void interpolatesBetweenFixes()
    {
        QFETCH(qint64, offsetMs);
        QFETCH(bool, sampled);
        QFETCH(double, metresNorth);
        QFETCH(double, speed);
        QFETCH(qint64, gap);
        QList<ActionTrackerGpsPoint> points{point(10'000, 0), point(14'000, 20), point(34'000, 30)};
        points[0].speedKmh = 7;
        points[2].speedKmh = 12;
        const auto sample = analytics::matchInterpolatedPoint(points, baseTimeMs + offsetMs);
        QCOMPARE(sample.has_value(), sampled);
        if (!sampled)
            return;
        QVERIFY(qAbs(sample->point.latitude - latitudeAt(metresNorth)) < 1e-9);
        QVERIFY2(qAbs(sample->speedKmh - speed) < 1e-6, qPrintable(QString::number(sample->speedKmh)));
        QCOMPARE(sample->gapMs, gap);
    }

    void staysAtTheLastFixWithTheLastStepsSpeed()
    {
        // Last step: 5 m in 1 s. Ten seconds later the marker still rests on the last fix.
        const QList<ActionTrackerGpsPoint> points{point(0, 0), point(1000, 5)};
        const auto sample = analytics::matchInterpolatedPoint(points, baseTimeMs + 11'000);
        QVERIFY(sample);
        QVERIFY(qAbs(sample->point.latitude - latitudeAt(5)) < 1e-9);
        QVERIFY(qAbs(sample->speedKmh - 18) < 1e-6);
        QCOMPARE(sample->gapMs, 10'000);
        QCOMPARE(sample->point.timeMs, baseTimeMs + 11'000);
    }

    void aTooFastStepIsDrawnWithoutSpeed()
    {
        QList<ActionTrackerGpsPoint> points{ofPlayer(point(0, 0), 4), point(1000, 20)};
        points[1].sessionId = 9;
        const auto sample = analytics::matchInterpolatedPoint(points, baseTimeMs + 500);
        QVERIFY(qAbs(sample->point.latitude - latitudeAt(10)) < 1e-9);
        QCOMPARE(sample->speedKmh, 0.0); // 72 km/h is no speed
        QCOMPARE(sample->point.playerId, std::optional<qint64>(4));
        QCOMPARE(sample->point.sessionId, std::optional<qint64>(9)); // taken from the later fix
        QVERIFY(!analytics::matchInterpolatedPoint({}, baseTimeMs));
        QVERIFY(!analytics::matchInterpolatedPoint(points, 0));
    }

    void pointAtTheCursor()
    {
        // One player: interpolated.
        const QList<ActionTrackerGpsPoint> one{ofPlayer(point(0, 0), 1), ofPlayer(point(4000, 20), 1)};
        const auto middle = analytics::movementPointAtProgress(one, MovementRange{0, 1}, 0.5);
        QVERIFY(qAbs(middle->latitude - latitudeAt(10)) < 1e-9);
        // The progress is held inside the range.
        const auto held = analytics::movementPointAtProgress(one, MovementRange{0, 0.25}, 0.9);
        QVERIFY(qAbs(held->latitude - latitudeAt(5)) < 1e-9);

        // Two players: the recorded point nearest in time, no interpolation.
        const QList<ActionTrackerGpsPoint> two{ofPlayer(point(0, 0), 1), ofPlayer(point(1500, 7), 2),
                                               ofPlayer(point(4000, 20), 1)};
        const auto nearest = analytics::movementPointAtProgress(two, MovementRange{0, 1}, 0.5);
        QCOMPARE(nearest->playerId, std::optional<qint64>(2));
        QCOMPARE(nearest->timeMs, baseTimeMs + 1500);
        QVERIFY(!analytics::movementPointAtProgress({}, MovementRange{0, 1}, 0.5));
    }

    void framesOfAllPlayers()
    {
        const QList<ActionTrackerGpsPoint> points{
            ofPlayer(point(0, 0), 12),    ofPlayer(point(2000, 10), 12), // player 12
            ofPlayer(point(0, 50), 3012), ofPlayer(point(2000, 60), 3012), // the same player's other id
            ofPlayer(point(0, 90), 7),    ofPlayer(point(2000, 80), 7),   // known from a row only
            ofPlayer(point(0, 30), 99)};                                  // nobody
        TrackerPlayerLoadRow row;
        row.playerId = 7;
        row.playerName = QStringLiteral("Андреев");
        row.photo = QStringLiteral("a.png");
        const QList<MatchPlaybackFrame> frames = analytics::matchPlaybackFrames(
            points, {rosterPlayer(12, QStringLiteral("Яковлев"), {12, 3012})}, {row}, baseTimeMs + 1000);
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames.at(0).player.name, QStringLiteral("Андреев"));
        QCOMPARE(frames.at(0).player.avatar, std::optional<QString>(QStringLiteral("a.png")));
        QCOMPARE(frames.at(0).player.identityIds, QList<qint64>{7});
        QVERIFY(qAbs(frames.at(0).point.latitude - latitudeAt(85)) < 1e-9);
        QCOMPARE(frames.at(1).player.name, QStringLiteral("Яковлев"));
        QVERIFY(qAbs(frames.at(1).point.latitude - latitudeAt(5)) < 1e-9); // the first group wins
        QCOMPARE(frames.at(1).gapMs, 1000);
    }

    void pointsWithoutIdsBelongToTheOnlyPlayer()
    {
        const QList<MatchPlaybackFrame> frames = analytics::matchPlaybackFrames(
            {point(0, 0), point(2000, 10)}, {rosterPlayer(5, QStringLiteral("Соло"))}, {}, baseTimeMs + 1000);
        QCOMPARE(frames.size(), 1);
        QCOMPARE(frames.first().player.id, 5);
        QVERIFY(analytics::matchPlaybackFrames({point(0, 0), point(2000, 10)},
                                               {rosterPlayer(5, QStringLiteral("A")), rosterPlayer(6, QStringLiteral("B"))},
                                               {}, baseTimeMs + 1000)
                    .isEmpty());
    }

    void recordingSpan_data()
    {
        QTest::addColumn<qint64>("fallbackSec");
        QTest::addColumn<qint64>("span");
        QTest::newRow("no fallback") << qint64(0) << qint64(92 * 60'000);
        QTest::newRow("an hour's fallback") << qint64(3600) << qint64(92 * 60'000);
        QTest::newRow("20 minutes' fallback") << qint64(1200) << qint64(1'200'000);
    }

    void recordingSpan()
    {
        QFETCH(qint64, fallbackSec);
        QFETCH(qint64, span);
        // Tracks of 90 min, 92 min and 30 h: the 30-hour one is a stray.
        QList<ActionTrackerGpsPoint> points{ofPlayer(point(0, 0), 1), ofPlayer(point(90 * 60'000, 0), 1),
                                           ofPlayer(point(0, 0), 2), ofPlayer(point(92 * 60'000, 0), 2),
                                           ofPlayer(point(0, 0), 3), ofPlayer(point(30 * 3'600'000LL, 0), 3)};
        QCOMPARE(analytics::movementRecordingSpanMs(points, fallbackSec), span);
    }

    void shortRecordingSpans()
    {
        QCOMPARE(analytics::movementRecordingSpanMs({point(0, 0)}, 30), 30'000);
        QCOMPARE(analytics::movementRecordingSpanMs({point(0, 0)}), 0);
        QCOMPARE(analytics::movementRecordingSpanLabel({point(0, 0), point(0, 0)}, 0), QStringLiteral("00:00"));
        QCOMPARE(analytics::movementRecordingSpanLabel({point(0, 0), point(125'000, 0)}, 0), QStringLiteral("02:05"));
    }

    void cursorMetrics()
    {
        // 1 s steps of player 4: 20, 20, 27, 27, 10, 10, 10 km/h, then standing.
        const QList<ActionTrackerGpsPoint> points =
            Track().run(20).run(20).run(27).run(27).run(10).run(10).run(10).run(0).withPlayer(4).points();
        const ReplayCursorMetrics full =
            analytics::replayCursorMetrics(points, 0, {4}, MovementRange{0, 1}, 1.0, 18, 24.5);
        const double distance = 124 / 3.6;
        QVERIFY(qAbs(full.distanceM - distance) < 1e-6);
        QVERIFY(qAbs(full.highSpeedDistanceM - 94 / 3.6) < 1e-6);
        QVERIFY(qAbs(full.maxSpeedKmh - 27) < 1e-6);
        QCOMPARE(full.sprints, 1);
        QCOMPARE(full.accelerations, 2); // from rest to 20, and 20 to 27 km/h
        QCOMPARE(full.decelerations, 1);
        QCOMPARE(full.turns, 0);
        QCOMPARE(full.actions, 4);
        QCOMPARE(full.elapsedSec, 8);
        QVERIFY(qAbs(full.avgSpeedKmh - distance / 7 * 3.6) < 1e-6);
        QVERIFY(qAbs(full.load - (distance / 10 + 94 / 3.6 * 0.18 + 3 * 2.5 + 8)) < 1e-6);
        // Best speed in the first quarter 20 km/h, in the last 10 km/h.
        QCOMPARE(full.fatigueLabel, QStringLiteral("-50.0%"));

        const ReplayCursorMetrics half = analytics::replayCursorMetrics(points, 0, {4}, MovementRange{0, 1}, 0.5, 18, 24.5);
        QVERIFY(qAbs(half.distanceM - 94 / 3.6) < 1e-6);
        QCOMPARE(half.elapsedSec, 4);
        QCOMPARE(half.decelerations, 0);

        // A selection that matches no point shows every point.
        QCOMPARE(analytics::replayCursorMetrics(points, 0, {77}, MovementRange{0, 1}, 1.0, 18, 24.5), full);

        const ReplayCursorMetrics nothing = analytics::replayCursorMetrics({}, 0, {}, MovementRange{0, 1}, 1.0, 18, 24.5);
        QCOMPARE(nothing.distanceM, 0.0);
        QCOMPARE(nothing.elapsedSec, 0);
        QCOMPARE(nothing.fatigueLabel, QStringLiteral("—"));
    }
};

VELMORANDA_TEST(MovementPlaybackTest)

#include "movement_playback_test.moc"
