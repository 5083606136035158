#pragma once

#include <QString>

#include <optional>

// One player bound to one tracker for a team Live, as the tracker workspace builds it for the
// start and for substitutions.
struct TeamTrackerBinding
{
    qint64 playerId = 0;
    QString playerName;
    QString deviceUuid; // the tracker's radio identifier as the pool knows it
    QString deviceName; // the advertised name, e.g. "$ATP..."
    std::optional<qint64> batteryPercent;

    friend bool operator==(const TeamTrackerBinding &, const TeamTrackerBinding &) = default;
};
