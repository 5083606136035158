#include "presentation/tracker/widgets/tracker_movement_selection.h"

#include "presentation/tracker/models/tracker_pitch_projection.h"
#include "presentation/tracker/widgets/tracker_analytics_pitch.h"
#include "presentation/tracker/widgets/tracker_analytics_selection_p.h"
#include "presentation/tracker/widgets/tracker_analytics_text_p.h"
#include "presentation/tracker/widgets/tracker_analytics_thresholds.h"
#include "presentation/tracker/widgets/tracker_movement_series.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using T = AnalyticsThresholds;

namespace {

constexpr qint64 epochTimeFloorMs = 100'000'000'000; // a time above 99,999,999,999 ms is an epoch time
constexpr qint64 heartRateReachMs = 45'000;
constexpr double tapReachPx = 30.0;
constexpr int visiblePlayersLimit = 36;

QList<qint64> idsOf(const TrackerPlayerOption &player)
{
    QList<qint64> ids{player.id};
    ids.append(player.identityIds);
    return ids;
}

QString intensityLabel(double speed, double highSpeedThreshold, double sprintThreshold)
{
    if (speed >= sprintThreshold)
        return QStringLiteral("спринт");
    if (speed >= highSpeedThreshold)
        return QStringLiteral("высокая интенсивность");
    if (speed >= T::walkRunBoundaryKmh)
        return QStringLiteral("бег");
    if (speed >= T::minMovingSpeedKmh)
        return QStringLiteral("ходьба");
    return QStringLiteral("остановка");
}

enum class StepFilter { band, accel, decel, turn, every };

StepFilter stepFilterOf(const QString &filter)
{
    if (filter == analytics::kindWalk || filter == analytics::kindRun || filter == analytics::kindHir
        || filter == analytics::kindSprint)
        return StepFilter::band;
    if (filter == analytics::kindAccel)
        return StepFilter::accel;
    if (filter == analytics::kindDecel)
        return StepFilter::decel;
    if (filter == analytics::kindTurn)
        return StepFilter::turn;
    return StepFilter::every;
}

bool isMovementKind(const QString &filter)
{
    static const QSet<QString> kinds{analytics::kindWalk,  analytics::kindRun,   analytics::kindHir,
                                     analytics::kindSprint, analytics::kindAccel, analytics::kindDecel,
                                     analytics::kindTurn,  analytics::kindStop};
    return kinds.contains(filter);
}

// Where `point` of the drawn list lies in `allPoints`.
int indexInAllPoints(const QList<ActionTrackerGpsPoint> &drawn, int drawnIndex, const QList<ActionTrackerGpsPoint> &all)
{
    if (all.isEmpty())
        return -1;
    if (drawn.constData() == all.constData() && drawnIndex < all.size())
        return drawnIndex; // the very same list: the very same point
    const ActionTrackerGpsPoint &chosen = drawn.at(drawnIndex);
    const qsizetype equal = all.indexOf(chosen);
    if (equal >= 0)
        return int(equal);
    for (qsizetype i = 0; i < all.size(); ++i) {
        const ActionTrackerGpsPoint &candidate = all.at(i);
        if (candidate.timeMs == chosen.timeMs && (!chosen.playerId || candidate.playerId == chosen.playerId))
            return int(i);
    }
    return std::clamp(drawnIndex, 0, int(all.size()) - 1);
}

} // namespace

namespace analytics {

namespace detail {

std::optional<Bounds> fieldZoneBounds(const QList<ActionTrackerGpsPoint> &points)
{
    if (points.size() < 2)
        return std::nullopt;
    return Bounds::fromGps(points);
}

QString fieldZone(const ActionTrackerGpsPoint &point, const std::optional<TrackerFieldModel> &field,
                  const std::optional<Bounds> &bounds)
{
    double u = 0.5;
    double v = 0.5;
    if (const auto projection = TrackerPitchProjector::projectGps(field, point.latitude, point.longitude)) {
        u = std::clamp(projection->u, 0.0, 1.0);
        v = std::clamp(projection->v, 0.0, 1.0);
    } else if (bounds) {
        u = std::clamp((point.longitude - bounds->minLon) / std::max(bounds->maxLon - bounds->minLon, 1e-10), 0.0, 1.0);
        v = std::clamp(1.0 - (point.latitude - bounds->minLat) / std::max(bounds->maxLat - bounds->minLat, 1e-10), 0.0,
                       1.0);
    }
    const QString third = u < 0.333   ? QStringLiteral("треть A")
                          : u > 0.666 ? QStringLiteral("треть C")
                                      : QStringLiteral("средняя треть");
    const QString flank = v < 0.333   ? QStringLiteral("верхний фланг")
                          : v > 0.666 ? QStringLiteral("нижний фланг")
                                      : QStringLiteral("центр");
    return third + QStringLiteral(" · ") + flank;
}

} // namespace detail

QList<ActionTrackerGpsPoint> movementPointsForPlayers(const QList<ActionTrackerGpsPoint> &points,
                                                      const QSet<qint64> &selectedIds)
{
    if (points.isEmpty())
        return points;
    QSet<qint64> selection = selectedIds;
    QList<qint64> order;
    QHash<qint64, QList<int>> groups;
    QList<int> unassigned;
    for (int pass = 0; pass < 2; ++pass) {
        std::optional<qint64> lastId;
        QList<int> *lastGroup = nullptr;
        for (int i = 0; i < points.size(); ++i) {
            const ActionTrackerGpsPoint &point = points.at(i);
            if (!selection.isEmpty() && (!point.playerId || !selection.contains(*point.playerId)))
                continue;
            if (!point.playerId) {
                unassigned.append(i);
                continue;
            }
            if (!lastGroup || lastId != point.playerId) {
                auto it = groups.find(*point.playerId);
                if (it == groups.end()) {
                    order.append(*point.playerId);
                    it = groups.insert(*point.playerId, {});
                }
                lastGroup = &it.value();
                lastId = point.playerId;
            }
            lastGroup->append(i);
        }
        if (selection.isEmpty() || !order.isEmpty() || !unassigned.isEmpty())
            break;
        selection.clear(); // the selection matches no point: show them all
    }
    QList<ActionTrackerGpsPoint> result;
    result.reserve(points.size());
    for (const qint64 id : std::as_const(order)) {
        for (const int index : groups.value(id))
            result.append(points.at(index));
    }
    for (const int index : std::as_const(unassigned))
        result.append(points.at(index));
    return result;
}

QList<TrackerPlayerLoadRow> movementRowsForSelection(const QList<TrackerPlayerLoadRow> &rows, const QSet<qint64> &selectedIds)
{
    if (selectedIds.isEmpty())
        return rows;
    QList<TrackerPlayerLoadRow> selected;
    for (const TrackerPlayerLoadRow &row : rows) {
        if (row.playerId && selectedIds.contains(*row.playerId))
            selected.append(row);
    }
    return selected;
}

QSet<qint64> movementExpandedPlayerIds(const QList<TrackerPlayerOption> &players, const QSet<qint64> &selectedIds)
{
    if (selectedIds.isEmpty())
        return {};
    QSet<qint64> expanded = selectedIds;
    for (const TrackerPlayerOption &player : players) {
        const QList<qint64> ids = idsOf(player);
        if (std::any_of(ids.cbegin(), ids.cend(), [&selectedIds](qint64 id) { return selectedIds.contains(id); })) {
            for (const qint64 id : ids)
                expanded.insert(id);
        }
    }
    return expanded;
}

QList<TrackerPlayerOption> movementVisiblePlayers(const QList<TrackerPlayerOption> &players,
                                                  const QList<TrackerPlayerLoadRow> &rows,
                                                  const std::optional<TrackerSessionModel> &recording)
{
    QSet<qint64> participants;
    if (recording) {
        for (const qint64 id : recording->participantIds)
            participants.insert(id);
    }
    QSet<qint64> rowIds;
    for (const TrackerPlayerLoadRow &row : rows) {
        if (row.playerId && *row.playerId > 0)
            rowIds.insert(*row.playerId);
    }
    QList<TrackerPlayerOption> offered;
    for (const TrackerPlayerOption &player : players) {
        const QList<qint64> ids = idsOf(player);
        const bool known = std::any_of(ids.cbegin(), ids.cend(), [&](qint64 id) {
            return participants.contains(id) || rowIds.contains(id);
        });
        if ((participants.isEmpty() && rowIds.isEmpty()) || known)
            offered.append(player);
    }
    if (offered.isEmpty())
        offered = players;
    std::stable_sort(offered.begin(), offered.end(),
                     [](const TrackerPlayerOption &a, const TrackerPlayerOption &b) { return a.name < b.name; });
    return offered.mid(0, visiblePlayersLimit);
}

QString shortPlayerName(const QString &name)
{
    const QStringList parts = detail::words(name);
    if (parts.isEmpty())
        return QStringLiteral("Игрок");
    if (parts.size() == 1)
        return parts.first();
    return (parts.at(0) + u' ' + parts.at(1).at(0) + u'.').trimmed();
}

QList<TrackerGeoTrack> analyticsGeoTracks(const QList<TrackerPlayerOption> &players,
                                          const QList<ActionTrackerGpsPoint> &points, const QSet<qint64> &selectedIds)
{
    static const QColor palette[] = {QColor(0x16, 0x79, 0x4B), QColor(0x28, 0x79, 0xD0), QColor(0xF0, 0x8A, 0x24),
                                     QColor(0x8B, 0x5C, 0xC7), QColor(0xD8, 0x4C, 0x5A), QColor(0x07, 0x8F, 0x95)};
    const auto playerOf = [&players](qint64 id) -> const TrackerPlayerOption * {
        for (const TrackerPlayerOption &player : players) {
            if (player.id == id || player.identityIds.contains(id))
                return &player;
        }
        return nullptr;
    };
    const qint64 unassigned = selectedIds.size() == 1 ? *selectedIds.cbegin() : 0;

    QList<qint64> order;
    QHash<qint64, QList<int>> groups;
    for (int i = 0; i < points.size(); ++i) {
        const std::optional<qint64> &own = points.at(i).playerId;
        qint64 key = unassigned;
        if (own && *own > 0) {
            const TrackerPlayerOption *player = playerOf(*own);
            key = player ? player->id : *own;
        }
        auto it = groups.find(key);
        if (it == groups.end()) {
            order.append(key);
            it = groups.insert(key, {});
        }
        it->append(i);
    }

    QList<TrackerGeoTrack> tracks;
    for (qsizetype i = 0; i < order.size(); ++i) {
        const qint64 key = order.at(i);
        QList<int> group = groups.value(key);
        std::stable_sort(group.begin(), group.end(),
                         [&points](int a, int b) { return points.at(a).timeMs < points.at(b).timeMs; });
        const TrackerPlayerOption *player = playerOf(key);
        TrackerGeoTrack track;
        track.id = QStringLiteral("analytics-%1-%2").arg(key).arg(i);
        track.name = player ? player->name
                     : key > 0 ? QStringLiteral("Игрок ") + QString::number(key)
                               : QStringLiteral("Маршрут");
        track.avatar = player ? player->avatar : std::nullopt;
        track.color = palette[i % 6];
        track.selected = selectedIds.contains(key)
                         || (player && std::any_of(player->identityIds.cbegin(), player->identityIds.cend(),
                                                   [&selectedIds](qint64 id) { return selectedIds.contains(id); }))
                         || (player && selectedIds.contains(player->id));
        track.points.reserve(group.size());
        for (const int index : std::as_const(group)) {
            const ActionTrackerGpsPoint &p = points.at(index);
            track.points.append(TrackerGeoPoint{p.latitude, p.longitude, p.timeMs, p.speedKmh.value_or(0.0), p.breakBefore});
        }
        tracks.append(track);
    }
    return tracks;
}

QString activityFilterLabel(const QString &filter)
{
    if (filter == kindWalk)
        return QStringLiteral("Ходьба");
    if (filter == kindRun)
        return QStringLiteral("Бег");
    if (filter == kindHir)
        return QStringLiteral("Высокая интенсивность");
    if (filter == kindSprint)
        return QStringLiteral("Спринты");
    if (filter == kindAccel)
        return QStringLiteral("Ускорения");
    if (filter == kindDecel)
        return QStringLiteral("Торможения");
    if (filter == kindTurn)
        return QStringLiteral("Повороты");
    if (filter == kindStop)
        return QStringLiteral("Остановки");
    return QStringLiteral("Весь маршрут");
}

AnalyticsIcon activityFilterIcon(const QString &filter)
{
    if (filter == kindWalk)
        return AnalyticsIcon::walk;
    if (filter == kindRun)
        return AnalyticsIcon::run;
    if (filter == kindHir)
        return AnalyticsIcon::flame;
    if (filter == kindSprint)
        return AnalyticsIcon::flash;
    if (filter == kindAccel)
        return AnalyticsIcon::trendingUp;
    if (filter == kindDecel)
        return AnalyticsIcon::trendingDown;
    if (filter == kindTurn)
        return AnalyticsIcon::changeCircle;
    if (filter == kindStop)
        return AnalyticsIcon::pauseCircle;
    return AnalyticsIcon::timeline;
}

QList<ActionTrackerGpsPoint> filterActivityPoints(const ValidatedTrack &points, const QString &filter,
                                                  double sprintThreshold, double highSpeedThreshold)
{
    const QList<ActionTrackerGpsPoint> &list = points.points();
    if (filter == kindAll || list.size() < 2)
        return list;
    QList<ActionTrackerGpsPoint> kept;
    if (filter == kindStop) {
        for (const int index : movementStationaryIndexes(list))
            kept.append(list.at(index));
        return kept;
    }
    const ValidatedTrackCache &track = points.validation();
    const StepFilter kind = stepFilterOf(filter);
    int lastAdded = -1;
    const auto add = [&](int index) {
        if (index != lastAdded) {
            kept.append(list.at(index));
            lastAdded = index;
        }
    };
    for (const ValidatedTrackSegment &segment : track.segments) {
        bool passes = true;
        switch (kind) {
        case StepFilter::band:
            passes = segmentMatchesActivity(filter, segment.speedKmh, highSpeedThreshold, sprintThreshold);
            break;
        case StepFilter::accel:
            passes = segment.accelerationMps2 >= T::accelerationThresholdMps2;
            break;
        case StepFilter::decel:
            passes = segment.accelerationMps2 <= T::decelerationThresholdMps2;
            break;
        case StepFilter::turn:
            passes = track.isTurn(segment.startIndex) || track.isTurn(segment.endIndex);
            break;
        case StepFilter::every:
            break;
        }
        if (passes) {
            add(segment.startIndex);
            add(segment.endIndex);
        }
    }
    return kept;
}

bool movementEventMatchesFilter(const MovementEvent &event, const QString &filter)
{
    if (filter == kindAll)
        return true;
    return isMovementKind(filter) && event.kind == filter;
}

QString movementFieldZone(const ActionTrackerGpsPoint &point, const QList<ActionTrackerGpsPoint> &points,
                          const std::optional<TrackerFieldModel> &field)
{
    // The box is needed only when the field does not place the point.
    if (TrackerPitchProjector::projectGps(field, point.latitude, point.longitude))
        return detail::fieldZone(point, field, std::nullopt);
    return detail::fieldZone(point, field, detail::fieldZoneBounds(points));
}

std::optional<AnalyticsHrPoint> nearestHrForGps(const AnalyticsHeartRate &heartRate, std::optional<qint64> playerId,
                                                qint64 timeMs, qint64 startMs)
{
    if (heartRate.points.isEmpty() || timeMs <= 0)
        return std::nullopt;
    const bool anyPlayer = !playerId || *playerId <= 0;
    const bool epoch = timeMs >= epochTimeFloorMs;
    const AnalyticsHrPoint *best = nullptr;
    qint64 bestDistance = 0;
    for (const AnalyticsHrPoint &sample : heartRate.points) {
        if (!anyPlayer && sample.playerId && *sample.playerId > 0 && *sample.playerId != *playerId)
            continue;
        qint64 sampleTime = 0;
        if (epoch)
            sampleTime = sample.timeMs >= epochTimeFloorMs ? sample.timeMs : startMs + qint64(sample.minute) * 60'000;
        else
            sampleTime = sample.timeMs >= 1 && sample.timeMs < epochTimeFloorMs ? sample.timeMs
                                                                                : startMs + qint64(sample.minute) * 60'000;
        const qint64 distance = std::abs(sampleTime - timeMs);
        if (!best || distance < bestDistance) {
            best = &sample;
            bestDistance = distance;
        }
    }
    if (!best || bestDistance > heartRateReachMs)
        return std::nullopt;
    return *best;
}

std::optional<MapPointInfo> mapPointInfoFromIndex(const ValidatedTrack &points, int index,
                                                  const std::optional<TrackerFieldModel> &field,
                                                  const QList<ActionTrackerGpsPoint> &allPoints,
                                                  const AnalyticsHeartRate &heartRate, double highSpeedThreshold,
                                                  double sprintThreshold)
{
    if (index < 0 || index >= points.size())
        return std::nullopt;
    const ActionTrackerGpsPoint &point = points.at(index);
    MapPointInfo info;
    info.index = index;
    info.timeMs = point.timeMs;
    info.playerId = point.playerId;
    info.speedKmh = segmentSpeed(points, index);
    if (index > 0) {
        if (const ValidatedTrackSegment *step = points.validation().segmentEndingAt(index)) {
            info.stepDistanceM = step->distanceM;
            info.stepAccelerationMs2 = step->accelerationMps2;
        }
    }
    info.intensityLabel = intensityLabel(info.speedKmh, highSpeedThreshold, sprintThreshold);
    const qint64 start = movementMinTime(allPoints);
    info.clockLabel = point.timeMs < 1 || start < 1 ? QStringLiteral("—")
                                                    : movementMatchClockLabel(std::max<qint64>(point.timeMs - start, 0));
    info.fieldZone = movementFieldZone(point, allPoints, field);
    if (const auto sample = nearestHrForGps(heartRate, point.playerId, point.timeMs, start)) {
        info.bpm = sample->bpm;
        info.hrZone = sample->zone;
    }
    return info;
}

std::optional<MapPointInfo> mapPointInfoFromTime(const ValidatedTrack &points, qint64 timeMs,
                                                 const std::optional<TrackerFieldModel> &field,
                                                 const QList<ActionTrackerGpsPoint> &allPoints,
                                                 const AnalyticsHeartRate &heartRate, double highSpeedThreshold,
                                                 double sprintThreshold)
{
    if (points.isEmpty())
        return std::nullopt;
    int nearest = 0;
    qint64 nearestDistance = std::abs(points.at(0).timeMs - timeMs);
    for (int i = 1; i < points.size(); ++i) {
        const qint64 distance = std::abs(points.at(i).timeMs - timeMs);
        if (distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return mapPointInfoFromIndex(points, nearest, field, allPoints, heartRate, highSpeedThreshold, sprintThreshold);
}

std::optional<MapPointInfo> nearestPointInfo(QPointF tap, QSizeF size, const QList<ActionTrackerGpsPoint> &points,
                                             const std::optional<TrackerFieldModel> &field, const ValidatedTrack &allPoints,
                                             const AnalyticsHeartRate &heartRate, double highSpeedThreshold,
                                             double sprintThreshold,
                                             const QList<ActionTrackerGpsPoint> &projectionPoints)
{
    if (points.isEmpty())
        return std::nullopt;
    const std::optional<Bounds> bounds =
        projectionPoints.size() >= 2 ? std::optional<Bounds>(Bounds::fromGps(projectionPoints)) : std::nullopt;
    const bool useField = shouldUseFieldProjection(projectionPoints, field);
    int nearest = -1;
    double nearestDistance = 0.0;
    for (int i = 0; i < points.size(); ++i) {
        const QPointF placed = projectGpsForSize(points.at(i), size, field, bounds, useField);
        const double distance = std::hypot(placed.x() - tap.x(), placed.y() - tap.y());
        if (nearest < 0 || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    if (nearestDistance > tapReachPx)
        return std::nullopt;
    const int index = indexInAllPoints(points, nearest, allPoints.points());
    if (index < 0)
        return std::nullopt;
    return mapPointInfoFromIndex(allPoints, index, field, allPoints.points(), heartRate, highSpeedThreshold,
                                 sprintThreshold);
}

} // namespace analytics
