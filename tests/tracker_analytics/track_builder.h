#pragma once

// Hand-computable GPS tracks for the analytics tests. Points lie along one meridian, so the
// great-circle distance between two of them is exactly the earth's radius times their
// latitude difference: a track is written in metres north of a base point and seconds.
// Also the roster players the tracks are matched against.

#include "presentation/tracker/models/action_tracker_protocol.h"
#include "presentation/tracker/models/tracker_pro_models.h"

#include <QList>

#include <numbers>
#include <optional>

namespace trackbuilder {

inline constexpr double baseLatitude = 55.75;
inline constexpr double baseLongitude = 37.6;
inline constexpr qint64 baseTimeMs = 1'741'200'000'000; // 5 March 2025, 18:40 UTC
inline constexpr double metresPerDegree = 6'371'000.0 * std::numbers::pi / 180.0;

inline double latitudeAt(double metresNorth)
{
    return baseLatitude + metresNorth / metresPerDegree;
}

inline double longitudeAt(double metresEast, double latitude = baseLatitude)
{
    return baseLongitude + metresEast / (metresPerDegree * std::cos(latitude * std::numbers::pi / 180.0));
}

// A roster player whose identities are only its own id unless others are given.
inline TrackerPlayerOption rosterPlayer(qint64 id, const QString &name, QList<qint64> identities = {},
                                        std::optional<QString> avatar = std::nullopt)
{
    TrackerPlayerOption player;
    player.id = id;
    player.name = name;
    player.identityIds = identities.isEmpty() ? QList<qint64>{id} : identities;
    player.avatar = avatar;
    return player;
}

inline ActionTrackerGpsPoint point(qint64 offsetMs, double metresNorth, double metresEast = 0.0)
{
    ActionTrackerGpsPoint p;
    p.timeMs = baseTimeMs + offsetMs;
    p.latitude = latitudeAt(metresNorth);
    p.longitude = metresEast == 0.0 ? baseLongitude : longitudeAt(metresEast, p.latitude);
    return p;
}

// A track written step by step: each step lasts `ms` and covers `metres` northwards.
class Track
{
public:
    explicit Track(qint64 startOffsetMs = 0, double startMetres = 0.0)
        : m_timeMs(startOffsetMs)
        , m_metres(startMetres)
    {
        m_points.append(point(m_timeMs, m_metres));
    }

    // One step at a speed in km/h lasting `ms`.
    Track &run(double kmh, qint64 ms = 1000)
    {
        return step(ms, kmh / 3.6 * (double(ms) / 1000.0));
    }

    Track &step(qint64 ms, double metres)
    {
        m_timeMs += ms;
        m_metres += metres;
        m_points.append(point(m_timeMs, m_metres));
        return *this;
    }

    Track &withPlayer(qint64 playerId)
    {
        for (ActionTrackerGpsPoint &p : m_points)
            p.playerId = playerId;
        return *this;
    }

    Track &withSession(qint64 sessionId)
    {
        for (ActionTrackerGpsPoint &p : m_points)
            p.sessionId = sessionId;
        return *this;
    }

    Track &withLive(qint64 liveId)
    {
        for (ActionTrackerGpsPoint &p : m_points)
            p.liveSessionId = liveId;
        return *this;
    }

    QList<ActionTrackerGpsPoint> points() const { return m_points; }
    QList<ActionTrackerGpsPoint> &edit() { return m_points; }

private:
    QList<ActionTrackerGpsPoint> m_points;
    qint64 m_timeMs = 0;
    double m_metres = 0.0;
};

} // namespace trackbuilder
