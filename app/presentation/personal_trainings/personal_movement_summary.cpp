#include "presentation/personal_trainings/personal_movement_summary.h"

#include "presentation/personal_trainings/personal_route.h"

#include <algorithm>
#include <cmath>

namespace {

double finiteOrZero(double value)
{
    return std::isfinite(value) && value >= 0.0 ? value : 0.0;
}

double share(double part, double other)
{
    return part + other > 0.0 ? part / (part + other) * 100.0 : 0.0;
}

} // namespace

LiveMovementSummary LiveMovementSummary::fromPoints(const QList<ActionTrackerGpsPoint> &route)
{
    LiveMovementAccumulator accumulator;
    for (const auto &point : route)
        accumulator.add(point);
    return accumulator.summary();
}

void LiveMovementAccumulator::add(const ActionTrackerGpsPoint &point)
{
    if (!m_previous) {
        m_previous = point;
        return;
    }
    const ActionTrackerGpsPoint previous = *std::exchange(m_previous, point);

    double dt = std::abs(double(point.timeMs - previous.timeMs)) / 1000.0;
    const double stepM = point.distanceDeltaM.value_or(
        personalHaversineM(previous.latitude, previous.longitude, point.latitude, point.longitude));
    const double d = std::clamp(finiteOrZero(stepM), 0.0, 2000.0);

    double v = point.speedKmh.value_or(0.0);
    if ((!std::isfinite(v) || v <= 0.1) && dt > 0.0 && d > 0.0)
        v = d / dt * 3.6;
    v = finiteOrZero(v);
    v = v > PersonalRoute::speedLimitKmh ? 0.0 : v;

    if (!std::isfinite(dt) || dt <= 0.0 || dt > 300.0)
        dt = v > 0.1 && d > 0.0 ? d / (v / 3.6) : 0.0;
    dt = std::clamp(dt, 0.0, 300.0);

    if (v >= runKmh) {
        m_runSec += dt;
        m_runM += d;
    } else {
        m_walkSec += dt;
        m_walkM += d;
    }
    if (v >= highSpeedKmh)
        m_hsrM += d;
    if (v >= sprintKmh) {
        m_sprintSec += dt;
        m_sprintM += d;
        if (!m_inSprint)
            ++m_sprints;
        m_inSprint = true;
    } else if (v < sprintEndKmh) {
        m_inSprint = false;
    }
}

LiveMovementSummary LiveMovementAccumulator::summary() const
{
    LiveMovementSummary summary;
    summary.runDistanceM = m_runM;
    summary.walkDistanceM = m_walkM;
    summary.sprintDistanceM = m_sprintM;
    summary.vhirDistanceM = m_sprintM;
    summary.hsrDistanceM = m_hsrM;
    summary.sprintCount = m_sprints;
    summary.runDurationSec = std::llround(m_runSec);
    summary.walkDurationSec = std::llround(m_walkSec);
    summary.sprintDurationSec = std::llround(m_sprintSec);
    const bool timed = m_runSec + m_walkSec > 0.0;
    summary.runPercent = timed ? share(m_runSec, m_walkSec) : share(m_runM, m_walkM);
    summary.walkPercent = timed ? share(m_walkSec, m_runSec) : share(m_walkM, m_runM);
    return summary;
}
