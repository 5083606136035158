#include "presentation/tracker/reports/tracker_report_merge.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tracker_report {

namespace {

constexpr qsizetype maxMergedEvents = 420;
// The recordings are overlapping views of the same training, not consecutive parts: a
// player's values are the largest any recording holds, never a sum.

bool isPlaceholderName(const QString &name)
{
    static const QRegularExpression placeholder(u"^(?:игрок|player)\\s*#?\\d*$"_s,
                                                QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = name.trimmed();
    return trimmed.isEmpty() || placeholder.match(trimmed).hasMatch();
}

QString preferIdentity(const QString &earlier, const QString &later)
{
    const bool earlierPlaceholder = isPlaceholderName(earlier);
    const bool laterPlaceholder = isPlaceholderName(later);
    if (earlierPlaceholder && !laterPlaceholder)
        return later;
    if (earlierPlaceholder && laterPlaceholder)
        return later.trimmed().isEmpty() ? earlier : later;
    return earlier;
}

QString firstFilled(const QString &earlier, const QString &later)
{
    return earlier.trimmed().isEmpty() ? later : earlier;
}

TrackerTrainingPlayerRow mergeRow(const TrackerTrainingPlayerRow &a, const TrackerTrainingPlayerRow &b)
{
    TrackerTrainingPlayerRow row = a;
    row.playerId = a.playerId ? a.playerId : b.playerId;
    row.name = preferIdentity(a.name, b.name);
    row.avatarUrl = firstFilled(a.avatarUrl, b.avatarUrl);
    row.number = firstFilled(a.number, b.number);
    row.position = firstFilled(a.position, b.position);
    row.deviceName = firstFilled(a.deviceName, b.deviceName);
    row.trackerUid = firstFilled(a.trackerUid, b.trackerUid);
    row.duration = durationLabel(
        std::max(durationSeconds(a.duration), durationSeconds(b.duration)));
    for (auto field : {&TrackerTrainingPlayerRow::distanceM, &TrackerTrainingPlayerRow::metersPerMin,
                       &TrackerTrainingPlayerRow::maxSpeedKmh, &TrackerTrainingPlayerRow::avgSpeedKmh,
                       &TrackerTrainingPlayerRow::accDecPerMin, &TrackerTrainingPlayerRow::v3RunM,
                       &TrackerTrainingPlayerRow::v4HsrM, &TrackerTrainingPlayerRow::v5SprintM,
                       &TrackerTrainingPlayerRow::highSpeedWorkM, &TrackerTrainingPlayerRow::playerLoad,
                       &TrackerTrainingPlayerRow::hrMaxPercent, &TrackerTrainingPlayerRow::hrExertion,
                       &TrackerTrainingPlayerRow::maxBpm}) {
        row.*field = std::max(a.*field, b.*field);
    }
    for (auto field : {&TrackerTrainingPlayerRow::accelerations, &TrackerTrainingPlayerRow::decelerations,
                       &TrackerTrainingPlayerRow::explosiveActions, &TrackerTrainingPlayerRow::sprintCount,
                       &TrackerTrainingPlayerRow::highSpeedActions, &TrackerTrainingPlayerRow::heartRateSamplesCount,
                       &TrackerTrainingPlayerRow::hrZ1Samples, &TrackerTrainingPlayerRow::hrZ2Samples,
                       &TrackerTrainingPlayerRow::hrZ3Samples, &TrackerTrainingPlayerRow::hrZ4Samples,
                       &TrackerTrainingPlayerRow::hrZ5Samples, &TrackerTrainingPlayerRow::gpsPointsCount,
                       &TrackerTrainingPlayerRow::sessionsCount}) {
        row.*field = std::max(a.*field, b.*field);
    }
    const double weightA = static_cast<double>(std::max<qint64>(0, a.heartRateSamplesCount));
    const double weightB = static_cast<double>(std::max<qint64>(0, b.heartRateSamplesCount));
    row.avgBpm = weightA + weightB >= 1.0 ? (a.avgBpm * weightA + b.avgBpm * weightB) / (weightA + weightB)
                                          : std::max(a.avgBpm, b.avgBpm);
    row.minBpm = a.minBpm > 0.0 && b.minBpm > 0.0 ? std::min(a.minBpm, b.minBpm) : std::max(a.minBpm, b.minBpm);
    row.hasMovement = a.hasMovement || b.hasMovement;
    return row;
}

QString rowKey(const TrackerTrainingPlayerRow &row)
{
    if (row.playerId && *row.playerId >= 1)
        return u"id:"_s + QString::number(*row.playerId);
    static const QRegularExpression numbered(u"(?:игрок|player)\\s*#?(\\d+)"_s,
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = numbered.match(row.name);
    if (match.hasMatch())
        return u"id:"_s + match.captured(1);
    return u"name:"_s + nameKey(row.name);
}

QList<TrackerTrainingPlayerRow> mergeRows(const QList<TrackerTrainingPlayerRow> &rows)
{
    QStringList order;
    QHash<QString, TrackerTrainingPlayerRow> held;
    for (const auto &row : rows) {
        const QString key = rowKey(row);
        const auto found = held.find(key);
        if (found == held.end()) {
            order.append(key);
            held.insert(key, row);
        } else {
            *found = mergeRow(*found, row);
        }
    }
    QList<TrackerTrainingPlayerRow> merged;
    for (const QString &key : std::as_const(order))
        merged.append(held.value(key));
    std::stable_sort(merged.begin(), merged.end(), [](const auto &a, const auto &b) { return a.name < b.name; });
    return merged;
}

TrackerReportSummary summaryFromPlayers(const QList<TrackerTrainingPlayerRow> &rows)
{
    const double n = static_cast<double>(rows.size());
    const auto sum = [&rows](auto field) {
        double total = 0.0;
        for (const auto &row : rows)
            total += row.*field;
        return total;
    };
    const auto intSum = [&rows](auto field) {
        qint64 total = 0;
        for (const auto &row : rows)
            total += row.*field;
        return total;
    };
    using Row = TrackerTrainingPlayerRow;
    TrackerReportSummary summary;
    summary.averageDistanceM = sum(&Row::distanceM) / n;
    summary.totalDistanceM = sum(&Row::distanceM);
    summary.highSpeedDistanceM = sum(&Row::highSpeedWorkM);
    summary.playerLoad = sum(&Row::playerLoad);
    summary.accDecPerMin = sum(&Row::accDecPerMin) / n;
    for (const auto &row : rows)
        summary.maxSpeedKmh = std::max(summary.maxSpeedKmh, row.maxSpeedKmh);
    summary.avgSpeedKmh = sum(&Row::avgSpeedKmh) / n;
    summary.distancePerMinM = sum(&Row::metersPerMin) / n;
    summary.accelerationCount = intSum(&Row::accelerations);
    summary.decelerationCount = intSum(&Row::decelerations);
    summary.explosiveActions = intSum(&Row::explosiveActions);
    summary.sprintCount = intSum(&Row::sprintCount);
    summary.sprintDistanceM = sum(&Row::v5SprintM);
    summary.v3RunM = sum(&Row::v3RunM);
    summary.v4HsrM = sum(&Row::v4HsrM);
    summary.v5SprintM = sum(&Row::v5SprintM);
    double weighted = 0.0;
    double weights = 0.0;
    for (const auto &row : rows) {
        if (!row.holdsHeartRate())
            continue;
        const double weight = row.heartRateSamplesCount >= 1 ? static_cast<double>(row.heartRateSamplesCount) : 1.0;
        weighted += row.avgBpm * weight;
        weights += weight;
        summary.maxBpm = std::max(summary.maxBpm, row.maxBpm);
        summary.heartRateSamplesCount += row.heartRateSamplesCount;
    }
    summary.avgBpm = weights > 0.0 ? weighted / weights : 0.0;
    return summary;
}

QList<TrackerReportPoint> mergePoints(const QList<TrackerReportPoint> &points)
{
    QSet<QString> seen;
    QList<TrackerReportPoint> kept;
    for (const auto &point : points) {
        const QString key = QStringList{QString::number(point.playerId.value_or(0)), point.playerName,
                                        QString::number(point.timeMs), QString::number(point.x, 'f', 5),
                                        QString::number(point.y, 'f', 5), QString::number(point.speedKmh, 'f', 3)}
                                .join(u'|');
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(point);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const auto &a, const auto &b) { return a.timeMs < b.timeMs; });
    return kept;
}

QList<TrackerHeartRatePoint> mergeHeartRatePoints(const QList<TrackerHeartRatePoint> &points)
{
    QSet<QString> seen;
    QList<TrackerHeartRatePoint> kept;
    for (const auto &point : points) {
        const QString key = QStringList{QString::number(point.playerId.value_or(0)), point.playerName,
                                        QString::number(point.timeMs), QString::number(point.minute),
                                        QString::number(point.bpm), point.zone}
                                .join(u'|');
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(point);
    }
    const auto timeKey = [](const TrackerHeartRatePoint &point) {
        return point.timeMs >= 1 ? point.timeMs : point.minute * 60000;
    };
    std::stable_sort(kept.begin(), kept.end(),
                     [&timeKey](const auto &a, const auto &b) { return timeKey(a) < timeKey(b); });
    return kept;
}

QList<TrackerReportEvent> mergeEvents(const QList<TrackerReportEvent> &events)
{
    QStringList order;
    QHash<QString, TrackerReportEvent> held;
    for (const TrackerReportEvent &event : events) {
        const QString id = event.id.trimmed();
        const QString key = !id.isEmpty() ? id
                                          : QStringList{QString::number(event.playerId.value_or(0)), event.kind,
                                                        QString::number(event.timeMs), QString::number(event.elapsedMs)}
                                                .join(u'|');
        const auto found = held.find(key);
        if (found == held.end()) {
            order.append(key);
            held.insert(key, event);
        } else if (!found->hasPoint && event.hasPoint) {
            *found = event;
        }
    }
    QList<TrackerReportEvent> merged;
    for (const QString &key : std::as_const(order))
        merged.append(held.value(key));
    std::stable_sort(merged.begin(), merged.end(), [](const auto &a, const auto &b) { return a.timeMs > b.timeMs; });
    if (merged.size() > maxMergedEvents)
        merged.resize(maxMergedEvents);
    return merged;
}

QList<TrackerSpeedZone> mergeSpeedZones(const QList<TrackerSpeedZone> &zones)
{
    QList<TrackerSpeedZone> merged;
    for (const TrackerSpeedZone &zone : zones) {
        const auto same = std::find_if(merged.begin(), merged.end(), [&zone](const TrackerSpeedZone &held) {
            return held.label.trimmed().toLower() == zone.label.trimmed().toLower() && held.fromKmh == zone.fromKmh
                   && held.toKmh == zone.toKmh;
        });
        if (same == merged.end()) {
            merged.append(zone);
            continue;
        }
        if (same->label.isEmpty())
            same->label = zone.label;
        same->distanceM = std::max(same->distanceM, zone.distanceM);
        same->pointsCount = std::max(same->pointsCount, zone.pointsCount);
    }
    return merged;
}

// The first of the records that are equal, in the order met.
template <class Record>
QList<Record> uniqueRecords(const QList<Record> &records)
{
    QList<Record> kept;
    for (const Record &record : records) {
        if (!kept.contains(record))
            kept.append(record);
    }
    return kept;
}

} // namespace

TrackerTrainingReport mergeTrainingReports(const QList<TrackerTrainingReport> &reports, const QList<qint64> &sessionIds)
{
    const TrackerTrainingReport &first = reports.first();
    const auto firstNonEmpty = [&reports](auto field) {
        for (const auto &report : reports) {
            const QString value = (report.*field).trimmed();
            if (!value.isEmpty())
                return value;
        }
        return QString();
    };
    const auto firstId = [&reports, &first](auto field) {
        if (first.*field >= 1)
            return first.*field;
        for (const auto &report : reports) {
            if (report.*field >= 1)
                return report.*field;
        }
        return reports.last().*field;
    };

    QList<TrackerTrainingPlayerRow> players;
    QList<TrackerTrainingPlayerRow> diagnostics;
    QList<TrackerReportPoint> route;
    QList<TrackerHeartRatePoint> heartRate;
    QList<TrackerReportPoint> heatmap;
    QList<TrackerSpeedZone> zones;
    QList<TrackerReportEvent> events;
    QList<TrackerExercisePeriod> periods;
    QList<TrackerMicrocyclePoint> microcycle;
    qint64 longest = 0;
    qint64 largestPlayersCount = 0;
    bool anyData = false;
    for (const auto &report : reports) {
        players += report.players;
        diagnostics += report.diagnosticPlayers;
        route += report.routePoints;
        heartRate += report.heartRatePoints;
        heatmap += report.heatmapPoints;
        zones += report.speedZones;
        events += report.events;
        periods += report.periods;
        microcycle += report.microcycle;
        longest = std::max(longest, durationSeconds(report.durationLabel));
        largestPlayersCount = std::max(largestPlayersCount, report.playersCount);
        anyData = anyData || report.hasData;
    }

    TrackerTrainingReport merged;
    merged.sessionId = first.sessionId >= 1 ? first.sessionId : sessionIds.first();
    merged.sessionIds = sessionIds;
    merged.title = firstNonEmpty(&TrackerTrainingReport::title);
    merged.dateLabel = firstNonEmpty(&TrackerTrainingReport::dateLabel);
    merged.teamName = firstNonEmpty(&TrackerTrainingReport::teamName);
    merged.logoUrl = firstNonEmpty(&TrackerTrainingReport::logoUrl);
    merged.opponent = firstNonEmpty(&TrackerTrainingReport::opponent);
    merged.dataStatus = firstNonEmpty(&TrackerTrainingReport::dataStatus);
    merged.teamId = firstId(&TrackerTrainingReport::teamId);
    merged.clubId = firstId(&TrackerTrainingReport::clubId);
    merged.durationLabel = durationLabel(longest);
    merged.players = mergeRows(players);
    merged.diagnosticPlayers = mergeRows(diagnostics);
    merged.routePoints = mergePoints(route);
    merged.heartRatePoints = mergeHeartRatePoints(heartRate);
    merged.heatmapPoints = mergePoints(heatmap);
    merged.speedZones = mergeSpeedZones(zones);
    merged.events = mergeEvents(events);
    merged.periods = uniqueRecords(periods);
    merged.microcycle = uniqueRecords(microcycle);
    const QList<TrackerTrainingPlayerRow> &rows = merged.players.isEmpty() ? merged.diagnosticPlayers : merged.players;
    merged.playersCount = rows.isEmpty() ? largestPlayersCount : rows.size();
    merged.pointsCount = merged.routePoints.size();
    merged.hasData = anyData || !rows.isEmpty() || !merged.routePoints.isEmpty() || !merged.heartRatePoints.isEmpty();
    merged.summary = rows.isEmpty() ? first.summary : summaryFromPlayers(rows);
    return merged;
}


} // namespace tracker_report
