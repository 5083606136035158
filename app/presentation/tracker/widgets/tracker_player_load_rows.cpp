#include "presentation/tracker/widgets/tracker_player_load_rows.h"

#include "presentation/tracker/widgets/tracker_analytics_thresholds.h"

#include <QHash>

#include <algorithm>

using T = AnalyticsThresholds;

namespace {

bool hasId(const std::optional<qint64> &id)
{
    return id && *id >= 1;
}

QString rowKey(const TrackerPlayerLoadRow &row)
{
    return hasId(row.playerId) ? QStringLiteral("id:") + QString::number(*row.playerId)
                               : QStringLiteral("name:") + row.playerName.trimmed().toLower();
}

struct SessionAccumulator
{
    qint64 playerId = -1;
    QString name;
    int sessions = 0;
    double distanceM = 0.0;
    double maxSpeedKmh = 0.0;
    qint64 sprintCount = 0;
    double sprintDistanceM = 0.0;
    double highSpeedDistanceM = 0.0;
    qint64 accelerations = 0;
    qint64 decelerations = 0;
    double loadSum = 0.0;
};

double sessionHighSpeed(const TrackerSessionModel &session)
{
    return session.hsrDistanceM + session.hirDistanceM + session.vhirDistanceM;
}

std::optional<QString> avatarOf(std::optional<qint64> id, const QList<TrackerPlayerOption> &roster)
{
    const auto player = analytics::rosterPlayerById(id, roster);
    return player ? player->avatar : std::nullopt;
}

} // namespace

namespace analytics {

std::optional<TrackerPlayerOption> rosterPlayerById(std::optional<qint64> id, const QList<TrackerPlayerOption> &roster)
{
    if (!hasId(id))
        return std::nullopt;
    for (const TrackerPlayerOption &player : roster) {
        if (player.id == *id || player.identityIds.contains(*id))
            return player;
    }
    return std::nullopt;
}

std::optional<TrackerPlayerOption> analyticsRosterPlayer(const QList<TrackerPlayerOption> &roster, std::optional<qint64> id)
{
    return rosterPlayerById(id, roster);
}

QString rosterNameForPlayer(std::optional<qint64> id, const QList<TrackerPlayerOption> &roster, const QString &name)
{
    if (const auto player = rosterPlayerById(id, roster)) {
        const QString rosterName = player->name.trimmed();
        if (!rosterName.isEmpty() && !looksGenericPlayerName(rosterName))
            return rosterName;
    }
    const QString given = name.trimmed();
    if (!given.isEmpty() && !looksGenericPlayerName(given))
        return given;
    if (!hasId(id))
        return QStringLiteral("Команда");
    return QStringLiteral("Игрок ") + QString::number(*id);
}

TrackerPlayerLoadRow rowWithRosterName(const TrackerPlayerLoadRow &row, const QList<TrackerPlayerOption> &roster)
{
    TrackerPlayerLoadRow named = row;
    named.playerName = rosterNameForPlayer(row.playerId, roster, row.playerName);
    if (const auto avatar = avatarOf(row.playerId, roster))
        named.photo = avatar;
    return named;
}

QList<TrackerPlayerLoadRow> rowsWithRosterNames(const QList<TrackerPlayerLoadRow> &rows,
                                                const QList<TrackerPlayerOption> &roster)
{
    QList<TrackerPlayerLoadRow> named;
    named.reserve(rows.size());
    for (const TrackerPlayerLoadRow &row : rows)
        named.append(rowWithRosterName(row, roster));
    return named;
}

std::optional<TrackerPlayerLoadRow> rowFromSession(const std::optional<TrackerSessionModel> &session,
                                                   const LocalTrackAnalysis &analysis,
                                                   const std::optional<TrackerPlayerOption> &fixedPlayer,
                                                   const QList<TrackerPlayerOption> &players)
{
    if (!session && !(analysis.distanceM > 0) && analysis.speeds.isEmpty())
        return std::nullopt;
    const auto real = [](double analysed, double recorded) { return analysed > 0 ? analysed : recorded; };
    const auto count = [](qint64 analysed, qint64 recorded) { return analysed >= 1 ? analysed : recorded; };
    const TrackerSessionModel recording = session.value_or(TrackerSessionModel{});
    const bool known = session.has_value();

    TrackerPlayerLoadRow row;
    row.distanceM = real(analysis.distanceM, known ? recording.distanceM : 0.0);
    row.maxSpeedKmh = real(analysis.maxSpeedKmh, known ? recording.maxSpeedKmh : 0.0);
    row.avgSpeedKmh = real(analysis.avgSpeedKmh, known ? recording.avgSpeedKmh : 0.0);
    row.sprintDistanceM = real(analysis.sprintDistanceM, known ? recording.sprintDistanceM : 0.0);
    row.highSpeedDistanceM = real(analysis.highSpeedDistanceM, known ? sessionHighSpeed(recording) : 0.0);
    row.sprintCount = count(analysis.sprintCount, known ? recording.sprintCount : 0);
    row.accelerationCount = count(analysis.accelerations, known ? recording.accelCount : 0);
    row.decelerationCount = count(analysis.decelerations, known ? recording.decelCount : 0);
    row.loadScore = known && recording.loadScore > 0
                        ? recording.loadScore
                        : T::trainingLoad(row.distanceM, row.sprintDistanceM, row.highSpeedDistanceM,
                                          int(row.accelerationCount), int(row.decelerationCount));
    row.playerId = known && recording.playerId ? recording.playerId
                                               : (fixedPlayer ? std::optional<qint64>(fixedPlayer->id) : std::nullopt);
    if (fixedPlayer) {
        row.playerName = fixedPlayer->name;
        row.photo = fixedPlayer->avatar;
    } else {
        row.playerName = rosterNameForPlayer(row.playerId, players,
                                             known ? recording.playerName.value_or(QStringLiteral("Игрок"))
                                                   : QStringLiteral("Игрок"));
        row.photo = avatarOf(row.playerId, players);
    }
    row.sessionsCount = known ? 1 : 0;
    return row;
}

QList<TrackerPlayerLoadRow> periodRowsFromSessions(const QList<TrackerSessionModel> &sessions,
                                                   const QList<TrackerPlayerOption> &roster)
{
    QList<qint64> order;
    QHash<qint64, SessionAccumulator> accumulators;
    for (const TrackerSessionModel &session : sessions) {
        const qint64 id = session.playerId.value_or(-1);
        auto it = accumulators.find(id);
        if (it == accumulators.end()) {
            SessionAccumulator accumulator;
            accumulator.playerId = id;
            accumulator.name = rosterNameForPlayer(id, roster, session.playerName.value_or(QStringLiteral("Команда")));
            it = accumulators.insert(id, accumulator);
            order.append(id);
        }
        ++it->sessions;
        it->distanceM += session.distanceM;
        it->sprintCount += session.sprintCount;
        it->sprintDistanceM += session.sprintDistanceM;
        it->accelerations += session.accelCount;
        it->decelerations += session.decelCount;
        it->loadSum += session.loadScore;
        it->highSpeedDistanceM += sessionHighSpeed(session);
        it->maxSpeedKmh = std::max(it->maxSpeedKmh, session.maxSpeedKmh);
    }
    QList<TrackerPlayerLoadRow> rows;
    rows.reserve(order.size());
    for (const qint64 id : std::as_const(order)) {
        const SessionAccumulator &a = accumulators.value(id);
        TrackerPlayerLoadRow row;
        row.playerId = a.playerId >= 1 ? std::optional<qint64>(a.playerId) : std::nullopt;
        row.playerName = rosterNameForPlayer(a.playerId, roster, a.name);
        row.sessionsCount = a.sessions;
        row.distanceM = a.distanceM;
        row.avgSpeedKmh = 0.0;
        row.maxSpeedKmh = a.maxSpeedKmh;
        row.highSpeedDistanceM = a.highSpeedDistanceM;
        row.sprintDistanceM = a.sprintDistanceM;
        row.sprintCount = a.sprintCount;
        row.accelerationCount = a.accelerations;
        row.decelerationCount = a.decelerations;
        row.loadScore = a.loadSum / a.sessions;
        rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const TrackerPlayerLoadRow &a, const TrackerPlayerLoadRow &b) {
        return a.distanceM > b.distanceM;
    });
    return rows;
}

QList<TrackerPlayerLoadRow> heartRateRows(const AnalyticsHeartRate &heartRate, const QList<TrackerPlayerOption> &roster)
{
    QList<TrackerPlayerLoadRow> rows;
    for (const AnalyticsHrPlayer &player : heartRate.players) {
        if (player.samplesCount < 1 && !(player.avgBpm > 0) && player.maxBpm < 1)
            continue;
        TrackerPlayerLoadRow row;
        row.playerId = player.playerId;
        row.playerName = rosterNameForPlayer(player.playerId, roster, player.name);
        row.photo = avatarOf(player.playerId, roster);
        row.loadScore = T::heartRateLoad(player.avgBpm, player.maxBpm, player.z4Samples + player.z5Samples);
        rows.append(row);
    }
    return rows;
}

QList<TrackerPlayerLoadRow> mergeHeartRateRows(const QList<TrackerPlayerLoadRow> &rows,
                                               const QList<TrackerPlayerLoadRow> &heartRateRows)
{
    if (heartRateRows.isEmpty())
        return rows;
    if (rows.isEmpty())
        return heartRateRows;
    QList<TrackerPlayerLoadRow> merged;
    QHash<QString, qsizetype> slots;
    for (const TrackerPlayerLoadRow &row : rows) {
        const QString key = rowKey(row);
        const auto found = slots.constFind(key);
        if (found != slots.constEnd()) {
            merged[*found] = row;
        } else {
            slots.insert(key, merged.size());
            merged.append(row);
        }
    }
    for (const TrackerPlayerLoadRow &hr : heartRateRows) {
        const QString key = rowKey(hr);
        const auto found = slots.constFind(key);
        if (found == slots.constEnd()) {
            slots.insert(key, merged.size());
            merged.append(hr);
            continue;
        }
        TrackerPlayerLoadRow &existing = merged[*found];
        existing.loadScore = existing.loadScore > 0 ? std::max(existing.loadScore, hr.loadScore) : hr.loadScore;
        if (!existing.playerId)
            existing.playerId = hr.playerId;
        if (looksGenericPlayerName(existing.playerName))
            existing.playerName = hr.playerName;
        if (!existing.photo)
            existing.photo = hr.photo;
    }
    return merged;
}

QList<TrackerPlayerLoadRow> rowsForAnalytics(const AnalyticsBundle &bundle, const std::optional<TrackerSessionModel> &session,
                                             const LocalTrackAnalysis &analysis,
                                             const std::optional<TrackerPlayerOption> &fixedPlayer)
{
    QList<TrackerPlayerLoadRow> rows = periodRowsFromSessions(bundle.recordings, bundle.roster);
    if (rows.isEmpty())
        rows = rowsWithRosterNames(bundle.dashboard.players, bundle.roster);
    if (const auto own = rowFromSession(session, analysis, fixedPlayer, bundle.roster)) {
        bool replaced = false;
        for (TrackerPlayerLoadRow &row : rows) {
            if (row.playerId && own->playerId && *row.playerId == *own->playerId) {
                row = *own;
                replaced = true;
            }
        }
        if (!replaced)
            rows.prepend(*own);
    }
    return mergeHeartRateRows(rowsWithRosterNames(rows, bundle.roster), heartRateRows(bundle.heartRate, bundle.roster));
}

} // namespace analytics
