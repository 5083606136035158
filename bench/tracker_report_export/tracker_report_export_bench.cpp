// The generated team training report (bench/support) as the reply reader makes it: 25 players,
// 90 minutes, one fix every 1.08 s (about 125,000 route points), 25 x 5,400 heart-rate
// samples, a microcycle and the journal's events.
#include "presentation/tracker/reports/tracker_report_pdf.h"
#include "presentation/tracker/reports/tracker_report_pdf_fonts.h"
#include "presentation/tracker/reports/tracker_report_selection.h"
#include "presentation/tracker/reports/tracker_report_svg_charts.h"
#include "presentation/tracker/reports/tracker_report_svg_picture.h"
#include "presentation/tracker/reports/tracker_training_report_models.h"

#include "bench/support/generated_training_report.h"
#include "core/json/ordered_json.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const TrackerTrainingReport &report()
{
    static const TrackerTrainingReport generated = [] {
        const auto reply = OrderedJson::parse(bench_session::generatedTeamReportReply(true));
        return *TrackerTrainingReport::fromJson(reply->toMap().value(u"report"_s).toMap());
    }();
    return generated;
}

void OnePassOverEveryPoint(benchmark::State &state)
{
    const TrackerTrainingReport &source = report();
    for (auto _ : state) {
        double sum = 0;
        for (const TrackerReportPoint &point : source.routePoints)
            sum += point.speedKmh + double(point.playerId.value_or(0));
        for (const TrackerHeartRatePoint &sample : source.heartRatePoints)
            sum += double(sample.bpm);
        for (const TrackerReportEvent &event : source.events)
            sum += event.x;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["route_points"] = double(source.routePoints.size());
}

void FilterToOnePlayer(benchmark::State &state)
{
    const qint64 seventh = *report().players.at(6).playerId;
    for (auto _ : state)
        benchmark::DoNotOptimize(TrackerReportSelection::filter(report(), {seventh}));
}

void FilterToAllPlayers(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(TrackerReportSelection::filter(report(), {}));
}

QString svg(const QString &chart)
{
    return TrackerReportSvgPicture::svgOf(chart);
}

// The chart set the report screen hands to the PDF: the team's charts and each player's
// route and speed, every player's narrowed from the whole report.
QHash<QString, QString> charts(const TrackerTrainingReport &team)
{
    using Chart = PrintableTrainingReportHtml;
    QHash<QString, QString> set{
        {u"route"_s, svg(Chart::mapSvg(team.routePoints, false, team, team.events))},
        {u"heatmap"_s, svg(Chart::mapSvg(team.routePoints, true, team))},
        {u"radar"_s, svg(Chart::radarSvg(team.players))},
        {u"microcycle"_s, svg(Chart::microcycleSvg(team))},
    };
    for (qsizetype i = 0; i < team.players.size(); ++i) {
        const TrackerTrainingPlayerRow &row = team.players.at(i);
        const TrackerTrainingReport one = TrackerReportSelection::filter(team, {*row.playerId});
        set.insert(u"route:"_s + QString::number(*row.playerId), svg(Chart::mapSvg(one.routePoints, false, one, one.events)));
        set.insert(u"speed:"_s + QString::number(*row.playerId), svg(Chart::speedSvg(one)));
    }
    return set;
}

void PdfWithCharts(benchmark::State &state)
{
    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto pdf = TrackerReportPdf::render(report(), charts(report()), {});
        if (!pdf.ok())
            state.SkipWithError(qPrintable(pdf.error()));
        bytes = pdf->size();
    }
    state.counters["pdf_bytes"] = double(bytes);
}

void PdfWithoutCharts(benchmark::State &state)
{
    qsizetype bytes = 0;
    for (auto _ : state) {
        const auto pdf = TrackerReportPdf::render(report(), {}, {});
        bytes = pdf.ok() ? pdf->size() : 0;
    }
    state.counters["pdf_bytes"] = double(bytes);
}

} // namespace

BENCHMARK(OnePassOverEveryPoint)->Unit(benchmark::kMillisecond);
BENCHMARK(FilterToOnePlayer)->Unit(benchmark::kMillisecond);
BENCHMARK(FilterToAllPlayers)->Unit(benchmark::kMillisecond);
BENCHMARK(PdfWithCharts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PdfWithoutCharts)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv); // the PDF sets its text in fonts of the application
    TrackerReportPdfFonts::regular();
    TrackerReportPdfFonts::bold();
    report();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
