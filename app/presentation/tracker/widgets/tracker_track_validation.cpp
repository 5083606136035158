#include "presentation/tracker/widgets/tracker_track_validation.h"

#include "presentation/tracker/widgets/tracker_analytics_geometry_p.h"
#include "presentation/tracker/widgets/tracker_analytics_thresholds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

using T = AnalyticsThresholds;

namespace {

// A missing id on either side matches anything.
bool sameOrMissing(const std::optional<qint64> &a, const std::optional<qint64> &b)
{
    return !a || !b || *a == *b;
}

bool continues(const ActionTrackerGpsPoint &anchor, const ActionTrackerGpsPoint &next)
{
    return !next.breakBefore && sameOrMissing(anchor.playerId, next.playerId)
           && sameOrMissing(anchor.liveSessionId, next.liveSessionId)
           && sameOrMissing(anchor.sessionId, next.sessionId);
}

ValidatedTrackCache computeValidation(const QList<ActionTrackerGpsPoint> &points)
{
    ValidatedTrackCache cache;
    const int count = int(points.size());
    if (count == 0)
        return cache;
    cache.pointCount = count;
    cache.firstTimeMs = points.first().timeMs;
    cache.lastTimeMs = points.last().timeMs;
    cache.lastLatitude = points.last().latitude;
    cache.lastLongitude = points.last().longitude;
    cache.segmentByEndIndex = QList<int>(count, -1);
    cache.distanceFromPreviousM = QList<double>(count, std::numeric_limits<double>::quiet_NaN());
    if (count < 2)
        return cache;

    // Every point's latitude cosine is needed by the distances and the turn vectors; each is
    // computed once.
    QList<double> cosines(count);
    for (int i = 0; i < count; ++i)
        cosines[i] = analytics::detail::latitudeCosine(points.at(i).latitude);

    cache.segments.reserve(count - 1);
    int anchor = 0;
    double previousSpeed = 0.0;
    for (int q = 1; q < count; ++q) {
        const ActionTrackerGpsPoint &a = points.at(anchor);
        const ActionTrackerGpsPoint &b = points.at(q);
        if (!continues(a, b)) {
            anchor = q;
            previousSpeed = 0.0;
            continue;
        }
        const qint64 dt = b.timeMs - a.timeMs;
        if (dt <= 0)
            continue; // a repeated time: measure the next point from the same anchor
        if (dt > T::stepGapLimitMs) {
            anchor = q;
            previousSpeed = 0.0;
            continue;
        }
        const double distance = analytics::detail::haversine(a.latitude, a.longitude, cosines.at(anchor),
                                                             b.latitude, b.longitude, cosines.at(q));
        if (anchor == q - 1)
            cache.distanceFromPreviousM[q] = distance;
        const double seconds = double(dt) / 1000.0;
        const double speed = distance / seconds * 3.6;
        if (!std::isfinite(speed))
            continue;
        if (!(distance > T::minStepDistanceM) || speed < T::minMovingSpeedKmh) {
            // A standing or creeping player restarts the chain here.
            anchor = q;
            previousSpeed = 0.0;
            continue;
        }
        double acceleration = (speed - previousSpeed) / 3.6 / seconds;
        // A wild fix is skipped and the anchor stays, so the next point bridges it.
        if (analytics::stepRejectedAsOutlier(distance, speed, acceleration))
            continue;
        if (!std::isfinite(acceleration))
            acceleration = 0.0;
        cache.segmentByEndIndex[q] = int(cache.segments.size());
        cache.segments.append(ValidatedTrackSegment{anchor, q, distance, dt, speed, acceleration});
        anchor = q;
        previousSpeed = speed;
    }

    const double cosTurnThreshold = std::cos(T::turnAngleThresholdRad);
    for (qsizetype i = 1; i < cache.segments.size(); ++i) {
        const ValidatedTrackSegment &s1 = cache.segments.at(i - 1);
        const ValidatedTrackSegment &s2 = cache.segments.at(i);
        if (s1.endIndex != s2.startIndex || s1.distanceM < T::minTurnLegM || s2.distanceM < T::minTurnLegM)
            continue;
        if (analytics::detail::turnsMoreThan(points.at(s1.startIndex), points.at(s1.endIndex),
                                             points.at(s2.endIndex), cosines.at(s1.endIndex),
                                             T::turnAngleThresholdRad, cosTurnThreshold)) {
            cache.turnIndexes.append(s1.endIndex);
            cache.minimumSpeedAtTurn.append(std::min(s1.speedKmh, s2.speedKmh));
        }
    }
    return cache;
}

const ValidatedTrackCache &emptyValidation()
{
    static const ValidatedTrackCache empty;
    return empty;
}

const QList<ActionTrackerGpsPoint> &emptyPoints()
{
    static const QList<ActionTrackerGpsPoint> empty;
    return empty;
}

enum class Band { all, walk, run, hir, sprint, eventOnly, other };

Band bandOf(const QString &kind)
{
    if (kind == analytics::kindAll)
        return Band::all;
    if (kind == analytics::kindWalk)
        return Band::walk;
    if (kind == analytics::kindRun)
        return Band::run;
    if (kind == analytics::kindHir)
        return Band::hir;
    if (kind == analytics::kindSprint)
        return Band::sprint;
    if (kind == analytics::kindTurn || kind == analytics::kindAccel || kind == analytics::kindDecel
        || kind == analytics::kindStop)
        return Band::eventOnly;
    return Band::other;
}

bool bandMatches(Band band, double speed, double hir, double sprint)
{
    if (band == Band::all)
        return true;
    if (speed <= 0)
        return false;
    switch (band) {
    case Band::walk:
        return speed < T::walkRunBoundaryKmh;
    case Band::run:
        return speed >= T::walkRunBoundaryKmh && speed < hir;
    case Band::hir:
        return speed >= hir && speed < sprint;
    case Band::sprint:
        return speed >= sprint;
    case Band::eventOnly:
        return false;
    case Band::all:
    case Band::other:
        break;
    }
    return true;
}

} // namespace

const ValidatedTrackSegment *ValidatedTrackCache::segmentEndingAt(int index) const
{
    if (index < 0 || index >= segmentByEndIndex.size())
        return nullptr;
    const int slot = segmentByEndIndex.at(index);
    return slot < 0 ? nullptr : &segments.at(slot);
}

const ValidatedTrackSegment *ValidatedTrackCache::segmentStartingAt(int index) const
{
    // Start indexes rise strictly along the list.
    const auto it = std::lower_bound(segments.cbegin(), segments.cend(), index,
                                     [](const ValidatedTrackSegment &s, int i) { return s.startIndex < i; });
    return it != segments.cend() && it->startIndex == index ? &*it : nullptr;
}

bool ValidatedTrackCache::isTurn(int index) const
{
    return std::binary_search(turnIndexes.cbegin(), turnIndexes.cend(), index);
}

std::optional<double> ValidatedTrackCache::minimumSpeedAtTurnIndex(int index) const
{
    const auto it = std::lower_bound(turnIndexes.cbegin(), turnIndexes.cend(), index);
    if (it == turnIndexes.cend() || *it != index)
        return std::nullopt;
    return minimumSpeedAtTurn.at(it - turnIndexes.cbegin());
}

struct ValidatedTrack::Data
{
    QList<ActionTrackerGpsPoint> points;
    std::once_flag once;
    ValidatedTrackCache validation;
};

ValidatedTrack::ValidatedTrack() = default;

ValidatedTrack::ValidatedTrack(QList<ActionTrackerGpsPoint> points)
{
    if (points.isEmpty())
        return; // the empty track shares the constant empty validation
    d = std::make_shared<Data>();
    d->points = std::move(points);
}

const QList<ActionTrackerGpsPoint> &ValidatedTrack::points() const
{
    return d ? d->points : emptyPoints();
}

const ValidatedTrackCache &ValidatedTrack::validation() const
{
    if (!d)
        return emptyValidation();
    std::call_once(d->once, [data = d.get()] { data->validation = computeValidation(data->points); });
    return d->validation;
}

double LocalTrackAnalysis::distanceMeters(double lat1, double lon1, double lat2, double lon2)
{
    return analytics::detail::haversine(lat1, lon1, analytics::detail::latitudeCosine(lat1), lat2, lon2,
                                        analytics::detail::latitudeCosine(lat2));
}

LocalTrackAnalysis LocalTrackAnalysis::fromPoints(const ValidatedTrack &points, double hsrKmh, double sprintKmh)
{
    LocalTrackAnalysis analysis;
    if (points.size() < 2)
        return analysis;
    const ValidatedTrackCache &track = points.validation();
    analysis.speeds.reserve(track.segments.size());
    bool inSprint = false;
    int previousEnd = -1;
    qint64 durationSumMs = 0;
    for (const ValidatedTrackSegment &segment : track.segments) {
        if (segment.startIndex != previousEnd)
            inSprint = false; // the chain was broken: a new sprint may start
        previousEnd = segment.endIndex;
        analysis.maxSpeedKmh = std::max(analysis.maxSpeedKmh, segment.speedKmh);
        analysis.speeds.append(segment.speedKmh);
        analysis.distanceM += segment.distanceM;
        durationSumMs += segment.durationMs;
        if (segment.speedKmh >= hsrKmh)
            analysis.highSpeedDistanceM += segment.distanceM;
        if (segment.speedKmh >= sprintKmh) {
            if (!inSprint)
                ++analysis.sprintCount;
            inSprint = true;
            analysis.sprintDistanceM += segment.distanceM;
        } else if (segment.speedKmh < T::sprintReleaseRatio * sprintKmh) {
            inSprint = false;
        }
        if (segment.accelerationMps2 >= T::accelerationThresholdMps2)
            ++analysis.accelerations;
        if (segment.accelerationMps2 <= T::decelerationThresholdMps2)
            ++analysis.decelerations;
    }
    int seconds = int(std::round(double(durationSumMs) / 1000.0));
    if (seconds < 1) {
        const qint64 span = std::abs(points.points().last().timeMs - points.points().first().timeMs);
        seconds = int(std::round(double(span) / 1000.0));
    }
    if (seconds < 1)
        seconds = std::max(int(points.size()) - 1, 1);
    analysis.durationSec = seconds;
    analysis.avgSpeedKmh = analysis.distanceM / seconds * 3.6;
    return analysis;
}

namespace analytics {

ValidatedTrackCache validatedTrack(const ValidatedTrack &points)
{
    return points.validation();
}

bool stepRejectedAsOutlier(double distanceM, double speedKmh, double accelerationMps2)
{
    if (distanceM > T::maxStepDistanceM || speedKmh > T::maxSpeedKmh)
        return true;
    if (speedKmh >= T::fastAccelerationBandKmh && std::abs(accelerationMps2) > T::fastAccelerationLimitMps2)
        return true;
    return speedKmh >= T::moderateAccelerationBandKmh
           && std::abs(accelerationMps2) > T::moderateAccelerationLimitMps2;
}

bool segmentMatchesActivity(const QString &kind, double speedKmh, double hirKmh, double sprintKmh)
{
    return bandMatches(bandOf(kind), speedKmh, hirKmh, sprintKmh);
}

double segmentSpeed(const ValidatedTrack &points, int index)
{
    if (index <= 0 || index >= points.size())
        return 0.0;
    const ValidatedTrackSegment *segment = points.validation().segmentEndingAt(index);
    return segment ? segment->speedKmh : 0.0;
}

QList<double> activitySpeedSamples(const ValidatedTrack &points, const QString &kind, double sprintKmh,
                                   double hirKmh)
{
    QList<double> samples;
    if (points.size() < 2)
        return samples;
    const ValidatedTrackCache &track = points.validation();
    if (kind == kindTurn) {
        for (const double speed : track.minimumSpeedAtTurn) {
            if (std::isfinite(speed) && speed > 0)
                samples.append(speed);
        }
        return samples;
    }
    if (kind == kindAccel || kind == kindDecel) {
        const bool accel = kind == kindAccel;
        for (const ValidatedTrackSegment &segment : track.segments) {
            if (accel ? segment.accelerationMps2 >= T::accelerationThresholdMps2
                      : segment.accelerationMps2 <= T::decelerationThresholdMps2)
                samples.append(segment.speedKmh);
        }
        return samples;
    }
    if (kind == kindStop)
        return samples;
    const Band band = bandOf(kind);
    for (const ValidatedTrackSegment &segment : track.segments) {
        if (bandMatches(band, segment.speedKmh, hirKmh, sprintKmh))
            samples.append(segment.speedKmh);
    }
    return samples;
}

} // namespace analytics
