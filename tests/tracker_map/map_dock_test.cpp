#include "presentation/tracker/widgets/tracker_2gis_map_dock.h"
#include "presentation/tracker/widgets/tracker_2gis_map_layer_strip.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <memory>

Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// A dock in a shown window, with the screen's side of the conversation: every callback is
// recorded and, like a screen, answered by handing the dock the new value.
struct DockFixture
{
    explicit DockFixture(TrackerGeoMapDock::Parameters base = {})
        : parameters(std::move(base))
    {
        parameters.onLayerChanged = [this](TrackerGeoBaseLayer layer) {
            layers.append(layer);
            parameters.baseLayer = layer;
            dock->setParameters(parameters);
        };
        parameters.onRotationChanged = [this](std::optional<double> rotation) {
            rotations.append(rotation);
            parameters.rotationDeg = rotation;
            dock->setParameters(parameters);
        };
        dock = new TrackerGeoMapDock(parameters);
        window.reset(testing::showInWindow(dock, QSize(400, 500)));
        window->setAttribute(Qt::WA_DeleteOnClose, false);
    }

    template <class T = QWidget>
    T *find(const char *name) const
    {
        return dock->findChild<T *>(QLatin1String(name));
    }

    bool shown(const char *name) const
    {
        QWidget *widget = find(name);
        return widget && widget->isVisible();
    }

    // Opens the dock and waits for the panel to finish growing.
    void open()
    {
        testing::click(find("trackerGeoMapDockToggle"));
        QVERIFY(dock->isOpen());
        settle();
    }

    void settle()
    {
        QWidget *panel = find("trackerGeoMapDockPanel");
        QTRY_COMPARE(panel->maximumHeight(), QWIDGETSIZE_MAX);
    }

    QWidget *pad() const { return find("trackerGeoMapDockOrbitPad"); }
    QPoint padCentre() const { return QPoint(38, 38); }

    TrackerGeoMapDock::Parameters parameters;
    std::unique_ptr<QWidget> window;
    TrackerGeoMapDock *dock = nullptr;
    QList<TrackerGeoBaseLayer> layers;
    QList<std::optional<double>> rotations;
};

} // namespace

class TrackerGeoMapDockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The panel's growth is an interface animation; these tests run with the desktop's
    // animations off, except the one that checks the animation itself.
    void initTestCase()
    {
        m_effectsWere = QApplication::isEffectEnabled(Qt::UI_General);
        QApplication::setEffectEnabled(Qt::UI_General, false);
    }

    void cleanupTestCase() { QApplication::setEffectEnabled(Qt::UI_General, m_effectsWere); }

    void panelGrowsWhenAnimationsAreOn()
    {
        QApplication::setEffectEnabled(Qt::UI_General, true);
        DockFixture fixture;
        QWidget *panel = fixture.find("trackerGeoMapDockPanel");
        testing::click(fixture.find("trackerGeoMapDockToggle"));
        QVERIFY(fixture.dock->isOpen());
        QVERIFY(panel->isVisible());
        QVERIFY(panel->maximumHeight() < panel->sizeHint().height());
        QTRY_COMPARE(panel->maximumHeight(), QWIDGETSIZE_MAX);
        QApplication::setEffectEnabled(Qt::UI_General, false);
        testing::click(fixture.find("trackerGeoMapDockLayerSatellite"));
        QCOMPARE(fixture.layers, QList<TrackerGeoBaseLayer>{TrackerGeoBaseLayer::satellite});
    }

    void toggleOpensAndClosesThePanel()
    {
        DockFixture fixture;
        auto *toggle = fixture.find<QToolButton>("trackerGeoMapDockToggle");
        QVERIFY(!fixture.dock->isOpen());
        QVERIFY(!fixture.shown("trackerGeoMapDockPanel"));
        QCOMPARE(toggle->toolTip(), QStringLiteral("Карта и поворот"));

        testing::click(toggle);
        QVERIFY(fixture.dock->isOpen());
        QVERIFY(fixture.shown("trackerGeoMapDockPanel"));
        fixture.settle();
        QCOMPARE(toggle->toolTip(), QStringLiteral("Свернуть карту"));
        QCOMPARE(fixture.find<QLabel>("trackerGeoMapDockTitle")->text(), QStringLiteral("Карта"));

        testing::click(toggle);
        QVERIFY(!fixture.dock->isOpen());
        QVERIFY(!fixture.shown("trackerGeoMapDockPanel"));

        fixture.open();
        testing::click(fixture.find("trackerGeoMapDockClose"));
        QVERIFY(!fixture.dock->isOpen());
        QCOMPARE(toggle->toolTip(), QStringLiteral("Карта и поворот"));
        QVERIFY(fixture.layers.isEmpty());
        QVERIFY(fixture.rotations.isEmpty());
    }

    void layerButtonsReportEveryTap()
    {
        TrackerGeoMapDock::Parameters parameters;
        parameters.includePitch = true;
        DockFixture fixture(parameters);
        fixture.open();
        auto *pitch = fixture.find<QToolButton>("trackerGeoMapDockLayerPitch");
        auto *map = fixture.find<QToolButton>("trackerGeoMapDockLayerMap");
        auto *satellite = fixture.find<QToolButton>("trackerGeoMapDockLayerSatellite");
        QCOMPARE(pitch->text(), QStringLiteral("Поле"));
        QCOMPARE(map->text(), QStringLiteral("Карта"));
        QCOMPARE(satellite->text(), QStringLiteral("Спутник"));
        QVERIFY(map->property("highlighted").toBool());
        QVERIFY(!satellite->property("highlighted").toBool());

        testing::click(satellite);
        testing::click(satellite); // already current: still reported
        testing::click(pitch);
        QCOMPARE(fixture.layers, (QList<TrackerGeoBaseLayer>{TrackerGeoBaseLayer::satellite,
                                                              TrackerGeoBaseLayer::satellite,
                                                              TrackerGeoBaseLayer::pitch}));
        QVERIFY(pitch->property("highlighted").toBool());
        QVERIFY(!satellite->property("highlighted").toBool());
        QVERIFY(fixture.dock->isOpen());
    }

    void pitchIsOfferedOnlyWhenAsked()
    {
        DockFixture fixture;
        fixture.open();
        QVERIFY(!fixture.shown("trackerGeoMapDockLayerPitch"));
        QVERIFY(fixture.shown("trackerGeoMapDockLayerMap"));
        QVERIFY(fixture.shown("trackerGeoMapDockLayerSatellite"));
    }

    void onThePitchOnlyTitleAndLayersShow()
    {
        TrackerGeoMapDock::Parameters parameters;
        parameters.baseLayer = TrackerGeoBaseLayer::pitch;
        parameters.includePitch = true;
        parameters.showTrace = true;
        parameters.onShowTraceChanged = [](bool) {};
        DockFixture fixture(parameters);
        fixture.open();
        QVERIFY(fixture.shown("trackerGeoMapDockTitle"));
        QVERIFY(fixture.shown("trackerGeoMapDockLayerPitch"));
        QVERIFY(!fixture.shown("trackerGeoMapDockRotationBlock"));
        QVERIFY(!fixture.shown("trackerGeoMapDockOrbitPad"));
        QVERIFY(!fixture.shown("trackerGeoMapDockTraceToggle"));

        testing::click(fixture.find("trackerGeoMapDockLayerSatellite"));
        QVERIFY(fixture.shown("trackerGeoMapDockRotationBlock"));
    }

    void rotationText_data()
    {
        QTest::addColumn<std::optional<double>>("rotation");
        QTest::addColumn<QString>("text");
        QTest::newRow("automatic") << std::optional<double>() << "Авто по GPS";
        QTest::newRow("half up") << std::optional<double>(12.5) << "13° от авто";
        QTest::newRow("half down") << std::optional<double>(-12.5) << "-13° от авто";
        QTest::newRow("below half") << std::optional<double>(12.4) << "12° от авто";
        QTest::newRow("zero") << std::optional<double>(0.0) << "0° от авто";
    }

    void rotationText()
    {
        QFETCH(std::optional<double>, rotation);
        QFETCH(QString, text);
        TrackerGeoMapDock::Parameters parameters;
        parameters.rotationDeg = rotation;
        DockFixture fixture(parameters);
        fixture.open();
        QCOMPARE(fixture.find<QLabel>("trackerGeoMapDockRotationValue")->text(), text);
        QCOMPARE(fixture.find("trackerGeoMapDockResetRotation")->property("highlighted").toBool(), !rotation);
    }

    void resetReturnsToAutomaticOrientation()
    {
        TrackerGeoMapDock::Parameters parameters;
        parameters.rotationDeg = 30.0;
        DockFixture fixture(parameters);
        fixture.open();
        auto *reset = fixture.find<QToolButton>("trackerGeoMapDockResetRotation");
        QCOMPARE(reset->text(), QStringLiteral("Сбросить к GPS"));
        testing::click(reset);
        QCOMPARE(fixture.rotations, QList<std::optional<double>>{std::nullopt});
        QCOMPARE(fixture.find<QLabel>("trackerGeoMapDockRotationValue")->text(), QStringLiteral("Авто по GPS"));
    }

    void gpsLinesButtonNeedsBothValueAndCallback_data()
    {
        QTest::addColumn<bool>("giveValue");
        QTest::addColumn<bool>("giveCallback");
        QTest::newRow("both") << true << true;
        QTest::newRow("no callback") << true << false;
        QTest::newRow("no value") << false << true;
    }

    void gpsLinesButtonNeedsBothValueAndCallback()
    {
        QFETCH(bool, giveValue);
        QFETCH(bool, giveCallback);
        QList<bool> reported;
        TrackerGeoMapDock::Parameters parameters;
        if (giveValue)
            parameters.showTrace = true;
        if (giveCallback)
            parameters.onShowTraceChanged = [&reported](bool on) { reported.append(on); };
        DockFixture fixture(parameters);
        fixture.open();
        QCOMPARE(fixture.shown("trackerGeoMapDockTraceToggle"), giveValue && giveCallback);
        if (!(giveValue && giveCallback))
            return;
        auto *trace = fixture.find<QToolButton>("trackerGeoMapDockTraceToggle");
        QCOMPARE(trace->text(), QStringLiteral("GPS-линии: вкл."));
        QVERIFY(trace->property("highlighted").toBool());
        testing::click(trace);
        QCOMPARE(reported, QList<bool>{false});

        TrackerGeoMapDock::Parameters off = fixture.dock->parameters();
        off.showTrace = false;
        fixture.dock->setParameters(off);
        QCOMPARE(trace->text(), QStringLiteral("GPS-линии: выкл."));
        QVERIFY(!trace->property("highlighted").toBool());
        testing::click(trace);
        QCOMPARE(reported, (QList<bool>{false, true}));
    }

    void dragTurnsTheMap_data()
    {
        QTest::addColumn<std::optional<double>>("start");
        QTest::addColumn<int>("dx");
        QTest::addColumn<double>("expected");
        QTest::newRow("wraps past 180") << std::optional<double>(179.0) << 10 << -175.5;
        QTest::newRow("wraps past -180") << std::optional<double>(-179.0) << -10 << 175.5;
        QTest::newRow("automatic starts from 0") << std::optional<double>() << 10 << 5.5;
        QTest::newRow("exactly -180 is 180") << std::optional<double>(-174.5) << -10 << 180.0;
    }

    void dragTurnsTheMap()
    {
        QFETCH(std::optional<double>, start);
        QFETCH(int, dx);
        QFETCH(double, expected);
        TrackerGeoMapDock::Parameters parameters;
        parameters.rotationDeg = start;
        DockFixture fixture(parameters);
        // A screen that does not feed the value back: each update starts from `start`.
        TrackerGeoMapDock::Parameters still = fixture.parameters;
        QList<std::optional<double>> reported;
        still.onRotationChanged = [&reported](std::optional<double> value) { reported.append(value); };
        fixture.dock->setParameters(still);
        fixture.open();
        QTest::mousePress(fixture.pad(), Qt::LeftButton, Qt::NoModifier, fixture.padCentre());
        QTest::mouseMove(fixture.pad(), fixture.padCentre() + QPoint(dx, 3));
        QCOMPARE(reported.size(), 1);
        QVERIFY(reported.first());
        QCOMPARE(*reported.first(), expected);
        QTest::mouseRelease(fixture.pad(), Qt::LeftButton, Qt::NoModifier, fixture.padCentre() + QPoint(dx, 3));
    }

    void dragAccumulatesThroughTheScreen()
    {
        DockFixture fixture;
        fixture.open();
        QTest::mousePress(fixture.pad(), Qt::LeftButton, Qt::NoModifier, fixture.padCentre());
        QTest::mouseMove(fixture.pad(), fixture.padCentre() + QPoint(10, 0));
        QTest::mouseMove(fixture.pad(), fixture.padCentre() + QPoint(20, 0));
        QTest::mouseMove(fixture.pad(), fixture.padCentre() + QPoint(20, 15)); // vertical only: no turn
        QTest::mouseMove(fixture.pad(), fixture.padCentre() + QPoint(0, 15));
        QTest::mouseRelease(fixture.pad(), Qt::LeftButton, Qt::NoModifier, fixture.padCentre() + QPoint(0, 15));
        QCOMPARE(fixture.rotations, (QList<std::optional<double>>{5.5, 11.0, 0.0}));
        QCOMPARE(fixture.find<QLabel>("trackerGeoMapDockRotationValue")->text(), QStringLiteral("0° от авто"));
    }

    void thumbStaysWithinReachAndReturns()
    {
        DockFixture fixture;
        fixture.open();
        QCOMPARE(fixture.dock->thumbOffset(), QPointF());
        QTest::mousePress(fixture.pad(), Qt::LeftButton, Qt::NoModifier, fixture.padCentre() + QPoint(10, -5));
        QCOMPARE(fixture.dock->thumbOffset(), QPointF(10, -5));
        QTest::mouseMove(fixture.pad(), fixture.padCentre() + QPoint(40, 0));
        QCOMPARE(fixture.dock->thumbOffset(), QPointF(19, 0));
        QTest::mouseMove(fixture.pad(), fixture.padCentre() + QPoint(-30, 40));
        QCOMPARE(fixture.dock->thumbOffset(), QPointF(-30 * 19.0 / 50.0, 40 * 19.0 / 50.0));
        QTest::mouseRelease(fixture.pad(), Qt::LeftButton, Qt::NoModifier, fixture.padCentre() + QPoint(-30, 40));
        QCOMPARE(fixture.dock->thumbOffset(), QPointF());
        QCOMPARE(fixture.pad()->toolTip(),
                 QStringLiteral("Тяните влево или вправо для поворота карты. Двойное нажатие — авто."));
    }

    void doubleTapReturnsToAutomatic()
    {
        TrackerGeoMapDock::Parameters parameters;
        parameters.rotationDeg = 45.0;
        DockFixture fixture(parameters);
        fixture.open();
        QTest::mouseDClick(fixture.pad(), Qt::LeftButton, Qt::NoModifier, fixture.padCentre());
        QCOMPARE(fixture.rotations, QList<std::optional<double>>{std::nullopt});
        QCOMPARE(fixture.dock->thumbOffset(), QPointF());
    }

private:
    bool m_effectsWere = false;
};

class TrackerGeoLayerStripTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chipsFollowTheOfferAndReportTaps_data()
    {
        QTest::addColumn<bool>("includePitch");
        QTest::addColumn<bool>("compact");
        QTest::newRow("with pitch") << true << false;
        QTest::newRow("without pitch") << false << false;
        QTest::newRow("compact with pitch") << true << true;
    }

    void chipsFollowTheOfferAndReportTaps()
    {
        QFETCH(bool, includePitch);
        QFETCH(bool, compact);
        QList<TrackerGeoBaseLayer> reported;
        TrackerGeoLayerStrip *strip = nullptr;
        TrackerGeoLayerStrip::Parameters parameters;
        parameters.includePitch = includePitch;
        parameters.compact = compact;
        parameters.onChanged = [&](TrackerGeoBaseLayer layer) {
            reported.append(layer);
            TrackerGeoLayerStrip::Parameters next = strip->parameters();
            next.baseLayer = layer;
            strip->setParameters(next);
        };
        strip = new TrackerGeoLayerStrip(parameters);
        std::unique_ptr<QWidget> window(testing::showInWindow(strip, QSize(400, 80)));
        window->setAttribute(Qt::WA_DeleteOnClose, false);

        auto *pitch = strip->findChild<QToolButton *>(QStringLiteral("trackerGeoLayerStripChipPitch"));
        auto *map = strip->findChild<QToolButton *>(QStringLiteral("trackerGeoLayerStripChipMap"));
        auto *satellite = strip->findChild<QToolButton *>(QStringLiteral("trackerGeoLayerStripChipSatellite"));
        QCOMPARE(pitch->isVisible(), includePitch);
        QCOMPARE(map->text(), QStringLiteral("Карта"));
        QCOMPARE(satellite->text(), QStringLiteral("Спутник"));
        QVERIFY(map->property("selected").toBool());
        QVERIFY(map->iconSize().width() == (compact ? 14 : 18));
        if (includePitch) {
            QCOMPARE(pitch->text(), QStringLiteral("Поле"));
            QVERIFY(pitch->x() < map->x());
        }
        QVERIFY(map->x() < satellite->x());

        testing::click(satellite);
        QCOMPARE(reported, QList<TrackerGeoBaseLayer>{TrackerGeoBaseLayer::satellite});
        QVERIFY(satellite->property("selected").toBool());
        QVERIFY(!map->property("selected").toBool());
        testing::click(satellite);
        QCOMPARE(reported.size(), 2);
    }
};

VELMORANDA_TEST(TrackerGeoMapDockTest)
VELMORANDA_TEST(TrackerGeoLayerStripTest)
#include "map_dock_test.moc"
