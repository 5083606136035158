// A generated team training: 25 players, 90 minutes, one fix every 1.08 s (125,000 route
// points, some sent twice), 25 x 5,400 heart-rate samples and 300 events.
#include "presentation/tracker/reports/tracker_report_pdf.h"
#include "presentation/tracker/reports/tracker_report_pdf_fonts.h"
#include "presentation/tracker/reports/tracker_report_selection.h"
#include "presentation/tracker/reports/tracker_report_svg_charts.h"
#include "presentation/tracker/reports/tracker_report_svg_picture.h"

#include <QApplication>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int players = 25;
constexpr int fixesPerPlayer = 5000;
constexpr qint64 start = 1767250800000;

const TrackerTrainingReport &report()
{
    static const TrackerTrainingReport generated = [] {
        QRandomGenerator random(20260309);
        TrackerTrainingReport report;
        report.sessionId = 412;
        report.teamName = u"Зенит U17"_s;
        report.dateLabel = u"09.03.2026"_s;
        report.durationLabel = u"01:30:00"_s;
        report.speedZones = {{u"Ходьба"_s, 0, 7, 0, 0}, {u"Бег"_s, 7, 14, 0, 0},
                             {u"Высокая интенсивность"_s, 14, 18, 0, 0}, {u"Спринт"_s, 18, 0, 0, 0}};
        report.microcycle = {{u"Пн"_s, 5200, 400, 30}, {u"Вт"_s, 6100, 520, 42}, {u"Ср"_s, 4800, 300, 25}};
        for (int p = 1; p <= players; ++p) {
            TrackerTrainingPlayerRow row;
            row.playerId = p;
            row.name = u"Игрок Номер%1"_s.arg(p);
            row.number = QString::number(p);
            row.duration = u"01:30:00"_s;
            row.distanceM = 8000 + random.bounded(3000);
            row.maxSpeedKmh = 25 + random.bounded(8.0);
            row.avgBpm = 130 + random.bounded(30);
            row.heartRateSamplesCount = 5400;
            row.gpsPointsCount = fixesPerPlayer;
            report.players.append(row);
            double x = random.generateDouble(), y = random.generateDouble();
            for (int i = 0; i < fixesPerPlayer; ++i) {
                x = std::clamp(x + random.bounded(0.02) - 0.01, 0.0, 1.0);
                y = std::clamp(y + random.bounded(0.02) - 0.01, 0.0, 1.0);
                TrackerReportPoint point;
                point.playerId = p;
                point.playerName = row.name;
                point.x = x;
                point.y = y;
                point.speedKmh = random.bounded(30.0);
                point.timeMs = start + qint64(i * 1080);
                report.routePoints.append(point);
                if (i % 500 == 0)
                    report.routePoints.append(point); // a fix the device sent twice
            }
            for (int s = 0; s < 5400; ++s) {
                TrackerHeartRatePoint sample;
                sample.playerId = p;
                sample.playerName = row.name;
                sample.timeMs = start + qint64(s) * 1000;
                sample.bpm = 110 + random.bounded(70);
                report.heartRatePoints.append(sample);
            }
            for (int e = 0; e < 12; ++e) {
                TrackerReportEvent event;
                event.kind = e % 2 ? u"sprint"_s : u"accel"_s;
                event.title = u"Спринт"_s;
                event.playerId = p;
                event.playerName = row.name;
                event.timeMs = start + qint64(e) * 400000;
                event.hasPoint = true;
                event.x = random.generateDouble();
                event.y = random.generateDouble();
                report.events.append(event);
            }
        }
        report.playersCount = players;
        report.pointsCount = report.routePoints.size();
        report.summary = TrackerReportSelection::summarize(report.players, report.heartRatePoints);
        return report;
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
    for (auto _ : state)
        benchmark::DoNotOptimize(TrackerReportSelection::filter(report(), {7}));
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
