#include "presentation/tracker/widgets/tracker_heart_rate_analytics.h"

#include "presentation/tracker/widgets/tracker_analytics_thresholds.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using T = AnalyticsThresholds;

namespace {

qint64 sortKey(const AnalyticsHrPoint &point)
{
    return point.timeMs >= 1 ? point.timeMs : qint64(point.minute) * 60'000;
}

void sortPoints(QList<AnalyticsHrPoint> &points)
{
    std::stable_sort(points.begin(), points.end(),
                     [](const AnalyticsHrPoint &a, const AnalyticsHrPoint &b) { return sortKey(a) < sortKey(b); });
}

bool hasId(const std::optional<qint64> &id)
{
    return id && *id >= 1;
}

QString idKey(qint64 id)
{
    return QStringLiteral("id:") + QString::number(id);
}

// The key under which bundles are merged: the id, else the trimmed, lower-cased name ("name:"
// alone when empty).
QString mergeKey(const std::optional<qint64> &id, const QString &name)
{
    return hasId(id) ? idKey(*id) : QStringLiteral("name:") + name.trimmed().toLower();
}

double weightedAverage(const QList<AnalyticsHrPlayer> &players)
{
    double sum = 0.0;
    double weights = 0.0;
    for (const AnalyticsHrPlayer &player : players) {
        const double weight = std::max(1, player.samplesCount);
        sum += player.avgBpm * weight;
        weights += weight;
    }
    return weights > 0 ? sum / weights : 0.0;
}

bool sameRow(const AnalyticsHrPlayer &a, const AnalyticsHrPlayer &b)
{
    return a.playerId == b.playerId && a.avgBpm == b.avgBpm && a.maxBpm == b.maxBpm && a.samplesCount == b.samplesCount
           && a.z1Samples == b.z1Samples && a.z2Samples == b.z2Samples && a.z3Samples == b.z3Samples
           && a.z4Samples == b.z4Samples && a.z5Samples == b.z5Samples;
}

struct PointIdentity
{
    std::optional<qint64> playerId;
    QString playerName;
    qint64 timeMs = 0;
    int minute = 0;
    int bpm = 0;
    QString zone;

    bool operator==(const PointIdentity &) const = default;
};

size_t qHash(const PointIdentity &key, size_t seed = 0)
{
    return qHashMulti(seed, key.playerId.value_or(-1), key.playerId.has_value(), key.playerName, key.timeMs, key.minute,
                      key.bpm, key.zone);
}

void countZone(AnalyticsHrPlayer &player, const QString &zone)
{
    const QString lowered = zone.toLower();
    if (lowered == u"z1")
        ++player.z1Samples;
    else if (lowered == u"z2")
        ++player.z2Samples;
    else if (lowered == u"z3")
        ++player.z3Samples;
    else if (lowered == u"z4")
        ++player.z4Samples;
    else if (lowered == u"z5")
        ++player.z5Samples;
}

const TrackerPlayerOption *rosterPlayer(const QList<TrackerPlayerOption> &roster, const std::optional<qint64> &id)
{
    if (!hasId(id))
        return nullptr;
    for (const TrackerPlayerOption &player : roster) {
        if (player.id == *id || player.identityIds.contains(*id))
            return &player;
    }
    return nullptr;
}

QString resolvedName(const QList<TrackerPlayerOption> &roster, const std::optional<qint64> &id, const QString &name)
{
    static const QRegularExpression generic(QStringLiteral("^(игрок|player)(\\s*\\d+)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const TrackerPlayerOption *player = rosterPlayer(roster, id)) {
        const QString rosterName = player->name.trimmed();
        if (!rosterName.isEmpty())
            return rosterName;
    }
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty() && !generic.match(trimmed).hasMatch())
        return trimmed;
    if (hasId(id))
        return QStringLiteral("Игрок ") + QString::number(*id);
    return QStringLiteral("Игрок");
}

} // namespace

const AnalyticsHeartRate &AnalyticsHeartRate::empty()
{
    static const AnalyticsHeartRate empty;
    return empty;
}

int AnalyticsHeartRate::effectiveSamplesCount() const
{
    if (samplesCount > 0)
        return samplesCount;
    int sum = 0;
    for (const AnalyticsHrPlayer &player : players)
        sum += player.samplesCount;
    return std::max(sum, int(points.size()));
}

int AnalyticsHeartRate::effectiveMaxBpm() const
{
    if (maxBpm > 0)
        return maxBpm;
    int maximum = 0;
    for (const AnalyticsHrPlayer &player : players)
        maximum = std::max(maximum, player.maxBpm);
    return maximum;
}

double AnalyticsHeartRate::effectiveAvgBpm() const
{
    if (avgBpm > 0)
        return avgBpm;
    QList<AnalyticsHrPlayer> measured;
    for (const AnalyticsHrPlayer &player : players) {
        if (player.avgBpm > 0)
            measured.append(player);
    }
    return weightedAverage(measured);
}

namespace analytics {

AnalyticsHeartRate mergeAnalyticsHeartRates(const QList<AnalyticsHeartRate> &bundles)
{
    QList<const AnalyticsHeartRate *> sources;
    for (const AnalyticsHeartRate &bundle : bundles) {
        if (bundle.effectiveSamplesCount() >= 1 || !bundle.points.isEmpty() || !bundle.players.isEmpty())
            sources.append(&bundle);
    }
    if (sources.isEmpty())
        return AnalyticsHeartRate::empty();

    // Players with summary rows, grouped by merge key; an exact repeat of a row of the same
    // group (the same recording loaded twice) counts once.
    QList<QString> groupKeys;
    QHash<QString, QList<AnalyticsHrPlayer>> groups;
    for (const AnalyticsHeartRate *source : sources) {
        for (const AnalyticsHrPlayer &player : source->players) {
            const QString key = mergeKey(player.playerId, player.name);
            auto it = groups.find(key);
            if (it == groups.end()) {
                groupKeys.append(key);
                it = groups.insert(key, {});
            }
            const bool repeat = std::any_of(it->cbegin(), it->cend(),
                                            [&player](const AnalyticsHrPlayer &row) { return sameRow(row, player); });
            if (!repeat)
                it->append(player);
        }
    }
    AnalyticsHeartRate merged;
    QSet<QString> rowKeys;
    for (const QString &key : groupKeys) {
        const QList<AnalyticsHrPlayer> &rows = groups.value(key);
        AnalyticsHrPlayer player;
        player.playerId = rows.first().playerId;
        player.name = rows.first().name;
        player.avgBpm = weightedAverage(rows);
        for (const AnalyticsHrPlayer &row : rows) {
            player.maxBpm = std::max(player.maxBpm, row.maxBpm);
            player.samplesCount += row.samplesCount;
            player.z1Samples += row.z1Samples;
            player.z2Samples += row.z2Samples;
            player.z3Samples += row.z3Samples;
            player.z4Samples += row.z4Samples;
            player.z5Samples += row.z5Samples;
        }
        merged.players.append(player);
        rowKeys.insert(key);
    }

    QSet<PointIdentity> seen;
    for (const AnalyticsHeartRate *source : sources) {
        for (const AnalyticsHrPoint &point : source->points) {
            const PointIdentity identity{point.playerId, point.playerName, point.timeMs, point.minute, point.bpm, point.zone};
            if (seen.contains(identity))
                continue;
            seen.insert(identity);
            merged.points.append(point);
        }
    }
    sortPoints(merged.points);

    // Players known only from their samples.
    QList<QString> pointKeys;
    QHash<QString, QList<const AnalyticsHrPoint *>> pointGroups;
    for (const AnalyticsHrPoint &point : std::as_const(merged.points)) {
        const QString key = mergeKey(point.playerId, point.playerName);
        if (key == u"name:" || rowKeys.contains(key))
            continue;
        auto it = pointGroups.find(key);
        if (it == pointGroups.end()) {
            pointKeys.append(key);
            it = pointGroups.insert(key, {});
        }
        it->append(&point);
    }
    for (const QString &key : pointKeys) {
        const QList<const AnalyticsHrPoint *> &group = pointGroups.value(key);
        AnalyticsHrPlayer player;
        double sum = 0.0;
        for (const AnalyticsHrPoint *point : group) {
            if (point->bpm > 0) {
                sum += point->bpm;
                ++player.samplesCount;
                player.maxBpm = std::max(player.maxBpm, point->bpm);
            }
            countZone(player, point->zone);
        }
        if (player.samplesCount == 0)
            continue;
        player.playerId = group.first()->playerId;
        player.name = group.first()->playerName.trimmed().isEmpty() ? QStringLiteral("Игрок") : group.first()->playerName;
        player.avgBpm = sum / player.samplesCount;
        merged.players.append(player);
    }

    std::stable_sort(merged.players.begin(), merged.players.end(),
                     [](const AnalyticsHrPlayer &a, const AnalyticsHrPlayer &b) { return a.name < b.name; });
    merged.avgBpm = merged.players.isEmpty() ? 0.0 : weightedAverage(merged.players);
    for (const AnalyticsHrPlayer &player : std::as_const(merged.players)) {
        merged.maxBpm = std::max(merged.maxBpm, player.maxBpm);
        merged.samplesCount += player.samplesCount;
    }
    merged.playersCount = int(merged.players.size());
    return merged;
}

AnalyticsHeartRate resolveAnalyticsHeartRate(const AnalyticsHeartRate &bundle, const QList<TrackerPlayerOption> &roster)
{
    AnalyticsHeartRate resolved = bundle;
    for (AnalyticsHrPlayer &player : resolved.players)
        player.name = resolvedName(roster, player.playerId, player.name);
    for (AnalyticsHrPoint &point : resolved.points)
        point.playerName = resolvedName(roster, point.playerId, point.playerName);
    return resolved;
}

AnalyticsHeartRate analyticsHeartRateFiltered(const AnalyticsHeartRate &bundle, const QSet<QString> &keys)
{
    if (keys.isEmpty())
        return bundle;
    AnalyticsHeartRate filtered;
    for (const AnalyticsHrPlayer &player : bundle.players) {
        if (keys.contains(analyticsHrEntityKey(player.playerId, player.name)))
            filtered.players.append(player);
    }
    double bpmSum = 0.0;
    for (const AnalyticsHrPoint &point : bundle.points) {
        if (keys.contains(analyticsHrEntityKey(point.playerId, point.playerName))) {
            filtered.points.append(point);
            bpmSum += point.bpm;
            filtered.maxBpm = std::max(filtered.maxBpm, point.bpm);
        }
    }
    const int count = int(filtered.points.size());
    if (count > 0) {
        filtered.samplesCount = count;
        filtered.avgBpm = bpmSum / count;
    } else {
        for (const AnalyticsHrPlayer &player : std::as_const(filtered.players)) {
            filtered.samplesCount += player.samplesCount;
            filtered.maxBpm = std::max(filtered.maxBpm, player.maxBpm);
        }
        filtered.avgBpm = weightedAverage(filtered.players);
    }
    if (!std::isfinite(filtered.avgBpm))
        filtered.avgBpm = 0.0;
    filtered.playersCount = int(filtered.players.size());
    return filtered;
}

AnalyticsHeartRate analyticsHeartRateByActivity(const AnalyticsHeartRate &bundle, const QString &activity)
{
    const QString mode = normalizeActivity(activity);
    AnalyticsHeartRate kept;
    QSet<QString> keys;
    double bpmSum = 0.0;
    for (const AnalyticsHrPoint &point : bundle.points) {
        if (normalizeActivity(point.activityType) != mode)
            continue;
        kept.points.append(point);
        keys.insert(analyticsHrEntityKey(point.playerId, point.playerName));
        bpmSum += point.bpm;
        kept.maxBpm = std::max(kept.maxBpm, point.bpm);
    }
    if (kept.points.isEmpty())
        return AnalyticsHeartRate::empty();
    for (const AnalyticsHrPlayer &player : bundle.players) {
        if (keys.contains(analyticsHrEntityKey(player.playerId, player.name)))
            kept.players.append(player);
    }
    kept.avgBpm = bpmSum / kept.points.size();
    kept.samplesCount = int(kept.points.size());
    kept.playersCount = int(keys.size());
    return kept;
}

QString normalizeActivity(const QString &text)
{
    const QString lowered = text.trimmed().toLower();
    const auto has = [&lowered](std::initializer_list<const char16_t *> words) {
        return std::any_of(words.begin(), words.end(),
                           [&lowered](const char16_t *word) { return lowered.contains(QStringView(word)); });
    };
    if (has({u"strength", u"сил"}))
        return QStringLiteral("strength");
    if (has({u"gym", u"зал", u"indoor"}))
        return QStringLiteral("gym");
    if (has({u"run", u"бег"}))
        return QStringLiteral("run");
    if (has({u"field", u"пол", u"football"}))
        return QStringLiteral("field");
    return lowered.isEmpty() ? QStringLiteral("unknown") : lowered;
}

QString analyticsHrEntityKey(std::optional<qint64> id, const QString &name)
{
    if (hasId(id))
        return idKey(*id);
    const QString trimmed = name.trimmed().toLower();
    return QStringLiteral("name:") + (trimmed.isEmpty() ? QStringLiteral("team") : trimmed);
}

QString analyticsHrGroupKey(const AnalyticsHrPoint &point)
{
    if (hasId(point.playerId))
        return idKey(*point.playerId);
    const QString trimmed = point.playerName.trimmed();
    return QStringLiteral("name:") + (trimmed.isEmpty() ? QStringLiteral("team") : trimmed);
}

QList<AnalyticsHrFilterOption> analyticsHrFilterOptions(const AnalyticsHeartRate &bundle)
{
    QList<QString> order;
    QHash<QString, AnalyticsHrFilterOption> options;
    for (const AnalyticsHrPlayer &player : bundle.players) {
        const QString key = analyticsHrEntityKey(player.playerId, player.name);
        const QString label = player.name.trimmed();
        if (!options.contains(key))
            order.append(key);
        options.insert(key, AnalyticsHrFilterOption{key, label.isEmpty() ? QStringLiteral("Игрок") : label,
                                                    player.samplesCount, player.avgBpm, player.playerId});
    }

    QList<QString> pointKeys;
    QHash<QString, int> counts;
    QHash<QString, double> sums;
    QHash<QString, QString> pointNames;
    for (const AnalyticsHrPoint &point : bundle.points) {
        const QString key = analyticsHrEntityKey(point.playerId, point.playerName);
        if (!counts.contains(key))
            pointKeys.append(key);
        ++counts[key];
        sums[key] += point.bpm;
        const QString name = point.playerName.trimmed();
        if (!name.isEmpty())
            pointNames.insert(key, name);
    }
    for (const QString &key : std::as_const(pointKeys)) {
        const auto existing = options.constFind(key);
        const bool known = existing != options.constEnd();
        AnalyticsHrFilterOption option;
        option.key = key;
        if (known && !existing->label.isEmpty())
            option.label = existing->label;
        else
            option.label = pointNames.value(key, QStringLiteral("Игрок"));
        const int count = counts.value(key);
        option.samples = std::max(known ? existing->samples : 0, count);
        option.avgBpm = sums.value(key) / count;
        if (known && existing->playerId)
            option.playerId = existing->playerId;
        else if (key.startsWith(u"id:"))
            option.playerId = key.mid(3).toLongLong();
        if (!known)
            order.append(key);
        options.insert(key, option);
    }

    QList<AnalyticsHrFilterOption> result;
    result.reserve(order.size());
    for (const QString &key : std::as_const(order))
        result.append(options.value(key));
    std::stable_sort(result.begin(), result.end(), [](const AnalyticsHrFilterOption &a, const AnalyticsHrFilterOption &b) {
        return a.samples > b.samples;
    });
    return result;
}

QList<QList<AnalyticsHrPoint>> analyticsHrPointGroups(const QList<AnalyticsHrPoint> &points)
{
    QList<QString> order;
    QHash<QString, QList<AnalyticsHrPoint>> groups;
    for (const AnalyticsHrPoint &point : points) {
        if (point.bpm <= 0)
            continue;
        const QString key = analyticsHrGroupKey(point);
        auto it = groups.find(key);
        if (it == groups.end()) {
            order.append(key);
            it = groups.insert(key, {});
        }
        it->append(point);
    }
    QList<QList<AnalyticsHrPoint>> result;
    result.reserve(order.size());
    for (const QString &key : std::as_const(order)) {
        QList<AnalyticsHrPoint> group = groups.take(key);
        sortPoints(group);
        result.append(group);
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const QList<AnalyticsHrPoint> &a, const QList<AnalyticsHrPoint> &b) {
                         return a.first().playerName < b.first().playerName;
                     });
    return result;
}

bool looksGenericPlayerName(const QString &name)
{
    static const QRegularExpression placeholder(
        QStringLiteral("^(игрок|player|athlete|спортсмен|команда|team)\\s*#?\\s*\\d*$"));
    static const QRegularExpression number(QStringLiteral("^(№|#)?\\s*\\d+$"));
    const QString text = name.trimmed().toLower();
    return text.isEmpty() || text == u"null" || placeholder.match(text).hasMatch() || number.match(text).hasMatch();
}

QString hrAiAssessment(const AnalyticsHrPoint &point)
{
    const QString zone = point.zone.isEmpty() ? T::heartRateZone(point.bpm) : point.zone;
    if (zone == u"z5" || point.bpm >= T::zoneZ5Bpm)
        return QStringLiteral("Пиковая внутренняя нагрузка. Для юношеского футболиста это короткий предельный отрезок: "
                              "проверьте восстановление, технику движения и повторяемость пиков.");
    if (zone == u"z4" || point.bpm >= T::zoneZ4Bpm)
        return QStringLiteral("Высокая аэробно-анаэробная нагрузка. Подходит для интенсивных игровых серий, но важны "
                              "длительность интервала и пауза восстановления.");
    if (zone == u"z3" || point.bpm >= T::zoneZ3Bpm)
        return QStringLiteral("Рабочая развивающая интенсивность. Оцените, соответствует ли она задаче упражнения и "
                              "возрастной группе игрока.");
    return QStringLiteral("Умеренная нагрузка. Используйте вместе со скоростью, длительностью и субъективной оценкой "
                          "самочувствия.");
}

int analyticsHrMinuteFromStart(const AnalyticsHrPoint &point, const QList<AnalyticsHrPoint> &points)
{
    if (points.isEmpty())
        return std::max(point.minute, 0);
    const QString key = analyticsHrGroupKey(point);
    std::optional<qint64> start;
    for (const AnalyticsHrPoint &other : points) {
        if (analyticsHrGroupKey(other) == key)
            start = start ? std::min(*start, sortKey(other)) : sortKey(other);
    }
    if (!start) {
        for (const AnalyticsHrPoint &other : points)
            start = start ? std::min(*start, sortKey(other)) : sortKey(other);
    }
    const qint64 elapsed = sortKey(point) - *start;
    return int(std::max<qint64>(qint64(std::floor(double(elapsed) / 60'000.0)), 0));
}

QString analyticsHrTimeLabel(const AnalyticsHrPoint &point)
{
    if (point.timeMs < 1)
        return QString::number(point.minute) + QStringLiteral(" мин");
    return QDateTime::fromMSecsSinceEpoch(point.timeMs).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace analytics
