#include "engine/plugin_registry.h"
#include "platform/web_view.h"
#include "presentation/tracker/reports/tracker_export_viewer.h"
#include "presentation/tracker/reports/tracker_report_csv.h"
#include "presentation/tracker/reports/tracker_report_data_uri.h"
#include "presentation/tracker/reports/tracker_report_export_uris.h"
#include "presentation/tracker/reports/tracker_report_pdf.h"
#include "tests/support/file_dialogs_double.h"
#include "tests/support/manual_clock.h"
#include "tests/support/platform_doubles.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "tests/tracker_report_export/report_fixtures.h"
#include "toolkit/snack_bar.h"

#include <QLabel>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using testing::ScriptedReply;

namespace {

class FakeWebView final : public platform::WebView
{
public:
    FakeWebView(platform::WebViewOptions options, QWidget *parent)
        : options(std::move(options))
        , m_widget(new QWidget(parent))
    {
        m_widget->setObjectName(this->options.objectName);
    }
    ~FakeWebView() override { delete m_widget.data(); }

    QWidget *widget() const override { return m_widget; }
    bool loadHtml(const QString &html, const QUrl &baseUrl) override
    {
        pages.append(html);
        baseUrls.append(baseUrl);
        return html.toUtf8().size() <= options.maxPageBytes;
    }
    void runScript(const QString &script) override { scripts.append(script); }

    bool allows(const QString &address) const { return options.navigationPolicy({QUrl(address), true, false}); }

    const platform::WebViewOptions options;
    QStringList pages;
    QList<QUrl> baseUrls;
    QStringList scripts;

private:
    QPointer<QWidget> m_widget;
};

class FakeWebViewFactory final : public platform::WebViewFactory
{
public:
    std::unique_ptr<platform::WebView> create(const platform::WebViewOptions &options, QWidget *parent) override
    {
        auto view = std::make_unique<FakeWebView>(options, parent);
        last = view.get();
        return view;
    }
    FakeWebView *last = nullptr;
};

QByteArray smallPdf()
{
    static const QByteArray bytes = [] {
        TrackerTrainingReport report = reporttest::teamReport();
        report.players = {report.players.first(), report.players.at(1)};
        return testing::finishTask(TrackerReportPdf::build(report, {}, {u"player_pages"_s}))->value();
    }();
    return bytes;
}

QUrl dataUri(const QString &mediaType, const QByteArray &bytes, const QString &fileName = QString())
{
    TrackerReportDataUri data;
    data.mediaType = mediaType;
    data.parameters = {{u"charset"_s, u"utf-8"_s}};
    if (!fileName.isEmpty())
        data.parameters.append({u"filename"_s, fileName});
    data.bytes = bytes;
    return data.toUrl();
}

} // namespace

class ExportViewerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<testing::ManualClock>(QDateTime(QDate(2026, 3, 9), QTime(9, 0), Qt::UTC));
        m_server = std::make_unique<testing::ScriptedHttpServer>();
        m_dialog = std::make_shared<testing::FileDialogsDouble>();
        m_opener = std::make_shared<testing::RecordingUrlOpener>();
        m_webViews = std::make_shared<FakeWebViewFactory>();
        auto &registry = engine::PluginRegistry::instance();
        registry.reset();
        registry.publish<platform::FileDialogs>(m_dialog);
        registry.publish<platform::UrlOpener>(m_opener);
        registry.publish<platform::WebViewFactory>(m_webViews);
    }

    void cleanup()
    {
        m_window.reset();
        engine::PluginRegistry::instance().reset();
        m_server.reset();
        m_clock.reset();
    }

    void serverAnswersAreToldApart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("pdf") << u"/export_training_report_pdf.php"_s
                             << ScriptedReply::raw(smallPdf(), "application/pdf") << u"exportPdfView"_s;
        QTest::newRow("pdf as octet-stream") << u"/export_training_report_pdf.php"_s
                                             << ScriptedReply::raw(smallPdf(), "application/octet-stream")
                                             << u"exportPdfView"_s;
        QTest::newRow("html page") << u"/export_training_report_pdf.php"_s
                                   << ScriptedReply::raw("  <html><body>Отчёт</body></html>", "text/plain")
                                   << u"exportWebView"_s;
        QTest::newRow("csv by address") << u"/export_training_report_csv.php"_s
                                        << ScriptedReply::raw("\"a\";\"b\"", "text/plain") << u"exportCsvPreview"_s;
        QTest::newRow("csv by disposition")
            << u"/export.php"_s
            << [] {
                   ScriptedReply reply = ScriptedReply::raw("a;b", "application/octet-stream");
                   reply.headers = {{"Content-Disposition", "attachment; filename=\"r.csv\""}};
                   return reply;
               }()
            << u"exportCsvPreview"_s;
    }

    void serverAnswersAreToldApart()
    {
        QFETCH(QString, path);
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, shown);
        m_server->on(path, reply);
        TrackerExportViewer *viewer = open(m_server->url(path));
        QVERIFY(waitForLoad(viewer));
        QVERIFY(viewer->findChild<QWidget *>(shown));
        QVERIFY(!viewer->findChild<QWidget *>(u"exportFailedPanel"_s));
    }

    void failuresShowThePanel_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error") << ScriptedReply::html(502) << u"Ошибка выгрузки (502)"_s;
        QTest::newRow("capital doctype as plain text")
            << ScriptedReply::raw("<!DOCTYPE html><html></html>", "text/plain")
            << u"Сервер вернул неподдерживаемый формат отчёта."_s;
        QTest::newRow("four bytes are no pdf") << ScriptedReply::raw("%PDF", "application/octet-stream")
                                               << u"Сервер вернул неподдерживаемый формат отчёта."_s;
        QTest::newRow("pdf that cannot be opened")
            << ScriptedReply::raw("%PDF-1.7 garbage", "application/pdf") << u"Некорректный PDF отчёта."_s;
    }

    void failuresShowThePanel()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        m_server->on(u"/export_training_report_pdf.php"_s, reply);
        TrackerExportViewer *viewer = open(m_server->url(u"/export_training_report_pdf.php"_s));
        QVERIFY(waitForLoad(viewer));
        QVERIFY(viewer->findChild<QWidget *>(u"exportFailedPanel"_s));
        QCOMPARE(text(viewer, u"exportStateTitle"_s), u"Не удалось открыть отчёт"_s);
        QCOMPARE(text(viewer, u"exportStateText"_s), message);
    }

    void retryLoadsAgain()
    {
        m_server->enqueue(u"/export_training_report_pdf.php"_s, ScriptedReply::html(500));
        m_server->on(u"/export_training_report_pdf.php"_s, ScriptedReply::raw(smallPdf(), "application/pdf"));
        TrackerExportViewer *viewer = open(m_server->url(u"/export_training_report_pdf.php"_s));
        QVERIFY(waitForLoad(viewer));
        testing::click(testing::findByName<QPushButton>(viewer, u"exportRetry"_s));
        QCOMPARE(text(viewer, u"exportStateTitle"_s), u"Формируем документ"_s);
        QVERIFY(waitForLoad(viewer));
        QVERIFY(viewer->findChild<QPdfView *>(u"exportPdfView"_s));
        QCOMPARE(m_server->requestCount(u"/export_training_report_pdf.php"_s), 2);
    }

    void stalledServerTimesOutAfterFortyFiveSeconds()
    {
        m_server->on(u"/export_training_report_pdf.php"_s, ScriptedReply::stall());
        TrackerExportViewer *viewer = open(m_server->url(u"/export_training_report_pdf.php"_s));
        QSignalSpy loaded(viewer, &TrackerExportViewer::loadFinished);
        QTRY_COMPARE(m_server->requestCount(u"/export_training_report_pdf.php"_s), 1);
        m_clock->advance(44s);
        QCOMPARE(loaded.size(), 0);
        m_clock->advance(1s);
        QTRY_COMPARE(loaded.size(), 1);
        QVERIFY(viewer->findChild<QWidget *>(u"exportFailedPanel"_s));
    }

    void localPayloads_data()
    {
        QTest::addColumn<QUrl>("uri");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("pdf") << dataUri(u"application/pdf"_s, smallPdf()) << u"exportPdfView"_s << QString();
        QTest::newRow("csv") << TrackerReportCsv::buildUri(reporttest::teamReport()) << u"exportCsvPreview"_s << QString();
        QTest::newRow("html") << dataUri(u"text/html"_s, "<html>ok</html>") << u"exportWebView"_s << QString();
        QTest::newRow("not a pdf") << dataUri(u"application/pdf"_s, "<html>") << u"exportFailedPanel"_s
                                   << u"Некорректный PDF отчёта."_s;
        QTest::newRow("other type") << dataUri(u"image/png"_s, "x") << u"exportFailedPanel"_s
                                    << u"Неподдерживаемый локальный формат отчёта."_s;
        QTest::newRow("html too large for the web view")
            << dataUri(u"text/html"_s, QByteArray(3 * 1024 * 1024, 'a')) << u"exportFailedPanel"_s
            << u"Отчёт слишком большой для встроенного просмотра."_s;
    }

    void localPayloads()
    {
        QFETCH(QUrl, uri);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        TrackerExportViewer *viewer = open(uri);
        QVERIFY(waitForLoad(viewer));
        QVERIFY(viewer->findChild<QWidget *>(shown));
        if (!message.isEmpty())
            QCOMPARE(text(viewer, u"exportStateText"_s), message);
    }

    void localCsvIsPreviewedAsItIs()
    {
        const TrackerTrainingReport report = reporttest::teamReport();
        TrackerExportViewer *viewer = open(TrackerReportCsv::buildUri(report));
        QVERIFY(waitForLoad(viewer));
        // The text edit keeps lines, not their CR LF ends.
        const QString shown = viewer->findChild<QPlainTextEdit *>(u"exportCsvPreview"_s)->toPlainText();
        QVERIFY(shown.startsWith(QChar(0xFEFF)));
        QCOMPARE(shown, TrackerReportCsv::text(report).replace(u"\r\n"_s, u"\n"_s));
    }

    void htmlStaysOnItsOwnHost()
    {
        m_server->on(u"/export_training_report_pdf.php"_s, ScriptedReply::raw("<html>r</html>", "text/html"));
        TrackerExportViewer *viewer = open(m_server->url(u"/export_training_report_pdf.php"_s));
        QVERIFY(waitForLoad(viewer));
        FakeWebView *web = m_webViews->last;
        QVERIFY(web);
        QCOMPARE(web->baseUrls.constFirst(), QUrl(m_server->baseUrl() + u'/'));
        QVERIFY(web->allows(m_server->url(u"/other.php"_s).toString()));
        QVERIFY(web->allows(u"about:blank"_s));
        QVERIFY(web->allows(u"data:text/html,x"_s));
        QVERIFY(!web->allows(u"https://elsewhere.example/x"_s));
        QVERIFY(!web->allows(u"file:///etc/passwd"_s));
        QVERIFY(!web->allows(u"javascript:alert(1)"_s));
    }

    void twoQuickSavesOpenOneDialog()
    {
        TrackerExportViewer *viewer = open(dataUri(u"application/pdf"_s, smallPdf(), u"Отчёт: сессия / 412.pdf"_s));
        QVERIFY(waitForLoad(viewer));
        auto *save = testing::findByName<QPushButton>(viewer, u"exportSavePdf"_s);
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(m_dialog->saveCount(), 1);
        QCOMPARE(save->text(), u"Сохраняю…"_s);
        QVERIFY(!save->isEnabled());
        const platform::SaveFileRequest request = m_dialog->saveRequests.constFirst();
        QCOMPARE(request.title, u"Сохранить отчёт Велморанды"_s);
        QCOMPARE(request.allowedExtensions, QStringList{u"pdf"_s});
        QCOMPARE(request.suggestedName, u"Отчёт_сессия_412.pdf"_s);
        QCOMPARE(request.bytes, smallPdf());

        QSignalSpy saved(viewer, &TrackerExportViewer::saveFinished);
        m_dialog->answerSaved(u"/home/coach/report.pdf"_s);
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(toolkit::SnackBar::current(viewer)->message(), u"PDF сохранён: /home/coach/report.pdf"_s);
        QVERIFY(save->isEnabled());
        QCOMPARE(save->text(), u"Сохранить PDF"_s);
    }

    void failedPdfSaveSaysSo()
    {
        TrackerExportViewer *viewer = open(dataUri(u"application/pdf"_s, smallPdf()));
        QVERIFY(waitForLoad(viewer));
        testing::click(testing::findByName<QPushButton>(viewer, u"exportSavePdf"_s));
        QSignalSpy saved(viewer, &TrackerExportViewer::saveFinished);
        m_dialog->answerFailed(u"Нет места на диске"_s);
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(toolkit::SnackBar::current(viewer)->message(), u"Не удалось сохранить PDF: Нет места на диске"_s);
    }

    void htmlSaveFetchesTheServersPdf()
    {
        const QString path = u"/export_training_report_pdf.php"_s;
        m_server->respondWith(path, [](const testing::RecordedRequest &request) -> std::optional<ScriptedReply> {
            if (request.queryValue(u"download"_s) == u"1")
                return ScriptedReply::raw(smallPdf(), "application/pdf");
            return ScriptedReply::raw("<html>r</html>", "text/html");
        });
        TrackerExportViewer *viewer = open(TrackerReportExportUris(m_server->baseUrl()).pdfExportUri(412, 3, {}, {}, {}));
        QVERIFY(waitForLoad(viewer));
        QVERIFY(viewer->findChild<QWidget *>(u"exportWebView"_s));
        testing::click(testing::findByName<QPushButton>(viewer, u"exportSavePdf"_s));
        QTRY_COMPARE(m_dialog->saveCount(), 1);
        const testing::RecordedRequest forced = m_server->lastRequest(path);
        QCOMPARE(forced.queryValue(u"format"_s), u"pdf"_s);
        QCOMPARE(forced.queryValue(u"attachment"_s), u"1"_s);
        QCOMPARE(m_dialog->saveRequests.constFirst().suggestedName, u"velmoranda_session_412_2026-03-09.pdf"_s);
        m_dialog->answerCancelled();
    }

    void htmlSaveWithoutPdfOpensPrinting()
    {
        m_server->on(u"/export_training_report_pdf.php"_s, ScriptedReply::raw("<html>r</html>", "text/html"));
        TrackerExportViewer *viewer = open(m_server->url(u"/export_training_report_pdf.php"_s));
        QVERIFY(waitForLoad(viewer));
        QSignalSpy saved(viewer, &TrackerExportViewer::saveFinished);
        testing::click(testing::findByName<QPushButton>(viewer, u"exportSavePdf"_s));
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(m_dialog->saveCount(), 0);
        QCOMPARE(m_webViews->last->scripts, QStringList{u"window.print();"_s});
        QCOMPARE(toolkit::SnackBar::current(viewer)->message(),
                 u"Сервер вернул HTML вместо PDF. Открыта печать — выберите «Сохранить как PDF»."_s);
    }

    void localCsvIsSavedAndAFailedSaveSaysSo()
    {
        const TrackerTrainingReport report = reporttest::teamReport();
        const QUrl uri = TrackerReportCsv::buildUri(report);
        TrackerExportViewer *viewer = open(uri);
        QVERIFY(waitForLoad(viewer));
        testing::click(testing::findByName<QPushButton>(viewer, u"exportCsvDownload"_s));
        QCOMPARE(m_dialog->saveCount(), 1);
        QCOMPARE(m_dialog->saveRequests.constFirst().title, u"Сохранить таблицу отчёта"_s);
        QCOMPARE(m_dialog->saveRequests.constFirst().suggestedName, u"velmoranda_session_412.csv"_s);
        QCOMPARE(m_dialog->saveRequests.constFirst().bytes, TrackerReportCsv::text(report).toUtf8());
        QSignalSpy saved(viewer, &TrackerExportViewer::saveFinished);
        m_dialog->answerFailed(u"Отказано в доступе"_s);
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(toolkit::SnackBar::current(viewer)->message(), u"Не удалось сохранить таблицу: Отказано в доступе"_s);
    }

    void serverCsvOpensOutside()
    {
        m_server->on(u"/export_training_report_csv.php"_s, ScriptedReply::raw("a;b", "text/csv"));
        const QUrl uri = m_server->url(u"/export_training_report_csv.php"_s);
        TrackerExportViewer *viewer = open(uri);
        QVERIFY(waitForLoad(viewer));
        m_opener->succeeds = false;
        testing::click(testing::findByName<QPushButton>(viewer, u"exportCsvDownload"_s));
        QCOMPARE(m_opener->opened, QList<QUrl>{uri});
        QCOMPARE(toolkit::SnackBar::current(viewer)->message(), u"Не удалось выгрузить Excel / CSV."_s);
    }

    void fullScreenToolbarFollowsScrolling()
    {
        TrackerExportViewer *viewer = open(dataUri(u"application/pdf"_s, smallPdf()), true);
        QVERIFY(waitForLoad(viewer));
        auto *view = viewer->findChild<QPdfView *>(u"exportPdfView"_s);
        QScrollBar *bar = view->verticalScrollBar();
        QVERIFY(bar->maximum() > 20);
        bar->setValue(3);
        QTRY_VERIFY(viewer->isToolbarHidden());
        QTRY_VERIFY(viewer->findChild<QWidget *>(u"exportCollapsedControls"_s)->isVisible());
        bar->setValue(50);
        bar->setValue(bar->value() - 5);
        QCoreApplication::processEvents();
        QVERIFY(viewer->isToolbarHidden());
        bar->setValue(bar->value() - 8);
        QTRY_VERIFY(!viewer->isToolbarHidden());
    }

    void dialogToolbarNeverHides()
    {
        TrackerExportViewer *viewer = open(dataUri(u"application/pdf"_s, smallPdf()), false);
        QVERIFY(waitForLoad(viewer));
        viewer->findChild<QPdfView *>(u"exportPdfView"_s)->verticalScrollBar()->setValue(30);
        QCoreApplication::processEvents();
        QVERIFY(!viewer->isToolbarHidden());
    }

    void fileNames_data()
    {
        QTest::addColumn<QUrl>("uri");
        QTest::addColumn<QString>("name");
        QTest::newRow("data address") << dataUri(u"application/pdf"_s, "%PDF-", u"Отчёт: Ёлкин / сессия.pdf"_s)
                                      << u"Отчёт_Ёлкин_сессия.pdf"_s;
        QTest::newRow("only symbols") << dataUri(u"application/pdf"_s, "%PDF-", u": / "_s) << u"report"_s;
        QTest::newRow("session") << QUrl(u"https://s.example/x.php?session_id=412"_s)
                                 << u"velmoranda_session_412_2026-03-09.pdf"_s;
        QTest::newRow("sessions") << QUrl(u"https://s.example/x.php?session_ids=4,5"_s)
                                  << u"velmoranda_sessions_4_5_2026-03-09.pdf"_s;
        QTest::newRow("no team") << QUrl(u"https://s.example/x.php"_s) << u"velmoranda_team_report_2026-03-09.pdf"_s;
    }

    void fileNames()
    {
        QFETCH(QUrl, uri);
        QTEST(tracker_export::defaultPdfFileName(uri, QDate(2026, 3, 9)), "name");
    }

    void forcedPdfAddress()
    {
        const QUrl forced = tracker_export::forcedPdfUri(QUrl(u"https://s.example/e.php?a=1&format=html&html=1&b=2"_s));
        QCOMPARE(forced.query(QUrl::FullyEncoded), u"a=1&format=pdf&b=2&download=1&attachment=1"_s);
    }

private:
    TrackerExportViewer *open(const QUrl &uri, bool fullScreen = false)
    {
        m_window.reset();
        auto *viewer = new TrackerExportViewer(uri, fullScreen, {}, nullptr);
        testing::showInWindow(viewer, QSize(900, 700));
        m_window.reset(viewer->window());
        return viewer;
    }

    bool waitForLoad(TrackerExportViewer *viewer)
    {
        return QTest::qWaitFor([viewer] { return !viewer->isLoading(); }, 10000);
    }

    static QString text(QWidget *root, const QString &name)
    {
        auto *label = root->findChild<QLabel *>(name);
        return label ? label->text() : QString();
    }

    std::unique_ptr<testing::ManualClock> m_clock;
    std::unique_ptr<testing::ScriptedHttpServer> m_server;
    std::shared_ptr<testing::FileDialogsDouble> m_dialog;
    std::shared_ptr<testing::RecordingUrlOpener> m_opener;
    std::shared_ptr<FakeWebViewFactory> m_webViews;
    std::unique_ptr<QWidget> m_window;
};

VELMORANDA_TEST(ExportViewerTest)
#include "export_viewer_test.moc"
