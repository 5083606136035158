#pragma once

#include "presentation/tracker/models/action_tracker_protocol.h"
#include "presentation/tracker/models/tracker_pro_models.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// A part of a recording: fractions 0..1 of the time span of the points shown, start <= end.
struct MovementRange
{
    double start = 0.0;
    double end = 1.0;
};

// One player's position at a requested time.
struct MatchInterpolatedSample
{
    ActionTrackerGpsPoint point; // a recorded point, or a new one at the requested time
    double speedKmh = 0.0;
    // Milliseconds between the requested time and the recorded point the sample rests on
    // (between two points: the nearer). Above 3,000 a caller treats the sample as stale.
    qint64 gapMs = 0;
};

// One marker of the playback field.
struct MatchPlaybackFrame
{
    TrackerPlayerOption player;
    ActionTrackerGpsPoint point;
    double speedKmh = 0.0;
    qint64 gapMs = 0;
};

// What the selected players did from the start of the range up to the cursor.
struct ReplayCursorMetrics
{
    double distanceM = 0.0;
    double avgSpeedKmh = 0.0;
    double maxSpeedKmh = 0.0;
    int elapsedSec = 0;
    int sprints = 0;
    double highSpeedDistanceM = 0.0;
    int accelerations = 0;
    int decelerations = 0;
    int turns = 0;
    double load = 0.0;
    int actions = 0;
    QString fatigueLabel;

    friend bool operator==(const ReplayCursorMetrics &, const ReplayCursorMetrics &) = default;
};

// Replay of a recording: progress and time, the cut to a range, positions between recorded
// points, the markers of all players at one time, the recording's span and the figures at the
// cursor.
namespace analytics {

// The time at a fraction of the points' span (the first time when there is no span).
qint64 movementTimeAtProgress(const QList<ActionTrackerGpsPoint> &points, double progress);
// The fraction of the span at a time, 0..1.
double movementProgressForTime(const QList<ActionTrackerGpsPoint> &points, qint64 timeMs);
// The cursor's place inside the range, 0..1.
double movementCursorInsideRange(const MovementRange &range, double cursor);
// A place inside the range as a fraction of the whole span.
double movementGlobalProgress(const MovementRange &range, double local);

// The points of the range, every track cut on its own span.
QList<ActionTrackerGpsPoint> movementPointsForRange(const QList<ActionTrackerGpsPoint> &points, const MovementRange &range);

// One player's position at a time, from the player's points sorted by time: on the line
// between two recorded points up to 15 s apart, else held at a recorded point; nothing more
// than 2 s before the first point.
std::optional<MatchInterpolatedSample> matchInterpolatedPoint(const QList<ActionTrackerGpsPoint> &points, qint64 timeMs);

// The cursor's point: interpolated for one player's points, else the recorded point nearest in
// time.
std::optional<ActionTrackerGpsPoint> movementPointAtProgress(const QList<ActionTrackerGpsPoint> &points,
                                                             const MovementRange &range, double progress);

// Every player's marker at a time, by player name; a player known under several ids gets one.
QList<MatchPlaybackFrame> matchPlaybackFrames(const QList<ActionTrackerGpsPoint> &points,
                                              const QList<TrackerPlayerOption> &players,
                                              const QList<TrackerPlayerLoadRow> &rows, qint64 timeMs);

// The recording's span in ms: the longest track span after dropping outliers (tracks far
// longer than the median), unless a known duration says it is implausible.
qint64 movementRecordingSpanMs(const QList<ActionTrackerGpsPoint> &points, qint64 fallbackDurationSec = 0);
QString movementRecordingSpanLabel(const QList<ActionTrackerGpsPoint> &points, qint64 fallbackDurationSec);

ReplayCursorMetrics replayCursorMetrics(const QList<ActionTrackerGpsPoint> &points, qint64 fallbackDurationSec,
                                        const QSet<qint64> &selectedIds, const MovementRange &range, double cursor,
                                        double highSpeedThreshold, double sprintThreshold);

} // namespace analytics
