// TgState::hitTest on a board of 1,000 mixed elements: a miss walks every element from the top
// down, so it is the slowest answer the canvas waits for on a press (aim: well under 1 ms).
#include "presentation/training_graphics/training_graphics_state.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

// Elements of every kind the board's tools draw, spread over the left 900 x 600 of the field.
std::unique_ptr<TgState> mixedBoard(int count)
{
    auto state = std::make_unique<TgState>(0, QString());
    QRandomGenerator random(20260115);
    const auto somewhere = [&random] {
        return QPointF(40 + random.bounded(820.0), 40 + random.bounded(520.0));
    };
    const TgTool dragTools[] = {TgTool::line, TgTool::rect,   TgTool::circle, TgTool::curve,
                                TgTool::zigzag, TgTool::spring, TgTool::spiral, TgTool::wavy};
    for (int i = 0; i < count; ++i) {
        const QPointF at = somewhere();
        switch (i % 10) {
        case 8:
            state->setTool(TgTool::text);
            state->onTap(at);
            break;
        case 9:
            state->setActiveStamp(QStringLiteral("velmoranda://ball"));
            state->onTap(at);
            break;
        default: {
            const TgTool tool = dragTools[i % 8];
            state->setTool(tool);
            state->onPanStart(at);
            // A freehand route with a few turns; the other tools follow the pointer to its end.
            for (int step = 1; step <= 4; ++step)
                state->onPanUpdate(at + QPointF(20.0 * step, (step % 2 ? 18.0 : -18.0)));
            state->onPanEnd();
            break;
        }
        }
    }
    state->clearSelection();
    return state;
}

TgState &board()
{
    static std::unique_ptr<TgState> state = mixedBoard(1000);
    return *state;
}

void BM_HitTestMiss(benchmark::State &bench)
{
    TgState &state = board();
    const QPointF away(1010, 650);
    if (state.hitTest(away))
        bench.SkipWithError("the probe point hits an element");
    for (auto _ : bench)
        benchmark::DoNotOptimize(state.hitTest(away));
    bench.counters["elements"] = double(state.elements().size());
}
BENCHMARK(BM_HitTestMiss)->Unit(benchmark::kMicrosecond);

void BM_HitTestOverTheBoard(benchmark::State &bench)
{
    TgState &state = board();
    QRandomGenerator random(7);
    std::vector<QPointF> probes;
    for (int i = 0; i < 256; ++i)
        probes.emplace_back(random.bounded(1050.0), random.bounded(680.0));
    std::size_t next = 0;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(state.hitTest(probes[next]));
        next = (next + 1) % probes.size();
    }
}
BENCHMARK(BM_HitTestOverTheBoard)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
