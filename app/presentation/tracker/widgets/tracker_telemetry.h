#pragma once

#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/widgets/tracker_analytics_icons.h"
#include "presentation/tracker/widgets/tracker_analytics_pitch.h"
#include "presentation/tracker/widgets/tracker_heart_rate_analytics.h"
#include "presentation/tracker/widgets/tracker_movement_events.h"
#include "presentation/tracker/widgets/tracker_movement_playback.h"
#include "presentation/tracker/widgets/tracker_telemetry_records.h"
#include "presentation/tracker/widgets/tracker_track_validation.h"

#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>

#include <optional>

// One alert of the telemetry mode.
struct TelemetryAlert
{
    int level = 0; // 0..3, higher is more severe
    QString title;
    QString detail;
    AnalyticsIcon icon = AnalyticsIcon::verified;

    friend bool operator==(const TelemetryAlert &, const TelemetryAlert &) = default;
};

// The telemetry mode of the movement inspector: alerts, key moments, pitch sectors, the ghost
// player and the links between movement events and heart rate.
namespace analytics {

// The position of the player with the second-smallest selected id (under any of that player's
// ids) at the cursor; none with fewer than two selected ids.
std::optional<ActionTrackerGpsPoint> telemetryGhostPoint(const QList<ActionTrackerGpsPoint> &points,
                                                         const QSet<qint64> &selectedIds,
                                                         const QList<TrackerPlayerOption> &players,
                                                         const MovementRange &range, double progress);

// GPS quality, pace, high-speed degradation, stale players, a stretched team and heart rate in
// sync, most severe first; "Телеметрия стабильна" when nothing applies.
QList<TelemetryAlert> telemetryAlerts(const TelemetryConfidence &confidence, const TelemetryDegradation &degradation,
                                      const TelemetryDelta &delta, const QList<MatchPlaybackFrame> &frames,
                                      const AnalyticsHeartRate &heartRate, const TelemetryTeamShape &shape);

// Heat, humidity, wind, rain and a pace drop under weather load; none without a snapshot.
QList<TelemetryAlert> telemetryWeatherAlerts(const std::optional<TelemetryWeatherSnapshot> &snapshot,
                                             const TelemetryDegradation &degradation, const TelemetryDelta &delta);

// At most 16 key moments (sprints, strong accelerations and decelerations, sharp turns,
// heart-rate peaks) at least 3 s apart, the most important kept, in time order.
QList<TelemetryKeyMoment> telemetryKeyMoments(const QList<ActionTrackerGpsPoint> &points,
                                              const QList<MovementEvent> &events, const AnalyticsHeartRate &heartRate);

// The player's heart rate at the event's start, its peak around the event and 30 s after its
// end; none when nothing positive is found.
std::optional<MovementHrProfile> movementHrProfileForEvent(const AnalyticsHeartRate &heartRate,
                                                           const MovementEvent &event, std::optional<qint64> playerId,
                                                           qint64 startMs);

// The 18 sectors, row by row, with the distance, top speed, sprints and turns of the validated
// steps that end in each; none for fewer than 2 points.
QList<TelemetrySectorMetric> telemetrySectors(const ValidatedTrack &points, const std::optional<TrackerFieldModel> &field,
                                              double sprintThreshold);

// A point's place on the pitch as shares 0..1: through the field when it places the point,
// else through the bounds (north at the top).
QPointF telemetryNormalizedPoint(const ActionTrackerGpsPoint &point, const std::optional<TrackerFieldModel> &field,
                                 const Bounds &bounds);

// For each event with a heart-rate response, its figures and that response as a map (at most
// 64), handed to the AI assistant's context.
QList<QJsonObject> movementGpsHrCorrelations(const QList<ActionTrackerGpsPoint> &points,
                                             const QList<MovementEvent> &events, const AnalyticsHeartRate &heartRate,
                                             const std::optional<TrackerFieldModel> &field);

} // namespace analytics
