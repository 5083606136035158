#pragma once

#include "presentation/tracker/widgets/tracker_2gis_map_types.h"

#include <QByteArray>
#include <QCborArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

// The map page and the conversation with it, apart from any web view: the page text, the
// update payload the application sends, the messages the page sends back and which
// addresses the page may navigate to. Everything here is a pure function.
namespace TrackerGeoMapPage {

// The web channel object through which the page talks to the application.
inline constexpr QStringView channelName = u"VelmorandaMap";
// Rebuilds within this time are sent to the page as one update.
inline constexpr int updateDebounceMs = 160;
// Marker motion in Live, and the bounds of the motion outside it.
inline constexpr int liveMotionDurationMs = 780;
inline constexpr int minMotionDurationMs = 80;
inline constexpr int maxMotionDurationMs = 1200;
// Tilt of the vector map in perspective.
inline constexpr int perspectivePitchDeg = 48;
// Longest message the page may send; four corner pairs or an error take a few hundred bytes.
inline constexpr qsizetype maxMessageLength = 8192;

// Where the page's pieces come from and which view it opens.
struct PageConfig
{
    QString mapGlKey;
    bool satellite = false;
    QString satelliteUrl;
    QString satelliteAttribution;
    QString scriptHost;  // serves "/api/js/v1"
    QString libraryCdn;  // serves the open-source map library and its rotation plug-in
};

// The configuration from the endpoint settings for this base layer.
PageConfig currentConfig(TrackerGeoBaseLayer baseLayer);
// The whole page: head with styles and scripts, `cfg`, and the page script.
QString html(const PageConfig &config);
// The address the page text is loaded under: the script host's root.
QUrl baseUrl(const PageConfig &config);
// The script host's registrable domain ("2gis.com" for "https://mapgl.2gis.com"); an IP
// address or a two-label host stays whole.
QString mapServiceDomain(const QString &scriptHost);

// A tile template of the tile service's map path asks for double-resolution tiles
// ("...jpg?" becomes "...@2x.jpg?"); other templates are returned as they are.
QString highResolutionTileUrl(const QString &tileTemplate, const QString &tileServiceBase);

// Every k-th valid point of each track (about 120 per track) and its last one, as
// [longitude, latitude] pairs, all tracks in one list.
QCborArray orientationPoints(const QList<TrackerGeoTrack> &tracks);
// The four corners A, B, C, D of a calibrated field as (longitude, latitude); none otherwise.
QList<std::pair<double, double>> fieldCorners(const std::optional<TrackerFieldModel> &field);
// Identifies the data set: per track its id, point count and first and last points, then
// the field corners. The page refits the camera when it changes.
QString datasetKey(const QList<TrackerGeoTrack> &tracks, const QList<std::pair<double, double>> &fieldCorners);
// 780 in Live, else the requested length clamped to 80..1200.
int playerMotionDurationMs(bool live, int requested);
// True when some track has a point the map can show.
bool hasValidPoint(const QList<TrackerGeoTrack> &tracks);
// The update payload as compact JSON, its keys in the page's order.
QByteArray payload(const Tracker2GisMapParameters &parameters);
// The script that hands a payload to the page: the JSON passed as one string literal.
QString updateScript(const QByteArray &payloadJson);

// One message from the page after checking.
struct Message
{
    enum class Kind {
        ready,             // the map object exists
        calibration,       // the working corners changed
        calibrationSelect, // a corner was picked for editing, or the pick was cleared
        error,             // the page failed
        rejected,          // not a message the page may send
    };

    Kind kind = Kind::rejected;
    QList<TrackerGeoPoint> corners;     // calibration: the valid corners, at most four
    std::optional<int> selectedCorner;  // calibrationSelect: 0..3, or none
    QString errorText;                  // error: the text to show
    QString problem;                    // what was wrong with it, for the log; empty when nothing
};

// Reads one message (already trimmed). Corner times are `nowMs`. Only the kinds the page
// sends are recognised; corner pairs must be JSON numbers in range, and an error text is
// shown only when it is one the page sends.
Message parseMessage(const QString &text, qint64 nowMs);

// The navigation filter. The page's own text (an "about" or "data" address the application
// loads) passes in the main frame, which may go nowhere else; frames inside the page may
// also open addresses of the web map service's domain.
bool allowsNavigation(const QUrl &url, bool isMainFrame, bool loadedByApplication, const QString &mapDomain);

} // namespace TrackerGeoMapPage
