// Reading a whole team's training report reply against only parsing the same bytes:
//
//   BareParse/*  the JSON text into ordered maps, as every reply is parsed
//   FromJson/*   the parsed reply into the report: rows, points without duplicates, heart
//                rate, summary and events (gathered, or rebuilt from the route without them)
#include "presentation/tracker/reports/tracker_training_report_models.h"

#include "bench/support/generated_training_report.h"
#include "core/json/ordered_json.h"

#include <benchmark/benchmark.h>

namespace {

const QByteArray &reply(bool withEvents)
{
    static const QByteArray with = bench_session::generatedTeamReportReply(true);
    static const QByteArray without = bench_session::generatedTeamReportReply(false);
    return withEvents ? with : without;
}

QCborMap reportObject(bool withEvents)
{
    return OrderedJson::parse(reply(withEvents))->toMap().value(QStringLiteral("report")).toMap();
}

void BareParse(benchmark::State &state, bool withEvents)
{
    const QByteArray &bytes = reply(withEvents);
    for (auto _ : state)
        benchmark::DoNotOptimize(OrderedJson::parse(bytes));
    state.counters["MiB"] = double(bytes.size()) / (1 << 20);
}

void FromJson(benchmark::State &state, bool withEvents)
{
    const QCborMap report = reportObject(withEvents);
    qsizetype points = 0;
    qsizetype events = 0;
    for (auto _ : state) {
        const auto read = TrackerTrainingReport::fromJson(report);
        points = read->routePoints.size();
        events = read->events.size();
        benchmark::DoNotOptimize(read);
    }
    state.counters["routePoints"] = double(points);
    state.counters["events"] = double(events);
}

} // namespace

BENCHMARK_CAPTURE(BareParse, withEvents, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FromJson, withEvents, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BareParse, withoutEvents, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FromJson, withoutEvents, false)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
