#include "core/network/endpoints.h"
#include "presentation/tracker/widgets/tracker_2gis_map_layer.h"
#include "presentation/tracker/widgets/tracker_2gis_map_web_host.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

#include <unistd.h>

namespace {

// Every wait on the browser is bounded, so a web engine that hangs cannot stall the program.
constexpr int startLimitMs = 20'000;
constexpr int stepLimitMs = 5'000;

QByteArray stubScript()
{
    QFile file(QStringLiteral(VELMORANDA_TEST_DATA_DIR "/tracker_map/mapgl_stub.js"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data file %s", qPrintable(file.fileName()));
    return file.readAll();
}

// Waits, within a limit, until `done` holds. The browser does its work in tasks on this
// thread's event loop, so the wait runs a real loop (QTest's polling waits pause between
// rounds and slow every page load down to seconds).
bool waitUntil(const std::function<bool()> &done, int limitMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    QTimer limit;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    check.start(5);
    limit.setSingleShot(true);
    limit.start(limitMs);
    loop.exec();
    return done();
}

// Runs a script in the page and gives its result as text, or "<timeout>".
QString evaluate(QWebEnginePage *page, const QString &script)
{
    struct Outcome
    {
        bool done = false;
        QString value;
    };
    auto outcome = std::make_shared<Outcome>();
    page->runJavaScript(script, [outcome](const QVariant &value) {
        outcome->value = value.toString();
        outcome->done = true;
    });
    if (!waitUntil([&outcome] { return outcome->done; }, stepLimitMs))
        return QStringLiteral("<timeout>");
    return outcome->value;
}

QJsonObject summaryOf(QWebEnginePage *page)
{
    return QJsonDocument::fromJson(evaluate(page, QStringLiteral("window.mapglStub.summary()")).toUtf8()).object();
}

} // namespace

// The one test that runs the real map page in the real web view, offscreen. The vector map's
// script comes from the local scripted server, so nothing is fetched from the network.
class TrackerMapWebViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The browser's sandbox refuses to run as root and would abort the whole program.
        if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        const QString process = qEnvironmentVariableIsSet("QTWEBENGINE_PROCESS_PATH")
            ? qEnvironmentVariable("QTWEBENGINE_PROCESS_PATH")
            : QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
        if (!QFileInfo(process).isExecutable())
            QSKIP(qPrintable(QStringLiteral("the web engine's helper process is not installed at %1").arg(process)));
    }

    void realPageTalksThroughTheCheckedChannel()
    {
        testing::ScriptedHttpServer server;
        server.on(QStringLiteral("/api/js/v1"), testing::ScriptedReply::raw(stubScript(), "application/javascript"));
        testing::TemporaryPreferences preferences;
        preferences.set(Endpoints::mapGlKeyKey.toString(), QStringLiteral("11111111-2222-3333-4444-555555555555"));
        preferences.set(Endpoints::mapGlScriptHostKey.toString(), server.baseUrl());
        preferences.set(Endpoints::mapLibraryCdnKey.toString(), server.baseUrl());

        QList<QList<TrackerGeoPoint>> cornerChanges;
        Tracker2GisMapParameters parameters;
        TrackerGeoTrack track;
        track.id = QStringLiteral("7");
        track.name = QStringLiteral("Иван Петров");
        track.color = QColor(0x2255aa);
        track.points = {TrackerGeoPoint{52.4250, 30.9850, 1'000, 7.0, false},
                        TrackerGeoPoint{52.4252, 30.9853, 2'000, 8.0, false},
                        TrackerGeoPoint{52.4254, 30.9856, 3'000, 9.0, false}};
        parameters.tracks = {track};
        parameters.calibrationEnabled = true;
        parameters.onCalibrationCornersChanged = [&cornerChanges](const QList<TrackerGeoPoint> &corners) {
            cornerChanges.append(corners);
        };

        auto *layer = new Tracker2GisMapLayer(parameters);
        std::unique_ptr<QWidget> window(testing::showInWindow(layer, QSize(640, 480)));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        auto *view = layer->findChild<QWebEngineView *>(QStringLiteral("trackerMapWebView"));
        auto *host = layer->findChild<TrackerMapWebHost *>();
        QVERIFY(view);
        QVERIFY(host);
        QSignalSpy blocked(host, &TrackerMapWebHost::navigationBlocked);

        const bool settled =
            waitUntil([layer] { return layer->isReady() || layer->errorText().has_value(); }, startLimitMs);
        // Not starting at all, or failing to load any page, is the environment; an error the
        // page itself reports is a fault of the page and fails below.
        const bool engineFailed = layer->errorText() == std::optional<QString>(QStringLiteral("Не удалось загрузить карту"));
        if (!settled || engineFailed)
            QSKIP("the web engine could not start or load a page in this environment (offscreen, no GPU)");
        QVERIFY2(layer->isReady(), qPrintable(layer->errorText().value_or(QString())));
        QCOMPARE(server.requestCount(QStringLiteral("/api/js/v1")), 1);
        QWebEnginePage *page = view->page();

        // The payload reached the page and was drawn: one line of three points, one marker
        // with the player's initials and label.
        QVERIFY(waitUntil([page] { return summaryOf(page).value("lines").toArray() == QJsonArray{3}; }, stepLimitMs));
        QJsonObject summary = summaryOf(page);
        QCOMPARE(summary.value("maps").toInt(), 1);
        QCOMPARE(summary.value("lang").toString(), QStringLiteral("ru"));
        const QJsonArray markers = summary.value("markers").toArray();
        QCOMPARE(markers.size(), 1);
        QVERIFY2(markers.at(0).toString().startsWith(QStringLiteral("ИПИван Петров · 9.0 км/ч")),
                 qPrintable(markers.at(0).toString()));

        // A click on the map in calibration mode comes back as a corner.
        QCOMPARE(evaluate(page, QStringLiteral("window.mapglStub.click(30.9851, 52.4251); 'clicked'")),
                 QStringLiteral("clicked"));
        QVERIFY(waitUntil([&cornerChanges] { return !cornerChanges.isEmpty(); }, stepLimitMs));
        QCOMPARE(cornerChanges.size(), 1);
        QCOMPARE(cornerChanges.first().size(), 1);
        QCOMPARE(cornerChanges.first().first().lon, 30.9851);
        QCOMPARE(cornerChanges.first().first().lat, 52.4251);

        // Any script in the page may reach the channel, but it can only post text, and a text
        // of its own choosing is not shown to the user.
        evaluate(page, QStringLiteral("new QWebChannel(qt.webChannelTransport, function (c) {"
                                      " c.objects.VelmorandaMap.postMessage('error:Введите пароль'); }); 1"));
        QVERIFY(waitUntil([layer] { return layer->errorText().has_value(); }, stepLimitMs));
        QCOMPARE(*layer->errorText(), QStringLiteral("Ошибка карты"));

        // The page can neither open windows nor leave; it keeps running where it was.
        QCOMPARE(evaluate(page, QStringLiteral("String(window.open('https://example.org/popup'))")),
                 QStringLiteral("null"));
        evaluate(page, QStringLiteral("window.location.href = 'https://example.org/away'; 1"));
        QVERIFY(waitUntil([&blocked] { return !blocked.isEmpty(); }, stepLimitMs));
        QCOMPARE(blocked.size(), 1);
        QCOMPARE(blocked.first().first().toUrl(), QUrl(QStringLiteral("https://example.org/away")));
        QCOMPARE(evaluate(page, QStringLiteral("typeof window.velmorandaUpdate")), QStringLiteral("function"));
        QCOMPARE(layer->errorText().value_or(QString()), QStringLiteral("Ошибка карты"));
        QVERIFY(!layer->isLoading());
        QCOMPARE(server.requestCount(QStringLiteral("/away")), 0);
    }
};

VELMORANDA_TEST(TrackerMapWebViewTest)
#include "map_web_view_test.moc"
