// Hit testing of board elements. A tap asks every visible element from the top down, so a tap
// on empty board (a miss) costs one test of every element: the full scans below measure that
// cost on a board of 1,000 mixed elements, and the per-kind cases the cost of one element when
// the point lies inside its bounds (the slow path of the wave-like kinds).

#include "presentation/training_graphics/tg_models.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr double fieldWidth = 1050;
constexpr double fieldHeight = 680;

class Generator
{
public:
    explicit Generator(unsigned seed)
        : m_random(seed)
    {
    }

    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }
    QPointF point() { return QPointF(real(0, fieldWidth), real(0, fieldHeight)); }
    QPointF near(QPointF p, double reach) { return p + QPointF(real(-reach, reach), real(-reach, reach)); }
    TgPoints points(QPointF from, int count, double reach)
    {
        TgPoints result;
        QPointF p = from;
        for (int i = 0; i < count; ++i) {
            result.append(p);
            p = near(p, reach);
        }
        return result;
    }

private:
    std::mt19937 m_random;
};

TgElementPtr makeElement(int kind, Generator &g)
{
    const QPointF at = g.point();
    switch (kind) {
    case 0: {
        auto e = std::make_shared<TgLine>();
        e->a = at;
        e->b = g.near(at, 150);
        return e;
    }
    case 1: {
        auto e = std::make_shared<TgRect>();
        e->position = at;
        e->width = g.real(30, 200);
        e->height = g.real(30, 120);
        return e;
    }
    case 2: {
        auto e = std::make_shared<TgCircle>();
        e->position = at;
        e->radius = g.real(10, 60);
        return e;
    }
    case 3: {
        auto e = std::make_shared<TgText>();
        e->position = at;
        e->text = QStringLiteral("Пас в штрафную");
        return e;
    }
    case 4: {
        auto e = std::make_shared<TgStamp>();
        e->pos = at;
        e->size = 62;
        return e;
    }
    case 5: {
        auto e = std::make_shared<TgPolyline>();
        e->points = g.points(at, 40, 25);
        return e;
    }
    case 6: {
        auto e = std::make_shared<TgZone>();
        e->points = g.points(at, 8, 80);
        return e;
    }
    case 7: {
        auto e = std::make_shared<TgEditableCurve>();
        e->curveType = CurveType::cubic;
        e->points = g.points(at, 4, 120);
        return e;
    }
    case 8: {
        auto e = std::make_shared<TgEditableCurve>();
        e->curveType = CurveType::quadratic;
        e->points = g.points(at, 3, 120);
        return e;
    }
    case 9: {
        auto e = std::make_shared<TgEditableWavy>();
        e->start = at;
        e->controlPoints = g.points(g.near(at, 100), 3, 100);
        e->endPoint = g.near(at, 300);
        return e;
    }
    case 10: {
        auto e = std::make_shared<TgEditableSpring>();
        e->start = at;
        e->endPoint = g.near(at, 250);
        return e;
    }
    case 11: {
        auto e = std::make_shared<TgEditableZigzag>();
        e->start = at;
        e->endPoint = g.near(at, 400);
        return e;
    }
    default: {
        auto e = std::make_shared<TgEditableSpiral>();
        e->start = at;
        e->endPoint = g.near(at, 300);
        return e;
    }
    }
}

constexpr int kindCount = 13;

QList<TgElementPtr> mixedBoard(int size)
{
    Generator g(7);
    QList<TgElementPtr> elements;
    for (int i = 0; i < size; ++i)
        elements.append(makeElement(i % kindCount, g));
    return elements;
}

// One tap on the board: every element is asked, topmost first, until one answers yes. A miss
// asks them all; asking all of them whatever the answers is the cost of a miss at any point.
void fullScan(benchmark::State &state)
{
    const QList<TgElementPtr> elements = mixedBoard(int(state.range(0)));
    Generator g(11);
    TgPoints probes;
    for (int i = 0; i < 256; ++i)
        probes.append(g.point());
    qsizetype probe = 0;
    for (auto _ : state) {
        const QPointF p = probes.at(probe++ % probes.size());
        int hits = 0;
        for (qsizetype i = elements.size() - 1; i >= 0; --i)
            hits += elements.at(i)->hitTest(p) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * elements.size());
}
BENCHMARK(fullScan)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A true miss: points off every element of the board (beside the field, where a canvas that
// does not clamp to the field still asks).
void missOutsideEverything(benchmark::State &state)
{
    const QList<TgElementPtr> elements = mixedBoard(1000);
    Generator g(13);
    TgPoints probes;
    while (probes.size() < 64) {
        const QPointF p(g.real(-400, fieldWidth + 400), g.real(-400, fieldHeight + 400));
        bool hit = false;
        for (const TgElementPtr &element : elements)
            hit = hit || element->hitTest(p);
        if (!hit)
            probes.append(p);
    }
    qsizetype probe = 0;
    for (auto _ : state) {
        const QPointF p = probes.at(probe++ % probes.size());
        bool hit = false;
        for (qsizetype i = elements.size() - 1; i >= 0 && !hit; --i)
            hit = elements.at(i)->hitTest(p);
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(missOutsideEverything)->Unit(benchmark::kMicrosecond);

// One element with the point inside its bounds but off its stroke: the most work one element
// does.
void singleKind(benchmark::State &state)
{
    Generator g(17);
    const TgElementPtr element = makeElement(int(state.range(0)), g);
    const TgElement::Box box = element->boundsBox();
    const QPointF inside((box.left + box.right) / 2 + 0.37, box.top + 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(element->hitTest(inside));
    state.SetLabel(element->typeTag().toStdString());
}
BENCHMARK(singleKind)->DenseRange(0, kindCount - 1)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
