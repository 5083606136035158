#include "presentation/tracker/widgets/tracker_movement_playback.h"

#include "presentation/tracker/widgets/tracker_analytics_series_p.h"
#include "presentation/tracker/widgets/tracker_analytics_text_p.h"
#include "presentation/tracker/widgets/tracker_analytics_thresholds.h"
#include "presentation/tracker/widgets/tracker_movement_selection.h"
#include "presentation/tracker/widgets/tracker_movement_series.h"
#include "presentation/tracker/widgets/tracker_telemetry_records.h"
#include "presentation/tracker/widgets/tracker_track_validation.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using T = AnalyticsThresholds;

namespace {

constexpr qint64 leadInMs = 2'000;       // a marker shows this long before a player's first point
constexpr qint64 freshSpeedMs = 3'000;   // a recorded speed counts this long after its point
constexpr qint64 interpolationGapMs = 15'000;
constexpr qint64 outlierSpanFloorMs = 21'600'000; // 6 hours
constexpr qint64 implausibleSpanSlackMs = 1'800'000;

double pointSpeed(const ActionTrackerGpsPoint &point)
{
    return std::clamp(point.speedKmh.value_or(0.0), 0.0, T::maxSpeedKmh);
}

qint64 roundedShare(qint64 span, double share)
{
    return std::llround(double(span) * share);
}

// The range's bounds in order, so that a reversed range cannot reach std::clamp.
std::pair<double, double> ordered(const MovementRange &range)
{
    return {std::min(range.start, range.end), std::max(range.start, range.end)};
}

// `matchInterpolatedPoint` over `count` time-ordered points reached through `at`, so that a
// player's points inside a longer list need not be copied.
template <class At>
std::optional<MatchInterpolatedSample> sampleAt(int count, At at, qint64 timeMs)
{
    if (count == 0 || timeMs < 1)
        return std::nullopt;
    const auto held = [timeMs](const ActionTrackerGpsPoint &point) -> std::optional<MatchInterpolatedSample> {
        const qint64 gap = std::abs(point.timeMs - timeMs);
        if (timeMs < point.timeMs && gap > leadInMs)
            return std::nullopt;
        return MatchInterpolatedSample{point, timeMs <= point.timeMs + freshSpeedMs ? pointSpeed(point) : 0.0, gap};
    };
    if (count == 1)
        return held(at(0));

    int low = 0;
    int high = count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (at(middle).timeMs < timeMs)
            low = middle + 1;
        else
            high = middle;
    }
    const int afterIndex = std::min(low, count - 1);
    const int beforeIndex = std::max(afterIndex - 1, 0);
    const ActionTrackerGpsPoint &after = at(afterIndex);
    const ActionTrackerGpsPoint &before = at(beforeIndex);
    if (afterIndex == beforeIndex)
        return held(after);

    const qint64 step = after.timeMs - before.timeMs;
    if (step > 0 && step <= interpolationGapMs) {
        const double f = std::clamp(double(timeMs - before.timeMs) / double(step), 0.0, 1.0);
        double speed = LocalTrackAnalysis::distanceMeters(before.latitude, before.longitude, after.latitude, after.longitude)
                       / (double(step) / 1000.0) * 3.6;
        if (!std::isfinite(speed) || speed < 0 || speed > T::maxSpeedKmh)
            speed = 0.0;
        ActionTrackerGpsPoint point;
        point.timeMs = timeMs;
        point.latitude = before.latitude + f * (after.latitude - before.latitude);
        point.longitude = before.longitude + f * (after.longitude - before.longitude);
        point.speedKmh = speed;
        point.liveSessionId = before.liveSessionId ? before.liveSessionId : after.liveSessionId;
        point.sessionId = before.sessionId ? before.sessionId : after.sessionId;
        point.playerId = before.playerId ? before.playerId : after.playerId;
        const qint64 gap = std::min(std::abs(timeMs - before.timeMs), std::abs(timeMs - after.timeMs));
        return MatchInterpolatedSample{point, speed, gap};
    }
    if (timeMs < before.timeMs || timeMs > after.timeMs) {
        const qint64 toBefore = std::abs(timeMs - before.timeMs);
        const qint64 toAfter = std::abs(timeMs - after.timeMs);
        const ActionTrackerGpsPoint &nearer = toAfter < toBefore ? after : before;
        const qint64 gap = std::min(toBefore, toAfter);
        if (timeMs < at(0).timeMs && gap > leadInMs)
            return std::nullopt;
        return MatchInterpolatedSample{nearer, gap <= freshSpeedMs ? pointSpeed(nearer) : 0.0, gap};
    }
    // Inside a long gap the player holds at the last point before it.
    return MatchInterpolatedSample{before, 0.0, std::abs(timeMs - before.timeMs)};
}

const TrackerPlayerOption *playerFor(const QList<TrackerPlayerOption> &players, qint64 id)
{
    for (const TrackerPlayerOption &player : players) {
        if (player.id == id || player.identityIds.contains(id))
            return &player;
    }
    return nullptr;
}

// The smallest positive and the largest time of the points at `indexes`.
std::pair<qint64, qint64> spanOf(const QList<ActionTrackerGpsPoint> &points, const QList<int> &indexes)
{
    qint64 low = 0;
    qint64 high = 0;
    for (const int index : indexes) {
        const qint64 time = points.at(index).timeMs;
        if (time > 0 && (low == 0 || time < low))
            low = time;
        high = std::max(high, time);
    }
    return {low, high};
}

} // namespace

namespace analytics {

qint64 movementTimeAtProgress(const QList<ActionTrackerGpsPoint> &points, double progress)
{
    const qint64 low = movementMinTime(points);
    const qint64 high = movementMaxTime(points);
    if (low < 1 || low >= high)
        return low;
    return low + roundedShare(high - low, std::clamp(progress, 0.0, 1.0));
}

double movementProgressForTime(const QList<ActionTrackerGpsPoint> &points, qint64 timeMs)
{
    const qint64 low = movementMinTime(points);
    const qint64 high = movementMaxTime(points);
    if (low < 1 || low >= high)
        return 0.0;
    return std::clamp(double(timeMs - low) / double(high - low), 0.0, 1.0);
}

double movementCursorInsideRange(const MovementRange &range, double cursor)
{
    if (range.end - range.start <= 0.000001)
        return 0.0;
    return std::clamp((cursor - range.start) / (range.end - range.start), 0.0, 1.0);
}

double movementGlobalProgress(const MovementRange &range, double local)
{
    const auto [start, end] = ordered(range);
    return std::clamp(range.start + (range.end - range.start) * local, start, end);
}

QList<ActionTrackerGpsPoint> movementPointsForRange(const QList<ActionTrackerGpsPoint> &points, const MovementRange &range)
{
    if (points.size() < 2 || (range.start <= 0.0001 && range.end >= 0.9999))
        return points;
    QList<ActionTrackerGpsPoint> cut;
    cut.reserve(points.size());
    for (const QList<int> &track : detail::trackSeriesIndexes(points)) {
        const auto [low, high] = spanOf(points, track);
        if (track.size() >= 2 && low > 0 && low < high) {
            const qint64 from = low + roundedShare(high - low, range.start);
            const qint64 to = low + roundedShare(high - low, range.end);
            QList<ActionTrackerGpsPoint> kept;
            for (const int index : track) {
                const qint64 time = points.at(index).timeMs;
                if (from <= time && time <= to)
                    kept.append(points.at(index));
            }
            if (kept.size() >= 2) {
                cut.append(kept);
                continue;
            }
        }
        for (const int index : track)
            cut.append(points.at(index));
    }
    return cut.size() < 2 ? points : cut;
}

std::optional<MatchInterpolatedSample> matchInterpolatedPoint(const QList<ActionTrackerGpsPoint> &points, qint64 timeMs)
{
    return sampleAt(int(points.size()), [&points](int i) -> const ActionTrackerGpsPoint & { return points.at(i); }, timeMs);
}

std::optional<ActionTrackerGpsPoint> movementPointAtProgress(const QList<ActionTrackerGpsPoint> &points,
                                                             const MovementRange &range, double progress)
{
    if (points.isEmpty())
        return std::nullopt;
    const auto [start, end] = ordered(range);
    const qint64 target = movementTimeAtProgress(points, std::clamp(progress, start, end));

    QList<int> timed;
    std::optional<qint64> onlyPlayer;
    bool severalPlayers = false;
    for (int i = 0; i < points.size(); ++i) {
        const ActionTrackerGpsPoint &point = points.at(i);
        if (point.timeMs <= 0)
            continue;
        timed.append(i);
        if (point.playerId && *point.playerId > 0) {
            if (onlyPlayer && *onlyPlayer != *point.playerId)
                severalPlayers = true;
            onlyPlayer = *point.playerId;
        }
    }
    if (timed.size() >= 2 && !severalPlayers) {
        std::stable_sort(timed.begin(), timed.end(),
                         [&points](int a, int b) { return points.at(a).timeMs < points.at(b).timeMs; });
        const auto sample = sampleAt(
            int(timed.size()), [&](int i) -> const ActionTrackerGpsPoint & { return points.at(timed.at(i)); }, target);
        if (sample)
            return sample->point;
    }
    const ActionTrackerGpsPoint *nearest = nullptr;
    qint64 nearestDistance = 0;
    for (const ActionTrackerGpsPoint &point : points) {
        if (point.timeMs < 1)
            continue;
        const qint64 distance = std::abs(point.timeMs - target);
        if (!nearest || distance < nearestDistance) {
            nearest = &point;
            nearestDistance = distance;
        }
    }
    return nearest ? *nearest : points.first();
}

QList<MatchPlaybackFrame> matchPlaybackFrames(const QList<ActionTrackerGpsPoint> &points,
                                              const QList<TrackerPlayerOption> &players,
                                              const QList<TrackerPlayerLoadRow> &rows, qint64 timeMs)
{
    // The points of each player, as indexes, in order of first appearance; whether each
    // player's points already come in time order is noted on the way.
    QList<qint64> order;
    QList<QList<int>> groups;
    QList<qint64> lastTimes;
    QList<bool> ordered;
    QHash<qint64, int> slotOf; // used once a session has many players; a short scan does before
    constexpr qsizetype scanLimit = 32;
    qint64 lastId = 0;
    int lastSlot = -1;
    for (int i = 0; i < points.size(); ++i) {
        const ActionTrackerGpsPoint &point = points.at(i);
        if (!point.playerId || *point.playerId <= 0 || point.timeMs <= 0)
            continue;
        if (lastSlot < 0 || *point.playerId != lastId) {
            lastId = *point.playerId;
            if (order.size() <= scanLimit) {
                lastSlot = int(order.indexOf(lastId));
            } else {
                const auto found = slotOf.constFind(lastId);
                lastSlot = found != slotOf.constEnd() ? *found : -1;
            }
            if (lastSlot < 0) {
                lastSlot = int(groups.size());
                order.append(lastId);
                groups.append(QList<int>());
                lastTimes.append(point.timeMs);
                ordered.append(true);
                if (order.size() > scanLimit) {
                    if (slotOf.isEmpty()) {
                        for (qsizetype k = 0; k < order.size(); ++k)
                            slotOf.insert(order.at(k), int(k));
                    } else {
                        slotOf.insert(lastId, lastSlot);
                    }
                }
            }
        }
        if (point.timeMs < lastTimes.at(lastSlot))
            ordered[lastSlot] = false;
        lastTimes[lastSlot] = point.timeMs;
        groups[lastSlot].append(i);
    }

    QList<std::optional<TrackerPlayerOption>> owners;
    if (groups.isEmpty() && players.size() == 1) {
        // Points without player ids on a one-player view belong to that player.
        QList<int> all;
        for (int i = 0; i < points.size(); ++i) {
            if (points.at(i).timeMs > 0)
                all.append(i);
        }
        if (!all.isEmpty()) {
            groups.append(all);
            ordered.append(false); // checked below
            owners.append(players.first());
        }
    } else {
        for (const qint64 id : std::as_const(order)) {
            if (const TrackerPlayerOption *player = playerFor(players, id)) {
                owners.append(*player);
                continue;
            }
            const auto row = std::find_if(rows.cbegin(), rows.cend(),
                                          [id](const TrackerPlayerLoadRow &r) { return r.playerId == id; });
            if (row != rows.cend()) {
                TrackerPlayerOption made;
                made.id = id;
                made.name = row->playerName;
                made.avatar = row->photo;
                made.identityIds = {id};
                owners.append(made);
            } else {
                owners.append(std::nullopt);
            }
        }
    }

    QList<MatchPlaybackFrame> frames;
    QSet<qint64> shown;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (!owners.at(g) || shown.contains(owners.at(g)->id))
            continue;
        QList<int> &group = groups[g];
        const auto earlier = [&points](int a, int b) { return points.at(a).timeMs < points.at(b).timeMs; };
        if (!ordered.at(g) && !std::is_sorted(group.cbegin(), group.cend(), earlier))
            std::stable_sort(group.begin(), group.end(), earlier);
        const auto sample = sampleAt(
            int(group.size()), [&](int i) -> const ActionTrackerGpsPoint & { return points.at(group.at(i)); }, timeMs);
        if (!sample)
            continue;
        shown.insert(owners.at(g)->id);
        frames.append(MatchPlaybackFrame{*owners.at(g), sample->point, sample->speedKmh, sample->gapMs});
    }
    std::stable_sort(frames.begin(), frames.end(),
                     [](const MatchPlaybackFrame &a, const MatchPlaybackFrame &b) { return a.player.name < b.player.name; });
    return frames;
}

qint64 movementRecordingSpanMs(const QList<ActionTrackerGpsPoint> &points, qint64 fallbackDurationSec)
{
    const qint64 fallback = fallbackDurationSec * 1000;
    const qint64 fallbackOrZero = fallbackDurationSec >= 1 ? fallback : 0;
    if (points.size() < 2)
        return fallbackOrZero;
    QList<qint64> spans;
    for (const QList<int> &track : detail::trackSeriesIndexes(points)) {
        const auto [low, high] = spanOf(points, track);
        if (low > 0 && low < high)
            spans.append(high - low);
    }
    if (!spans.isEmpty()) {
        std::sort(spans.begin(), spans.end());
        const qint64 median = spans.at(spans.size() / 2);
        const qint64 limit = std::max(3 * median, outlierSpanFloorMs);
        qint64 span = -1;
        for (const qint64 candidate : std::as_const(spans)) {
            if (candidate <= limit)
                span = std::max(span, candidate);
        }
        if (span < 0)
            span = median;
        if (fallbackDurationSec < 1 || span <= std::max(3 * fallback, fallback + implausibleSpanSlackMs))
            return span;
        return fallback;
    }
    const qint64 low = movementMinTime(points);
    const qint64 high = movementMaxTime(points);
    const qint64 span = low > 0 && low < high ? high - low : 0;
    return span >= 1 ? span : fallbackOrZero;
}

QString movementRecordingSpanLabel(const QList<ActionTrackerGpsPoint> &points, qint64 fallbackDurationSec)
{
    const qint64 span = movementRecordingSpanMs(points, fallbackDurationSec);
    return span > 0 ? movementMatchClockLabel(span) : QStringLiteral("00:00");
}

ReplayCursorMetrics replayCursorMetrics(const QList<ActionTrackerGpsPoint> &points, qint64 fallbackDurationSec,
                                        const QSet<qint64> &selectedIds, const MovementRange &range, double cursor,
                                        double highSpeedThreshold, double sprintThreshold)
{
    ReplayCursorMetrics metrics;
    const QList<ActionTrackerGpsPoint> visible = movementPointsForRange(movementPointsForPlayers(points, selectedIds), range);
    const double local = movementCursorInsideRange(range, cursor);
    QList<double> fatigueChanges;
    int durationSec = 0;
    for (const QList<int> &track : detail::trackSeriesIndexes(visible)) {
        if (track.size() < 2)
            continue;
        const auto [low, high] = spanOf(visible, track);
        if (!(low > 0 && low < high))
            continue;
        const qint64 cutoff = low + roundedShare(high - low, local);
        QList<ActionTrackerGpsPoint> prefixPoints;
        for (const int index : track) {
            if (visible.at(index).timeMs <= cutoff)
                prefixPoints.append(visible.at(index));
        }
        if (prefixPoints.size() < 2)
            continue;
        const ValidatedTrack prefix(prefixPoints);
        const LocalTrackAnalysis analysis = LocalTrackAnalysis::fromPoints(prefix, highSpeedThreshold, sprintThreshold);
        metrics.distanceM += analysis.distanceM;
        durationSec += analysis.durationSec;
        metrics.highSpeedDistanceM += analysis.highSpeedDistanceM;
        metrics.sprints += analysis.sprintCount;
        metrics.accelerations += analysis.accelerations;
        metrics.decelerations += analysis.decelerations;
        metrics.turns += int(prefix.validation().turnIndexes.size());
        metrics.maxSpeedKmh = std::max(metrics.maxSpeedKmh, analysis.maxSpeedKmh);
        metrics.load += analysis.distanceM / 10 + analysis.highSpeedDistanceM * 0.18
                        + (analysis.accelerations + analysis.decelerations) * 2.5 + analysis.sprintCount * 8;
        const MovementFatigue fatigue = MovementFatigue::fromPoints(prefix);
        if (fatigue.earlyPeakKmh > 0) {
            const double change = (fatigue.latePeakKmh - fatigue.earlyPeakKmh) / fatigue.earlyPeakKmh * 100;
            if (std::isfinite(change))
                fatigueChanges.append(change);
        }
    }
    metrics.avgSpeedKmh = durationSec > 0 ? metrics.distanceM / durationSec * 3.6 : 0.0;
    metrics.actions = metrics.decelerations + metrics.accelerations + metrics.sprints;
    const qint64 span = movementRecordingSpanMs(points, fallbackDurationSec);
    metrics.elapsedSec = span > 0 ? int(std::llround(double(span) * std::clamp(cursor, 0.0, 1.0) / 1000.0)) : 0;
    if (fatigueChanges.isEmpty()) {
        metrics.fatigueLabel = QStringLiteral("—");
    } else {
        double sum = 0.0;
        for (const double change : std::as_const(fatigueChanges))
            sum += change;
        metrics.fatigueLabel = detail::signedPercent(sum / fatigueChanges.size());
    }
    return metrics;
}

} // namespace analytics
