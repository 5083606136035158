#include "presentation/tracker/widgets/tracker_analytics_pitch.h"
#include "presentation/tracker/widgets/tracker_heatmap.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_analytics/track_builder.h"

#include <QRandomGenerator>
#include <QTest>

using namespace trackbuilder;

namespace {

// A 105 x 68 m pitch: A at the base point, B 105 m east, D 68 m north.
TrackerFieldModel pitch()
{
    TrackerFieldModel field;
    field.cornerALat = latitudeAt(0);
    field.cornerALng = baseLongitude;
    field.cornerBLat = latitudeAt(0);
    field.cornerBLng = longitudeAt(105, baseLatitude);
    field.cornerCLat = latitudeAt(68);
    field.cornerCLng = longitudeAt(105, baseLatitude);
    field.cornerDLat = latitudeAt(68);
    field.cornerDLng = baseLongitude;
    return field;
}

// A point at a place on that pitch: metres along its length (east) and across it (north).
ActionTrackerGpsPoint onPitch(double along, double across)
{
    ActionTrackerGpsPoint p;
    p.timeMs = baseTimeMs;
    p.latitude = latitudeAt(across);
    p.longitude = longitudeAt(along, baseLatitude);
    return p;
}

} // namespace

class HeatmapAndPitchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSpotMakesOneHeavyCell()
    {
        const QList<TrackerHeatPoint> cells = analytics::heatmapFromGpsStatic({point(0, 5), point(1000, 5)}, std::nullopt);
        QCOMPARE(cells.size(), 1);
        QCOMPARE(cells.first().value, 2.0);
        QVERIFY(analytics::isHeatCollapsed(cells));
    }

    void withoutAFieldTheBoxFillsTheDrawing()
    {
        // South-west, north-east and the middle of a 40 x 20 m box.
        const QList<ActionTrackerGpsPoint> points{point(0, 0, 0), point(1000, 20, 40), point(2000, 10, 20)};
        const QList<TrackerHeatPoint> cells = analytics::heatmapFromGpsStatic(points, std::nullopt);
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells.at(0), (TrackerHeatPoint{0.0, 68.0, 1.0}));  // southernmost at the bottom
        QCOMPARE(cells.at(1), (TrackerHeatPoint{105.0, 0.0, 1.0})); // northernmost at the top
        QVERIFY(qAbs(cells.at(2).x - 52.5) < 0.051 && qAbs(cells.at(2).y - 34.0) < 0.051);
        QVERIFY(!analytics::isHeatCollapsed(cells));
    }

    void onACalibratedFieldThePitchPlacesThePoints()
    {
        const QList<ActionTrackerGpsPoint> points{onPitch(10, 10), onPitch(52.5, 34), onPitch(107.1, 34), onPitch(52.5, 34)};
        const QList<TrackerHeatPoint> cells = analytics::heatmapFromGpsStatic(points, pitch());
        QCOMPARE(cells.size(), 3);
        QCOMPARE(cells.at(0), (TrackerHeatPoint{10.0, 10.0, 1.0}));
        QCOMPARE(cells.at(1), (TrackerHeatPoint{52.5, 34.0, 2.0}));
        QCOMPARE(cells.at(2), (TrackerHeatPoint{105.0, 34.0, 1.0})); // 2 % beyond the line: the border cell
    }

    void aFieldThatHoldsOneLonePointIsIgnored()
    {
        // One point on the pitch, three 300 m and more away from it.
        const QList<ActionTrackerGpsPoint> points{onPitch(50, 30), onPitch(400, 30), onPitch(500, 300), onPitch(600, 100)};
        QVERIFY(!analytics::shouldUseFieldProjection(points, pitch()));
        const QList<TrackerHeatPoint> cells = analytics::heatmapFromGpsStatic(points, pitch());
        QCOMPARE(cells.at(0).x, 0.0); // the westernmost point sits at the box's edge
    }

    void cellsRoundToTenthsAsTheirText()
    {
        // 0.25 x 105 = 26.25 and 0.0625 x 68 = 4.25: halves go away from zero.
        const QList<TrackerHeatPoint> cells =
            analytics::heatmapFromOffsets({QPointF(0.25, 0.0625), QPointF(0.5, 0.5), QPointF(1.2, -0.3)});
        QCOMPARE(cells.at(0), (TrackerHeatPoint{26.3, 4.3, 1.0}));
        QCOMPARE(cells.at(1), (TrackerHeatPoint{52.5, 34.0, 1.0}));
        QCOMPARE(cells.at(2), (TrackerHeatPoint{105.0, 0.0, 1.0}));

        // Any share lands in the cell that its one-decimal text names: every multiple of 1/65536
        // (among them exact binary halves of a tenth, such as 26.25) and arbitrary shares.
        QRandomGenerator random(20250305);
        for (int k = 0; k <= 65536; ++k) {
            const QPointF offset(k / 65536.0, random.generateDouble());
            const TrackerHeatPoint cell = analytics::heatmapFromOffsets({offset}).first();
            QCOMPARE(cell.x, QString::number(offset.x() * 105, 'f', 1).toDouble());
            QCOMPARE(cell.y, QString::number(offset.y() * 68, 'f', 1).toDouble());
        }
    }

    void fewerThanTwoPointsMakeNoMap()
    {
        QVERIFY(analytics::heatmapFromGpsStatic({point(0, 0)}, pitch()).isEmpty());
    }

    void collapsedMaps_data()
    {
        QTest::addColumn<QList<TrackerHeatPoint>>("cells");
        QTest::addColumn<bool>("collapsed");
        QTest::newRow("empty") << QList<TrackerHeatPoint>{} << false;
        QTest::newRow("one cell") << QList<TrackerHeatPoint>{{3, 4, 1}} << true;
        QTest::newRow("within 0.9 m") << QList<TrackerHeatPoint>{{3, 4, 1}, {3.9, 4.9, 1}} << true;
        QTest::newRow("1 m along") << QList<TrackerHeatPoint>{{3, 4, 1}, {4, 4, 1}} << false;
        QTest::newRow("1 m across") << QList<TrackerHeatPoint>{{3, 4, 1}, {3, 5, 1}} << false;
        QTest::newRow("no weight") << QList<TrackerHeatPoint>{{3, 4, 0}, {3, 4, 0}} << false;
    }

    void collapsedMaps()
    {
        QFETCH(QList<TrackerHeatPoint>, cells);
        QFETCH(bool, collapsed);
        QCOMPARE(analytics::isHeatCollapsed(cells), collapsed);
    }

    void choosesTheFieldProjection_data()
    {
        QTest::addColumn<QList<ActionTrackerGpsPoint>>("points");
        QTest::addColumn<bool>("missingCorner");
        QTest::addColumn<bool>("useField");
        const QList<ActionTrackerGpsPoint> spread{onPitch(10, 10), onPitch(60, 40), onPitch(90, 60)};
        QTest::newRow("spread over the pitch") << spread << false << true;
        QTest::newRow("a corner missing") << spread << true << false;
        QTest::newRow("one point") << QList<ActionTrackerGpsPoint>{onPitch(10, 10)} << false << false;
        QTest::newRow("all in one spot")
            << QList<ActionTrackerGpsPoint>{onPitch(50, 30), onPitch(51, 31), onPitch(51.5, 30.5)} << false << false;
        QTest::newRow("recorded beside the pitch")
            << QList<ActionTrackerGpsPoint>{onPitch(200, 30), onPitch(260, 40), onPitch(300, 50)} << false << false;
        QTest::newRow("half on, half just off")
            << QList<ActionTrackerGpsPoint>{onPitch(10, 10), onPitch(20, 20), onPitch(110, 20), onPitch(120, 20)} << false
            << true;
    }

    void choosesTheFieldProjection()
    {
        QFETCH(QList<ActionTrackerGpsPoint>, points);
        QFETCH(bool, missingCorner);
        QFETCH(bool, useField);
        TrackerFieldModel field = pitch();
        if (missingCorner)
            field.cornerCLng.reset();
        QCOMPARE(analytics::shouldUseFieldProjection(points, field), useField);
        QVERIFY(!analytics::shouldUseFieldProjection(points, std::nullopt));
    }

    void projectsOntoTheCanvas()
    {
        const QSizeF size(230, 156);
        const Bounds bounds = Bounds::fromGps({onPitch(0, 0), onPitch(105, 68)});
        // Through the field: A at the inner rectangle's top left, C at its bottom right.
        const QPointF a = analytics::matchProjectPoint(onPitch(0, 0), size, bounds, pitch(), true);
        QVERIFY(qAbs(a.x() - 10) < 1e-6 && qAbs(a.y() - 10) < 1e-6);
        const QPointF c = analytics::matchProjectPoint(onPitch(105, 68), size, bounds, pitch(), true);
        QVERIFY(qAbs(c.x() - 220) < 1e-6 && qAbs(c.y() - 146) < 1e-6);
        // Through the box north is at the top.
        const QPointF north = analytics::matchProjectPoint(onPitch(0, 68), size, bounds, pitch(), false);
        QVERIFY(qAbs(north.x() - 10) < 1e-6 && qAbs(north.y() - 10) < 1e-6);
        // Off the pitch a point is pinned to its edge.
        const QPointF off = analytics::projectGpsForSize(onPitch(200, 34), size, pitch(), bounds, true);
        QVERIFY(qAbs(off.x() - 220) < 1e-6);
        QCOMPARE(analytics::projectGpsForSize(onPitch(200, 34), size, std::nullopt, std::nullopt, false), QPointF(115, 78));
        QCOMPARE(analytics::rotateMatchPoint(QPointF(3, 4), size), QPointF(3, 4));
    }

    void aBoxOfOneSpotIsPadded()
    {
        const QList<ActionTrackerGpsPoint> points{point(0, 5), point(1000, 5)};
        const Bounds bounds = Bounds::fromGps(points);
        QCOMPARE(bounds.maxLat, bounds.minLat + 0.00001);
        QCOMPARE(bounds.maxLon, bounds.minLon + 0.00001);
        const QSizeF size(300, 200);
        QCOMPARE(analytics::matchProjectPoint(points.first(), size, bounds, std::nullopt, false), QPointF(10, 190));
    }

    void fitsIntoTheInnerRectangle()
    {
        QCOMPARE(analytics::pitchInnerRect(QSizeF(120, 80)), QRectF(10, 10, 100, 60));
        QCOMPARE(analytics::pitchInnerRect(QSizeF(5, 5)), QRectF(10, 10, 1, 1));
        QCOMPARE(analytics::fitPointToPitch(QPointF(60, 40), QSizeF(120, 80)), QPointF(60, 40));
        QCOMPARE(analytics::fitPointToPitch(QPointF(500, -3), QSizeF(120, 80)), QPointF(110, 10));
        // A canvas without width: the middle of the one-pixel inner width.
        QCOMPARE(analytics::fitPointToPitch(QPointF(0, 40), QSizeF(0, 80)), QPointF(10.5, 40));
    }

    void pitchFrames_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QRectF>("frame");
        QTest::newRow("wide canvas") << QSizeF(210, 68) << QRectF(52.5, 0, 105, 68);
        QTest::newRow("tall canvas") << QSizeF(105, 200) << QRectF(0, 66, 105, 68);
        QTest::newRow("empty canvas") << QSizeF(0, 0) << QRectF(0, 0.5 - 0.5 / 1.5441176470588236, 1, 1 / 1.5441176470588236);
    }

    void pitchFrames()
    {
        QFETCH(QSizeF, size);
        QFETCH(QRectF, frame);
        const QRectF result = analytics::analyticsPitchFrame(size);
        QVERIFY2(qAbs(result.left() - frame.left()) < 1e-9 && qAbs(result.top() - frame.top()) < 1e-9
                     && qAbs(result.width() - frame.width()) < 1e-9 && qAbs(result.height() - frame.height()) < 1e-9,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(result.left()).arg(result.top()).arg(result.width()).arg(result.height())));
    }

    void convexHulls_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QList<QPointF>>("hull");
        QTest::newRow("three points unchanged")
            << QList<QPointF>{{5, 5}, {0, 0}, {3, 9}} << QList<QPointF>{{5, 5}, {0, 0}, {3, 9}};
        QTest::newRow("a line gives its ends")
            << QList<QPointF>{{2, 2}, {0, 0}, {1, 1}, {3, 3}} << QList<QPointF>{{0, 0}, {3, 3}};
        QTest::newRow("square with an inner point and a repeat")
            << QList<QPointF>{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}, {4, 4}}
            << QList<QPointF>{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    }

    void convexHulls()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(QList<QPointF>, hull);
        QCOMPARE(analytics::telemetryConvexHull(points), hull);
    }
};

VELMORANDA_TEST(HeatmapAndPitchTest)

#include "heatmap_and_pitch_test.moc"
