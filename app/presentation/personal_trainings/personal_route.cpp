#include "presentation/personal_trainings/personal_route.h"

#include "presentation/tracker/widgets/tracker_analytics_geometry_p.h"

#include <algorithm>
#include <cmath>

double personalHaversineM(double lat1, double lon1, double lat2, double lon2)
{
    using namespace analytics::detail;
    return haversine(lat1, lon1, latitudeCosine(lat1), lat2, lon2, latitudeCosine(lat2));
}

bool personalPositionUsable(double latitude, double longitude)
{
    return std::abs(latitude) >= 0.000001 && std::abs(longitude) >= 0.000001;
}

PersonalRoute::Outcome PersonalRoute::add(const ActionTrackerGpsPoint &fix, qint64 nowMs, qint64 durationSec,
                                          std::optional<qint64> liveSessionId, qint64 playerId)
{
    if (!personalPositionUsable(fix.latitude, fix.longitude))
        return {};

    const qint64 timeMs = fix.timeMs < 1 ? nowMs : fix.timeMs;
    double dt = 0.0;
    double stepM = 0.0;
    const bool hasPrevious = !m_points.isEmpty();
    if (hasPrevious) {
        const ActionTrackerGpsPoint &previous = m_points.last();
        dt = std::abs(double(timeMs - previous.timeMs)) / 1000.0;
        if (dt <= 0.0 || dt > 300.0)
            dt = 3.0;
        stepM = personalHaversineM(previous.latitude, previous.longitude, fix.latitude, fix.longitude);
    }
    const double trackerKmh = fix.speedKmh.value_or(0.0);
    const double derivedKmh = dt > 0.0 ? stepM / dt * 3.6 : 0.0;
    if (hasPrevious && (trackerKmh > speedLimitKmh || derivedKmh > speedLimitKmh))
        return {Verdict::rejected, {}};

    const double acceptedStepM = std::clamp(stepM, 0.0, std::max(8.0, speedLimitKmh * dt / 3.6));
    double speed = dt > 0.0 ? acceptedStepM / dt * 3.6 : 0.0;
    if (trackerKmh > 0.1)
        speed = trackerKmh;
    speed = std::clamp(speed, 0.0, speedLimitKmh);

    if (std::isfinite(acceptedStepM))
        m_distanceM += acceptedStepM;
    m_maxSpeedKmh = std::max(m_maxSpeedKmh, speed);
    m_avgSpeedKmh = durationSec > 0 ? m_distanceM / double(durationSec) * 3.6 : 0.0;

    ActionTrackerGpsPoint point;
    point.timeMs = timeMs;
    point.latitude = fix.latitude;
    point.longitude = fix.longitude;
    point.speedKmh = speed;
    point.distanceDeltaM = acceptedStepM;
    point.totalDistanceM = m_distanceM;
    point.pointIndex = m_nextIndex++;
    point.liveSessionId = liveSessionId;
    point.playerId = playerId;
    m_points.append(point);
    if (m_points.size() > keptPoints)
        m_points.removeFirst();
    m_movement.add(point);
    return {Verdict::accepted, point};
}

void PersonalRoute::clear()
{
    *this = PersonalRoute();
}

void PersonalRoute::restoreTotals(double distanceM, double maxSpeedKmh, double avgSpeedKmh)
{
    m_distanceM = distanceM;
    m_maxSpeedKmh = maxSpeedKmh;
    m_avgSpeedKmh = avgSpeedKmh;
}
