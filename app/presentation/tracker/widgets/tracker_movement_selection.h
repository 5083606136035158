#pragma once

#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/widgets/tracker_analytics_icons.h"
#include "presentation/tracker/widgets/tracker_heart_rate_analytics.h"
#include "presentation/tracker/widgets/tracker_movement_events.h"
#include "presentation/tracker/widgets/tracker_track_validation.h"

#include <QList>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <optional>

// The details card of one point of the movement map.
struct MapPointInfo
{
    int index = 0;                 // position in the list given
    qint64 timeMs = 0;
    double speedKmh = 0.0;
    double stepDistanceM = 0.0;    // of the validated step that ends at the point, 0 when none
    double stepAccelerationMs2 = 0.0;
    QString intensityLabel;        // "спринт", "высокая интенсивность", "бег", "ходьба", "остановка"
    QString clockLabel;            // "mm:ss" from the start of the points, "—" without times
    QString fieldZone;             // "треть A · центр" and the like
    std::optional<qint64> playerId;
    std::optional<int> bpm;        // the nearest heart-rate sample within 45 s
    QString hrZone;                // its zone code, empty without one

    friend bool operator==(const MapPointInfo &, const MapPointInfo &) = default;
};

// Selections of the movement map and inspector: which points and rows belong to the chosen
// players (a player may be known under several ids), the movement filters, the pitch zone of a
// point and the details card of a tapped point.
namespace analytics {

// The points of the selected players, each player's points together in order of first
// appearance, then those without a player; all points when the selection matches none.
QList<ActionTrackerGpsPoint> movementPointsForPlayers(const QList<ActionTrackerGpsPoint> &points,
                                                      const QSet<qint64> &selectedIds);

// The rows of the selected ids (all rows for an empty selection).
QList<TrackerPlayerLoadRow> movementRowsForSelection(const QList<TrackerPlayerLoadRow> &rows,
                                                     const QSet<qint64> &selectedIds);

// The selection with every id of each selected player added (empty for an empty selection).
QSet<qint64> movementExpandedPlayerIds(const QList<TrackerPlayerOption> &players, const QSet<qint64> &selectedIds);

// The players that the player strip offers: those of the recording or the rows (all when none
// is), by name, at most 36.
QList<TrackerPlayerOption> movementVisiblePlayers(const QList<TrackerPlayerOption> &players,
                                                  const QList<TrackerPlayerLoadRow> &rows,
                                                  const std::optional<TrackerSessionModel> &recording);

// "Фамилия И." of several words, the word itself of one, "Игрок" of none.
QString shortPlayerName(const QString &name);

// One map-layer track per player found in the points (a player's other ids folded onto the
// roster player), coloured in turn, selected when the selection names the player.
QList<TrackerGeoTrack> analyticsGeoTracks(const QList<TrackerPlayerOption> &players,
                                          const QList<ActionTrackerGpsPoint> &points, const QSet<qint64> &selectedIds);

// "Весь маршрут", "Ходьба", "Бег", ... and the icons of the movement filters.
QString activityFilterLabel(const QString &filter);
AnalyticsIcon activityFilterIcon(const QString &filter);

// The points of the steps of a filter's band (their start and end points, a shared point
// once), the standing points for "stop", the list itself for "all" or fewer than 2 points.
QList<ActionTrackerGpsPoint> filterActivityPoints(const ValidatedTrack &points, const QString &filter,
                                                  double sprintThreshold, double highSpeedThreshold);

bool movementEventMatchesFilter(const MovementEvent &event, const QString &filter);

// "треть A", "средняя треть" or "треть C", then " · " and "верхний фланг", "центр" or
// "нижний фланг": through the field when it places the point, else the box of `points`.
QString movementFieldZone(const ActionTrackerGpsPoint &point, const QList<ActionTrackerGpsPoint> &points,
                          const std::optional<TrackerFieldModel> &field);

// The heart-rate sample of the player (or one without a player) nearest in time, within 45 s.
// Samples that carry only their minute are placed at `startMs` + minute.
std::optional<AnalyticsHrPoint> nearestHrForGps(const AnalyticsHeartRate &heartRate, std::optional<qint64> playerId,
                                                qint64 timeMs, qint64 startMs);

// The details of the point at `index` of `points`; `allPoints` give the start of the clock and
// the box of the field zone.
std::optional<MapPointInfo> mapPointInfoFromIndex(const ValidatedTrack &points, int index,
                                                  const std::optional<TrackerFieldModel> &field,
                                                  const QList<ActionTrackerGpsPoint> &allPoints,
                                                  const AnalyticsHeartRate &heartRate, double highSpeedThreshold,
                                                  double sprintThreshold);
// The details of the point nearest in time.
std::optional<MapPointInfo> mapPointInfoFromTime(const ValidatedTrack &points, qint64 timeMs,
                                                 const std::optional<TrackerFieldModel> &field,
                                                 const QList<ActionTrackerGpsPoint> &allPoints,
                                                 const AnalyticsHeartRate &heartRate, double highSpeedThreshold,
                                                 double sprintThreshold);

// The details of the drawn point nearest to a tap (within 30 pixels), looked up in
// `allPoints`; `projectionPoints` set the projection as the view drew them.
std::optional<MapPointInfo> nearestPointInfo(QPointF tap, QSizeF size, const QList<ActionTrackerGpsPoint> &points,
                                             const std::optional<TrackerFieldModel> &field, const ValidatedTrack &allPoints,
                                             const AnalyticsHeartRate &heartRate, double highSpeedThreshold,
                                             double sprintThreshold,
                                             const QList<ActionTrackerGpsPoint> &projectionPoints);

} // namespace analytics
