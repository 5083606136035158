#include "core/network/endpoints.h"
#include "engine/plugin_registry.h"
#include "platform/native_plugins.h"
#include "platform/web_view.h"
#include "platform/webview/web_view_loader.h"
#include "presentation/tracker/widgets/tracker_2gis_map_layer.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QOpenGLContext>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

#include <unistd.h>

namespace {

// Every wait on the browser is bounded, so a web engine that hangs cannot stall the program.
constexpr int startLimitMs = 20'000;
constexpr int stepLimitMs = 5'000;

const QString probePrefix = QStringLiteral("velmoranda-test-probe:");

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

bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore.so");
}

// Stands between the layer and the real facility: hands out the real views as they are and
// listens to them. It hears their refused navigations and keeps the answers to the test's own
// probes, which never reach the layer.
class ListeningWebViewFactory final : public platform::WebViewFactory
{
public:
    explicit ListeningWebViewFactory(std::shared_ptr<platform::WebViewFactory> real)
        : m_real(std::move(real))
    {
    }

    std::unique_ptr<platform::WebView> create(const platform::WebViewOptions &options, QWidget *parent) override
    {
        platform::WebViewOptions listened = options;
        listened.onMessage = [this, forward = options.onMessage](const QString &text) {
            if (text.startsWith(probePrefix)) {
                probes.append(text.mid(probePrefix.size()));
                return;
            }
            if (forward)
                forward(text);
        };
        listened.onNavigationBlocked = [this, forward = options.onNavigationBlocked](const QUrl &url) {
            blocked.append(url);
            if (forward)
                forward(url);
        };
        auto view = m_real->create(listened, parent);
        last = view.get();
        return view;
    }

    // Runs `expression` in the page and gives its value as text, or "<timeout>". The answer
    // comes back over the page's channel, the only way out of the page.
    QString evaluate(const QString &expression)
    {
        const QString id = QString::number(++m_probes) + u':';
        // One channel of the test's own, made on the first probe and kept in the page.
        last->runScript(QStringLiteral("(window.velmorandaTestProbe = window.velmorandaTestProbe"
                                       " || new Promise(function (resolve) { new QWebChannel(qt.webChannelTransport,"
                                       " function (c) { resolve(c.objects.VelmorandaMap); }); }))"
                                       ".then(function (bridge) { var v; try { v = String((")
                        + expression
                        + QStringLiteral(")); } catch (e) { v = 'exception: ' + e; } bridge.postMessage('")
                        + probePrefix + id + QStringLiteral("' + v); }); 1"));
        const auto answered = [this, &id] {
            return std::any_of(probes.cbegin(), probes.cend(), [&id](const QString &p) { return p.startsWith(id); });
        };
        if (!waitUntil(answered, stepLimitMs))
            return QStringLiteral("<timeout>");
        for (const QString &probe : std::as_const(probes)) {
            if (probe.startsWith(id))
                return probe.mid(id.size());
        }
        return {};
    }

    QJsonObject summary() { return QJsonDocument::fromJson(evaluate(QStringLiteral("window.mapglStub.summary()")).toUtf8()).object(); }

    platform::WebView *last = nullptr;
    QStringList probes;
    QList<QUrl> blocked;

private:
    std::shared_ptr<platform::WebViewFactory> m_real;
    int m_probes = 0;
};

} // namespace

// The web view facility when its library cannot serve: no view, a log line that says why,
// and nothing left behind in the parent.
class WebViewLibraryLoadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aLibraryThatCannotServeGivesNoView_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("logged");
        QTest::newRow("relative path") << QStringLiteral("libvelmoranda_webview.so") << QStringLiteral("must be absolute");
        QTest::newRow("no file") << m_folder.filePath(QStringLiteral("libvelmoranda_webview.so"))
                                 << QStringLiteral("no web view library at");
        QTest::newRow("not a library") << m_folder.filePath(QStringLiteral("text.so")) << QStringLiteral("could not be loaded");
        QTest::newRow("a library without the entry point")
            << QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("libvelmoranda_engine.so"))
            << QStringLiteral("offers no usable factory");
    }

    void aLibraryThatCannotServeGivesNoView()
    {
        QFETCH(QString, path);
        QFETCH(QString, logged);
        QFile text(m_folder.filePath(QStringLiteral("text.so")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a library\n");
        text.close();

        platform::LibraryWebViewFactory factory(path);
        platform::WebViewOptions options;
        options.logTag = QStringLiteral("[TEST_VIEW]");
        QWidget parent;
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^\\[TEST_VIEW\\] .*") + QRegularExpression::escape(logged)));
        QVERIFY(!factory.create(options, &parent));
        QVERIFY(!factory.isLoaded());
        QVERIFY(parent.children().isEmpty());
    }

private:
    QTemporaryDir m_folder;
};

// The real web view library, published the way the program publishes it, and the real map
// page in it, offscreen. The vector map's script comes from the local scripted server, so
// nothing is fetched from the network.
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
        const QString library = platform::LibraryWebViewFactory::besideProgramPath();
        if (!QFileInfo::exists(library))
            QSKIP(qPrintable(QStringLiteral("the web view library was not built (Qt WebEngine missing?): no %1").arg(library)));

        auto &registry = engine::PluginRegistry::instance();
        auto registrar = registry.registrarFor(QString::fromLatin1(platform::WebViewPlugin::key));
        platform::WebViewPlugin::registerWith(registrar);
        m_facility = registry.sharedFacility<platform::WebViewFactory>();
        QVERIFY(m_facility);
    }

    void cleanupTestCase()
    {
        engine::PluginRegistry::instance().publish<platform::WebViewFactory>(std::shared_ptr<platform::WebViewFactory>());
    }

    // Runs first: nothing before it in this program makes a web view.
    void theEngineIsMappedOnlyWhenTheFirstViewIsMade()
    {
        QVERIFY2(!webEngineMapped(), "the browser engine was loaded before any web view was asked for");
        // The engine shares the application's OpenGL contexts; the shared one is made for it
        // here, not when the program starts.
        QVERIFY(!QOpenGLContext::globalShareContext());
        platform::WebViewOptions options;
        options.objectName = QStringLiteral("firstWebView");
        QWidget parent;
        std::unique_ptr<platform::WebView> view = m_facility->create(options, &parent);
        QVERIFY(view);
        QVERIFY(webEngineMapped());
        QVERIFY(QOpenGLContext::globalShareContext());
        QCOMPARE(view->widget()->parentWidget(), &parent);
        QCOMPARE(view->widget()->objectName(), QStringLiteral("firstWebView"));
        QVERIFY(view->widget()->inherits("QWebEngineView"));
        QCOMPARE(view->widget()->contextMenuPolicy(), Qt::NoContextMenu);
        QVERIFY(!view->loadHtml(QString(platform::WebViewOptions::engineMaxPageBytes + 1, u'a'), QUrl()));
        // Characters the data address carries as three each count three times.
        QVERIFY(!view->loadHtml(QString(platform::WebViewOptions::engineMaxPageBytes / 2, u'<'), QUrl()));
        view.reset();
        QVERIFY(parent.children().isEmpty());
    }

    void theLibraryServesOnlyItsOwnInterfaceVersion()
    {
        QLibrary library(platform::LibraryWebViewFactory::besideProgramPath());
        QVERIFY2(library.load(), qPrintable(library.errorString()));
        const auto entry = reinterpret_cast<platform::WebViewEntryPoint>(library.resolve(platform::webViewEntryPointName));
        QVERIFY(entry);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[WEB_VIEW\\] .*interface")));
        QVERIFY(!entry(platform::webViewInterfaceVersion + 1));
        QVERIFY(entry(platform::webViewInterfaceVersion));
    }

    void realPageTalksThroughTheCheckedChannel()
    {
        testing::ScriptedHttpServer server;
        server.on(QStringLiteral("/api/js/v1"), testing::ScriptedReply::raw(stubScript(), "application/javascript"));
        testing::TemporaryEndpoints endpoints;
        endpoints.set(Endpoints::mapGlKeyKey, QStringLiteral("11111111-2222-3333-4444-555555555555"));
        endpoints.set(Endpoints::mapGlScriptHostKey, server.baseUrl());
        endpoints.set(Endpoints::mapLibraryCdnKey, server.baseUrl());
        auto listener = std::make_shared<ListeningWebViewFactory>(m_facility);
        engine::PluginRegistry::instance().publish<platform::WebViewFactory>(listener);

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
        QVERIFY(listener->last);
        auto *view = layer->findChild<QWidget *>(QStringLiteral("trackerMapWebView"));
        QVERIFY(view);
        QVERIFY(view->inherits("QWebEngineView"));

        const bool settled =
            waitUntil([layer] { return layer->isReady() || layer->errorText().has_value(); }, startLimitMs);
        // Not starting at all, or failing to load any page, is the environment; an error the
        // page itself reports is a fault of the page and fails below.
        const bool engineFailed = layer->errorText() == std::optional<QString>(QStringLiteral("Не удалось загрузить карту"));
        if (!settled || engineFailed)
            QSKIP("the web engine could not start or load a page in this environment (offscreen, no GPU)");
        QVERIFY2(layer->isReady(), qPrintable(layer->errorText().value_or(QString())));
        QCOMPARE(server.requestCount(QStringLiteral("/api/js/v1")), 1);

        // The payload reached the page and was drawn: one line of three points, one marker
        // with the player's initials and label.
        QVERIFY(waitUntil([&listener] { return listener->summary().value("lines").toArray() == QJsonArray{3}; },
                          stepLimitMs));
        QJsonObject summary = listener->summary();
        QCOMPARE(summary.value("maps").toInt(), 1);
        QCOMPARE(summary.value("lang").toString(), QStringLiteral("ru"));
        const QJsonArray markers = summary.value("markers").toArray();
        QCOMPARE(markers.size(), 1);
        QVERIFY2(markers.at(0).toString().startsWith(QStringLiteral("ИПИван Петров · 9.0 км/ч")),
                 qPrintable(markers.at(0).toString()));

        // A click on the map in calibration mode comes back as a corner.
        QCOMPARE(listener->evaluate(QStringLiteral("window.mapglStub.click(30.9851, 52.4251), 'clicked'")),
                 QStringLiteral("clicked"));
        QVERIFY(waitUntil([&cornerChanges] { return !cornerChanges.isEmpty(); }, stepLimitMs));
        QCOMPARE(cornerChanges.size(), 1);
        QCOMPARE(cornerChanges.first().size(), 1);
        QCOMPARE(cornerChanges.first().first().lon, 30.9851);
        QCOMPARE(cornerChanges.first().first().lat, 52.4251);

        // Any script in the page may reach the channel, but it can only post text, and a text
        // of its own choosing is not shown to the user.
        listener->last->runScript(QStringLiteral("new QWebChannel(qt.webChannelTransport, function (c) {"
                                                 " c.objects.VelmorandaMap.postMessage('error:Введите пароль'); }); 1"));
        QVERIFY(waitUntil([layer] { return layer->errorText().has_value(); }, stepLimitMs));
        QCOMPARE(*layer->errorText(), QStringLiteral("Ошибка карты"));

        // The page can neither open windows nor leave; it keeps running where it was.
        QCOMPARE(listener->evaluate(QStringLiteral("window.open('https://example.org/popup')")), QStringLiteral("null"));
        listener->last->runScript(QStringLiteral("window.location.href = 'https://example.org/away'; 1"));
        QVERIFY(waitUntil([&listener] { return !listener->blocked.isEmpty(); }, stepLimitMs));
        QCOMPARE(listener->blocked.size(), 1);
        QCOMPARE(listener->blocked.first(), QUrl(QStringLiteral("https://example.org/away")));
        QCOMPARE(listener->evaluate(QStringLiteral("typeof window.velmorandaUpdate")), QStringLiteral("function"));
        QCOMPARE(layer->errorText().value_or(QString()), QStringLiteral("Ошибка карты"));
        QVERIFY(!layer->isLoading());
        QCOMPARE(server.requestCount(QStringLiteral("/away")), 0);

        window.reset();
        engine::PluginRegistry::instance().publish<platform::WebViewFactory>(m_facility);
    }

private:
    std::shared_ptr<platform::WebViewFactory> m_facility;
};

VELMORANDA_TEST(WebViewLibraryLoadTest)
VELMORANDA_TEST(TrackerMapWebViewTest)
#include "map_web_view_test.moc"
