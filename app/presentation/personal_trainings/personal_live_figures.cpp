#include "presentation/personal_trainings/personal_live_figures.h"

#include <QCborValue>

#include <algorithm>

double PersonalLiveFigures::loadScore() const
{
    const double heart = heartRateBpm ? std::clamp(double(*heartRateBpm) - 90.0, 0.0, 120.0) / 12.0 : 0.0;
    return std::clamp(heart + distanceM / 1000.0 + maxSpeedKmh / 8.0, 0.0, 99.0);
}

QCborMap PersonalLiveFigures::snapshot() const
{
    QCborMap map;
    map.insert(QStringLiteral("distance_m"), distanceM);
    map.insert(QStringLiteral("duration_sec"), durationSec);
    map.insert(QStringLiteral("speed_kmh"), speedKmh);
    map.insert(QStringLiteral("max_speed_kmh"), maxSpeedKmh);
    map.insert(QStringLiteral("avg_speed_kmh"), avgSpeedKmh);
    map.insert(QStringLiteral("load_score"), loadScore());
    map.insert(QStringLiteral("heart_rate_bpm"), heartRateBpm ? QCborValue(*heartRateBpm) : QCborValue(nullptr));
    map.insert(QStringLiteral("heart_rate_samples_count"), heartRateSamplesKept);
    map.insert(QStringLiteral("points_count"), pointsKept);
    map.insert(QStringLiteral("activity_type"), activityType);
    map.insert(QStringLiteral("source"), QStringLiteral("player_personal_live"));
    map.insert(QStringLiteral("run_distance_m"), movement.runDistanceM);
    map.insert(QStringLiteral("run_duration_sec"), movement.runDurationSec);
    map.insert(QStringLiteral("run_percent"), movement.runPercent);
    map.insert(QStringLiteral("walk_distance_m"), movement.walkDistanceM);
    map.insert(QStringLiteral("walk_duration_sec"), movement.walkDurationSec);
    map.insert(QStringLiteral("walk_percent"), movement.walkPercent);
    map.insert(QStringLiteral("sprint_distance_m"), movement.sprintDistanceM);
    map.insert(QStringLiteral("sprint_duration_sec"), movement.sprintDurationSec);
    map.insert(QStringLiteral("sprint_count"), movement.sprintCount);
    map.insert(QStringLiteral("hsr_distance_m"), movement.hsrDistanceM);
    map.insert(QStringLiteral("vhir_distance_m"), movement.vhirDistanceM);
    return map;
}
