#pragma once

#include "presentation/tracker/models/action_tracker_protocol.h"

#include <QList>

#include <optional>

// Running, walking and sprinting of a personal Live, read from consecutive route points.
// Distances in metres, times in whole seconds, shares in percent.
struct LiveMovementSummary
{
    double runDistanceM = 0.0;
    qint64 runDurationSec = 0;
    double walkDistanceM = 0.0;
    qint64 walkDurationSec = 0;
    double sprintDistanceM = 0.0;
    qint64 sprintDurationSec = 0;
    int sprintCount = 0;
    double hsrDistanceM = 0.0;  // at 14 km/h and above
    double vhirDistanceM = 0.0; // the sprint distance
    double runPercent = 0.0;
    double walkPercent = 0.0;

    static LiveMovementSummary fromPoints(const QList<ActionTrackerGpsPoint> &route);
};

// Builds the summary point by point, so that it covers a whole Live however long (the screen
// keeps only the newest route points) and each point costs the same.
class LiveMovementAccumulator
{
public:
    static constexpr double runKmh = 7.0;
    static constexpr double highSpeedKmh = 14.0;
    static constexpr double sprintKmh = 18.0;
    static constexpr double sprintEndKmh = 15.84; // a sprint lasts until the speed falls below this

    void add(const ActionTrackerGpsPoint &point);
    void reset() { *this = LiveMovementAccumulator(); }
    LiveMovementSummary summary() const;

private:
    std::optional<ActionTrackerGpsPoint> m_previous;
    double m_runSec = 0.0;
    double m_walkSec = 0.0;
    double m_sprintSec = 0.0;
    double m_runM = 0.0;
    double m_walkM = 0.0;
    double m_sprintM = 0.0;
    double m_hsrM = 0.0;
    int m_sprints = 0;
    bool m_inSprint = false;
};
