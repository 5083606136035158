#pragma once

#include "presentation/tracker/models/tracker_pro_models.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The base layers under the tracker screens' maps, in the order the layer controls offer
// them. The callers draw `pitch` themselves; the geographic map layer serves the other two
// and treats everything but `satellite` as the vector web map.
enum class TrackerGeoBaseLayer {
    pitch,     // "Поле"
    dgis,      // "Карта"
    satellite, // "Спутник"
};

// "Поле", "Карта" or "Спутник".
QString trackerGeoBaseLayerLabel(TrackerGeoBaseLayer layer);

// What a screen hands the geographic map layer. The screen builds a new set whenever its
// data change and gives it to the layer whole.
struct Tracker2GisMapParameters
{
    TrackerGeoBaseLayer baseLayer = TrackerGeoBaseLayer::dgis;
    QList<TrackerGeoTrack> tracks;
    std::optional<qint64> cursorTimeMs; // replay cursor; absent or <= 0 means the latest point
    bool live = false;                  // a Live is running: markers always glide, the camera may follow
    bool follow = false;                // in Live, keep the camera on the players
    bool interactive = true;            // the user may drag and zoom
    bool perspective = false;           // tilt the vector map by 48 degrees
    std::optional<TrackerFieldModel> field; // its four corners are drawn as the field outline
    std::optional<double> rotationDeg;  // manual rotation added to the automatic one
    bool showPlayers = true;
    bool showLabels = true;
    bool showTrace = true;
    std::optional<qint64> routeWindowMs; // draw only this much of the route before the cursor
    bool smoothPlayerMotion = false;     // glide markers outside Live too
    int playerMotionDurationMs = 220;    // glide length outside Live, clamped to 80..1200
    bool calibrationEnabled = false;     // map clicks set corners, the field outline is hidden
    bool calibrationRectangle = false;   // two opposite corners instead of four points
    QList<TrackerGeoPoint> calibrationCorners; // the working corners A-D; at most four are used
    std::optional<int> calibrationEditingIndex; // the corner the next click replaces
    std::optional<TrackerGeoPoint> initialCenter; // where to open when there is nothing to show
    // The user changed the working corners on the map (only while calibration is on).
    std::function<void(const QList<TrackerGeoPoint> &)> onCalibrationCornersChanged;
    // The user picked a corner to edit (0..3), or cleared the pick.
    std::function<void(std::optional<int>)> onCalibrationCornerSelected;
};
