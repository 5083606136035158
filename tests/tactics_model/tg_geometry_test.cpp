#include "presentation/training_graphics/tg_models.h"
#include "tests/support/test_registry.h"

#include <QPainterPath>
#include <QTest>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

TgElementPtr line(QPointF a, QPointF b, double width)
{
    auto e = std::make_shared<TgLine>();
    e->a = a;
    e->b = b;
    e->width = width;
    return e;
}

template <class T>
std::shared_ptr<T> wave(QPointF start, QPointF end)
{
    auto e = std::make_shared<T>();
    e->start = start;
    e->endPoint = end;
    return e;
}

double maxOffset(const TgPoints &points, double fromT, double toT)
{
    double best = 0;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const double t = double(i) / (points.size() - 1);
        if (t >= fromT && t <= toT)
            best = std::max(best, std::abs(points.at(i).y()));
    }
    return best;
}

} // namespace

class TgGeometryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boundsByKind_data()
    {
        QTest::addColumn<TgElementPtr>("element");
        QTest::addColumn<QRectF>("bounds");

        QTest::newRow("line") << line({10, 20}, {110, 0}, 4) << QRectF(-4, -14, 128, 48);
        {
            auto e = std::make_shared<TgRect>();
            e->position = {100, 50};
            e->rotation = 1;
            QTest::newRow("rotated rect keeps its box") << TgElementPtr(e) << QRectF(30, 5, 140, 90);
        }
        {
            auto e = std::make_shared<TgCircle>();
            e->position = {10, 10};
            e->radius = 5;
            QTest::newRow("circle") << TgElementPtr(e) << QRectF(5, 5, 10, 10);
        }
        {
            auto e = std::make_shared<TgText>();
            e->position = {0, 0};
            e->size = 10;
            e->text = u"Пас"_s;
            QTest::newRow("text") << TgElementPtr(e) << QRectF(-9, -7, 18, 14);
        }
        {
            auto e = std::make_shared<TgText>();
            e->size = 4;
            QTest::newRow("empty small text") << TgElementPtr(e) << QRectF(-4, -4, 8, 8);
        }
        {
            auto e = std::make_shared<TgText>();
            e->size = 10;
            e->text = u"😀"_s; // two UTF-16 code units
            QTest::newRow("text counts code units") << TgElementPtr(e) << QRectF(-6, -7, 12, 14);
        }
        {
            auto e = std::make_shared<TgStamp>();
            e->pos = {100, 100};
            QTest::newRow("stamp") << TgElementPtr(e) << QRectF(64, 64, 72, 72);
        }
        {
            auto e = std::make_shared<TgPolyline>();
            e->points = {{0, 0}, {10, 30}};
            QTest::newRow("polyline") << TgElementPtr(e) << QRectF(-16, -16, 42, 62);
        }
        QTest::newRow("empty polyline") << TgElementPtr(std::make_shared<TgPolyline>()) << QRectF(0, 0, 0, 0);
        {
            auto e = std::make_shared<TgZone>();
            e->points = {{0, 0}, {10, 0}, {10, 10}};
            QTest::newRow("zone") << TgElementPtr(e) << QRectF(-14, -14, 38, 38);
        }
        {
            auto e = std::make_shared<TgEditableCurve>();
            e->points = {{0, 0}, {100, 50}};
            QTest::newRow("curve") << TgElementPtr(e) << QRectF(-28, -28, 156, 106);
        }
        {
            auto e = std::make_shared<TgGroup>();
            e->childrenIds = {u"a"_s};
            QTest::newRow("group") << TgElementPtr(e) << QRectF(0, 0, 0, 0);
        }
        QTest::newRow("spring") << TgElementPtr(wave<TgSpring>({0, 0}, {100, 0})) << QRectF(-64, -64, 228, 128);
        QTest::newRow("editable spring ignores control points")
            << TgElementPtr([] {
                   auto e = wave<TgEditableSpring>({0, 0}, {100, 0});
                   e->controlPoints = {{500, 500}};
                   return e;
               }())
            << QRectF(-64, -64, 228, 128);
        QTest::newRow("zigzag") << TgElementPtr(wave<TgZigzag>({0, 0}, {100, 0})) << QRectF(-64, -64, 228, 128);
        QTest::newRow("spiral") << TgElementPtr([] {
            auto e = wave<TgSpiral>({0, 0}, {100, 0});
            e->grow = 4;
            return e;
        }()) << QRectF(-54, -54, 208, 108);
        QTest::newRow("wavy with control points") << TgElementPtr([] {
            auto e = wave<TgWavy>({0, 0}, {100, 0});
            e->controlPoints = {{50, 80}};
            return e;
        }()) << QRectF(-59, -59, 218, 198);
    }

    void boundsByKind()
    {
        QFETCH(TgElementPtr, element);
        QFETCH(QRectF, bounds);
        QCOMPARE(element->bounds(), bounds);
    }

    void shortWavesHaveNoPathButKeepTheirBox()
    {
        const auto spring = wave<TgSpring>({10, 10}, {10.5, 10.5});
        QVERIFY(spring->getPath().isEmpty());
        QCOMPARE(spring->bounds(), QRectF(-54, -54, 128.5, 128.5));
        QVERIFY(wave<TgZigzag>({0, 0}, {0.9, 0})->generateZigzagPoints().isEmpty());
        QVERIFY(wave<TgSpiral>({0, 0}, {0, 0.99})->generateSpiralPoints().isEmpty());
        QVERIFY(!spring->hitTest({10, 10}, 100));
    }

    void zigzagStepsFollowItsLength_data()
    {
        QTest::addColumn<double>("length");
        QTest::addColumn<int>("steps");
        QTest::newRow("lower clamp") << 100.0 << 20;
        QTest::newRow("one step per five") << 500.0 << 100;
        QTest::newRow("half rounds away") << 502.5 << 101;
        QTest::newRow("upper clamp") << 2000.0 << 200;
    }

    void zigzagStepsFollowItsLength()
    {
        QFETCH(double, length);
        QFETCH(int, steps);
        const auto zigzag = wave<TgZigzag>({0, 0}, {length, 0});
        const TgPoints points = zigzag->generateZigzagPoints(50);
        QCOMPARE(points.size(), steps + 1);
        // sin 0 is not above 0, so the first point lies on the negative side.
        QCOMPARE(points.first(), QPointF(0, -zigzag->amplitude));
    }

    void springSwingShrinksToHalf()
    {
        auto spring = wave<TgSpring>({0, 0}, {400, 0});
        spring->frequency = 0.25; // a quarter wave: the swing peaks at the end point
        const TgPoints points = spring->generateSpringPoints(40);
        QCOMPARE(points.size(), 41);
        QCOMPARE(points.first(), QPointF(0, 0));
        QCOMPARE(points.last(), QPointF(400, spring->amplitude * 0.5));
        QCOMPARE(spring->getPath().elementCount(), 151);
    }

    void spiralFadesAtItsEnds()
    {
        auto spiral = wave<TgSpiral>({0, 0}, {600, 0});
        spiral->phase = std::numbers::pi / 2; // the swing would be at its largest at both ends
        spiral->fadeEdge = 0.25;
        const TgPoints points = spiral->generateSpiralPoints();
        QCOMPARE(points.size(), 181);
        QCOMPARE(points.first().y(), 0.0);
        QVERIFY(std::abs(points.last().y()) < 1e-9);

        auto wide = wave<TgSpiral>({0, 0}, {600, 0});
        wide->fadeEdge = 0.8;
        auto capped = wave<TgSpiral>({0, 0}, {600, 0});
        capped->fadeEdge = 0.49;
        QCOMPARE(wide->generateSpiralPoints(), capped->generateSpiralPoints());

        auto growing = wave<TgSpiral>({0, 0}, {600, 0});
        growing->amplitude = 40;
        growing->grow = 4;
        growing->fadeEdge = 0;
        const double margin = growing->amplitude + growing->width + 40;
        QVERIFY(maxOffset(growing->generateSpiralPoints(), 0.5, 1) > margin);
    }

    void editableWavesDrawTheirControlPolyline()
    {
        auto spiral = wave<TgEditableSpiral>({0, 0}, {300, 0});
        spiral->controlPoints = {{0, 0}, {100, 50}, {300, 0}};
        QCOMPARE(spiral->getPath().elementCount(), 181);
        spiral->showControlPoints = true;
        const QPainterPath path = spiral->getPath();
        QCOMPARE(path.elementCount(), 3);
        QCOMPARE(QPointF(path.elementAt(1)), QPointF(100, 50));
    }

    void wavySampleCountFollowsStrokeLength()
    {
        auto wavy = wave<TgWavy>({0, 0}, {100, 0});
        QCOMPARE(wavy->generateBasePoints().size(), 13);

        auto longWavy = wave<TgWavy>({0, 0}, {1000, 0});
        longWavy->controlPoints = {{1000, 1000}};
        QCOMPARE(longWavy->generateBasePoints().size(), 2 * 31);

        const TgPoints base = longWavy->generateBasePoints();
        QCOMPARE(base.at(30), QPointF(1000, 1000)); // each segment ends on its point...
        QCOMPARE(base.at(31), QPointF(1000, 1000)); // ...and the next one starts there again

        const QPainterPath path = wavy->getPath();
        QCOMPARE(path.pointAtPercent(0), QPointF(0, 0));
        QCOMPARE(path.currentPosition(), QPointF(100, 0));
    }

    void smoothPathOfOnePointIsADot()
    {
        TgWavy wavy;
        wavy.width = 6;
        const QPainterPath path = wavy.smoothPathFromPoints({{10, 10}});
        QCOMPARE(path.boundingRect(), QRectF(7, 7, 6, 6));
        QVERIFY(wavy.smoothPathFromPoints({}).isEmpty());
    }

    void curvePointAt_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<TgPoints>("points");
        QTest::addColumn<double>("t");
        QTest::addColumn<QPointF>("expected");
        QTest::newRow("no points") << int(CurveType::cubic) << TgPoints{} << 0.5 << QPointF(0, 0);
        QTest::newRow("line midpoint") << int(CurveType::line) << TgPoints{{0, 0}, {5, 5}, {10, 20}} << 0.5
                                       << QPointF(5, 10);
        QTest::newRow("line past its end") << int(CurveType::line) << TgPoints{{0, 0}, {10, 0}} << 1.5
                                           << QPointF(15, 0);
        QTest::newRow("quadratic of two points") << int(CurveType::quadratic) << TgPoints{{3, 4}, {10, 0}} << 0.5
                                                 << QPointF(3, 4);
        QTest::newRow("quadratic") << int(CurveType::quadratic) << TgPoints{{0, 0}, {50, 100}, {100, 0}} << 0.5
                                   << QPointF(50, 50);
        QTest::newRow("cubic of three points") << int(CurveType::cubic) << TgPoints{{1, 1}, {2, 2}, {3, 3}} << 0.5
                                               << QPointF(1, 1);
        QTest::newRow("cubic") << int(CurveType::cubic) << TgPoints{{0, 0}, {0, 100}, {100, 100}, {100, 0}} << 0.5
                               << QPointF(50, 75);
    }

    void curvePointAt()
    {
        QFETCH(int, type);
        QFETCH(TgPoints, points);
        QFETCH(double, t);
        QFETCH(QPointF, expected);
        TgCurve curve;
        curve.curveType = CurveType(type);
        curve.points = points;
        QCOMPARE(curve.pointAt(t), expected);
    }
};

VELMORANDA_TEST(TgGeometryTest)
#include "tg_geometry_test.moc"
