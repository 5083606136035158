#include "presentation/tracker/reports/tracker_report_pdf.h"
#include "presentation/tracker/reports/tracker_report_pdf_fonts.h"
#include "presentation/tracker/reports/tracker_report_selection.h"
#include "presentation/tracker/reports/tracker_report_svg_charts.h"
#include "presentation/tracker/reports/tracker_report_svg_picture.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/tracker_report_export/report_fixtures.h"

#include <QBuffer>
#include <QImage>
#include <QPdfDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace reporttest;

namespace {

using Chart = PrintableTrainingReportHtml;

QHash<QString, QString> chartsOf(const TrackerTrainingReport &report)
{
    QHash<QString, QString> charts{
        {u"route"_s, TrackerReportSvgPicture::svgOf(Chart::mapSvg(report.routePoints, false, report, report.events))},
        {u"heatmap"_s, TrackerReportSvgPicture::svgOf(Chart::mapSvg(report.heatmapPoints, true, report))},
        {u"radar"_s, TrackerReportSvgPicture::svgOf(Chart::radarSvg(report.players))},
        {u"microcycle"_s, TrackerReportSvgPicture::svgOf(Chart::microcycleSvg(report))},
    };
    for (qsizetype i = 0; i < report.players.size(); ++i) {
        const TrackerTrainingPlayerRow &row = report.players.at(i);
        const TrackerTrainingReport one = TrackerReportSelection::filter(report, {TrackerReportSelection::playerKey(row, i)});
        const QString key = row.playerId ? QString::number(*row.playerId) : row.name;
        charts.insert(u"route:"_s + key, TrackerReportSvgPicture::svgOf(Chart::mapSvg(one.routePoints, false, one, one.events)));
        charts.insert(u"speed:"_s + key, TrackerReportSvgPicture::svgOf(Chart::speedSvg(one)));
    }
    return charts;
}

Result<QByteArray> buildPdf(const TrackerTrainingReport &report, const QHash<QString, QString> &charts,
                            const QStringList &sections)
{
    return testing::finishTask(TrackerReportPdf::build(report, charts, sections)).value();
}

// Qt Pdf reads a document from a file; a QBuffer is read in the background.
struct LoadedPdf
{
    explicit LoadedPdf(const QByteArray &bytes)
    {
        QFile file(dir.filePath(u"report.pdf"_s));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        file.close();
        document.load(file.fileName());
    }
    QTemporaryDir dir;
    QPdfDocument document;
};

// The text of every page.
QStringList pageTexts(const QByteArray &bytes)
{
    LoadedPdf loaded(bytes);
    QPdfDocument &document = loaded.document;
    QStringList pages;
    for (int page = 0; page < document.pageCount(); ++page)
        pages.append(document.getAllText(page).text());
    return pages;
}

bool near(QColor a, QColor b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class ReportPdfTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everySectionOfATeamReport()
    {
        const TrackerTrainingReport report = teamReport();
        const auto pdf = buildPdf(report, chartsOf(report), {});
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        QVERIFY(pdf->startsWith("%PDF-"));
        const QStringList pages = pageTexts(*pdf);
        // The sections, then a page for each of the three players.
        QVERIFY(pages.size() >= 4);
        const QString all = pages.join(u'\n');
        for (const QString &text : {u"VELMORANDA"_s, u"Отчёт сессии"_s, u"3 игроков"_s, u"Дистанция"_s, u"2531 м"_s,
                                    u"27.4 км/ч"_s, u"141 уд/мин"_s, u"Механика"_s, u"Кардио"_s, u"Тепловая карта"_s,
                                    u"Игроки и показатели"_s, u"Локомоторика"_s, u"Журнал событий"_s, u"Пульс по времени"_s,
                                    u"Профиль и сравнение"_s, u"Периоды / упражнения"_s, u"Разминка"_s, u"Микроцикл"_s,
                                    u"Борис Ёлкин"_s, u"ИИ-анализ"_s})
            QVERIFY2(all.contains(text), qPrintable(text));
        // No page header on the first page; one on every later page.
        QVERIFY(!pages.first().contains(u"3 игроков · сессия #412, 413"_s));
        QVERIFY(pages.at(1).contains(u"3 игроков · сессия #412, 413"_s));
        // Each player's page starts a page of its own (the last page naming the player).
        const auto pageOf = [&pages](const QString &heading) {
            for (qsizetype i = pages.size() - 1; i >= 0; --i) {
                if (pages.at(i).contains(heading))
                    return i;
            }
            return qsizetype(-1);
        };
        QVERIFY(pageOf(u"Анна Петрова · №7"_s) > 0);
        QVERIFY(pageOf(u"Борис Ёлкин"_s) > pageOf(u"Анна Петрова · №7"_s));
    }

    void footersCountThePages()
    {
        TrackerTrainingReport report = teamReport();
        report.players.removeLast();
        const auto pdf = buildPdf(report, {}, {u"player_pages"_s});
        QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
        const QStringList pages = pageTexts(*pdf);
        QCOMPARE(pages.size(), 3);
        QVERIFY(pages.at(0).contains(u"1 / 3"_s));
        QVERIFY(pages.at(1).contains(u"2 / 3"_s));
        QVERIFY(pages.at(1).contains(u"Rovazedodo · 2 игроков · #412, 413"_s));
        QVERIFY(pages.at(1).contains(u"Анна Петрова · №7"_s));
        QVERIFY(pages.at(1).contains(u"Нет GPS-точек игрока"_s)); // no chart given
        QVERIFY(pages.at(2).contains(u"3 / 3"_s));
    }

    void onlyChosenSections()
    {
        const TrackerTrainingReport report = TrackerReportSelection::filter(teamReport(), {12});
        const auto pdf = buildPdf(report, {}, {u"summary"_s, u"hr"_s});
        QVERIFY(pdf.ok());
        const QString text = pageTexts(*pdf).join(u'\n');
        QVERIFY(text.contains(u"Отчёт игрока"_s));
        QVERIFY(text.contains(u"Анна Петрова · №7"_s));
        QVERIFY(text.contains(u"1250 м"_s));
        QVERIFY(text.contains(u"Средний: 150 уд/мин"_s));
        QVERIFY(text.contains(u"Пульс по времени"_s));
        QVERIFY(text.contains(u"Нет временного ряда ЧСС"_s));
        QVERIFY(!text.contains(u"Механика"_s));
        QVERIFY(!text.contains(u"Игроки и показатели"_s));
        QVERIFY(!text.contains(u"ИИ-анализ"_s));
    }

    void reportWithoutRows()
    {
        const auto pdf = buildPdf(TrackerTrainingReport::empty(0, u"Команда"_s), {}, {u"players"_s, u"summary"_s});
        QVERIFY(pdf.ok());
        const QString text = pageTexts(*pdf).join(u'\n');
        QVERIFY(text.contains(u"Нет данных выбранного игрока"_s));
        QVERIFY(text.contains(u"Нет данных выбранного игрока / сессии"_s));
        QVERIFY(text.contains(u"Нет данных"_s));
    }

    void distancesBelowAHundredKeepADecimal_data()
    {
        QTest::addColumn<double>("metres");
        QTest::addColumn<QString>("text");
        QTest::newRow("99.96") << 99.96 << u"100.0 м"_s;
        QTest::newRow("100.4") << 100.4 << u"100 м"_s;
    }

    void distancesBelowAHundredKeepADecimal()
    {
        QFETCH(double, metres);
        QFETCH(QString, text);
        TrackerTrainingReport report = TrackerReportSelection::filter(teamReport(), {12});
        report.summary.totalDistanceM = metres;
        const auto pdf = buildPdf(report, {}, {u"summary"_s});
        QVERIFY(pdf.ok());
        QVERIFY(pageTexts(*pdf).join(u'\n').contains(text));
    }

    void unreadableChartFailsTheExport()
    {
        const auto pdf = buildPdf(teamReport(), {{u"route"_s, u"<svg viewBox=\"0 0 9 9\"><image/></svg>"_s}}, {});
        QVERIFY(!pdf.ok());
        QVERIFY(pdf.error().contains(u"image"_s));
    }

    void documentNamesItsAuthorAndTitle()
    {
        const auto pdf = buildPdf(teamReport(), {}, {u"summary"_s});
        QVERIFY(pdf.ok());
        QVERIFY(pdf->contains("<dc:creator><rdf:Seq><rdf:li>Rovazedodo</rdf:li></rdf:Seq></dc:creator>"));
        LoadedPdf loaded(*pdf);
        QPdfDocument &document = loaded.document;
        QCOMPARE(document.metaData(QPdfDocument::MetaDataField::Title).toString(),
                 u"Rovazedodo · 3 игроков · сессия 412, 413"_s);
        QCOMPARE(document.pagePointSize(0).toSize(), QSize(595, 842));
    }

    void bothFontsAreEmbeddedAsSubsets()
    {
        const QString pdffonts = QStandardPaths::findExecutable(u"pdffonts"_s);
        QVERIFY2(!pdffonts.isEmpty(), "pdffonts (poppler-utils) is missing: run scripts/install-deps");
        const TrackerTrainingReport report = teamReport();
        const auto pdf = buildPdf(report, chartsOf(report), {u"summary"_s, u"maps"_s});
        QVERIFY(pdf.ok());
        QTemporaryDir dir;
        QFile file(dir.filePath(u"report.pdf"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*pdf);
        file.close();
        QProcess process;
        process.start(pdffonts, {file.fileName()});
        QVERIFY(process.waitForFinished(30000));
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
        const auto embedded = [&lines](const QString &font) {
            for (const QString &line : lines) {
                const QStringList columns = line.simplified().split(u' ');
                // name, type…, encoding, emb, sub, uni, object, id
                if (columns.size() >= 7 && columns.constFirst().section(u'+', -1) == font
                    && columns.at(columns.size() - 5) == u"yes")
                    return true;
            }
            return false;
        };
        QVERIFY2(embedded(u"DejaVuSans"_s), qPrintable(lines.join(u'\n')));
        QVERIFY2(embedded(u"DejaVuSans-Bold"_s), qPrintable(lines.join(u'\n')));
        // Qt embeds only the glyphs the text uses: the whole document stays far below the
        // size of either font file.
        QVERIFY(pdf->size() < TrackerReportPdfFonts::boldData().size() / 2);
    }

    void routeFigureIsDrawnWithinItsClip()
    {
        const TrackerTrainingReport report = teamReport();
        const auto pdf = buildPdf(report, chartsOf(report), {u"maps"_s});
        QVERIFY(pdf.ok());
        LoadedPdf loaded(*pdf);
        QPdfDocument &document = loaded.document;
        const QImage page = document.render(0, QSize(1191, 1684)).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!page.isNull());

        const QColor pitch(0xCB, 0xDD, 0xD0), stripeA(0xC7, 0xDA, 0xCC), stripeB(0xD4, 0xE4, 0xD8);
        int top = -1, bottom = -1;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (near(page.pixelColor(x, y), pitch, 1)) {
                    top = top < 0 ? y : top;
                    bottom = y;
                    break;
                }
            }
        }
        QVERIFY(top >= 0);
        const int middle = (top + bottom) / 2;
        int pitchRight = -1, stripeRight = -1, stripeLeft = page.width(), pitchLeft = page.width();
        for (int x = 0; x < page.width(); ++x) {
            const QColor colour = page.pixelColor(x, middle - 20);
            if (near(colour, pitch, 1)) {
                pitchRight = x;
                pitchLeft = std::min(pitchLeft, x);
            }
            if (near(colour, stripeA, 1) || near(colour, stripeB, 1)) {
                stripeRight = x;
                stripeLeft = std::min(stripeLeft, x);
            }
        }
        // The stripes run past the pitch's right edge unless the clip holds them in.
        QVERIFY(stripeRight > 0);
        QVERIFY2(stripeRight < pitchRight, qPrintable(u"%1 %2"_s.arg(stripeRight).arg(pitchRight)));
        QVERIFY(stripeLeft > pitchLeft);

        int routePixels = 0;
        for (int y = top; y <= bottom; ++y) {
            for (int x = pitchLeft; x <= pitchRight; ++x) {
                const QColor c = page.pixelColor(x, y);
                if (c.blue() - c.red() > 80 || (c.green() - c.red() > 80 && c.green() - c.blue() > 40))
                    ++routePixels;
            }
        }
        QVERIFY(routePixels > 50);
    }
};

VELMORANDA_TEST(ReportPdfTest)
#include "report_pdf_test.moc"
