#include "presentation/personal_trainings/personal_live_figures.h"
#include "presentation/personal_trainings/personal_route.h"
#include "presentation/personal_trainings/personal_training_formats.h"
#include "tests/support/test_registry.h"

#include <QTest>

#include <optional>

namespace {

constexpr double startLatitude = 55.75;
constexpr double startLongitude = 37.62;
constexpr qint64 startMs = 1'773'568'800'000; // 2026-03-15 10:00 UTC
// One degree of latitude on the sphere of radius 6,371,000 m.
constexpr double metresPerDegree = 6'371'000.0 * 3.14159265358979323846 / 180.0;

ActionTrackerGpsPoint fix(qint64 timeMs, double northM, std::optional<double> speedKmh = std::nullopt)
{
    ActionTrackerGpsPoint point;
    point.timeMs = timeMs;
    point.latitude = startLatitude + northM / metresPerDegree;
    point.longitude = startLongitude;
    point.speedKmh = speedKmh;
    return point;
}

// Route points 1 s apart, each moving at the given speed.
QList<ActionTrackerGpsPoint> pointsAtSpeeds(const QList<double> &speeds)
{
    QList<ActionTrackerGpsPoint> points{fix(startMs, 0.0, 0.0)};
    double north = 0.0;
    for (int i = 0; i < speeds.size(); ++i) {
        north += speeds.at(i) / 3.6;
        auto point = fix(startMs + (i + 1) * 1000, north, speeds.at(i));
        point.distanceDeltaM = speeds.at(i) / 3.6;
        points.append(point);
    }
    return points;
}

} // namespace

class PersonalRouteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The second fix after a first at the start, 0 s into the Live.
    void checksEachFixAgainstThePrevious_data()
    {
        QTest::addColumn<bool>("withPrevious");
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<double>("northM");
        QTest::addColumn<std::optional<double>>("trackerKmh");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("stepM");
        QTest::addColumn<double>("speedKmh");
        QTest::newRow("first fix at 50 km/h kept at 36") << false << qint64(0) << 0.0 << std::optional(50.0) << true << 0.0 << 36.0;
        QTest::newRow("50 km/h after another fix") << true << qint64(4000) << 10.0 << std::optional(50.0) << false << 0.0 << 0.0;
        QTest::newRow("100 m in 4 s") << true << qint64(4000) << 100.0 << std::optional<double>() << false << 0.0 << 0.0;
        QTest::newRow("30 m in 4 s") << true << qint64(4000) << 30.0 << std::optional<double>() << true << 30.0 << 27.0;
        QTest::newRow("35 m in 4 s at 20 km/h") << true << qint64(4000) << 35.0 << std::optional(20.0) << true << 35.0 << 20.0;
        QTest::newRow("same time counts 3 s") << true << qint64(0) << 20.0 << std::optional<double>() << true << 20.0 << 24.0;
        QTest::newRow("standing still") << true << qint64(3000) << 0.0 << std::optional(0.05) << true << 0.0 << 0.0;
    }
    void checksEachFixAgainstThePrevious()
    {
        QFETCH(bool, withPrevious);
        QFETCH(qint64, afterMs);
        QFETCH(double, northM);
        QFETCH(std::optional<double>, trackerKmh);
        QFETCH(bool, accepted);
        QFETCH(double, stepM);
        QFETCH(double, speedKmh);

        PersonalRoute route;
        if (withPrevious)
            QVERIFY(route.add(fix(startMs, 0.0), startMs, 0, 7, 12).verdict == PersonalRoute::Verdict::accepted);
        const auto outcome = route.add(fix(startMs + afterMs, northM, trackerKmh), startMs, 0, 7, 12);
        QCOMPARE(outcome.verdict == PersonalRoute::Verdict::accepted, accepted);
        QCOMPARE(route.points().size(), (withPrevious ? 1 : 0) + (accepted ? 1 : 0));
        if (!accepted) {
            QCOMPARE(outcome.verdict, PersonalRoute::Verdict::rejected);
            return;
        }
        QVERIFY(qAbs(*outcome.point.distanceDeltaM - stepM) < 0.01);
        QVERIFY2(qAbs(*outcome.point.speedKmh - speedKmh) < 0.01, qPrintable(QString::number(*outcome.point.speedKmh)));
        QCOMPARE(outcome.point.pointIndex, std::optional<qint64>(withPrevious ? 1 : 0));
        QCOMPARE(outcome.point.liveSessionId, std::optional<qint64>(7));
        QCOMPARE(outcome.point.playerId, std::optional<qint64>(12));
        QVERIFY(qAbs(route.distanceM() - stepM) < 0.01);
    }

    void ignoresFixesWithoutAPosition_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::newRow("zero latitude") << 0.0 << 37.6;
        QTest::newRow("zero longitude") << 55.7 << 0.0;
        QTest::newRow("tiny longitude") << 55.7 << 0.0000009;
    }
    void ignoresFixesWithoutAPosition()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        PersonalRoute route;
        ActionTrackerGpsPoint point;
        point.timeMs = startMs;
        point.latitude = latitude;
        point.longitude = longitude;
        QCOMPARE(route.add(point, startMs, 0, 1, 1).verdict, PersonalRoute::Verdict::ignored);
        QVERIFY(route.points().isEmpty());
        QCOMPARE(route.nextIndex(), 0);
    }

    void fixWithoutTimeTakesTheClock()
    {
        PersonalRoute route;
        const auto outcome = route.add(fix(0, 0.0), startMs + 5, 0, 1, 1);
        QCOMPARE(outcome.point.timeMs, startMs + 5);
    }

    void countsSprints_data()
    {
        QTest::addColumn<QList<double>>("speeds");
        QTest::addColumn<int>("sprints");
        QTest::addColumn<qint64>("sprintSec");
        QTest::newRow("19 17 19: one sprint") << QList<double>{19, 17, 19} << 1 << qint64(2);
        QTest::newRow("19 15 19: two sprints") << QList<double>{19, 15, 19} << 2 << qint64(2);
        QTest::newRow("exactly 18 counts") << QList<double>{18} << 1 << qint64(1);
        QTest::newRow("below 18 never") << QList<double>{17.9, 17.9} << 0 << qint64(0);
    }
    void countsSprints()
    {
        QFETCH(QList<double>, speeds);
        QFETCH(int, sprints);
        QFETCH(qint64, sprintSec);
        const auto summary = LiveMovementSummary::fromPoints(pointsAtSpeeds(speeds));
        QCOMPARE(summary.sprintCount, sprints);
        QCOMPARE(summary.sprintDurationSec, sprintSec);
        QCOMPARE(summary.vhirDistanceM, summary.sprintDistanceM);
    }

    void splitsRunningAndWalking()
    {
        // 2 s walking at 5 km/h, 2 s running at 10, 1 s at 14 (high speed).
        const auto summary = LiveMovementSummary::fromPoints(pointsAtSpeeds({5, 5, 10, 10, 14}));
        QCOMPARE(summary.walkDurationSec, 2);
        QCOMPARE(summary.runDurationSec, 3);
        QVERIFY(qAbs(summary.runPercent - 60.0) < 1e-9);
        QVERIFY(qAbs(summary.walkPercent - 40.0) < 1e-9);
        QVERIFY(qAbs(summary.hsrDistanceM - 14 / 3.6) < 1e-9);
        QVERIFY(qAbs(summary.walkDistanceM - 10 / 3.6) < 1e-9);
    }

    // The screen keeps only the newest 1,200 route points; the figures must still count the
    // whole training (after an hour they fell short).
    void summaryCoversTheWholeLive()
    {
        PersonalRoute route;
        const int fixes = 3000;
        for (int i = 0; i < fixes; ++i)
            QCOMPARE(route.add(fix(startMs + i * 3000LL, i * 15.0, 18.0), startMs, i * 3, 1, 1).verdict,
                     PersonalRoute::Verdict::accepted);
        QCOMPARE(route.points().size(), 1200);
        QCOMPARE(route.points().constFirst().pointIndex, std::optional<qint64>(1800));
        const auto movement = route.movement();
        QCOMPARE(movement.sprintDurationSec, qint64(2999) * 3);
        QCOMPARE(movement.sprintCount, 1);
        QVERIFY(qAbs(route.distanceM() - 2999 * 15.0) < 1.0);
        QVERIFY(qAbs(movement.sprintDistanceM - route.distanceM()) < 1.0);
    }

    void loadScore_data()
    {
        QTest::addColumn<std::optional<int>>("bpm");
        QTest::addColumn<double>("distanceM");
        QTest::addColumn<double>("maxSpeed");
        QTest::addColumn<double>("load");
        QTest::newRow("5 km, 24 km/h, no pulse") << std::optional<int>() << 5000.0 << 24.0 << 8.0;
        QTest::newRow("pulse 150 adds 5") << std::optional(150) << 0.0 << 0.0 << 5.0;
        QTest::newRow("pulse below 90 adds nothing") << std::optional(70) << 1000.0 << 0.0 << 1.0;
        QTest::newRow("pulse part capped at 10") << std::optional(250) << 0.0 << 0.0 << 10.0;
        QTest::newRow("capped at 99") << std::optional(200) << 200000.0 << 36.0 << 99.0;
    }
    void loadScore()
    {
        QFETCH(std::optional<int>, bpm);
        QFETCH(double, distanceM);
        QFETCH(double, maxSpeed);
        QFETCH(double, load);
        PersonalLiveFigures figures;
        figures.heartRateBpm = bpm;
        figures.distanceM = distanceM;
        figures.maxSpeedKmh = maxSpeed;
        QCOMPARE(figures.loadScore(), load);
        QCOMPARE(figures.snapshot().value(QStringLiteral("load_score")).toDouble(), load);
    }

    void snapshotNamesItsSourceAndMissingPulse()
    {
        PersonalLiveFigures figures;
        figures.activityType = QStringLiteral("outdoor_run");
        const QCborMap snapshot = figures.snapshot();
        QCOMPARE(snapshot.value(QStringLiteral("source")).toString(), QStringLiteral("player_personal_live"));
        QVERIFY(snapshot.value(QStringLiteral("heart_rate_bpm")).isNull());
        QCOMPARE(snapshot.value(QStringLiteral("activity_type")).toString(), QStringLiteral("outdoor_run"));
        QCOMPARE(snapshot.size(), 22);
    }

    void formats_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("999 m") << "distance" << 999.0 << QStringLiteral("999 м");
        QTest::newRow("999.6 m rounds") << "distance" << 999.6 << QStringLiteral("1000 м");
        QTest::newRow("1000 m") << "distance" << 1000.0 << QStringLiteral("1.00 км");
        QTest::newRow("1500 m") << "distance" << 1500.0 << QStringLiteral("1.50 км");
        QTest::newRow("59 s") << "duration" << 59.0 << QStringLiteral("59с");
        QTest::newRow("61 s") << "duration" << 61.0 << QStringLiteral("1м 1с");
        QTest::newRow("3725 s") << "duration" << 3725.0 << QStringLiteral("1ч 2м");
        QTest::newRow("0 s") << "duration" << 0.0 << QStringLiteral("0с");
    }
    void formats()
    {
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(kind == u"distance" ? personal_training::formatDistance(value)
                                     : personal_training::formatDuration(qint64(value)),
                 text);
    }
};

VELMORANDA_TEST(PersonalRouteTest)
#include "personal_route_test.moc"
