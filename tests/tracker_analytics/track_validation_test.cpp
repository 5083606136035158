#include "presentation/tracker/widgets/tracker_analytics_thresholds.h"
#include "presentation/tracker/widgets/tracker_track_validation.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_analytics/track_builder.h"

#include <QTest>

using namespace trackbuilder;

namespace {

QList<int> segmentEnds(const ValidatedTrackCache &cache)
{
    QList<int> pairs;
    for (const ValidatedTrackSegment &segment : cache.segments)
        pairs << segment.startIndex << segment.endIndex;
    return pairs;
}

QList<ActionTrackerGpsPoint> list(std::initializer_list<ActionTrackerGpsPoint> points)
{
    return QList<ActionTrackerGpsPoint>(points);
}

} // namespace

class TrackValidationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void measuresAlongAMeridianExactly()
    {
        const double d = LocalTrackAnalysis::distanceMeters(latitudeAt(0), baseLongitude, latitudeAt(100), baseLongitude);
        QVERIFY(qAbs(d - 100.0) < 1e-6);
        const double back = LocalTrackAnalysis::distanceMeters(latitudeAt(100), baseLongitude, latitudeAt(0), baseLongitude);
        QCOMPARE(back, d);
        // One degree of longitude on the equator is the same arc as one of latitude.
        QVERIFY(qAbs(LocalTrackAnalysis::distanceMeters(0, 0, 0, 1) - metresPerDegree) < 1e-6);
    }

    void emptyAndSinglePointTracks()
    {
        const ValidatedTrack empty;
        QCOMPARE(empty.validation().pointCount, 0);
        QVERIFY(empty.validation().segments.isEmpty());

        const ValidatedTrack one(list({point(0, 0)}));
        const ValidatedTrackCache &cache = one.validation();
        QCOMPARE(cache.pointCount, 1);
        QCOMPARE(cache.firstTimeMs, baseTimeMs);
        QCOMPARE(cache.lastTimeMs, baseTimeMs);
        QVERIFY(cache.segments.isEmpty());

        for (const ValidatedTrack &track : {empty, one}) {
            const LocalTrackAnalysis analysis = LocalTrackAnalysis::fromPoints(track, 18, 25);
            QCOMPARE(analysis.distanceM, 0.0);
            QCOMPARE(analysis.durationSec, 0);
            QVERIFY(analysis.speeds.isEmpty());
        }
    }

    void validatesSteps_data()
    {
        QTest::addColumn<QList<ActionTrackerGpsPoint>>("points");
        QTest::addColumn<QList<int>>("segments"); // start, end of each accepted step
        QTest::addColumn<QList<double>>("accelerations");

        const double tenKmhSecond = 10 / 3.6; // metres in one second at 10 km/h
        QTest::newRow("steady run, first step from rest")
            << Track().run(10).run(10).run(10).points() << QList<int>{0, 1, 1, 2, 2, 3}
            << QList<double>{10 / 3.6, 0, 0};
        QTest::newRow("repeated time is skipped, the next point measured from the first")
            << list({point(0, 0), point(0, 3), point(1000, tenKmhSecond)}) << QList<int>{0, 2}
            << QList<double>{10 / 3.6};
        QTest::newRow("wild fix 150 m away is bridged")
            << list({point(0, 0), point(1000, 150), point(2000, 5)}) << QList<int>{0, 2}
            << QList<double>{9 / 3.6 / 2};
        QTest::newRow("12 s hole restarts from rest")
            << list({point(0, 0), point(1000, tenKmhSecond), point(13'000, 40), point(14'000, 40 + tenKmhSecond)})
            << QList<int>{0, 1, 2, 3} << QList<double>{10 / 3.6, 10 / 3.6};
        QTest::newRow("exactly 10 s is still one step")
            << list({point(0, 0), point(10'000, 20)}) << QList<int>{0, 1} << QList<double>{7.2 / 3.6 / 10};
        QTest::newRow("0.3 m restarts the chain at its end")
            << list({point(0, 0), point(1000, 0.3), point(2000, 0.3 + tenKmhSecond)}) << QList<int>{1, 2}
            << QList<double>{10 / 3.6};
        QTest::newRow("1.2 km/h restarts the chain at its end")
            << list({point(0, 0), point(2000, 2 * 1.2 / 3.6), point(3000, 2 * 1.2 / 3.6 + tenKmhSecond)})
            << QList<int>{1, 2} << QList<double>{10 / 3.6};
        QTest::newRow("acceleration spike at 20 km/h is skipped")
            << list({point(0, 0), point(500, 20 / 3.6 / 2), point(2000, 10)}) << QList<int>{0, 2}
            << QList<double>{18 / 3.6 / 2};

        Track broken;
        broken.run(10).run(10);
        broken.edit()[2].breakBefore = true;
        QTest::newRow("break flag") << broken.points() << QList<int>{0, 1} << QList<double>{10 / 3.6};

        Track otherPlayer = Track().run(10).run(10).withPlayer(1);
        otherPlayer.edit()[2].playerId = 2;
        QTest::newRow("another player") << otherPlayer.points() << QList<int>{0, 1} << QList<double>{10 / 3.6};

        Track otherSession = Track().run(10).run(10).withSession(5);
        otherSession.edit()[2].sessionId = 6;
        QTest::newRow("another recording") << otherSession.points() << QList<int>{0, 1} << QList<double>{10 / 3.6};

        Track otherLive = Track().run(10).run(10).withLive(7);
        otherLive.edit()[2].liveSessionId = 8;
        QTest::newRow("another Live") << otherLive.points() << QList<int>{0, 1} << QList<double>{10 / 3.6};

        Track missingId = Track().run(10).run(10).withPlayer(1);
        missingId.edit()[2].playerId.reset();
        QTest::newRow("a missing id matches") << missingId.points() << QList<int>{0, 1, 1, 2}
                                              << QList<double>{10 / 3.6, 0};
    }

    void validatesSteps()
    {
        QFETCH(QList<ActionTrackerGpsPoint>, points);
        QFETCH(QList<int>, segments);
        QFETCH(QList<double>, accelerations);

        const ValidatedTrackCache cache = analytics::validatedTrack(points);
        QCOMPARE(segmentEnds(cache), segments);
        QCOMPARE(cache.segments.size(), accelerations.size());
        for (qsizetype i = 0; i < accelerations.size(); ++i)
            QVERIFY2(qAbs(cache.segments.at(i).accelerationMps2 - accelerations.at(i)) < 1e-6,
                     qPrintable(QString::number(cache.segments.at(i).accelerationMps2)));
        for (const ValidatedTrackSegment &segment : cache.segments) {
            QCOMPARE(cache.segmentEndingAt(segment.endIndex), &segment);
            QCOMPARE(cache.segmentStartingAt(segment.startIndex), &segment);
        }
    }

    void stepsAreMeasuredExactly()
    {
        const ValidatedTrackCache cache = analytics::validatedTrack(list({point(0, 0), point(2000, 10)}));
        QCOMPARE(cache.segments.size(), 1);
        const ValidatedTrackSegment &segment = cache.segments.first();
        QVERIFY(qAbs(segment.distanceM - 10.0) < 1e-6);
        QCOMPARE(segment.durationMs, 2000);
        QVERIFY(qAbs(segment.speedKmh - 18.0) < 1e-6);
    }

    void outlierLimitsAreInclusive_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("speed");
        QTest::addColumn<double>("acceleration");
        QTest::addColumn<bool>("rejected");
        QTest::newRow("exactly 80 m") << 80.0 << 20.0 << 0.0 << false;
        QTest::newRow("80.01 m") << 80.01 << 20.0 << 0.0 << true;
        QTest::newRow("exactly 36 km/h") << 10.0 << 36.0 << 0.0 << false;
        QTest::newRow("36.01 km/h") << 10.0 << 36.01 << 0.0 << true;
        QTest::newRow("28 km/h, 4.5 m/s2") << 10.0 << 28.0 << 4.5 << false;
        QTest::newRow("28 km/h, 4.6 m/s2") << 10.0 << 28.0 << 4.6 << true;
        QTest::newRow("28 km/h, braking 4.6 m/s2") << 10.0 << 28.0 << -4.6 << true;
        QTest::newRow("27.99 km/h, 4.6 m/s2") << 10.0 << 27.99 << 4.6 << false;
        QTest::newRow("27.99 km/h, 7.01 m/s2") << 10.0 << 27.99 << 7.01 << true;
        QTest::newRow("16 km/h, 7 m/s2") << 10.0 << 16.0 << 7.0 << false;
        QTest::newRow("15.99 km/h, 50 m/s2") << 4.0 << 15.99 << 50.0 << false;
    }

    void outlierLimitsAreInclusive()
    {
        QFETCH(double, distance);
        QFETCH(double, speed);
        QFETCH(double, acceleration);
        QFETCH(bool, rejected);
        QCOMPARE(analytics::stepRejectedAsOutlier(distance, speed, acceleration), rejected);
    }

    void speedBands_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("speed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("all at rest") << "all" << 0.0 << true;
        QTest::newRow("walk at rest") << "walk" << 0.0 << false;
        QTest::newRow("walk just below 7") << "walk" << 6.99 << true;
        QTest::newRow("walk at exactly 7") << "walk" << 7.0 << false;
        QTest::newRow("run at exactly 7") << "run" << 7.0 << true;
        QTest::newRow("run at hir") << "run" << 18.0 << false;
        QTest::newRow("hir at exactly hir") << "hir" << 18.0 << true;
        QTest::newRow("hir at sprint") << "hir" << 25.0 << false;
        QTest::newRow("sprint at exactly sprint") << "sprint" << 25.0 << true;
        QTest::newRow("sprint below") << "sprint" << 24.99 << false;
        QTest::newRow("turn never") << "turn" << 12.0 << false;
        QTest::newRow("stop never") << "stop" << 12.0 << false;
        QTest::newRow("unknown kind") << "jog" << 12.0 << true;
    }

    void speedBands()
    {
        QFETCH(QString, kind);
        QFETCH(double, speed);
        QFETCH(bool, matches);
        QCOMPARE(analytics::segmentMatchesActivity(kind, speed, 18, 25), matches);
    }

    void findsTurns()
    {
        // 3 m north, 3 m north, then 3 m east: a right angle at index 2.
        QList<ActionTrackerGpsPoint> points{point(0, 0), point(1000, 3), point(2000, 6), point(3000, 6, 3),
                                           point(4000, 6, 6)};
        const ValidatedTrackCache cache = analytics::validatedTrack(points);
        QCOMPARE(cache.segments.size(), 4);
        QCOMPARE(cache.turnIndexes, QList<int>{2});
        QVERIFY(qAbs(*cache.minimumSpeedAtTurnIndex(2) - 10.8) < 1e-3);
        QVERIFY(!cache.isTurn(1));

        // A bend of 30 degrees is no turn; neither is a right angle after a leg shorter than 1 m.
        const double s = 3 * std::sin(std::numbers::pi / 6);
        const double c = 3 * std::cos(std::numbers::pi / 6);
        QVERIFY(analytics::validatedTrack(QList<ActionTrackerGpsPoint>{point(0, 0), point(1000, 3), point(2000, 3 + c, s)})
                    .turnIndexes.isEmpty());
        QVERIFY(analytics::validatedTrack(QList<ActionTrackerGpsPoint>{point(0, 0), point(1000, 0.9), point(2000, 0.9, 3)})
                    .turnIndexes.isEmpty());

        const QList<double> turnSpeeds = analytics::activitySpeedSamples(points, analytics::kindTurn, 25, 18);
        QCOMPARE(turnSpeeds.size(), 1);
    }

    void aTrackKeepsItsOwnValidation()
    {
        QList<ActionTrackerGpsPoint> points = Track().run(10).run(10).points();
        const ValidatedTrack track(points);
        const ValidatedTrack copy = track;
        QCOMPARE(&copy.validation(), &track.validation()); // computed once, shared by copies

        points.append(point(3000, 3 * 10 / 3.6));
        const ValidatedTrack longer(points);
        QCOMPARE(longer.validation().segments.size(), 3);
        QCOMPARE(track.validation().segments.size(), 2); // the old track never sees the new point
        QCOMPARE(track.size(), 3);
    }

    void analysesTracks_data()
    {
        QTest::addColumn<QList<double>>("speeds"); // one-second steps from rest
        QTest::addColumn<int>("sprints");
        QTest::addColumn<int>("accelerations");
        QTest::addColumn<int>("decelerations");

        QTest::newRow("dip to 23 km/h stays one sprint") << QList<double>{25, 25, 23, 25} << 1 << 1 << 0;
        QTest::newRow("dip to 21 km/h makes two sprints") << QList<double>{25, 25, 21, 25} << 2 << 2 << 1;
        QTest::newRow("no sprint") << QList<double>{10, 14, 10} << 0 << 2 << 1;
    }

    void analysesTracks()
    {
        QFETCH(QList<double>, speeds);
        QFETCH(int, sprints);
        QFETCH(int, accelerations);
        QFETCH(int, decelerations);

        Track track;
        double distance = 0;
        double sprintDistance = 0;
        double highSpeed = 0;
        double maximum = 0;
        for (const double speed : speeds) {
            track.run(speed);
            distance += speed / 3.6;
            if (speed >= 24.5)
                sprintDistance += speed / 3.6;
            if (speed >= 18)
                highSpeed += speed / 3.6;
            maximum = std::max(maximum, speed);
        }
        // Sprints from 24.5 km/h, released below 21.56 km/h; no step speed lies on a boundary.
        const LocalTrackAnalysis analysis = LocalTrackAnalysis::fromPoints(track.points(), 18, 24.5);
        QCOMPARE(analysis.sprintCount, sprints);
        QCOMPARE(analysis.accelerations, accelerations);
        QCOMPARE(analysis.decelerations, decelerations);
        QVERIFY(qAbs(analysis.distanceM - distance) < 1e-6);
        QVERIFY(qAbs(analysis.sprintDistanceM - sprintDistance) < 1e-6);
        QVERIFY(qAbs(analysis.highSpeedDistanceM - highSpeed) < 1e-6);
        QVERIFY(qAbs(analysis.maxSpeedKmh - maximum) < 1e-6);
        QCOMPARE(analysis.durationSec, int(speeds.size()));
        QVERIFY(qAbs(analysis.avgSpeedKmh - distance / speeds.size() * 3.6) < 1e-6);
        QCOMPARE(analysis.speeds.size(), speeds.size());
    }

    void aSprintEndsWhereTheChainBreaks()
    {
        // The same speeds twice, with a 12 s hole between: the second run starts a new sprint.
        Track track;
        track.run(20).run(25).step(12'000, 30).run(20).run(25);
        QCOMPARE(LocalTrackAnalysis::fromPoints(track.points(), 18, 24.5).sprintCount, 2);
    }

    void shortTracksLastAtLeastOneSecond()
    {
        // One 0.2 s step, then a creeping one; 0.4 s in all.
        const QList<ActionTrackerGpsPoint> points{point(0, 0), point(200, 0.5), point(400, 0.6)};
        QCOMPARE(analytics::validatedTrack(points).segments.size(), 1);
        const LocalTrackAnalysis analysis = LocalTrackAnalysis::fromPoints(points, 18, 25);
        QCOMPARE(analysis.durationSec, 2); // neither 0.2 s nor 0.4 s rounds to a second: points - 1
        QVERIFY(qAbs(analysis.avgSpeedKmh - 0.5 / 2 * 3.6) < 1e-6);
    }

    void segmentSpeeds()
    {
        const QList<ActionTrackerGpsPoint> points{point(0, 0), point(1000, 150), point(2000, 5)};
        QCOMPARE(analytics::segmentSpeed(points, 0), 0.0);
        QCOMPARE(analytics::segmentSpeed(points, 1), 0.0); // the rejected fix ends no segment
        QVERIFY(qAbs(analytics::segmentSpeed(points, 2) - 9.0) < 1e-6);
        QCOMPARE(analytics::segmentSpeed(points, 3), 0.0);
    }

    void speedSamplesOfABand()
    {
        const QList<ActionTrackerGpsPoint> points = Track().run(5).run(10).run(20).run(26).run(12).points();
        const auto samples = [&points](const QString &kind) {
            QList<int> rounded;
            for (const double speed : analytics::activitySpeedSamples(points, kind, 25, 18))
                rounded.append(int(std::lround(speed)));
            return rounded;
        };
        QCOMPARE(samples(analytics::kindWalk), QList<int>{5});
        QCOMPARE(samples(analytics::kindRun), (QList<int>{10, 12}));
        QCOMPARE(samples(analytics::kindHir), QList<int>{20});
        QCOMPARE(samples(analytics::kindSprint), QList<int>{26});
        QCOMPARE(samples(analytics::kindAll), (QList<int>{5, 10, 20, 26, 12}));
        QCOMPARE(samples(analytics::kindAccel), (QList<int>{5, 10, 20, 26}));
        QCOMPARE(samples(analytics::kindDecel), QList<int>{12});
        QVERIFY(samples(analytics::kindStop).isEmpty());
        QVERIFY(analytics::activitySpeedSamples(QList<ActionTrackerGpsPoint>{point(0, 0)}, analytics::kindAll, 25, 18)
                    .isEmpty());
    }

    void heartRateZonesAndLoads()
    {
        QCOMPARE(AnalyticsThresholds::heartRateZone(119), QStringLiteral("z1"));
        QCOMPARE(AnalyticsThresholds::heartRateZone(120), QStringLiteral("z2"));
        QCOMPARE(AnalyticsThresholds::heartRateZone(179), QStringLiteral("z4"));
        QCOMPARE(AnalyticsThresholds::heartRateZone(180), QStringLiteral("z5"));
        QCOMPARE(AnalyticsThresholds::trainingLoad(5000, 300, 900, 20, 15), 854.5);
        QCOMPARE(AnalyticsThresholds::heartRateLoad(-500, 0, 0), 0.0);
    }
};

VELMORANDA_TEST(TrackValidationTest)

#include "track_validation_test.moc"
