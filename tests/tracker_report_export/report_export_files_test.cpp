#include "presentation/tracker/reports/tracker_report_csv.h"
#include "presentation/tracker/reports/tracker_report_data_uri.h"
#include "presentation/tracker/reports/tracker_report_export_uris.h"
#include "presentation/tracker/reports/tracker_report_svg_charts.h"
#include "presentation/tracker/reports/tracker_report_selection.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_report_export/report_fixtures.h"

#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace reporttest;

Q_DECLARE_METATYPE(TrackerReportPdfExportOptions)

namespace {

// Compares with a golden file; VELMORANDA_WRITE_GOLDEN=1 writes the file instead (and fails,
// so that a written file is always looked at before it is committed).
void compareWithGolden(const QByteArray &actual, const QString &name)
{
    if (qEnvironmentVariableIsSet("VELMORANDA_WRITE_GOLDEN")) {
        QFile file(dataPath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(actual);
        QFAIL("golden file written");
    }
    QCOMPARE(actual, dataFile(name));
}

const QString apiBase = u"https://club.example/api/tracker"_s;

TrackerTrainingReport csvReport()
{
    TrackerTrainingReport report;
    report.sessionId = 412;
    report.dateLabel = u"09.03.2026"_s;
    TrackerTrainingPlayerRow anna = row(12, u"Анна \"Молния\" Петрова"_s, 1250);
    anna.number = u"7;8"_s;
    anna.duration = u"00:45:00"_s;
    anna.maxSpeedKmh = 27.4;
    anna.accelerations = 14;
    anna.decelerations = 11;
    anna.sprintCount = 3;
    anna.playerLoad = 87.25;
    anna.avgBpm = 150.5;
    anna.maxBpm = 182;
    TrackerTrainingPlayerRow formula = row(13, u"=HYPERLINK(\"http://x\")"_s, 0);
    formula.number = u"-3"_s;
    report.players = {anna, formula};
    return report;
}

} // namespace

class ReportExportFilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void serverPdfAddress_data()
    {
        QTest::addColumn<QList<qint64>>("players");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<TrackerReportPdfExportOptions>("options");
        QTest::addColumn<QString>("golden");
        TrackerReportPdfExportOptions bare;
        bare.includeLogo = false;
        bare.includePhotos = false;
        QTest::newRow("defaults") << QList<qint64>{} << QStringList{} << bare << u"pdf_address_default.txt"_s;
        TrackerReportPdfExportOptions noCharts;
        noCharts.includeCharts = false;
        noCharts.includePlayerPages = false;
        QTest::newRow("players and escaped sections")
            << QList<qint64>{0, -5, 17, 23} << QStringList{u"summary"_s, u"a b&c"_s} << noCharts
            << u"pdf_address_players.txt"_s;
    }

    void serverPdfAddress()
    {
        QFETCH(QList<qint64>, players);
        QFETCH(QStringList, sections);
        QFETCH(TrackerReportPdfExportOptions, options);
        QFETCH(QString, golden);
        const QUrl url = TrackerReportExportUris(apiBase).pdfExportUri(412, 3, players, sections, options);
        compareWithGolden(url.toEncoded() + '\n', golden);
    }

    void serverCsvAddress()
    {
        const TrackerReportExportUris uris(apiBase);
        compareWithGolden(uris.csvExportUri(412, 3, {}, {}).toEncoded() + '\n' +
                              uris.csvExportUri(412, 3, {17}, {u"players"_s}).toEncoded() + '\n',
                          u"csv_addresses.txt"_s);
    }

    void localCsvBytes()
    {
        const QUrl uri = TrackerReportCsv::buildUri(csvReport());
        QVERIFY(uri.toEncoded().startsWith("data:text/csv;charset=utf-8;filename=velmoranda_session_412.csv,%EF%BB%BF"));
        const auto data = TrackerReportDataUri::fromUrl(uri);
        QVERIFY(data);
        QCOMPARE(data->mediaType, u"text/csv"_s);
        QCOMPARE(data->parameter(u"filename"_s), u"velmoranda_session_412.csv"_s);
        compareWithGolden(data->bytes, u"report.csv"_s);
    }

    void csvOfReportWithoutRowsIsTheHeader()
    {
        const QByteArray bytes = TrackerReportDataUri::fromUrl(TrackerReportCsv::buildUri(TrackerTrainingReport()))->bytes;
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF\"Игрок\";"));
        QVERIFY(!bytes.contains("\r\n"));
        QVERIFY(bytes.endsWith("\"Максимальный пульс, уд/мин\""));
    }

    void csvTakesDiagnosticRowsWhenNoPlayers()
    {
        TrackerTrainingReport report;
        report.diagnosticPlayers = {row(5, u"Диагностика"_s)};
        QVERIFY(TrackerReportCsv::text(report).contains(u"\r\n\"Диагностика\";\"\";\"\";\"0\";\"00:00:00\";\"0.0\""_s));
    }

    void formulaTextsAreDisarmed_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("equals") << u"=1+1"_s << u"\"'=1+1\""_s;
        QTest::newRow("plus") << u"+7"_s << u"\"'+7\""_s;
        QTest::newRow("minus") << u"-3"_s << u"\"'-3\""_s;
        QTest::newRow("at") << u"@SUM(A1)"_s << u"\"'@SUM(A1)\""_s;
        QTest::newRow("tab") << u"\tx"_s << u"\"'\tx\""_s;
        QTest::newRow("carriage return") << u"\rx"_s << u"\"'\rx\""_s;
        QTest::newRow("inner equals stays") << u"a=b"_s << u"\"a=b\""_s;
        QTest::newRow("quote doubled") << u"a\"b"_s << u"\"a\"\"b\""_s;
        QTest::newRow("empty") << QString() << u"\"\""_s;
    }

    void formulaTextsAreDisarmed()
    {
        QFETCH(QString, text);
        QTEST(TrackerReportCsv::textCell(text), "cell");
    }

    void chartsMatchTheirGoldenFiles_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("golden");
        const TrackerTrainingReport report = teamReport();
        const TrackerTrainingReport anna = TrackerReportSelection::filter(report, {12});
        QTest::newRow("route map") << PrintableTrainingReportHtml::mapSvg(report.routePoints, false, report, report.events)
                                   << u"map_route.svg.html"_s;
        QTest::newRow("heat map") << PrintableTrainingReportHtml::mapSvg(report.heatmapPoints, true, report)
                                  << u"map_heat.svg.html"_s;
        QTest::newRow("empty map") << PrintableTrainingReportHtml::mapSvg({}, false, report, report.events)
                                   << u"map_empty.svg.html"_s;
        QTest::newRow("radar") << PrintableTrainingReportHtml::radarSvg(report.players) << u"radar.svg.html"_s;
        QTest::newRow("microcycle") << PrintableTrainingReportHtml::microcycleSvg(report) << u"microcycle.svg.html"_s;
        QTest::newRow("heart rate") << PrintableTrainingReportHtml::hrSvg(anna, anna.heartRatePoints)
                                    << u"heart_rate.svg.html"_s;
        QTest::newRow("speed") << PrintableTrainingReportHtml::speedSvg(report) << u"speed.svg.html"_s;
    }

    void chartsMatchTheirGoldenFiles()
    {
        QFETCH(QString, chart);
        QFETCH(QString, golden);
        compareWithGolden(chart.toUtf8(), golden);
    }

    void routeSegmentsFollowTimeGapsAndBands()
    {
        TrackerTrainingReport report;
        const QList<TrackerReportPoint> points{point(1, u"А"_s, 0, 10, 0.1, 0.5), point(1, u"А"_s, 60000, 10, 0.3, 0.5),
                                               point(1, u"А"_s, 120001, 10, 0.5, 0.5),
                                               point(1, u"А"_s, 121000, 18, 0.5005, 0.5)};
        const QString svg = PrintableTrainingReportHtml::mapSvg(points, false, report);
        // 60000 ms apart: a segment; 60001 ms: none; the last, at exactly the sprint threshold
        // and 0.5 units long, is a sprint segment without an arrow.
        QCOMPARE(svg.count(u"<line x1=\"106.0\""_s), 2);
        QCOMPARE(svg.count(u"<line x1=\"298.0\""_s), 0);
        QCOMPARE(svg.count(u"stroke=\"#DC2626\" stroke-width=\"3.2\" stroke-opacity=\"0.97\""_s), 1);
        QVERIFY(!svg.contains(u"<polygon"_s));
    }

    void heatBlobsWeighAndScale()
    {
        TrackerTrainingReport report;
        TrackerReportPoint light = point(1, u"А"_s, 0);
        light.value = 0;
        TrackerReportPoint heavy = point(1, u"А"_s, 0);
        heavy.value = 4;
        const QString two = PrintableTrainingReportHtml::mapSvg({light, heavy}, true, report);
        QCOMPARE(two.count(u"r=\"18.0\""_s), 2);
        const QString three = PrintableTrainingReportHtml::mapSvg({light, heavy, heavy}, true, report);
        QCOMPARE(three.count(u"r=\"38.0\" fill=\"#dc2626\""_s), 2); // t = 1
        QCOMPARE(three.count(u"r=\"18.5\" fill=\"#519d50\""_s), 1);  // weight 1 of 4
    }

    void onlyTheFirstNinetyEventsAreMarked()
    {
        TrackerTrainingReport report;
        QList<TrackerReportEvent> events;
        for (int i = 0; i < 99; ++i)
            events.append(reportEvent(u"turn"_s, 1, u"А"_s, i));
        events.append(reportEvent(u"gps_gap"_s, 1, u"А"_s, 0));
        events.append(reportEvent(u"sprint"_s, 1, u"А"_s, 0, false));
        const QString svg = PrintableTrainingReportHtml::mapSvg({point(1, u"А"_s, 0)}, false, report, events);
        QCOMPARE(svg.count(u"r=\"7.2\""_s), 90);
        QVERIFY(svg.indexOf(u"fill=\"#DC2626\"/><text"_s) < svg.indexOf(u"fill=\"#2563EB\"/><text"_s));
        QCOMPARE(svg.count(u">S</text>"_s), 0);
    }

    void dataTextsAreEscaped()
    {
        TrackerTrainingReport report;
        report.microcycle = {{u"<Пн & Вт/>"_s, 1, 1, 1}};
        const QString svg = PrintableTrainingReportHtml::microcycleSvg(report);
        QVERIFY(svg.contains(u"&lt;Пн &amp; Вт&#47;&gt;"_s));
        QVERIFY(svg.contains(u"<text x=\"54.0\" y=\"322.0\""_s)); // one day sits at x 54
        QCOMPARE(PrintableTrainingReportHtml::h(u"'\""_s), u"&#39;&quot;"_s);
    }

    void heatColours()
    {
        QCOMPARE(PrintableTrainingReportHtml::heatHex(0), u"#22c55e"_s);
        QCOMPARE(PrintableTrainingReportHtml::heatHex(0.5), u"#7f7642"_s);
        QCOMPARE(PrintableTrainingReportHtml::heatHex(1), u"#dc2626"_s);
    }

    void numberForms_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("fixed1");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("integer");
        QTest::newRow("whole") << 58.0 << u"58.0"_s << u"58.0"_s << u"58"_s;
        QTest::newRow("half") << 2.25 << u"2.3"_s << u"2.25"_s << u"2"_s;
        QTest::newRow("fraction") << 183.42857142857142 << u"183.4"_s << u"183.42857142857142"_s << u"183"_s;
        QTest::newRow("negative half") << -2.5 << u"-2.5"_s << u"-2.5"_s << u"-3"_s;
    }

    void numberForms()
    {
        QFETCH(double, value);
        QTEST(PrintableTrainingReportHtml::fixed1(value), "fixed1");
        QTEST(PrintableTrainingReportHtml::plain(value), "plain");
        QTEST(PrintableTrainingReportHtml::integer(value), "integer");
    }

    void heartRateWithoutBeatsStillCountsItsSamples()
    {
        TrackerTrainingReport report;
        const QString svg = PrintableTrainingReportHtml::hrSvg(report, {heartRate(1, u"А"_s, 5, 0), heartRate(1, u"А"_s, 5, 0)});
        QVERIFY(svg.contains(u"Нет данных ЧСС"_s));
        QVERIFY(!svg.contains(u"<path"_s));
        QVERIFY(svg.contains(u">2 точек ЧСС · средняя — уд/мин · максимум — уд/мин<"_s));
    }

    void speedThresholdAboveTheScaleIsNotDrawn()
    {
        TrackerTrainingReport report;
        report.speedZones = {{u"Высокая"_s, 40, 0, 0, 0}, {u"Спринт"_s, 20, 0, 0, 0}};
        TrackerReportPoint broken = point(1, u"А"_s, 2000, 10);
        broken.breakBefore = true;
        report.routePoints = {point(1, u"А"_s, 1000, 12), broken};
        const QString svg = PrintableTrainingReportHtml::speedSvg(report);
        QVERIFY(!svg.contains(u"HIR "_s));
        QVERIFY(svg.contains(u">SPR 20.0 км/ч<"_s));
        QCOMPARE(svg.count(u'M'), 2); // the break starts a second stroke
    }
};

VELMORANDA_TEST(ReportExportFilesTest)
#include "report_export_files_test.moc"
