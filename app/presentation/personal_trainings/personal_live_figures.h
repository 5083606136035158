#pragma once

#include "presentation/personal_trainings/personal_movement_summary.h"

#include <QCborMap>
#include <QString>

#include <optional>

// The figures of a personal Live that travel with every point and heartbeat.
struct PersonalLiveFigures
{
    double distanceM = 0.0;
    qint64 durationSec = 0;
    double speedKmh = 0.0; // of the newest route point
    double maxSpeedKmh = 0.0;
    double avgSpeedKmh = 0.0;
    std::optional<int> heartRateBpm; // newest sample
    qint64 heartRateSamplesKept = 0;
    qint64 pointsKept = 0;
    QString activityType;
    LiveMovementSummary movement;

    // Heart part (bpm above 90, up to 120 more, per 12) + kilometres + max speed / 8, kept
    // within 0..99.
    double loadScore() const;
    // The JSON summary, keys in the order the server's live views read them.
    QCborMap snapshot() const;
};
