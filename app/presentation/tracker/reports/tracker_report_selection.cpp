#include "presentation/tracker/reports/tracker_report_selection.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

bool hasPositiveId(const std::optional<qint64> &id)
{
    return id && *id > 0;
}

// Who a route point belongs to: its id when at least 1, else its normalised name. Kept as a
// pair rather than a label text, since it is compared for every point of a long route.
struct PointIdentity
{
    qint64 id = 0;
    QString name;

    static PointIdentity of(const TrackerReportPoint &point)
    {
        if (point.playerId && *point.playerId >= 1)
            return {*point.playerId, QString()};
        return {0, TrackerReportSelection::normalizeName(point.playerName)};
    }
    bool operator==(const PointIdentity &) const = default;
};

// Decides whether an item of a player (a point, a sample, an event) stays.
class KeepTest
{
public:
    KeepTest(bool anyKept, const QSet<qint64> &ids, const QSet<QString> &keptNames, const QHash<QString, int> &nameCounts)
        : m_anyKept(anyKept)
        , m_ids(ids)
        , m_keptNames(keptNames)
        , m_nameCounts(nameCounts)
    {
    }

    bool operator()(const std::optional<qint64> &playerId, const QString &playerName) const
    {
        if (!m_anyKept)
            return false;
        if (hasPositiveId(playerId))
            return m_ids.contains(*playerId);
        const QString name = TrackerReportSelection::normalizeName(playerName);
        if (name.isEmpty())
            return false;
        return m_keptNames.contains(name) && m_nameCounts.value(name) == 1;
    }

    // A list whose every item stays is shared, not copied: narrowing to all players of a
    // long training then costs one pass.
    template <class T>
    QList<T> keep(const QList<T> &items) const
    {
        const auto firstDropped = std::find_if(items.cbegin(), items.cend(), [this](const T &item) {
            return !(*this)(item.playerId, item.playerName);
        });
        if (firstDropped == items.cend())
            return items;
        QList<T> kept(items.cbegin(), firstDropped);
        for (auto it = firstDropped; it != items.cend(); ++it) {
            if ((*this)(it->playerId, it->playerName))
                kept.append(*it);
        }
        return kept;
    }

private:
    bool m_anyKept;
    const QSet<qint64> &m_ids;
    const QSet<QString> &m_keptNames;
    const QHash<QString, int> &m_nameCounts;
};

} // namespace

qint64 TrackerReportSelection::playerKey(const TrackerTrainingPlayerRow &row, qsizetype index)
{
    return hasPositiveId(row.playerId) ? *row.playerId : keyBase - index;
}

QString TrackerReportSelection::normalizeName(const QString &name)
{
    return tracker_report::nameKey(name);
}

TrackerTrainingReport TrackerReportSelection::filter(const TrackerTrainingReport &report, const QSet<qint64> &selectedKeys,
                                                     const QHash<qint64, QSet<qint64>> &identities,
                                                     const QSet<QString> &names)
{
    const QList<TrackerTrainingPlayerRow> &rows = report.rows();
    if (selectedKeys.isEmpty() && names.isEmpty()) {
        if (rows.isEmpty())
            return report;
        QSet<qint64> everyone;
        for (qsizetype i = 0; i < rows.size(); ++i)
            everyone.insert(playerKey(rows.at(i), i));
        return filter(report, everyone, identities);
    }

    QSet<qint64> ids;
    for (qint64 key : selectedKeys) {
        if (key > 0)
            ids.insert(key);
    }
    for (qint64 key : selectedKeys)
        ids.unite(identities.value(key));
    QSet<QString> selectionNames;
    for (const QString &name : names)
        selectionNames.insert(normalizeName(name));

    QHash<QString, int> nameCounts;
    for (const TrackerTrainingPlayerRow &row : rows)
        ++nameCounts[normalizeName(row.name)];

    const bool matchByName = ids.isEmpty();
    QList<TrackerTrainingPlayerRow> keptRows;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TrackerTrainingPlayerRow &row = rows.at(i);
        const QString name = normalizeName(row.name);
        const bool byKey = selectedKeys.contains(playerKey(row, i));
        const bool byId = row.playerId && ids.contains(*row.playerId);
        const bool byName = (matchByName || !hasPositiveId(row.playerId)) && selectionNames.contains(name)
                         && nameCounts.value(name) == 1;
        if (byKey || byId || byName)
            keptRows.append(row);
    }

    QSet<QString> keptNames;
    for (const TrackerTrainingPlayerRow &row : keptRows) {
        keptNames.insert(normalizeName(row.name));
        if (row.playerId)
            ids.insert(*row.playerId);
    }
    const bool anyKept = !keptRows.isEmpty();
    const KeepTest keeps(anyKept, ids, keptNames, nameCounts);

    // The kept route points, shared with the report's list and changed in place only where
    // a break moves, since most selections change few of them.
    QList<TrackerReportPoint> route = keeps.keep(report.routePoints);
    PointIdentity previous;
    for (qsizetype i = 0; i < route.size(); ++i) {
        const TrackerReportPoint &source = route.at(i);
        // A break an earlier selection put between two players is not this selection's.
        const bool breakBefore = source.identityBreakBefore ? false : source.breakBefore;
        PointIdentity identity = PointIdentity::of(source);
        const bool playerChanges = i > 0 && !breakBefore && !(identity == previous);
        if (playerChanges)
            route[i] = source.withBreaks(true, true);
        else if (source.identityBreakBefore)
            route[i] = source.withBreaks(false, false);
        previous = std::move(identity);
    }
    const QList<TrackerHeartRatePoint> heartRate = keeps.keep(report.heartRatePoints);
    const bool allKept = anyKept && keptRows.size() == rows.size();

    TrackerTrainingReport result;
    result.sessionId = report.sessionId;
    result.sessionIds = report.sessionIds;
    result.title = report.title;
    result.dateLabel = report.dateLabel;
    result.teamId = report.teamId;
    result.clubId = report.clubId;
    result.teamName = report.teamName;
    result.logoUrl = report.logoUrl;
    result.opponent = report.opponent;
    result.durationLabel = !anyKept ? u"Нет данных"_s
                         : keptRows.size() == 1 ? keptRows.constFirst().duration
                                                : report.durationLabel;
    result.playersCount = keptRows.size();
    result.pointsCount = route.size();
    result.hasData = anyKept
                  && (!route.isEmpty() || !heartRate.isEmpty()
                      || std::any_of(keptRows.cbegin(), keptRows.cend(), [](const TrackerTrainingPlayerRow &row) {
                             return row.gpsPointsCount >= 1 || row.distanceM > 0 || row.heartRateSamplesCount > 0
                                 || row.avgBpm > 0;
                         }));
    result.dataStatus = anyKept ? report.dataStatus : u"Нет данных выбранного игрока в этой сессии"_s;
    result.summary = summarize(keptRows, heartRate);
    if (allKept) {
        result.periods = report.periods;
        result.microcycle = report.microcycle;
        result.speedZones = report.speedZones;
    } else {
        for (const TrackerSpeedZone &zone : report.speedZones) {
            TrackerSpeedZone recounted;
            recounted.label = zone.label;
            recounted.fromKmh = zone.fromKmh;
            recounted.toKmh = zone.toKmh;
            const bool open = zone.toKmh <= zone.fromKmh;
            recounted.pointsCount = std::count_if(route.cbegin(), route.cend(), [&zone, open](const TrackerReportPoint &p) {
                return p.speedKmh >= zone.fromKmh && (open || p.speedKmh < zone.toKmh);
            });
            result.speedZones.append(recounted);
        }
    }
    result.players = keptRows;
    result.routePoints = route;
    result.heatmapPoints = keeps.keep(report.heatmapPoints);
    result.heartRatePoints = heartRate;
    result.events = keeps.keep(report.events);
    return result;
}

TrackerReportSummary TrackerReportSelection::summarize(const QList<TrackerTrainingPlayerRow> &rows,
                                                       const QList<TrackerHeartRatePoint> &heartRatePoints)
{
    TrackerReportSummary summary;
    if (rows.isEmpty())
        return summary;
    const double n = double(rows.size());
    double distance = 0, accDecPerMin = 0, avgSpeed = 0, metersPerMin = 0, weightedBpm = 0, weights = 0;
    for (const TrackerTrainingPlayerRow &row : rows) {
        distance += row.distanceM;
        summary.highSpeedDistanceM += row.highSpeedWorkM;
        summary.playerLoad += row.playerLoad;
        accDecPerMin += row.accDecPerMin;
        summary.maxSpeedKmh = std::max(summary.maxSpeedKmh, row.maxSpeedKmh);
        avgSpeed += row.avgSpeedKmh;
        metersPerMin += row.metersPerMin;
        summary.accelerationCount += row.accelerations;
        summary.decelerationCount += row.decelerations;
        summary.explosiveActions += row.explosiveActions;
        summary.sprintCount += row.sprintCount;
        summary.sprintDistanceM += row.v5SprintM;
        summary.v3RunM += row.v3RunM;
        summary.v4HsrM += row.v4HsrM;
        summary.v5SprintM += row.v5SprintM;
        summary.maxBpm = std::max(summary.maxBpm, row.maxBpm);
        summary.heartRateSamplesCount += row.heartRateSamplesCount;
        if (row.avgBpm > 0) {
            const double weight = double(std::max<qint64>(row.heartRateSamplesCount, 1));
            weightedBpm += row.avgBpm * weight;
            weights += weight;
        }
    }
    summary.averageDistanceM = distance / n;
    summary.totalDistanceM = distance;
    summary.accDecPerMin = accDecPerMin / n;
    summary.avgSpeedKmh = avgSpeed / n;
    summary.distancePerMinM = metersPerMin / n;

    double pointBpmSum = 0;
    qint64 pointsWithBpm = 0;
    for (const TrackerHeartRatePoint &point : heartRatePoints) {
        if (point.bpm <= 0)
            continue;
        pointBpmSum += double(point.bpm);
        ++pointsWithBpm;
        summary.maxBpm = std::max(summary.maxBpm, double(point.bpm));
    }
    if (summary.heartRateSamplesCount < 1)
        summary.heartRateSamplesCount = pointsWithBpm;
    if (weights > 0)
        summary.avgBpm = weightedBpm / weights;
    else if (pointsWithBpm > 0)
        summary.avgBpm = pointBpmSum / double(pointsWithBpm);
    return summary;
}

QList<double> TrackerReportSelection::speedRatios(const QList<TrackerReportPoint> &points)
{
    const qsizetype n = points.size();
    if (n < 2)
        return QList<double>(n, 0.0);
    qint64 smallest = points.constFirst().timeMs, largest = smallest;
    bool allTimed = true;
    for (const TrackerReportPoint &point : points) {
        smallest = std::min(smallest, point.timeMs);
        largest = std::max(largest, point.timeMs);
        allTimed = allTimed && point.timeMs > 0;
    }
    QList<double> ratios;
    ratios.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        ratios.append(allTimed && smallest < largest ? double(points.at(i).timeMs - smallest) / double(largest - smallest)
                                                     : double(i) / double(n - 1));
    }
    return ratios;
}
