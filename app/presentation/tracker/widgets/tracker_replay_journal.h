#pragma once

#include "presentation/tracker/models/tracker_pro_models.h"
#include "presentation/tracker/widgets/tracker_heart_rate_analytics.h"
#include "presentation/tracker/widgets/tracker_movement_events.h"
#include "presentation/tracker/widgets/tracker_telemetry_records.h"

#include <QCborMap>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// One marker of the replay journal on the map.
struct MovementMapMarker
{
    ActionTrackerGpsPoint point;
    QString kind;
    qint64 timeMs = 0;
    bool hasHeartRate = false;
    bool red = false;
    QString source;

    friend bool operator==(const MovementMapMarker &, const MovementMapMarker &) = default;
};

// The replay journal of the movement inspector: moments saved during the Live first, moments
// reconstructed from the GPS track where the Live did not record the same thing, and up to 40
// markers of the most telling ones.
namespace analytics {

// "sprint", "hir", "decel", "accel", "turn", "stop", "gps_gap", "gps", "hr", "moment" or the
// lower-cased kind itself.
QString replayNormalizeKind(const QString &kind);
// Equal codes, or both of "sprint" and "hir".
bool replayKindsEquivalent(const QString &a, const QString &b);
// "Спринт", "Торможение", ...; "Событие" for other kinds.
QString movementEventLabel(const QString &kind);
// The roster name of a positive id, else the trimmed fallback, else "Игрок".
QString replayPlayerName(std::optional<qint64> playerId, const QList<TrackerPlayerOption> &players,
                         const QString &fallback);
// The first time of the player's track (points without a player count); of all points when
// the player has none.
qint64 replayTrackStartForPlayer(const QList<ActionTrackerGpsPoint> &points, std::optional<qint64> playerId);

// The events worth a journal (all events when none is).
QList<MovementEvent> movementJournalEvents(const QList<MovementEvent> &events);
bool replayMovementSignificant(const MovementEvent &event);
QString replayMovementDetail(const MovementEvent &event);

// The journal reconstructed from the movement events and the GPS gaps of the track, newest
// first.
QList<ReplayJournalEvent> replayJournalFromMovement(const QList<ActionTrackerGpsPoint> &points,
                                                    const QList<MovementEvent> &events,
                                                    const AnalyticsHeartRate &heartRate,
                                                    const QList<TrackerPlayerOption> &players,
                                                    const std::optional<TrackerFieldModel> &field);

// The journal of the events saved during the Live (server JSON maps) that belong to these
// points and the selected players, newest first.
QList<ReplayJournalEvent> replayJournalFromArchivedLive(const QList<QCborMap> &liveEvents,
                                                        const QList<ActionTrackerGpsPoint> &points,
                                                        const QList<TrackerPlayerOption> &players,
                                                        const AnalyticsHeartRate &heartRate,
                                                        const QSet<qint64> &selectedIds);

// Every primary entry and the secondary entries that no primary entry already covers, newest
// first, at most 320.
QList<ReplayJournalEvent> mergeReplayJournalEvents(const QList<ReplayJournalEvent> &primary,
                                                   const QList<ReplayJournalEvent> &secondary);

// At most 40 entries for the map: red, then Live, then sprint, high-intensity and gap entries,
// then the rest spread evenly; oldest first.
QList<ReplayJournalEvent> replayMarkerSample(const QList<ReplayJournalEvent> &events);

// The point nearest in time (of the player, when given), within 60 s.
std::optional<ActionTrackerGpsPoint> nearestReplayPoint(const QList<ActionTrackerGpsPoint> &points, qint64 timeMs,
                                                        std::optional<qint64> playerId);

QList<MovementMapMarker> replayJournalMapMarkers(const QList<ActionTrackerGpsPoint> &points,
                                                 const QList<ReplayJournalEvent> &journal,
                                                 const AnalyticsHeartRate &heartRate);

// The journal entry of a tapped marker: the nearest in time within 5 s, another kind counting
// 3 s further away.
std::optional<ReplayJournalEvent> replayEventForMapMarker(const QList<ReplayJournalEvent> &journal,
                                                          const MovementMapMarker &marker);

} // namespace analytics
