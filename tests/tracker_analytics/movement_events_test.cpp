#include "presentation/tracker/widgets/tracker_movement_events.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_analytics/track_builder.h"

#include <QTest>

using namespace trackbuilder;

namespace {

QStringList kinds(const QList<MovementEvent> &events)
{
    QStringList names;
    for (const MovementEvent &event : events)
        names.append(event.kind);
    return names;
}

QList<MovementEvent> ofKind(const QList<MovementEvent> &events, const QString &kind)
{
    QList<MovementEvent> picked;
    for (const MovementEvent &event : events) {
        if (event.kind == kind)
            picked.append(event);
    }
    return picked;
}

} // namespace

class MovementEventsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void walkThenRun()
    {
        Track track;
        track.run(5).run(5).run(5).run(5).run(9).run(9).run(9);
        const QList<MovementEvent> events = analytics::movementEvents(track.points(), 18, 25);

        const QList<MovementEvent> walks = ofKind(events, analytics::kindWalk);
        QCOMPARE(walks.size(), 1);
        QCOMPARE(walks.first().index, 0);
        QCOMPARE(walks.first().startTimeMs, baseTimeMs);
        QCOMPARE(walks.first().endTimeMs, baseTimeMs + 4000);
        QVERIFY(qAbs(walks.first().distanceM - 4 * 5 / 3.6) < 1e-6);

        const QList<MovementEvent> runs = ofKind(events, analytics::kindRun);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().index, 4);
        QCOMPARE(runs.first().endTimeMs, baseTimeMs + 7000);
        QVERIFY(qAbs(runs.first().maxSpeedKmh - 9) < 1e-6);

        // The start from rest (1.39 m/s2) and the step from 5 to 9 km/h (1.11 m/s2).
        const QList<MovementEvent> accelerations = ofKind(events, analytics::kindAccel);
        QCOMPARE(accelerations.size(), 2);
        QVERIFY(qAbs(accelerations.at(0).peakAccelerationMps2 - 5 / 3.6) < 1e-6);
        QCOMPARE(accelerations.at(1).index, 4);
        QVERIFY(qAbs(accelerations.at(1).peakAccelerationMps2 - 4 / 3.6) < 1e-6);

        QVERIFY(ofKind(events, analytics::kindStop).isEmpty());
        QVERIFY(ofKind(events, analytics::kindDecel).isEmpty());
        for (qsizetype i = 1; i < events.size(); ++i)
            QVERIFY(events.at(i - 1).startTimeMs <= events.at(i).startTimeMs);
    }

    void groupsAreCut_data()
    {
        QTest::addColumn<QList<ActionTrackerGpsPoint>>("points");
        QTest::addColumn<QList<int>>("walkStarts");

        // Walking at 3 km/h (no acceleration event from rest).
        const double walk = 3 / 3.6;
        QTest::newRow("a 3.5 s step between")
            << Track().step(1000, walk).step(3500, 3.5 * walk).step(1000, walk).points() << QList<int>{0, 2};
        QTest::newRow("exactly 3 s belongs to the group")
            << Track().step(1000, walk).step(3000, 3 * walk).step(1000, walk).points() << QList<int>{0};
        QTest::newRow("a standing step between")
            << Track().step(1000, walk).step(1000, 0.2).step(1000, walk).points() << QList<int>{0, 2};

        Track wild;
        wild.step(1000, walk).step(1000, walk);
        wild.edit().insert(2, point(1500, 200)); // a wild fix is bridged, the group stays whole
        QTest::newRow("a rejected outlier does not cut") << wild.points() << QList<int>{0};
    }

    void groupsAreCut()
    {
        QFETCH(QList<ActionTrackerGpsPoint>, points);
        QFETCH(QList<int>, walkStarts);
        QList<int> starts;
        for (const MovementEvent &event : ofKind(analytics::movementEvents(points, 18, 25), analytics::kindWalk))
            starts.append(event.index);
        QCOMPARE(starts, walkStarts);
    }

    void aLongSegmentJoinsNoGroup()
    {
        // One 3.5 s step in the walking band, alone.
        const QList<MovementEvent> events = analytics::movementEvents(Track().step(3500, 3.5 * 3 / 3.6).points(), 18, 25);
        QVERIFY(events.isEmpty());
    }

    void oneStretchInSeveralKinds()
    {
        // Accelerating sprint steps: 26 then 27 km/h after 22 km/h.
        const QList<MovementEvent> events =
            analytics::movementEvents(Track().run(16).run(22).run(26).run(27).points(), 18, 25);
        const QList<MovementEvent> sprints = ofKind(events, analytics::kindSprint);
        QCOMPARE(sprints.size(), 1);
        QCOMPARE(sprints.first().index, 2);
        QVERIFY(qAbs(sprints.first().maxSpeedKmh - 27) < 1e-6);
        const QList<MovementEvent> high = ofKind(events, analytics::kindHir);
        QCOMPARE(high.size(), 1);
        QCOMPARE(high.first().index, 1);
        QVERIFY(qAbs(high.first().distanceM - 22 / 3.6) < 1e-6);
        QCOMPARE(ofKind(events, analytics::kindRun).first().index, 0);
        const QList<MovementEvent> accelerations = ofKind(events, analytics::kindAccel);
        QCOMPARE(accelerations.size(), 1);
        QCOMPARE(accelerations.first().index, 0);
        QVERIFY(qAbs(accelerations.first().peakAccelerationMps2 - 16 / 3.6) < 1e-6); // the highest
        QCOMPARE(accelerations.first().endTimeMs, baseTimeMs + 3000);
    }

    void decelerationsKeepTheLowestPeak()
    {
        const QList<MovementEvent> events =
            analytics::movementEvents(Track().run(15).run(15).run(11).run(5).points(), 18, 25);
        const QList<MovementEvent> decelerations = ofKind(events, analytics::kindDecel);
        QCOMPARE(decelerations.size(), 1);
        QCOMPARE(decelerations.first().index, 2);
        QVERIFY(qAbs(decelerations.first().peakAccelerationMps2 - (-6 / 3.6)) < 1e-6);
    }

    void stops_data()
    {
        QTest::addColumn<qint64>("lastStandingMs");
        QTest::addColumn<bool>("stop");
        QTest::newRow("1.9 s standing") << qint64(2900) << false;
        QTest::newRow("2.0 s standing") << qint64(3000) << true;
    }

    void stops()
    {
        QFETCH(qint64, lastStandingMs);
        QFETCH(bool, stop);
        // Moving, then standing from 1 s, then moving again.
        const QList<ActionTrackerGpsPoint> points{point(0, 0), point(1000, 3), point(2000, 3.1), point(lastStandingMs, 3.2),
                                                 point(lastStandingMs + 1000, 6)};
        const QList<MovementEvent> stops = ofKind(analytics::movementEvents(points, 18, 25), analytics::kindStop);
        QCOMPARE(stops.size(), stop ? 1 : 0);
        if (stop) {
            QCOMPARE(stops.first().index, 1);
            QCOMPARE(stops.first().startTimeMs, baseTimeMs + 1000);
            QCOMPARE(stops.first().endTimeMs, baseTimeMs + lastStandingMs);
            QCOMPARE(stops.first().distanceM, 0.0);
        }
    }

    void aStopMayEndTheTrack()
    {
        const QList<ActionTrackerGpsPoint> points{point(0, 0), point(1000, 3), point(2000, 3), point(3000, 3),
                                                 point(4000, 3.1)};
        const QList<MovementEvent> stops = ofKind(analytics::movementEvents(points, 18, 25), analytics::kindStop);
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops.first().index, 1);
        QCOMPARE(stops.first().endTimeMs, baseTimeMs + 4000);
    }

    void standingAcrossABreakIsNoStop()
    {
        QList<ActionTrackerGpsPoint> points{point(0, 0), point(1000, 3), point(2000, 3), point(3000, 3), point(4000, 3)};
        points[3].breakBefore = true;
        QVERIFY(ofKind(analytics::movementEvents(points, 18, 25), analytics::kindStop).isEmpty());
    }

    void turns()
    {
        // 3 m north twice, then 3 m east twice: a right angle at index 2.
        const QList<ActionTrackerGpsPoint> points{point(0, 0), point(1000, 3), point(2000, 6), point(3000, 6, 3),
                                                 point(4000, 6, 6)};
        const QList<MovementEvent> turns = ofKind(analytics::movementEvents(points, 18, 25), analytics::kindTurn);
        QCOMPARE(turns.size(), 1);
        const MovementEvent &turn = turns.first();
        QCOMPARE(turn.index, 2);
        QCOMPARE(turn.startTimeMs, baseTimeMs + 2000);
        QCOMPARE(turn.endTimeMs, turn.startTimeMs);
        QVERIFY(qAbs(turn.turnAngleDeg - 90) < 1e-3);
        QVERIFY(qAbs(turn.speedBeforeKmh - 10.8) < 1e-3);
        QVERIFY(qAbs(turn.speedAfterKmh - 10.8) < 1e-3);
        QVERIFY(qAbs(turn.maxSpeedKmh - 10.8) < 1e-3);
        QVERIFY(qAbs(turn.peakAccelerationMps2) < 1e-3);
    }

    void eventsComeInTimeOrderOnAnUnorderedList()
    {
        // A second recording, listed after the first, that started earlier.
        QList<ActionTrackerGpsPoint> points = Track(10'000).run(5).run(5).withSession(1).points();
        points.append(Track(0, 50).run(5).run(5).withSession(2).points());
        const QList<MovementEvent> events = analytics::movementEvents(points, 18, 25);
        QCOMPARE(ofKind(events, analytics::kindWalk).size(), 2);
        for (qsizetype i = 1; i < events.size(); ++i)
            QVERIFY(events.at(i - 1).startTimeMs <= events.at(i).startTimeMs);
        QCOMPARE(events.first().index, 3);
    }

    void turnAngles()
    {
        const ActionTrackerGpsPoint a = point(0, 0);
        const ActionTrackerGpsPoint b = point(1000, 3);
        QVERIFY(qAbs(analytics::movementTurnAngle(a, b, point(2000, 6))) < 1e-6);
        QVERIFY(qAbs(analytics::movementTurnAngle(a, b, point(2000, 0)) - 180) < 1e-6);
        QVERIFY(qAbs(analytics::movementTurnAngle(a, b, point(2000, 3, -3)) - 90) < 1e-3);
        QCOMPARE(analytics::movementTurnAngle(a, a, b), 0.0);
    }

    void shortLists()
    {
        QVERIFY(analytics::movementEvents(QList<ActionTrackerGpsPoint>{point(0, 0)}, 18, 25).isEmpty());
        const QList<MovementEvent> events = analytics::movementEvents(Track().run(3).points(), 18, 25);
        QCOMPARE(kinds(events), QStringList{analytics::kindWalk});
    }

    void iconsAndColours()
    {
        QCOMPARE(analytics::movementEventIcon(analytics::kindSprint), AnalyticsIcon::flash);
        QCOMPARE(analytics::movementEventIcon(analytics::kindStop), AnalyticsIcon::pause);
        QCOMPARE(analytics::movementEventIcon(QStringLiteral("gps_gap")), AnalyticsIcon::bolt);
        QCOMPARE(analytics::movementEventColor(analytics::kindDecel), QColor(0xDC, 0x26, 0x26));
        QCOMPARE(analytics::movementEventColor(analytics::kindTurn), QColor(0xF5, 0x9E, 0x0B));
        QCOMPARE(analytics::movementEventColor(analytics::kindStop), QColor(0x25, 0x63, 0xEB));
        QCOMPARE(analytics::movementEventColor(analytics::kindWalk), QColor(0x06, 0x7A, 0x46));
    }
};

VELMORANDA_TEST(MovementEventsTest)

#include "movement_events_test.moc"
