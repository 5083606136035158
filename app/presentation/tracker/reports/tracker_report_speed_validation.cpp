#include "presentation/tracker/reports/tracker_report_speed_validation.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tracker_report {

namespace {

bool differ(const std::optional<qint64> &a, const std::optional<qint64> &b)
{
    return a && b && *a != *b;
}

double fastestStep(QList<ActionTrackerGpsPoint> group)
{
    std::stable_sort(group.begin(), group.end(), [](const auto &a, const auto &b) { return a.timeMs < b.timeMs; });
    const ActionTrackerGpsPoint *anchor = &group.first();
    double previousSpeed = 0.0;
    double fastest = 0.0;
    for (qsizetype i = 1; i < group.size(); ++i) {
        const ActionTrackerGpsPoint &point = group.at(i);
        if (point.breakBefore || differ(anchor->liveSessionId, point.liveSessionId)
            || differ(anchor->sessionId, point.sessionId)) {
            anchor = &point;
            previousSpeed = 0.0;
            continue;
        }
        const qint64 dt = point.timeMs - anchor->timeMs;
        if (dt <= 0)
            continue;
        if (dt > 10000) {
            anchor = &point;
            previousSpeed = 0.0;
            continue;
        }
        const double seconds = static_cast<double>(dt) / 1000.0;
        const double distance =
            reportGpsDistanceMeters(anchor->latitude, anchor->longitude, point.latitude, point.longitude);
        const double speed = distance / seconds * 3.6;
        if (!std::isfinite(speed))
            continue;
        if (distance <= 0.35 || speed < 1.5) { // standing
            anchor = &point;
            previousSpeed = 0.0;
            continue;
        }
        const double acceleration = std::abs(speed - previousSpeed) / 3.6 / seconds;
        if (distance > 80.0 || speed > 36.0)
            continue; // a jump of the fix: the next point is measured from the last good one
        if ((speed >= 28.0 && acceleration > 4.5) || (speed >= 16.0 && acceleration > 7.0))
            continue;
        fastest = std::max(fastest, speed);
        anchor = &point;
        previousSpeed = speed;
    }
    return fastest;
}

} // namespace

double reportGpsDistanceMeters(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double toRadians = M_PI / 180.0;
    const double phi1 = lat1 * toRadians;
    const double phi2 = lat2 * toRadians;
    const double dPhi = (lat2 - lat1) * toRadians;
    const double dLambda = (lon2 - lon1) * toRadians;
    const double h = std::pow(std::sin(dPhi / 2.0), 2.0)
                     + std::cos(phi1) * std::cos(phi2) * std::pow(std::sin(dLambda / 2.0), 2.0);
    return 12742000.0 * std::atan2(std::sqrt(h), std::sqrt(1.0 - h));
}

ReportGpsSpeedValidation validateReportGpsSpeeds(const QList<ActionTrackerGpsPoint> &points)
{
    QHash<qint64, QList<ActionTrackerGpsPoint>> groups;
    for (const ActionTrackerGpsPoint &point : points) {
        if (point.timeMs > 0 && point.latitude != 0.0 && point.longitude != 0.0)
            groups[point.playerId.value_or(0)].append(point);
    }
    ReportGpsSpeedValidation validation;
    validation.hasPoints = !groups.isEmpty();
    for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
        const double fastest = fastestStep(group.value());
        validation.playerMaxSpeedKmh.insert(group.key(), fastest);
        validation.maxSpeedKmh = std::max(validation.maxSpeedKmh, fastest);
    }
    return validation;
}

TrackerTrainingReport withValidatedGpsSpeeds(const TrackerTrainingReport &report,
                                             const QList<ActionTrackerGpsPoint> &points,
                                             const QList<TrackerPlayerOption> &rosterPlayers)
{
    const ReportGpsSpeedValidation validation = validateReportGpsSpeeds(points);
    if (!validation.hasPoints)
        return report;
    const QHash<qint64, double> &perPlayer = validation.playerMaxSpeedKmh;

    const auto maxForRow = [&](const TrackerTrainingPlayerRow &row) -> std::optional<double> {
        if (!row.playerId)
            return std::nullopt;
        const qint64 id = *row.playerId;
        if (perPlayer.contains(id))
            return perPlayer.value(id);
        for (const TrackerPlayerOption &player : rosterPlayers) {
            if (player.id != id && !player.hasIdentity(id))
                continue;
            std::optional<double> fastest;
            QList<qint64> ids{player.id};
            for (const qint64 other : player.identityIds) {
                if (!ids.contains(other))
                    ids.append(other);
            }
            for (const qint64 other : std::as_const(ids)) {
                if (perPlayer.contains(other))
                    fastest = std::max(fastest.value_or(0.0), perPlayer.value(other));
            }
            if (fastest)
                return fastest;
        }
        return std::nullopt;
    };
    const auto fixRows = [&](QList<TrackerTrainingPlayerRow> rows) {
        for (TrackerTrainingPlayerRow &row : rows) {
            if (const auto fastest = maxForRow(row))
                row.maxSpeedKmh = *fastest;
        }
        return rows;
    };
    const auto routeLimit = [&](const TrackerReportPoint &point) {
        if (point.playerId && perPlayer.contains(*point.playerId))
            return perPlayer.value(*point.playerId);
        return validation.maxSpeedKmh;
    };

    TrackerTrainingReport result = report;
    result.players = fixRows(report.players);
    result.diagnosticPlayers = fixRows(report.diagnosticPlayers);
    for (TrackerReportPoint &point : result.routePoints) {
        const double limit = routeLimit(point);
        if (point.speedKmh > 0.0 && (!(limit > 0.0) || point.speedKmh > limit + 0.75))
            point.speedKmh = 0.0;
    }
    result.summary.maxSpeedKmh = validation.maxSpeedKmh;
    return result;
}

} // namespace tracker_report
