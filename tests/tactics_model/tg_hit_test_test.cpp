#include "presentation/training_graphics/tg_models.h"
#include "tests/support/test_registry.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Just past a threshold: far enough to stay clear of rounding, close enough to show the edge.
constexpr double past = 1e-6;

TgElementPtr lineElement(double width)
{
    auto e = std::make_shared<TgLine>();
    e->a = {0, 0};
    e->b = {100, 0};
    e->width = width;
    return e;
}

TgElementPtr stampElement()
{
    auto e = std::make_shared<TgStamp>();
    e->pos = {100, 100};
    e->size = 72;
    return e;
}

TgElementPtr rotatedRect()
{
    auto e = std::make_shared<TgRect>();
    e->position = {0, 0};
    e->width = 100;
    e->height = 20;
    e->rotation = 0.5;
    return e;
}

TgElementPtr circleElement()
{
    auto e = std::make_shared<TgCircle>();
    e->position = {0, 0};
    e->radius = 10;
    return e;
}

TgElementPtr textElement()
{
    auto e = std::make_shared<TgText>();
    e->position = {0, 0};
    e->text = u"Гол"_s;
    e->size = 10; // box 18 x 14
    return e;
}

TgElementPtr polyline(TgPoints points)
{
    auto e = std::make_shared<TgPolyline>();
    e->points = std::move(points);
    e->width = 4;
    return e;
}

TgElementPtr zone(TgPoints points)
{
    auto e = std::make_shared<TgZone>();
    e->points = std::move(points);
    e->borderWidth = 2;
    return e;
}

// A U-shaped zone: the notch between its arms is outside the polygon.
TgElementPtr uZone()
{
    return zone({{0, 0}, {300, 0}, {300, 300}, {200, 300}, {200, 100}, {100, 100}, {100, 300}, {0, 300}});
}

TgElementPtr curve(CurveType type, TgPoints points)
{
    auto e = std::make_shared<TgEditableCurve>();
    e->curveType = type;
    e->points = std::move(points);
    e->width = 4;
    return e;
}

// A spring, zigzag or spiral whose wave lies on a straight line: its distance is easy to see.
template <class T>
std::shared_ptr<T> flatWave(double amplitude)
{
    auto e = std::make_shared<T>();
    e->start = {0, 0};
    e->endPoint = {100, 0};
    e->width = 4;
    e->amplitude = amplitude;
    if constexpr (requires { e->frequency; })
        e->frequency = 0;
    if constexpr (requires { e->turns; })
        e->turns = 0;
    return e;
}

TgElementPtr straightWavy()
{
    auto e = std::make_shared<TgEditableWavy>();
    e->start = {0, 0};
    e->endPoint = {200, 0};
    e->width = 4;
    return e;
}

TgElementPtr group()
{
    auto e = std::make_shared<TgGroup>();
    e->childrenIds = {u"a"_s};
    return e;
}

} // namespace

class TgHitTestTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hitsAtThresholds_data()
    {
        QTest::addColumn<TgElementPtr>("element");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<double>("tolerance");
        QTest::addColumn<bool>("hit");

        // Strokes: distance from the centre line up to the threshold counts.
        QTest::newRow("line at width + 10") << lineElement(4) << QPointF(50, 14) << 0.0 << true;
        QTest::newRow("line past width + 10") << lineElement(4) << QPointF(50, 14 + past) << 0.0 << false;
        QTest::newRow("line beyond its end") << lineElement(4) << QPointF(110, 10) << 0.0 << false;
        QTest::newRow("line with tolerance") << lineElement(4) << QPointF(50, 17) << 3.0 << true;
        QTest::newRow("degenerate line") << TgElementPtr([] {
            auto e = std::make_shared<TgLine>();
            e->a = e->b = {5, 5};
            return e;
        }()) << QPointF(5, 19) << 0.0 << true;

        // Boxes: left and top edges inside, right and bottom outside.
        QTest::newRow("stamp left-top corner") << stampElement() << QPointF(64, 64) << 0.0 << true;
        QTest::newRow("stamp right edge") << stampElement() << QPointF(136, 100) << 0.0 << false;
        QTest::newRow("stamp bottom edge") << stampElement() << QPointF(100, 136) << 0.0 << false;
        QTest::newRow("stamp just inside right") << stampElement() << QPointF(136 - past, 100) << 0.0 << true;
        QTest::newRow("stamp grown by tolerance") << stampElement() << QPointF(60, 139.9) << 4.0 << true;
        QTest::newRow("rotated rect at its unrotated corner") << rotatedRect() << QPointF(-50, -10) << 0.0 << true;
        QTest::newRow("rotated rect outside its unrotated box") << rotatedRect() << QPointF(40, 25) << 0.0 << false;
        QTest::newRow("circle at its box corner") << circleElement() << QPointF(-10, -10) << 0.0 << true;
        QTest::newRow("text box") << textElement() << QPointF(-9, -7) << 0.0 << true;
        QTest::newRow("text right edge") << textElement() << QPointF(9, 0) << 0.0 << false;
        QTest::newRow("text with tolerance") << textElement() << QPointF(11, 0) << 2.5 << true;
        QTest::newRow("group without tolerance") << group() << QPointF(0, 0) << 0.0 << false;
        QTest::newRow("group lower edge with tolerance") << group() << QPointF(-3, -3) << 3.0 << true;
        QTest::newRow("group upper edge with tolerance") << group() << QPointF(3, 0) << 3.0 << false;

        // Polylines and zones.
        QTest::newRow("polyline of one point") << polyline({{0, 0}}) << QPointF(0, 0) << 0.0 << false;
        QTest::newRow("polyline at threshold")
            << polyline({{0, 0}, {100, 0}, {100, 100}}) << QPointF(114, 50) << 0.0 << true;
        QTest::newRow("polyline past threshold")
            << polyline({{0, 0}, {100, 0}, {100, 100}}) << QPointF(114 + past, 50) << 0.0 << false;
        QTest::newRow("zone of two points") << zone({{0, 0}, {100, 0}}) << QPointF(50, 0) << 0.0 << false;
        QTest::newRow("deep inside a zone") << uZone() << QPointF(50, 250) << 0.0 << true;
        QTest::newRow("zone notch is outside") << uZone() << QPointF(150, 250) << 0.0 << false;
        QTest::newRow("zone edge threshold") << uZone() << QPointF(150, 112) << 0.0 << true;
        QTest::newRow("zone past edge threshold") << uZone() << QPointF(150, 112 + past) << 0.0 << false;
        QTest::newRow("zone closing edge") << uZone() << QPointF(-12, 150) << 0.0 << true;

        // Curves.
        QTest::newRow("line curve at threshold") << curve(CurveType::line, {{0, 0}, {40, 40}, {100, 0}})
                                                 << QPointF(50, 14) << 0.0 << true;
        QTest::newRow("line curve ignores middle points") << curve(CurveType::line, {{0, 0}, {50, 80}, {100, 0}})
                                                          << QPointF(50, 80) << 0.0 << false;
        QTest::newRow("quadratic of two points") << curve(CurveType::quadratic, {{0, 0}, {100, 0}})
                                                 << QPointF(50, 0) << 0.0 << false;
        QTest::newRow("quadratic apex") << curve(CurveType::quadratic, {{0, 0}, {50, 100}, {100, 0}})
                                        << QPointF(50, 64) << 0.0 << true;
        QTest::newRow("quadratic past apex") << curve(CurveType::quadratic, {{0, 0}, {50, 100}, {100, 0}})
                                             << QPointF(50, 64 + past) << 0.0 << false;
        QTest::newRow("cubic of three points") << curve(CurveType::cubic, {{0, 0}, {50, 0}, {100, 0}})
                                               << QPointF(50, 0) << 0.0 << false;
        QTest::newRow("cubic middle") << curve(CurveType::cubic, {{0, 0}, {0, 100}, {100, 100}, {100, 0}})
                                      << QPointF(50, 89) << 0.0 << true;
        QTest::newRow("cubic past middle") << curve(CurveType::cubic, {{0, 0}, {0, 100}, {100, 100}, {100, 0}})
                                           << QPointF(50, 89 + past) << 0.0 << false;

        // Springs, zigzags and spirals: the wave within width + 20 (spirals width + 18), and
        // only inside their bounds, which do not grow with the tolerance.
        QTest::newRow("spring at width + 20") << TgElementPtr(flatWave<TgEditableSpring>(30)) << QPointF(50, 24) << 0.0
                                              << true;
        QTest::newRow("spring past width + 20") << TgElementPtr(flatWave<TgEditableSpring>(30))
                                                << QPointF(50, 24 + past) << 0.0 << false;
        QTest::newRow("spring near its wave but out of bounds") << TgElementPtr(flatWave<TgSpring>(-15))
                                                                << QPointF(50, 20) << 0.0 << false;
        QTest::newRow("spring in bounds") << TgElementPtr(flatWave<TgSpring>(-15)) << QPointF(50, 18) << 0.0 << true;
        QTest::newRow("tolerance does not grow the bounds")
            << TgElementPtr(flatWave<TgSpring>(0)) << QPointF(50, 40) << 20.0 << false;
        QTest::newRow("zigzag at width + 20") << TgElementPtr(flatWave<TgZigzag>(10)) << QPointF(50, 14) << 0.0
                                              << true;
        QTest::newRow("zigzag past width + 20") << TgElementPtr(flatWave<TgEditableZigzag>(10))
                                                << QPointF(50, 14 + past) << 0.0 << false;
        QTest::newRow("spiral at width + 18") << TgElementPtr(flatWave<TgSpiral>(10)) << QPointF(50, 22) << 0.0
                                              << true;
        QTest::newRow("spiral past width + 18") << TgElementPtr(flatWave<TgEditableSpiral>(10))
                                                << QPointF(50, 22 + past) << 0.0 << false;
        QTest::newRow("spiral with tolerance") << TgElementPtr(flatWave<TgSpiral>(10)) << QPointF(50, 27) << 5.0
                                               << true;

        // Wavy lines: points sampled every 12 units along the drawn stroke.
        QTest::newRow("wavy at a sample") << straightWavy() << QPointF(24, 22 - past) << 0.0 << true;
        QTest::newRow("wavy past threshold") << straightWavy() << QPointF(24, 22 + 1e-3) << 0.0 << false;
        QTest::newRow("wavy end") << straightWavy() << QPointF(200, 10) << 0.0 << true;
        QTest::newRow("wavy beyond its end") << straightWavy() << QPointF(225, 0) << 0.0 << false;
    }

    void hitsAtThresholds()
    {
        QFETCH(TgElementPtr, element);
        QFETCH(QPointF, point);
        QFETCH(double, tolerance);
        QFETCH(bool, hit);
        QCOMPARE(element->hitTest(point, tolerance), hit);
    }

    void editableSpringIsTestedAgainstItsWaveNotItsControlPolyline()
    {
        auto spring = flatWave<TgEditableSpring>(50);
        spring->controlPoints = {{0, 0}, {50, 60}, {100, 0}};
        spring->showControlPoints = true;
        QVERIFY(!spring->hitTest({50, 60}));
        QVERIFY(spring->hitTest({50, 5}));
    }

    void bentWavyFollowsItsStroke()
    {
        auto wavy = std::make_shared<TgWavy>();
        wavy->start = {0, 0};
        wavy->controlPoints = {{100, 100}};
        wavy->endPoint = {200, 0};
        wavy->width = 2;
        // The smoothed stroke runs close to its control point and far from the chord.
        QVERIFY(wavy->hitTest({100, 95}));
        QVERIFY(!wavy->hitTest({100, 0}));
    }
};

VELMORANDA_TEST(TgHitTestTest)
#include "tg_hit_test_test.moc"
