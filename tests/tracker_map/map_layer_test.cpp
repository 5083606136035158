#include "core/network/endpoints.h"
#include "engine/plugin_registry.h"
#include "platform/web_view.h"
#include "presentation/tracker/widgets/tracker_2gis_map_layer.h"
#include "presentation/tracker/widgets/tracker_2gis_map_page.h"
#include "tests/support/manual_clock.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// A web view that records what the layer asks of it; the test speaks for the page.
class FakeWebView final : public platform::WebView
{
public:
    FakeWebView(platform::WebViewOptions options, QWidget *parent)
        : options(std::move(options))
        , m_widget(new QWidget(parent))
    {
    }
    ~FakeWebView() override { delete m_widget.data(); }

    QWidget *widget() const override { return m_widget; }

    bool loadHtml(const QString &html, const QUrl &baseUrl) override
    {
        pages.append(html);
        baseUrls.append(baseUrl);
        return acceptPages;
    }

    void runScript(const QString &script) override { scripts.append(script); }

    void post(const QString &text) { options.onMessage(text); }
    void started() { options.onPageStarted(); }
    void finished() { options.onPageFinished(); }
    void failed() { options.onLoadFailed(); }

    static inline bool acceptPages = true;
    const platform::WebViewOptions options;
    QStringList pages;
    QList<QUrl> baseUrls;
    QStringList scripts;

private:
    QPointer<QWidget> m_widget;
};

// The web view facility as the tests publish it; it can also have no view to give.
class FakeWebViewFactory final : public platform::WebViewFactory
{
public:
    std::unique_ptr<platform::WebView> create(const platform::WebViewOptions &options, QWidget *parent) override
    {
        ++requests;
        if (!available)
            return nullptr;
        auto view = std::make_unique<FakeWebView>(options, parent);
        last = view.get();
        return view;
    }

    bool available = true;
    int requests = 0;
    FakeWebView *last = nullptr;
};

TrackerGeoTrack track(const QString &id, QList<TrackerGeoPoint> points)
{
    TrackerGeoTrack result;
    result.id = id;
    result.name = QStringLiteral("Игрок ") + id;
    result.color = QColor(0x16794b);
    result.points = std::move(points);
    return result;
}

Tracker2GisMapParameters withTrack()
{
    Tracker2GisMapParameters parameters;
    parameters.tracks = {track(QStringLiteral("1"), {TrackerGeoPoint{52.4, 30.9, 1'000, 5.0, false},
                                                     TrackerGeoPoint{52.41, 30.91, 2'000, 6.0, false}})};
    return parameters;
}

// The layer under test with its fake web view, in a shown window.
struct Fixture
{
    explicit Fixture(Tracker2GisMapParameters parameters = withTrack(), bool viewAvailable = true)
    {
        factory->available = viewAvailable;
        engine::PluginRegistry::instance().publish<platform::WebViewFactory>(factory);
        layer = new Tracker2GisMapLayer(std::move(parameters));
        web = factory->last;
        window.reset(testing::showInWindow(layer, QSize(800, 600)));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
    }

    ~Fixture()
    {
        engine::PluginRegistry::instance().publish<platform::WebViewFactory>(std::shared_ptr<platform::WebViewFactory>());
    }

    QWidget *shown() const
    {
        for (const char *name : {"trackerMapNoKeyPlaceholder", "trackerMapNoPointsPlaceholder", "trackerMapArea"}) {
            QWidget *widget = layer->findChild<QWidget *>(QLatin1String(name));
            if (widget && widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    bool overlayShown(const char *name) const
    {
        QWidget *widget = layer->findChild<QWidget *>(QLatin1String(name));
        return widget && widget->isVisible();
    }

    QString expectedScript() const
    {
        return TrackerGeoMapPage::updateScript(TrackerGeoMapPage::payload(layer->parameters()));
    }

    std::shared_ptr<FakeWebViewFactory> factory = std::make_shared<FakeWebViewFactory>();
    std::unique_ptr<QWidget> window;
    Tracker2GisMapLayer *layer = nullptr;
    FakeWebView *web = nullptr;
};

} // namespace

class Tracker2GisMapLayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<testing::ManualClock>();
        m_endpoints = std::make_unique<testing::TemporaryEndpoints>();
        m_endpoints->set(Endpoints::mapGlKeyKey, QStringLiteral("11111111-2222-3333-4444-555555555555"));
        FakeWebView::acceptPages = true;
    }

    void cleanup()
    {
        m_endpoints.reset();
        m_clock.reset();
    }

    void withoutAKeyNothingIsCreated()
    {
        m_endpoints->set(Endpoints::mapGlKeyKey, QStringLiteral("   "));
        Fixture fixture;
        QVERIFY(!fixture.web);
        QCOMPARE(fixture.factory->requests, 0);
        QCOMPARE(fixture.shown(), fixture.layer->findChild<QWidget *>(QStringLiteral("trackerMapNoKeyPlaceholder")));
        auto *title = fixture.shown()->findChild<QLabel *>(QStringLiteral("trackerMapPlaceholderTitle"));
        QCOMPARE(title->text(), QStringLiteral("Ключ карты пока не подключён"));
        auto *text = fixture.shown()->findChild<QLabel *>(QStringLiteral("trackerMapPlaceholderText"));
        QVERIFY(text->text().contains(QStringLiteral("Добавьте DGIS_MAPGL_KEY при сборке")));
        QVERIFY(!fixture.shown()->findChild<QPushButton *>(QStringLiteral("trackerMapRetryButton")));
    }

    // The layer asks the platform for a view confined to the map's page and service.
    void theViewIsConfinedToTheMapsPage_data()
    {
        QTest::addColumn<QString>("scriptHost");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<bool>("byApplication");
        QTest::addColumn<bool>("allowed");
        const QString page = QStringLiteral("data:text/html;charset=UTF-8,%3Chtml%3E");
        QTest::newRow("the page text the layer loads") << "" << page << true << true << true;
        QTest::newRow("the page loading a text itself") << "" << page << true << false << false;
        QTest::newRow("the page leaving") << "" << "https://example.org/away" << true << false << false;
        QTest::newRow("a frame of the map service") << "" << "https://tile0.maps.2gis.com/t" << false << false << true;
        QTest::newRow("a frame elsewhere") << "" << "https://example.org/ad" << false << false << false;
        QTest::newRow("a frame of a configured host") << "http://127.0.0.1:8080" << "http://127.0.0.1:8080/api/js/v1"
                                                      << false << false << true;
        QTest::newRow("the default service with another host configured")
            << "http://127.0.0.1:8080" << "https://tile0.maps.2gis.com/t" << false << false << false;
    }

    void theViewIsConfinedToTheMapsPage()
    {
        QFETCH(QString, scriptHost);
        QFETCH(QString, url);
        QFETCH(bool, mainFrame);
        QFETCH(bool, byApplication);
        QFETCH(bool, allowed);
        if (!scriptHost.isEmpty())
            m_endpoints->set(Endpoints::mapGlScriptHostKey, scriptHost);
        Fixture fixture;
        QVERIFY(fixture.web);
        const platform::WebViewOptions &options = fixture.web->options;
        QCOMPARE(options.objectName, QStringLiteral("trackerMapWebView"));
        QCOMPARE(options.channelName, QStringLiteral("VelmorandaMap"));
        QCOMPARE(options.maxPageBytes, qsizetype(2 * 1024 * 1024));
        QVERIFY(options.navigationPolicy);
        QCOMPARE(options.navigationPolicy(platform::WebNavigation{QUrl(url), mainFrame, byApplication}), allowed);
    }

    void withoutAWebViewTheLoadErrorShowsAndRetryAsksAgain()
    {
        Fixture fixture(withTrack(), false);
        QCOMPARE(fixture.factory->requests, 1);
        QVERIFY(!fixture.web);
        QCOMPARE(fixture.shown(), fixture.layer->findChild<QWidget *>(QStringLiteral("trackerMapArea")));
        QCOMPARE(fixture.layer->errorText(), std::optional<QString>(QStringLiteral("Не удалось загрузить карту")));
        QVERIFY(!fixture.layer->isLoading());
        QVERIFY(!fixture.overlayShown("trackerMapLoadingVeil"));
        QVERIFY(fixture.overlayShown("trackerMapErrorPlaceholder"));

        // Updates while there is no view change nothing and break nothing.
        fixture.layer->setParameters(withTrack());
        m_clock->advance(500ms);

        auto *error = fixture.layer->findChild<QWidget *>(QStringLiteral("trackerMapErrorPlaceholder"));
        auto *retry = error->findChild<QPushButton *>(QStringLiteral("trackerMapRetryButton"));
        testing::click(retry);
        QCOMPARE(fixture.factory->requests, 2);
        QCOMPARE(fixture.layer->errorText(), std::optional<QString>(QStringLiteral("Не удалось загрузить карту")));

        fixture.factory->available = true;
        testing::click(retry);
        QCOMPARE(fixture.factory->requests, 3);
        FakeWebView *web = fixture.factory->last;
        QVERIFY(web);
        QCOMPARE(web->widget()->parentWidget(), fixture.layer->findChild<QWidget *>(QStringLiteral("trackerMapArea")));
        QCOMPARE(web->pages.size(), 1);
        QVERIFY(!fixture.layer->errorText());
        QVERIFY(fixture.layer->isLoading());
        QVERIFY(fixture.overlayShown("trackerMapLoadingVeil"));
        web->post(QStringLiteral("ready"));
        QCOMPARE(web->scripts, QStringList{fixture.expectedScript()});
    }

    void tracksWithoutValidPointsShowTheNoCoordinatesPlaceholder()
    {
        Tracker2GisMapParameters parameters;
        parameters.tracks = {track(QStringLiteral("1"), {TrackerGeoPoint{0.0, 0.0, 1'000}})};
        Fixture fixture(parameters);
        QVERIFY(fixture.web);
        QCOMPARE(fixture.shown(), fixture.layer->findChild<QWidget *>(QStringLiteral("trackerMapNoPointsPlaceholder")));
        QCOMPARE(fixture.shown()->findChild<QLabel *>(QStringLiteral("trackerMapPlaceholderTitle"))->text(),
                 QStringLiteral("Нет координат для карты"));

        // Calibration needs the map even without points.
        parameters.calibrationEnabled = true;
        fixture.layer->setParameters(parameters);
        QCOMPARE(fixture.shown(), fixture.layer->findChild<QWidget *>(QStringLiteral("trackerMapArea")));
    }

    void readySendsThePayloadAtOnce()
    {
        Fixture fixture;
        QCOMPARE(fixture.web->pages.size(), 1);
        QCOMPARE(fixture.web->baseUrls.first(), QUrl(QStringLiteral("https://mapgl.2gis.com/")));
        QVERIFY(fixture.web->pages.first().contains(QStringLiteral("\"satellite\":false")));
        QVERIFY(fixture.layer->isLoading());
        QVERIFY(fixture.overlayShown("trackerMapLoadingVeil"));

        // Nothing goes to a page whose map does not exist yet.
        fixture.layer->setParameters(withTrack());
        m_clock->advance(500ms);
        QVERIFY(fixture.web->scripts.isEmpty());

        fixture.web->post(QStringLiteral("  ready\n"));
        QVERIFY(fixture.layer->isReady());
        QVERIFY(!fixture.layer->isLoading());
        QVERIFY(!fixture.overlayShown("trackerMapLoadingVeil"));
        QCOMPARE(fixture.web->scripts, QStringList{fixture.expectedScript()});
    }

    void rebuildsAreCoalescedAndRepeatsSendNothing()
    {
        Fixture fixture;
        fixture.web->post(QStringLiteral("ready"));
        QCOMPARE(fixture.web->scripts.size(), 1);

        Tracker2GisMapParameters parameters = withTrack();
        parameters.showLabels = false;
        fixture.layer->setParameters(parameters);
        m_clock->advance(100ms);
        parameters.showTrace = false;
        fixture.layer->setParameters(parameters);
        m_clock->advance(159ms);
        QCOMPARE(fixture.web->scripts.size(), 1);
        m_clock->advance(1ms);
        QCOMPARE(fixture.web->scripts.size(), 2);
        QCOMPARE(fixture.web->scripts.last(), fixture.expectedScript());

        // The same values again: the page already has them.
        fixture.layer->setParameters(parameters);
        m_clock->advance(200ms);
        QCOMPARE(fixture.web->scripts.size(), 2);
    }

    void anotherBaseLayerReloadsThePage()
    {
        Fixture fixture;
        fixture.web->post(QStringLiteral("ready"));
        QCOMPARE(fixture.web->scripts.size(), 1);

        Tracker2GisMapParameters parameters = withTrack();
        parameters.baseLayer = TrackerGeoBaseLayer::satellite;
        fixture.layer->setParameters(parameters);
        QCOMPARE(fixture.web->pages.size(), 2);
        QVERIFY(fixture.web->pages.last().contains(QStringLiteral("\"satellite\":true")));
        QVERIFY(!fixture.layer->isReady());
        m_clock->advance(500ms);
        QCOMPARE(fixture.web->scripts.size(), 1);

        fixture.web->post(QStringLiteral("ready"));
        QCOMPARE(fixture.web->scripts.size(), 2);
        QCOMPARE(fixture.web->scripts.last(), fixture.expectedScript());
    }

    void retryAfterAnErrorSendsTheStateToTheNewPage()
    {
        Fixture fixture;
        fixture.web->post(QStringLiteral("ready"));
        QCOMPARE(fixture.web->scripts.size(), 1);

        fixture.web->post(QStringLiteral("error:"));
        QCOMPARE(fixture.layer->errorText(), std::optional<QString>(QStringLiteral("Ошибка карты")));
        QVERIFY(fixture.overlayShown("trackerMapErrorPlaceholder"));
        auto *error = fixture.layer->findChild<QWidget *>(QStringLiteral("trackerMapErrorPlaceholder"));
        QCOMPARE(error->findChild<QLabel *>(QStringLiteral("trackerMapPlaceholderTitle"))->text(),
                 QStringLiteral("Ошибка карты"));
        QCOMPARE(error->findChild<QLabel *>(QStringLiteral("trackerMapPlaceholderText"))->text(),
                 QStringLiteral("Поле доступно через переключатель подложки."));

        testing::click(error->findChild<QPushButton *>(QStringLiteral("trackerMapRetryButton")));
        QCOMPARE(fixture.web->pages.size(), 2);
        QVERIFY(!fixture.layer->errorText());
        QVERIFY(!fixture.layer->isReady());

        // The reloaded page starts empty, so it must get the same payload again.
        fixture.web->post(QStringLiteral("ready"));
        QCOMPARE(fixture.web->scripts.size(), 2);
        QCOMPARE(fixture.web->scripts.last(), fixture.expectedScript());
    }

    void pageLoadEventsDriveTheVeilAndErrors()
    {
        Fixture fixture;
        fixture.web->finished();
        QVERIFY(!fixture.layer->isLoading());
        fixture.web->started();
        QVERIFY(fixture.layer->isLoading());
        fixture.web->failed();
        QVERIFY(!fixture.layer->isLoading());
        QCOMPARE(fixture.layer->errorText(), std::optional<QString>(QStringLiteral("Не удалось загрузить карту")));
        fixture.web->started();
        QVERIFY(!fixture.layer->errorText());

        fixture.web->post(QStringLiteral("error:Проверьте ключ 2ГИС и доступ к сети"));
        QCOMPARE(fixture.layer->errorText(), std::optional<QString>(QStringLiteral("Проверьте ключ 2ГИС и доступ к сети")));
        fixture.web->post(QStringLiteral("error:Обновите браузер по ссылке"));
        QCOMPARE(fixture.layer->errorText(), std::optional<QString>(QStringLiteral("Ошибка карты")));
    }

    void aPageTextTheViewRefusesIsReported()
    {
        FakeWebView::acceptPages = false;
        Fixture fixture;
        QVERIFY(!fixture.layer->isLoading());
        QCOMPARE(fixture.layer->errorText(), std::optional<QString>(QStringLiteral("Не удалось открыть слой карты")));
        QVERIFY(fixture.overlayShown("trackerMapErrorPlaceholder"));
    }

    void cornersMoveOnlyWhileCalibrationIsOn()
    {
        Tracker2GisMapParameters parameters = withTrack();
        TrackerFieldModel field;
        field.cornerALat = 52.1;
        field.cornerALng = 30.1;
        field.cornerBLat = 52.2;
        field.cornerBLng = 30.2;
        field.cornerCLat = 52.3;
        field.cornerCLng = 30.3;
        field.cornerDLat = 52.4;
        field.cornerDLng = 30.4;
        parameters.field = field;
        QList<QList<TrackerGeoPoint>> changes;
        QList<std::optional<int>> picks;
        parameters.onCalibrationCornersChanged = [&changes](const QList<TrackerGeoPoint> &corners) { changes.append(corners); };
        parameters.onCalibrationCornerSelected = [&picks](std::optional<int> index) { picks.append(index); };
        Fixture fixture(parameters);
        fixture.web->post(QStringLiteral("ready"));

        // Calibration off: whatever the page sends, nothing reaches the screen.
        fixture.web->post(QStringLiteral("calibration:[[30.5,52.5],[30.6,52.6],[30.7,52.7],[30.8,52.8]]"));
        fixture.web->post(QStringLiteral("calibration-select:1"));
        QVERIFY(changes.isEmpty());
        QVERIFY(picks.isEmpty());
        QCOMPARE(fixture.layer->parameters().field, std::optional<TrackerFieldModel>(field));

        // The user switched calibration on in the screen: the page's edits are proposals the
        // screen receives as working corners; the saved field stays as it was given.
        parameters.calibrationEnabled = true;
        fixture.layer->setParameters(parameters);
        m_clock->setNow(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC));
        fixture.web->post(QStringLiteral("calibration:[[30.5,52.5],[0,0],[\"30.6\",52.6],[30.7,52.7]]"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first(), (QList<TrackerGeoPoint>{TrackerGeoPoint{52.5, 30.5, 1'700'000'000'000, 0.0, false},
                                                          TrackerGeoPoint{52.7, 30.7, 1'700'000'000'000, 0.0, false}}));
        fixture.web->post(QStringLiteral("calibration-select:2"));
        fixture.web->post(QStringLiteral("calibration-select:7"));
        fixture.web->post(QStringLiteral("calibration-select:-1"));
        QCOMPARE(picks, (QList<std::optional<int>>{2, std::nullopt, std::nullopt}));
        QCOMPARE(fixture.layer->parameters().field, std::optional<TrackerFieldModel>(field));

        // Shapes that are not messages change nothing.
        const int scripts = fixture.web->scripts.size();
        for (const QString &text : {QStringLiteral("calibration:{\"0\":[30.1,52.1]}"), QStringLiteral("corners:[[30,52]]"),
                                    QStringLiteral("CALIBRATION:[[30.1,52.1]]"), QStringLiteral("calibration:oops")}) {
            fixture.web->post(text);
        }
        QCOMPARE(changes.size(), 1);
        QCOMPARE(picks.size(), 3);
        QVERIFY(!fixture.layer->errorText());
        QCOMPARE(fixture.web->scripts.size(), scripts);
    }

    void theScreenMayRebuildTheLayerFromTheCallback()
    {
        Tracker2GisMapParameters parameters = withTrack();
        parameters.calibrationEnabled = true;
        Tracker2GisMapLayer *layer = nullptr;
        int calls = 0;
        // Like a screen: keep the corners and hand the layer new parameters at once.
        std::function<void(const QList<TrackerGeoPoint> &)> onChanged;
        onChanged = [&](const QList<TrackerGeoPoint> &corners) {
            ++calls;
            Tracker2GisMapParameters next = parameters;
            next.calibrationCorners = corners;
            next.onCalibrationCornersChanged = onChanged;
            layer->setParameters(next);
        };
        parameters.onCalibrationCornersChanged = onChanged;
        Fixture fixture(parameters);
        layer = fixture.layer;
        fixture.web->post(QStringLiteral("ready"));
        fixture.web->post(QStringLiteral("calibration:[[30.5,52.5]]"));
        fixture.web->post(QStringLiteral("calibration:[[30.5,52.5],[30.6,52.6]]"));
        QCOMPARE(calls, 2);
        m_clock->advance(160ms);
        QCOMPARE(fixture.layer->parameters().calibrationCorners.size(), 2);
        QVERIFY(fixture.web->scripts.last().contains(QStringLiteral("\\\"calibration_corners\\\":[[30.5,52.5],[30.6,52.6]]")));
    }

    void badgesNameTheView()
    {
        Fixture fixture;
        auto *badge = fixture.layer->findChild<QWidget *>(QStringLiteral("trackerMapViewBadge"));
        QCOMPARE(badge->accessibleName(), QStringLiteral("Карта"));
        QVERIFY(!fixture.overlayShown("trackerMapStatusBadge"));
        QVERIFY(badge->testAttribute(Qt::WA_TransparentForMouseEvents));

        Tracker2GisMapParameters parameters = withTrack();
        parameters.baseLayer = TrackerGeoBaseLayer::satellite;
        fixture.layer->setParameters(parameters);
        QCOMPARE(badge->accessibleName(), QStringLiteral("Спутник"));
        // No tile key or template is configured: the notice says so.
        QVERIFY(fixture.overlayShown("trackerMapStatusBadge"));
        QCOMPARE(fixture.layer->findChild<QLabel *>(QStringLiteral("trackerMapStatusText"))->text(),
                 QStringLiteral("Спутниковый источник не задан — показана карта"));

        m_endpoints->set(Endpoints::satelliteTileKeyKey, QStringLiteral("abcDEF1234567890ghij"));
        parameters.showLabels = false;
        fixture.layer->setParameters(parameters);
        QVERIFY(!fixture.overlayShown("trackerMapStatusBadge"));
    }

private:
    std::unique_ptr<testing::ManualClock> m_clock;
    std::unique_ptr<testing::TemporaryEndpoints> m_endpoints;
};

class TrackerMapSettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_endpoints = std::make_unique<testing::TemporaryEndpoints>(); }
    void cleanup() { m_endpoints.reset(); }

    void mapKeyIsASettingWithoutABuiltInValue()
    {
        QCOMPARE(Tracker2GisMapLayer::mapGlKey(), QString());
        QVERIFY(!Tracker2GisMapLayer::hasMapKey());
        m_endpoints->set(Endpoints::mapGlKeyKey, QStringLiteral("  abc  "));
        QCOMPARE(Tracker2GisMapLayer::mapGlKey(), QStringLiteral("abc"));
        QVERIFY(Tracker2GisMapLayer::hasMapKey());
    }

    void satelliteSource_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tileTemplate");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing configured") << "" << "" << "" << "";
        QTest::newRow("key of the default service")
            << "" << "abcDEF1234567890ghij" << ""
            << "https://api.maptiler.com/maps/satellite/256/{z}/{x}/{y}@2x.jpg?key=abcDEF1234567890ghij";
        QTest::newRow("another service base") << "https://tiles.example.org/" << "K" << ""
                                              << "https://tiles.example.org/maps/satellite/256/{z}/{x}/{y}@2x.jpg?key=K";
        QTest::newRow("template wins") << "" << "K" << " https://img.example.org/{z}/{x}/{y}.jpg?t=1 "
                                       << "https://img.example.org/{z}/{x}/{y}.jpg?t=1";
        QTest::newRow("template of the service") << "" << "" << "https://api.maptiler.com/maps/hybrid/{z}/{x}/{y}.png?key=Z"
                                                 << "https://api.maptiler.com/maps/hybrid/{z}/{x}/{y}@2x.png?key=Z";
        QTest::newRow("key with reserved characters") << "" << "a&b=c" << ""
                                                      << "https://api.maptiler.com/maps/satellite/256/{z}/{x}/{y}@2x.jpg?key=a%26b%3Dc";
    }

    void satelliteSource()
    {
        QFETCH(QString, service);
        QFETCH(QString, key);
        QFETCH(QString, tileTemplate);
        QFETCH(QString, expected);
        m_endpoints->set(Endpoints::satelliteTileServiceKey, service);
        m_endpoints->set(Endpoints::satelliteTileKeyKey, key);
        m_endpoints->set(Endpoints::satelliteTileTemplateKey, tileTemplate);
        QCOMPARE(Tracker2GisMapLayer::satelliteTileUrl(), expected);
        QCOMPARE(Tracker2GisMapLayer::hasSatelliteSource(), !expected.isEmpty());
    }

    void attributionHasADefault()
    {
        QCOMPARE(Tracker2GisMapLayer::satelliteAttribution(), QStringLiteral("© MapTiler © OpenStreetMap contributors"));
        m_endpoints->set(Endpoints::satelliteAttributionKey, QStringLiteral(" © Снимки "));
        QCOMPARE(Tracker2GisMapLayer::satelliteAttribution(), QStringLiteral("© Снимки"));
    }

    void codeAddressesMustBeSecure_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("scriptHost");
        QTest::addColumn<QString>("libraryCdn");
        QTest::newRow("defaults") << "" << "https://mapgl.2gis.com" << "https://unpkg.com";
        QTest::newRow("https") << "https://maps.example.org/" << "https://maps.example.org" << "https://maps.example.org";
        QTest::newRow("loopback") << "http://127.0.0.1:8080" << "http://127.0.0.1:8080" << "http://127.0.0.1:8080";
        QTest::newRow("plain http elsewhere") << "http://maps.example.org" << "https://mapgl.2gis.com"
                                              << "https://unpkg.com";
        QTest::newRow("not an address") << "javascript:alert(1)" << "https://mapgl.2gis.com" << "https://unpkg.com";
    }

    void codeAddressesMustBeSecure()
    {
        QFETCH(QString, configured);
        QFETCH(QString, scriptHost);
        QFETCH(QString, libraryCdn);
        m_endpoints->set(Endpoints::mapGlScriptHostKey, configured);
        m_endpoints->set(Endpoints::mapLibraryCdnKey, configured);
        const TrackerGeoMapPage::PageConfig config = TrackerGeoMapPage::currentConfig(TrackerGeoBaseLayer::dgis);
        QCOMPARE(config.scriptHost, scriptHost);
        QCOMPARE(config.libraryCdn, libraryCdn);
    }

private:
    std::unique_ptr<testing::TemporaryEndpoints> m_endpoints;
};

VELMORANDA_TEST(Tracker2GisMapLayerTest)
VELMORANDA_TEST(TrackerMapSettingsTest)
#include "map_layer_test.moc"
