#include "presentation/tracker/widgets/tracker_movement_events.h"

#include "presentation/tracker/widgets/tracker_analytics_geometry_p.h"
#include "presentation/tracker/widgets/tracker_analytics_thresholds.h"

#include <algorithm>
#include <optional>

using T = AnalyticsThresholds;

namespace {

bool sameOrMissing(const std::optional<qint64> &a, const std::optional<qint64> &b)
{
    return !a || !b || *a == *b;
}

// Runs of consecutive segments that pass `test`, each becoming one event of `kind`. A segment
// longer than the group limit neither starts nor continues a run, and a break in the chain of
// points ends it.
template <class Test>
void addGrouped(QList<MovementEvent> &events, const QString &kind, const ValidatedTrack &points,
                const QList<ValidatedTrackSegment> &segments, Test test)
{
    const bool lowestPeak = kind == analytics::kindDecel;
    const qsizetype count = segments.size();
    qsizetype i = 0;
    while (i < count) {
        const ValidatedTrackSegment &first = segments.at(i);
        if (!test(first) || first.durationMs > T::groupSegmentLimitMs) {
            ++i;
            continue;
        }
        double distance = 0.0;
        double maxSpeed = 0.0;
        qint64 durationSum = 0;
        double peak = first.accelerationMps2;
        const ValidatedTrackSegment *last = &first;
        qsizetype j = i;
        qsizetype next = count;
        while (true) {
            if (j >= count) {
                next = j;
                break;
            }
            const ValidatedTrackSegment &segment = segments.at(j);
            if (!test(segment)) {
                next = j; // examined again as a possible start
                break;
            }
            if (segment.durationMs > T::groupSegmentLimitMs) {
                next = j + 1;
                break;
            }
            if (durationSum > 0 && segment.startIndex != last->endIndex) {
                next = j;
                break;
            }
            distance += segment.distanceM;
            maxSpeed = std::max(maxSpeed, segment.speedKmh);
            peak = lowestPeak ? std::min(peak, segment.accelerationMps2) : std::max(peak, segment.accelerationMps2);
            durationSum += segment.durationMs;
            last = &segment;
            ++j;
        }
        if (durationSum >= 1) {
            events.append(MovementEvent{kind, first.startIndex, points.at(first.startIndex).timeMs,
                                        points.at(last->endIndex).timeMs, distance, maxSpeed, peak, 0.0, 0.0,
                                        0.0});
        }
        i = next;
    }
}

MovementEvent stopEvent(const QList<ActionTrackerGpsPoint> &points, int first, int last)
{
    return MovementEvent{analytics::kindStop, first, points.at(first).timeMs, points.at(last).timeMs};
}

void addStops(QList<MovementEvent> &events, const QList<ActionTrackerGpsPoint> &points, const ValidatedTrackCache &track)
{
    std::optional<int> open;
    const int count = int(points.size());
    for (int j = 1; j < count; ++j) {
        const ActionTrackerGpsPoint &a = points.at(j - 1);
        const ActionTrackerGpsPoint &b = points.at(j);
        bool slow = false;
        const qint64 dt = b.timeMs - a.timeMs;
        if (!b.breakBefore && sameOrMissing(a.playerId, b.playerId) && sameOrMissing(a.liveSessionId, b.liveSessionId)
            && sameOrMissing(a.sessionId, b.sessionId) && dt > 0 && dt <= T::stepGapLimitMs) {
            // Validation measured this pair whenever its anchor was the point before.
            double distance = track.distanceFromPreviousM.at(j);
            if (std::isnan(distance))
                distance = LocalTrackAnalysis::distanceMeters(a.latitude, a.longitude, b.latitude, b.longitude);
            slow = distance <= T::stopStepDistanceM || distance / (double(dt) / 1000.0) * 3.6 < T::minMovingSpeedKmh;
        }
        if (slow) {
            if (!open)
                open = j - 1;
            continue;
        }
        if (open) {
            if (points.at(j - 1).timeMs - points.at(*open).timeMs >= T::minStopDurationMs)
                events.append(stopEvent(points, *open, j - 1));
            open.reset();
        }
    }
    if (open && points.last().timeMs - points.at(*open).timeMs >= T::minStopDurationMs)
        events.append(stopEvent(points, *open, count - 1));
}

bool byStart(const MovementEvent &a, const MovementEvent &b)
{
    return a.startTimeMs < b.startTimeMs;
}

// The lists of each kind, one after the other, sorted by start time with equal starts in list
// order. Each list is already in start order on a time-ordered track, so a merge does; an
// unordered track is sorted.
QList<MovementEvent> mergeByStart(const QList<QList<MovementEvent>> &lists)
{
    QList<MovementEvent> merged;
    qsizetype total = 0;
    bool ordered = true;
    for (const QList<MovementEvent> &list : lists) {
        total += list.size();
        ordered = ordered && std::is_sorted(list.cbegin(), list.cend(), byStart);
    }
    merged.reserve(total);
    if (!ordered) {
        for (const QList<MovementEvent> &list : lists)
            merged.append(list);
        std::stable_sort(merged.begin(), merged.end(), byStart);
        return merged;
    }
    QList<qsizetype> heads(lists.size(), 0);
    while (merged.size() < total) {
        qsizetype best = -1;
        for (qsizetype k = 0; k < lists.size(); ++k) {
            if (heads.at(k) < lists.at(k).size()
                && (best < 0 || byStart(lists.at(k).at(heads.at(k)), lists.at(best).at(heads.at(best)))))
                best = k;
        }
        merged.append(lists.at(best).at(heads[best]++));
    }
    return merged;
}

} // namespace

namespace analytics {

QList<MovementEvent> movementEvents(const ValidatedTrack &points, double hirKmh, double sprintKmh)
{
    if (points.size() < 2)
        return {};
    const ValidatedTrackCache &track = points.validation();
    const QList<ValidatedTrackSegment> &segments = track.segments;
    QList<QList<MovementEvent>> byKind(8);

    addGrouped(byKind[0], kindWalk, points, segments, [](const ValidatedTrackSegment &s) {
        return s.speedKmh >= T::minMovingSpeedKmh && s.speedKmh < T::walkRunBoundaryKmh;
    });
    addGrouped(byKind[1], kindRun, points, segments, [hirKmh](const ValidatedTrackSegment &s) {
        return s.speedKmh >= T::walkRunBoundaryKmh && s.speedKmh < hirKmh;
    });
    addGrouped(byKind[2], kindSprint, points, segments,
               [sprintKmh](const ValidatedTrackSegment &s) { return s.speedKmh >= sprintKmh; });
    addGrouped(byKind[3], kindHir, points, segments, [hirKmh, sprintKmh](const ValidatedTrackSegment &s) {
        return s.speedKmh >= hirKmh && s.speedKmh < sprintKmh;
    });
    addGrouped(byKind[4], kindAccel, points, segments,
               [](const ValidatedTrackSegment &s) { return s.accelerationMps2 >= T::accelerationThresholdMps2; });
    addGrouped(byKind[5], kindDecel, points, segments,
               [](const ValidatedTrackSegment &s) { return s.accelerationMps2 <= T::decelerationThresholdMps2; });

    const QList<ActionTrackerGpsPoint> &list = points.points();
    const int count = int(list.size());
    for (const int p : track.turnIndexes) {
        if (p <= 0 || p >= count - 1)
            continue;
        const ValidatedTrackSegment *before = track.segmentEndingAt(p);
        const ValidatedTrackSegment *after = track.segmentStartingAt(p);
        const double speedBefore = before ? before->speedKmh : 0.0;
        const double speedAfter = after ? after->speedKmh : segmentSpeed(points, p + 1);
        // Over the immediate neighbours, which differ from the legs that made the turn when
        // validation skipped points in between.
        const double angle = movementTurnAngle(list.at(p - 1), list.at(p), list.at(p + 1));
        byKind[6].append(MovementEvent{kindTurn, p, list.at(p).timeMs, list.at(p).timeMs, 0.0,
                                       std::max(speedBefore, speedAfter), after ? after->accelerationMps2 : 0.0, angle,
                                       speedBefore, speedAfter});
    }

    addStops(byKind[7], list, track);
    return mergeByStart(byKind);
}

double movementTurnAngle(const ActionTrackerGpsPoint &a, const ActionTrackerGpsPoint &b, const ActionTrackerGpsPoint &c)
{
    return detail::headingChange(a, b, c, detail::latitudeCosine(b.latitude)) * 180.0 / std::numbers::pi;
}

AnalyticsIcon movementEventIcon(const QString &kind)
{
    if (kind == kindWalk)
        return AnalyticsIcon::walk;
    if (kind == kindRun)
        return AnalyticsIcon::run;
    if (kind == kindSprint)
        return AnalyticsIcon::flash;
    if (kind == kindHir)
        return AnalyticsIcon::flame;
    if (kind == kindAccel)
        return AnalyticsIcon::trendingUp;
    if (kind == kindDecel)
        return AnalyticsIcon::trendingDown;
    if (kind == kindTurn)
        return AnalyticsIcon::changeCircle;
    if (kind == kindStop)
        return AnalyticsIcon::pause;
    return AnalyticsIcon::bolt;
}

QColor movementEventColor(const QString &kind)
{
    if (kind == kindSprint || kind == kindDecel)
        return QColor(0xDC, 0x26, 0x26);
    if (kind == kindHir || kind == kindTurn)
        return QColor(0xF5, 0x9E, 0x0B);
    if (kind == kindStop)
        return QColor(0x25, 0x63, 0xEB);
    return QColor(0x06, 0x7A, 0x46);
}

} // namespace analytics
