#pragma once

#include "presentation/personal_trainings/personal_live_recorder.h"
#include "presentation/tracker/widgets/tracker_2gis_map_types.h"

#include <QCborMap>
#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

class PlayerPersonalTrackerApi;
class PlayerRouteView;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class TrackerGeoLayerStrip;
class Tracker2GisMapLayer;

// "Мои тренировки": a player records a training of his own and looks at the ones recorded
// before. The live section shows the Live's state, the two sensors, the activity, the live
// figures, the route or pulse, and the recent sessions; the analytics section hands its
// parameters to the analytics view (a labelled placeholder until that view exists). The
// screen owns its sensor services and the recorder; closing it leaves a running Live on the
// server for the next opening.
class PlayerMyTrainingsScreen : public QWidget
{
    Q_OBJECT

public:
    enum class Section { live, analytics };

    // `journalFolder`: where the Lives' journals are kept (the application's data folder).
    PlayerMyTrainingsScreen(PersonalTrainingOwner owner, std::shared_ptr<PlayerPersonalTrackerApi> api,
                            QString journalFolder, QWidget *parent = nullptr);
    ~PlayerMyTrainingsScreen() override;

    // Sensors, the running Live and the session list, all at once.
    QCoro::Task<> load();
    QCoro::Task<> loadSessions();

    PersonalLiveRecorder &recorder() { return *m_recorder; }
    Section section() const { return m_section; }
    void setSection(Section section);
    QString mapMode() const { return m_mapMode; }
    TrackerGeoBaseLayer baseLayer() const { return m_baseLayer; }
    const QList<QCborMap> &sessionRows() const { return m_sessionRows; }
    // 4 from 760 px of grid width, 3 from 520, else 2.
    static int metricColumnsFor(int gridWidth);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildTopBar();
    QWidget *buildLiveSection();
    QWidget *buildHeader();
    QWidget *buildDevices();
    QWidget *buildActivities();
    QWidget *buildMetrics();
    QWidget *buildMapPanel();
    QWidget *buildSessions();
    void rebuild();
    void refreshHeader();
    void refreshDevices();
    void refreshMetrics();
    void refreshMap();
    void refreshSessions();
    void layoutMetricGrid();
    void setMapMode(const QString &mode);
    void setBaseLayer(TrackerGeoBaseLayer layer);
    void showError(const QString &text);
    QWidget *analyticsPlaceholder();

    PersonalTrainingOwner m_owner;
    std::shared_ptr<PlayerPersonalTrackerApi> m_api;
    HeartRateBleService *m_heartRate = nullptr;
    ActionTrackerBleService *m_gps = nullptr;
    PersonalLiveRecorder *m_recorder = nullptr;

    Section m_section = Section::live;
    QString m_mapMode = QStringLiteral("track");
    TrackerGeoBaseLayer m_baseLayer = TrackerGeoBaseLayer::pitch;
    QList<QCborMap> m_sessionRows;

    QToolButton *m_sectionMenu = nullptr;
    QStackedWidget *m_sections = nullptr;
    QWidget *m_analytics = nullptr;
    QLabel *m_errorPanel = nullptr;
    QLabel *m_headerTitle = nullptr;
    QLabel *m_headerSubtitle = nullptr;
    QLabel *m_activityPill = nullptr;
    QLabel *m_liveStrip = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_stopButton = nullptr;
    QPushButton *m_polarTile = nullptr;
    QPushButton *m_gpsTile = nullptr;
    QList<QPushButton *> m_activityChips;
    QLabel *m_metricsTitle = nullptr;
    QWidget *m_metricGrid = nullptr;
    QGridLayout *m_metricLayout = nullptr;
    QList<QWidget *> m_metricTiles;
    QLabel *m_mapTitle = nullptr;
    QLabel *m_mapSubtitle = nullptr;
    QWidget *m_modeButtons = nullptr;
    QList<QPushButton *> m_modeButtonList;
    TrackerGeoLayerStrip *m_layerStrip = nullptr;
    QStackedWidget *m_mapContent = nullptr;
    PlayerRouteView *m_routeView = nullptr;
    Tracker2GisMapLayer *m_mapLayer = nullptr;
    QVBoxLayout *m_sessionCards = nullptr;
};
