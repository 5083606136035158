#pragma once

#include "presentation/tracker/widgets/tracker_2gis_map_types.h"

#include <QWidget>

#include <memory>
#include <optional>

class QStackedLayout;
namespace platform {
class WebView;
}
namespace toolkit {
class ClockTimer;
}

// Players' GPS tracks on a real-world map inside a web view: the vector web map or, as the
// second base layer, satellite imagery. The screen hands in tracks, a cursor, display
// switches and, for field calibration, the working corners and two callbacks; the layer
// keeps one page up to date and hears the user's calibration edits back from it.
//
// The page is untrusted as far as the application is concerned: its messages are checked
// one by one, only the four kinds the page sends are understood, and corner edits reach the
// screen only while the screen has calibration switched on. The layer never changes the
// field it is given. The web view comes from the platform's web view facility; without one
// the layer shows its load error.
class Tracker2GisMapLayer : public QWidget
{
    Q_OBJECT

public:
    using Parameters = Tracker2GisMapParameters;

    explicit Tracker2GisMapLayer(Parameters parameters, QWidget *parent = nullptr);
    ~Tracker2GisMapLayer() override;

    // The screen's new values. The same base layer updates the page after a short pause
    // (several rebuilds in a row make one update); another base layer reloads the page.
    void setParameters(Parameters parameters);
    const Parameters &parameters() const { return m_parameters; }

    // The map settings. Other screens read `mapGlKey` to decide whether to build geo tracks.
    static QString mapGlKey();
    static bool hasMapKey();
    // The satellite tile template ({z}, {x}, {y}), double resolution where the tile service
    // offers it; empty when no satellite source is configured.
    static QString satelliteTileUrl();
    static bool hasSatelliteSource();
    static QString satelliteAttribution();

    // The page has reported that its map exists.
    bool isReady() const { return m_ready; }
    bool isLoading() const { return m_loading; }
    std::optional<QString> errorText() const { return m_errorText; }

private:
    void startUp();
    bool createView();
    void loadPage();
    void retry();
    void sendUpdate();
    void handlePageMessage(const QString &text);
    void refreshView();

    Parameters m_parameters;
    // A map key was there at start-up, so the layer shows a map (or why it cannot).
    bool m_mapWanted = false;
    std::unique_ptr<platform::WebView> m_view;
    toolkit::ClockTimer *m_debounce = nullptr;
    bool m_ready = false;
    bool m_loading = true;
    std::optional<QString> m_errorText;
    QByteArray m_lastPayload;

    QStackedLayout *m_stack = nullptr;
    QWidget *m_noKeyPlaceholder = nullptr;
    QWidget *m_noPointsPlaceholder = nullptr;
    QWidget *m_mapArea = nullptr;
    QWidget *m_viewBadge = nullptr;
    QWidget *m_veil = nullptr;
    QWidget *m_errorPlaceholder = nullptr;
    QWidget *m_statusBadge = nullptr;
};
