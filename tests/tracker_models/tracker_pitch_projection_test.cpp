#include "presentation/tracker/models/tracker_pitch_projection.h"
#include "tests/support/test_registry.h"

#include <QPointF>
#include <QTest>

#include <cmath>
#include <numbers>

namespace {

constexpr double earthRadiusM = 6'371'000.0;
constexpr double originLatitude = 55.7558;
constexpr double originLongitude = 37.6173;

struct GeoPoint
{
    double latitude = 0.0;
    double longitude = 0.0;
};

// Local metres (east, north) about the origin back to degrees.
GeoPoint toGeo(QPointF metres)
{
    constexpr double radians = std::numbers::pi / 180.0;
    return {originLatitude + metres.y() / (earthRadiusM * radians),
            originLongitude + metres.x() / (earthRadiusM * radians * std::cos(originLatitude * radians))};
}

// A pitch whose corners A, B, C, D lie at the given local metres.
TrackerFieldModel pitch(QPointF a, QPointF b, QPointF c, QPointF d, double lengthM = 105.0, double widthM = 68.0)
{
    const GeoPoint ga = toGeo(a), gb = toGeo(b), gc = toGeo(c), gd = toGeo(d);
    return TrackerFieldModel{.lengthM = lengthM, .widthM = widthM, .cornerALat = ga.latitude,
                             .cornerALng = ga.longitude, .cornerBLat = gb.latitude, .cornerBLng = gb.longitude,
                             .cornerCLat = gc.latitude, .cornerCLng = gc.longitude, .cornerDLat = gd.latitude,
                             .cornerDLng = gd.longitude};
}

// A rectangle length x width turned by `degrees` about A.
TrackerFieldModel turnedRectangle(double degrees, double lengthM = 105.0, double widthM = 68.0)
{
    const double angle = degrees * std::numbers::pi / 180.0;
    const QPointF along(std::cos(angle) * lengthM, std::sin(angle) * lengthM);
    const QPointF across(-std::sin(angle) * widthM, std::cos(angle) * widthM);
    return pitch({0, 0}, along, along + across, across, lengthM, widthM);
}

GeoPoint corner(const TrackerFieldModel &field, char which)
{
    switch (which) {
    case 'A':
        return {*field.cornerALat, *field.cornerALng};
    case 'B':
        return {*field.cornerBLat, *field.cornerBLng};
    case 'C':
        return {*field.cornerCLat, *field.cornerCLng};
    default:
        return {*field.cornerDLat, *field.cornerDLng};
    }
}

} // namespace

class TrackerPitchProjectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cornersAndCentreLandOnThePitch_data()
    {
        QTest::addColumn<TrackerFieldModel>("field");
        QTest::newRow("north-aligned") << turnedRectangle(0);
        QTest::newRow("turned 37 degrees") << turnedRectangle(37);
        QTest::newRow("turned 200 degrees") << turnedRectangle(200);
        QTest::newRow("small pitch") << turnedRectangle(-15, 40, 20);
        // A hand-placed calibration: no two sides parallel.
        QTest::newRow("quadrilateral") << pitch({0, 0}, {104, 3}, {101, 71}, {-2, 66});
    }

    void cornersAndCentreLandOnThePitch()
    {
        QFETCH(TrackerFieldModel, field);
        const struct
        {
            char corner;
            double u;
            double v;
        } expectations[] = {{'A', 0, 0}, {'B', 1, 0}, {'C', 1, 1}, {'D', 0, 1}};
        for (const auto &expected : expectations) {
            const GeoPoint point = corner(field, expected.corner);
            const auto projection = TrackerPitchProjector::projectGps(field, point.latitude, point.longitude);
            QVERIFY2(projection, &expected.corner);
            QVERIFY2(std::abs(projection->xMeters - expected.u * field.lengthM) < 0.01, &expected.corner);
            QVERIFY2(std::abs(projection->yMeters - expected.v * field.widthM) < 0.01, &expected.corner);
            QVERIFY(projection->isInside);
        }

        // The bilinear centre of the pitch is the mean of its corners.
        double latitude = 0, longitude = 0;
        for (const char name : {'A', 'B', 'C', 'D'}) {
            latitude += corner(field, name).latitude / 4;
            longitude += corner(field, name).longitude / 4;
        }
        const auto centre = TrackerPitchProjector::projectGps(field, latitude, longitude);
        QVERIFY(centre);
        QVERIFY2(std::abs(centre->xMeters - field.lengthM / 2) < 0.01, qPrintable(QString::number(centre->xMeters)));
        QVERIFY2(std::abs(centre->yMeters - field.widthM / 2) < 0.01, qPrintable(QString::number(centre->yMeters)));
        QVERIFY(std::abs(centre->u - 0.5) < 1e-4 && std::abs(centre->v - 0.5) < 1e-4);
    }

    // The 3 % margin: on a pitch 68 m wide, 2 m beyond a touchline is still inside, 3 m is not.
    void marginAroundTheLines_data()
    {
        QTest::addColumn<QPointF>("metres");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<double>("v");
        QTest::newRow("2 m beyond the far touchline") << QPointF(50, 70) << true << 70.0 / 68.0;
        QTest::newRow("3 m beyond the far touchline") << QPointF(50, 71) << false << 71.0 / 68.0;
        QTest::newRow("2 m behind A-B") << QPointF(50, -2) << true << -2.0 / 68.0;
        QTest::newRow("3 m behind A-B") << QPointF(50, -3) << false << -3.0 / 68.0;
        QTest::newRow("4 m beyond the goal line") << QPointF(109, 30) << false << 30.0 / 68.0;
    }

    void marginAroundTheLines()
    {
        QFETCH(QPointF, metres);
        QFETCH(bool, inside);
        QFETCH(double, v);
        const TrackerFieldModel field = turnedRectangle(0);
        const GeoPoint point = toGeo(metres);
        const auto projection = TrackerPitchProjector::projectGps(field, point.latitude, point.longitude);
        QVERIFY(projection);
        QCOMPARE(projection->isInside, inside);
        QVERIFY(std::abs(projection->v - v) < 1e-6);
    }

    void unusablePitchesGiveNothing()
    {
        TrackerFieldModel missingCorner = turnedRectangle(10);
        missingCorner.cornerCLng.reset();
        QVERIFY(!TrackerPitchProjector::projectGps(missingCorner, originLatitude, originLongitude));
        QVERIFY(!TrackerPitchProjector::projectGps(std::nullopt, originLatitude, originLongitude));
        // B and D on one line through A.
        const TrackerFieldModel collinear = pitch({0, 0}, {100, 0}, {150, 0}, {50, 0});
        QVERIFY(!TrackerPitchProjector::projectGps(collinear, originLatitude, originLongitude));
        const TrackerFieldModel collapsed = pitch({0, 0}, {0, 0}, {0, 0}, {0, 0});
        QVERIFY(!TrackerPitchProjector::projectGps(collapsed, originLatitude, originLongitude));
        QVERIFY(!TrackerPitchProjector::projectGps(turnedRectangle(0), qQNaN(), originLongitude));
    }

    // Metres along the pitch scale by the stored size, not by the measured corners.
    void storedSizeScalesTheResult()
    {
        const TrackerFieldModel field = turnedRectangle(0, 105, 68);
        TrackerFieldModel larger = field;
        larger.lengthM = 1000;
        const GeoPoint point = toGeo({52.5, 34});
        const auto projection = TrackerPitchProjector::projectGps(larger, point.latitude, point.longitude);
        QVERIFY(projection);
        QVERIFY(std::abs(projection->xMeters - 500.0) < 0.1);
    }

    void fromFieldMeters_data()
    {
        QTest::addColumn<std::optional<TrackerFieldModel>>("field");
        QTest::addColumn<QPointF>("metres");
        QTest::addColumn<double>("u");
        QTest::addColumn<double>("v");
        QTest::addColumn<bool>("inside");
        QTest::newRow("no pitch: 105 x 68") << std::optional<TrackerFieldModel>() << QPointF(52.5, 34) << 0.5 << 0.5
                                            << true;
        QTest::newRow("length 0 divides by 1")
            << std::optional<TrackerFieldModel>(TrackerFieldModel{.lengthM = 0, .widthM = 50}) << QPointF(0.5, 25)
            << 0.5 << 0.5 << true;
        QTest::newRow("length 1000 divides by 500")
            << std::optional<TrackerFieldModel>(TrackerFieldModel{.lengthM = 1000, .widthM = 68}) << QPointF(250, 0)
            << 0.5 << 0.0 << true;
        QTest::newRow("beyond the line") << std::optional<TrackerFieldModel>() << QPointF(-5, 34) << -5.0 / 105.0
                                         << 0.5 << false;
    }

    void fromFieldMeters()
    {
        QFETCH(std::optional<TrackerFieldModel>, field);
        QFETCH(QPointF, metres);
        QFETCH(double, u);
        QFETCH(double, v);
        QFETCH(bool, inside);
        const TrackerPitchProjection projection = TrackerPitchProjector::fromFieldMeters(field, metres.x(), metres.y());
        QCOMPARE(projection.xMeters, metres.x());
        QCOMPARE(projection.yMeters, metres.y());
        QCOMPARE(projection.u, u);
        QCOMPARE(projection.v, v);
        QCOMPARE(projection.isInside, inside);
    }
};

VELMORANDA_TEST(TrackerPitchProjectionTest)
#include "tracker_pitch_projection_test.moc"
