#pragma once

// A generated team session for benchmarks: 25 players, 90 minutes, one fix about every
// 1.08 s, about 125,000 points in all, interleaved in time as a Live delivers them. The
// players walk, run, sprint, stand and turn over a calibrated pitch; fixes scatter a little,
// a few are wild and now and then a dozen are missing. The same seed gives the same session
// in every program.
#include "presentation/tracker/models/action_tracker_protocol.h"
#include "presentation/tracker/models/tracker_pro_models.h"

#include <QList>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bench_session {


inline constexpr int playerCount = 25;
inline constexpr int pointsPerPlayer = 5000;
inline constexpr qint64 fixIntervalMs = 1080;
inline constexpr qint64 sessionStartMs = 1'741'200'000'000;
inline constexpr double originLatitude = 55.75;
inline constexpr double originLongitude = 37.6;
inline constexpr double metresPerDegree = 6'371'000.0 * std::numbers::pi / 180.0;

inline double latitudeOf(double north)
{
    return originLatitude + north / metresPerDegree;
}

inline double longitudeOf(double east)
{
    return originLongitude + east / (metresPerDegree * std::cos(originLatitude * std::numbers::pi / 180.0));
}

inline TrackerFieldModel pitch()
{
    TrackerFieldModel field;
    field.cornerALat = latitudeOf(0);
    field.cornerALng = longitudeOf(0);
    field.cornerBLat = latitudeOf(0);
    field.cornerBLng = longitudeOf(105);
    field.cornerCLat = latitudeOf(68);
    field.cornerCLng = longitudeOf(105);
    field.cornerDLat = latitudeOf(68);
    field.cornerDLng = longitudeOf(0);
    return field;
}

struct Session
{
    QList<QList<ActionTrackerGpsPoint>> players; // one list per player, in time order
    QList<ActionTrackerGpsPoint> flat;           // all points, interleaved in time
    QList<TrackerPlayerOption> roster;
    QList<QList<double>> pitchEast;  // metres along the pitch, per player and fix
    QList<QList<double>> pitchNorth; // metres across the pitch
};

inline const Session &session()
{
    static const Session generated = [] {
        Session s;
        QRandomGenerator random(90);
        s.players.resize(playerCount);
        s.pitchEast.resize(playerCount);
        s.pitchNorth.resize(playerCount);
        QList<double> east(playerCount), north(playerCount), heading(playerCount), speed(playerCount), target(playerCount);
        QList<int> phaseLeft(playerCount, 0), holeLeft(playerCount, 0);
        for (int p = 0; p < playerCount; ++p) {
            east[p] = 10 + random.bounded(85.0);
            north[p] = 8 + random.bounded(52.0);
            heading[p] = random.bounded(2 * std::numbers::pi);
            TrackerPlayerOption player;
            player.id = 100 + p;
            player.name = QStringLiteral("Игрок %1").arg(p + 1);
            player.identityIds = {player.id};
            s.roster.append(player);
        }
        s.flat.reserve(playerCount * pointsPerPlayer);
        for (int i = 0; i < pointsPerPlayer; ++i) {
            for (int p = 0; p < playerCount; ++p) {
                // Phases of walking, jogging, high-intensity running, sprinting and standing of
                // 5 to 25 s; the speed approaches the phase's speed by at most 6 km/h a fix.
                if (phaseLeft[p]-- <= 0) {
                    const double roll = random.generateDouble();
                    target[p] = roll < 0.05   ? 0.0
                                : roll < 0.25 ? 3 + random.bounded(3.0)
                                : roll < 0.80 ? 7 + random.bounded(7.0)
                                : roll < 0.92 ? 18 + random.bounded(6.0)
                                              : 25 + random.bounded(5.0);
                    phaseLeft[p] = 5 + random.bounded(20);
                }
                speed[p] += std::clamp(target[p] - speed[p], -6.0, 6.0);
                heading[p] += random.generateDouble() < 0.03 ? random.bounded(2.4) - 1.2 : random.bounded(0.3) - 0.15;
                const double step = speed[p] / 3.6 * (fixIntervalMs / 1000.0);
                east[p] += step * std::cos(heading[p]);
                north[p] += step * std::sin(heading[p]);
                if (east[p] < 0 || east[p] > 105 || north[p] < 0 || north[p] > 68) {
                    east[p] = std::clamp(east[p], 0.0, 105.0);
                    north[p] = std::clamp(north[p], 0.0, 68.0);
                    heading[p] += std::numbers::pi;
                }
                // A lost link now and then: a dozen fixes missing, then a break.
                if (holeLeft[p] > 0) {
                    --holeLeft[p];
                    continue;
                }
                if (random.generateDouble() < 0.0005) {
                    holeLeft[p] = 11;
                    continue;
                }

                ActionTrackerGpsPoint point;
                point.timeMs = sessionStartMs + i * fixIntervalMs + p * 7;
                // Fixes scatter by up to 0.3 m; one in two hundred is wild.
                const bool wild = random.generateDouble() < 0.005;
                point.latitude = latitudeOf(north[p] + random.bounded(0.6) - 0.3 + (wild ? 150 : 0));
                point.longitude = longitudeOf(east[p] + random.bounded(0.6) - 0.3);
                point.speedKmh = speed[p];
                point.playerId = 100 + p;
                point.sessionId = 5000 + p;
                point.liveSessionId = 77;
                point.breakBefore = !s.players[p].isEmpty() && point.timeMs - s.players[p].last().timeMs > 10'000;
                s.players[p].append(point);
                s.pitchEast[p].append(east[p]);
                s.pitchNorth[p].append(north[p]);
                s.flat.append(point);
            }
        }
        return s;
    }();
    return generated;
}

} // namespace bench_session
