#pragma once

// The generated team session (generated_team_session.h) as the tracker server sends its
// training report: 25 player rows, each with its route (about 125,000 points in all, every
// tenth also in the report's own list, so the reader meets duplicates) and 5,400 heart-rate
// samples a player (one a second for 90 minutes), three days of its microcycle, and
// optionally 500 journal events.
#include "bench/support/generated_team_session.h"

#include <QByteArray>
#include <QString>

namespace bench_session {

inline QByteArray generatedTeamReportReply(bool withEvents)
{
    const Session &s = session();
    QByteArray out;
    out.reserve(40 << 20);
    const auto number = [](double value, int decimals) { return QByteArray::number(value, 'f', decimals); };
    const auto pointJson = [&](int p, qsizetype i, bool named) {
        const ActionTrackerGpsPoint &point = s.players.at(p).at(i);
        QByteArray json = "{";
        if (named)
            json += "\"player_id\":" + QByteArray::number(100 + p) + ",\"player_name\":\"Игрок "
                    + QByteArray::number(p + 1) + "\",";
        json += "\"time_ms\":" + QByteArray::number(point.timeMs) + ",\"x\":" + number(s.pitchEast[p][i], 2)
                + ",\"y\":" + number(s.pitchNorth[p][i], 2) + ",\"speed_kmh\":" + number(*point.speedKmh, 2) + "}";
        return json;
    };

    out += "{\"success\":true,\"report\":{\"session_id\":5000,\"team_id\":3,\"team_name\":\"U16\","
           "\"title\":\"Тренировка\",\"date_label\":\"09.03.2026\",\"duration_label\":\"01:30:00\",";
    out += "\"summary\":{\"total_distance_m\":0},";
    out += "\"speed_zones\":[{\"label\":\"HSR\",\"from_kmh\":18,\"to_kmh\":25,\"distance_m\":5400},"
           "{\"label\":\"Спринт\",\"from_kmh\":25,\"to_kmh\":36,\"distance_m\":900}],";
    out += "\"microcycle\":[{\"label\":\"Пн\",\"distance_m\":5200,\"hsr_m\":400,\"acc_dec\":30},"
           "{\"label\":\"Вт\",\"distance_m\":6100,\"hsr_m\":520,\"acc_dec\":42},"
           "{\"label\":\"Ср\",\"distance_m\":4800,\"hsr_m\":300,\"acc_dec\":25}],";
    out += "\"route_points\":[";
    bool first = true;
    for (int p = 0; p < playerCount; ++p) {
        for (qsizetype i = 0; i < s.players.at(p).size(); i += 10) {
            out += (first ? "" : ",") + pointJson(p, i, true);
            first = false;
        }
    }
    out += "],";
    if (withEvents) {
        out += "\"events\":[";
        for (int e = 0; e < 500; ++e) {
            const int p = e % playerCount;
            const ActionTrackerGpsPoint &point = s.players.at(p).at((e * 37) % s.players.at(p).size());
            out += (e ? "," : "") + QByteArray("{\"event_id\":\"ev") + QByteArray::number(e)
                   + "\",\"type\":\"sprint\",\"player_id\":" + QByteArray::number(100 + p)
                   + ",\"time_ms\":" + QByteArray::number(point.timeMs) + ",\"speed_kmh\":27.5}";
        }
        out += "],";
    }
    out += "\"players\":[";
    for (int p = 0; p < playerCount; ++p) {
        out += (p ? "," : "") + QByteArray("{\"player_id\":") + QByteArray::number(100 + p) + ",\"name\":\"Игрок "
               + QByteArray::number(p + 1) + "\",\"distance_m\":" + number(6000 + p * 97.5, 1)
               + ",\"max_speed_kmh\":29.5,\"avg_speed_kmh\":6.8,\"accelerations\":40,\"decelerations\":38,"
                 "\"heart_rate\":{\"avg\":151,\"max\":188,\"samples\":5400},\"points\":[";
        for (qsizetype i = 0; i < s.players.at(p).size(); ++i)
            out += (i ? "," : "") + pointJson(p, i, false);
        out += "],\"heart_rate_timeline\":[";
        for (int second = 0; second < 5400; ++second) {
            out += (second ? "," : "") + QByteArray("{\"time_ms\":")
                   + QByteArray::number(sessionStartMs + qint64(second) * 1000) + ",\"bpm\":"
                   + QByteArray::number(120 + (second * 7 + p * 13) % 70) + "}";
        }
        out += "]}";
    }
    out += "]}}";
    return out;
}

} // namespace bench_session
