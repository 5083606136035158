#include "presentation/innovation/innovation_history_list.h"

#include <QApplication>
#include <QCborMap>
#include <QListView>

#include <benchmark/benchmark.h>

namespace {

constexpr int pageSize = 20;

QList<QCborMap> page(int first)
{
    QList<QCborMap> records;
    for (int i = 0; i < pageSize; ++i) {
        QCborMap record;
        record.insert(QStringLiteral("id"), first + i);
        record.insert(QStringLiteral("started_at"), QStringLiteral("2025-03-01 10:%1").arg(i, 2, 10, QLatin1Char('0')));
        record.insert(QStringLiteral("reps"), 10 + i);
        record.insert(QStringLiteral("duration_sec"), 61.5);
        records << record;
    }
    return records;
}

// One page appended to a shown tab already holding `existing` rows, laid out and painted.
void appendPage(benchmark::State &state, int existing)
{
    const QList<QCborMap> next = page(existing + 1);
    for (auto _ : state) {
        state.PauseTiming();
        InnovationHistoryList list(InnovationKind::Ai);
        list.resize(480, 800);
        list.show();
        for (int first = 1; first <= existing; first += pageSize)
            list.append(page(first));
        QCoreApplication::processEvents();
        state.ResumeTiming();

        list.append(next);
        list.view()->doItemsLayout();
        list.view()->viewport()->repaint();
        QCoreApplication::processEvents();
    }
}

void firstPageToEmptyTab(benchmark::State &state)
{
    appendPage(state, 0);
}

void page50ToTabOf980(benchmark::State &state)
{
    appendPage(state, 980);
}

BENCHMARK(firstPageToEmptyTab)->Unit(benchmark::kMicrosecond);
BENCHMARK(page50ToTabOf980)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
