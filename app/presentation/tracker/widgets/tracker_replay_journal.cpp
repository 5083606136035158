#include "presentation/tracker/widgets/tracker_replay_journal.h"

#include "core/json/json_record.h"
#include "presentation/tracker/models/tracker_json_readers.h"
#include "presentation/tracker/widgets/tracker_analytics_selection_p.h"
#include "presentation/tracker/widgets/tracker_analytics_text_p.h"
#include "presentation/tracker/widgets/tracker_movement_selection.h"
#include "presentation/tracker/widgets/tracker_movement_series.h"
#include "presentation/tracker/widgets/tracker_telemetry.h"

#include <QHash>

#include <algorithm>
#include <cmath>

using analytics::detail::fixed;

namespace {

constexpr int movementEntriesLimit = 260;
constexpr int gapEntriesLimit = 300;
constexpr int journalLimit = 320;
constexpr int markerLimit = 40;
constexpr qint64 gapFromMs = 6'000;
constexpr qint64 gapToMs = 600'000;
constexpr qint64 hardGapMs = 15'000;
constexpr qint64 liveWindowMs = 90'000;
constexpr qint64 duplicateWindowMs = 3'500;
constexpr qint64 nearestPointReachMs = 60'000;
constexpr qint64 markerMatchReachMs = 5'000;
constexpr qint64 otherKindCostMs = 3'000;
constexpr double redAccelerationMps2 = 2.6;

const QString gpsGap = QStringLiteral("gps_gap");
const QString momentKind = QStringLiteral("moment");

// Integers of archived Live events: a number's integer part, or the text holding an integer;
// 0 otherwise.
qint64 liveInteger(const QCborValue &value)
{
    return json::numberTruncatedOrIntegerText(value);
}

double liveReal(const QCborValue &value)
{
    return json::real(value).value_or(0.0);
}

bool positiveId(const std::optional<qint64> &id)
{
    return id && *id > 0;
}

bool newestFirst(const ReplayJournalEvent &a, const ReplayJournalEvent &b)
{
    return a.timeMs > b.timeMs;
}

// Track starts by player, each computed once per journal.
class TrackStarts
{
public:
    explicit TrackStarts(const QList<ActionTrackerGpsPoint> &points)
        : m_points(points)
    {
    }

    qint64 of(const std::optional<qint64> &playerId)
    {
        const qint64 key = positiveId(playerId) ? *playerId : 0;
        const auto found = m_starts.constFind(key);
        if (found != m_starts.constEnd())
            return *found;
        const qint64 start = analytics::replayTrackStartForPlayer(m_points, playerId);
        m_starts.insert(key, start);
        return start;
    }

private:
    const QList<ActionTrackerGpsPoint> &m_points;
    QHash<qint64, qint64> m_starts;
};

} // namespace

namespace analytics {

QString replayNormalizeKind(const QString &kind)
{
    const QString k = kind.trimmed().toLower();
    if (k.contains(u"sprint"))
        return kindSprint;
    if (k == u"hir" || k.contains(u"high_intensity") || k.contains(u"high intensity"))
        return kindHir;
    if (k.contains(u"decel") || k.contains(u"brak"))
        return kindDecel;
    if (k.contains(u"accel"))
        return kindAccel;
    if (k.contains(u"turn") || k.contains(u"direction"))
        return kindTurn;
    if (k.contains(u"stop") || k.contains(u"stationary"))
        return kindStop;
    if (k.contains(u"gps") && (k.contains(u"gap") || k.contains(u"lost") || k.contains(u"offline")))
        return gpsGap;
    if (k.contains(u"gps"))
        return QStringLiteral("gps");
    if (k.contains(u"heart") || k.contains(u"hr"))
        return QStringLiteral("hr");
    if (k.isEmpty())
        return momentKind;
    return k;
}

bool replayKindsEquivalent(const QString &a, const QString &b)
{
    const QString first = replayNormalizeKind(a);
    const QString second = replayNormalizeKind(b);
    const auto fast = [](const QString &code) { return code == kindSprint || code == kindHir; };
    return first == second || (fast(first) && fast(second));
}

QString movementEventLabel(const QString &kind)
{
    if (kind == kindWalk)
        return QStringLiteral("Ходьба");
    if (kind == kindRun)
        return QStringLiteral("Бег");
    if (kind == kindSprint)
        return QStringLiteral("Спринт");
    if (kind == kindHir)
        return QStringLiteral("Высокая интенсивность");
    if (kind == kindAccel)
        return QStringLiteral("Ускорение");
    if (kind == kindDecel)
        return QStringLiteral("Торможение");
    if (kind == kindTurn)
        return QStringLiteral("Поворот");
    if (kind == kindStop)
        return QStringLiteral("Остановка");
    return QStringLiteral("Событие");
}

QString replayPlayerName(std::optional<qint64> playerId, const QList<TrackerPlayerOption> &players, const QString &fallback)
{
    if (positiveId(playerId)) {
        for (const TrackerPlayerOption &player : players) {
            if ((player.id == *playerId || player.identityIds.contains(*playerId)) && !player.name.trimmed().isEmpty())
                return player.name.trimmed();
        }
    }
    const QString trimmed = fallback.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Игрок") : trimmed;
}

qint64 replayTrackStartForPlayer(const QList<ActionTrackerGpsPoint> &points, std::optional<qint64> playerId)
{
    const bool onePlayer = positiveId(playerId);
    qint64 start = 0;
    for (const ActionTrackerGpsPoint &point : points) {
        if (onePlayer && positiveId(point.playerId) && *point.playerId != *playerId)
            continue;
        if (point.timeMs > 0 && (start == 0 || point.timeMs < start))
            start = point.timeMs;
    }
    return start > 0 ? start : movementMinTime(points);
}

QList<MovementEvent> movementJournalEvents(const QList<MovementEvent> &events)
{
    static const QSet<QString> worthy{kindSprint, kindHir, kindAccel, kindDecel, kindTurn, kindStop};
    QList<MovementEvent> kept;
    for (const MovementEvent &event : events) {
        if (worthy.contains(event.kind))
            kept.append(event);
    }
    return kept.isEmpty() ? events : kept;
}

bool replayMovementSignificant(const MovementEvent &event)
{
    if (event.kind == kindSprint || event.kind == kindHir)
        return true;
    if (event.kind == kindAccel)
        return event.peakAccelerationMps2 >= 1.35;
    if (event.kind == kindDecel)
        return event.peakAccelerationMps2 <= -1.35;
    if (event.kind == kindTurn)
        return event.turnAngleDeg >= 30 && event.maxSpeedKmh >= 3;
    if (event.kind == kindStop)
        return event.endTimeMs - event.startTimeMs >= 3'000;
    return false;
}

QString replayMovementDetail(const MovementEvent &event)
{
    const double seconds = double(event.endTimeMs - event.startTimeMs) / 1000.0;
    if (event.kind == kindTurn) {
        const double change = event.speedAfterKmh - event.speedBeforeKmh;
        return fixed(event.turnAngleDeg, 0) + QStringLiteral("° · вход ") + fixed(event.speedBeforeKmh, 1)
               + QStringLiteral(" → выход ") + fixed(event.speedAfterKmh, 1) + QStringLiteral(" км/ч · ")
               + (event.speedAfterKmh > event.speedBeforeKmh ? QStringLiteral("набор") : QStringLiteral("потеря")) + u' '
               + fixed(std::abs(change), 1);
    }
    if (event.kind == kindAccel || event.kind == kindDecel)
        return fixed(event.peakAccelerationMps2, 2) + QStringLiteral(" м/с² · до ") + fixed(event.maxSpeedKmh, 1)
               + QStringLiteral(" км/ч");
    if (event.kind == kindStop)
        return QStringLiteral("остановка ") + fixed(std::max(seconds, 0.0), 1) + QStringLiteral(" с");
    return QStringLiteral("макс. ") + fixed(event.maxSpeedKmh, 1) + QStringLiteral(" км/ч · ") + fixed(event.distanceM, 0)
           + QStringLiteral(" м · ") + fixed(seconds, 1) + QStringLiteral(" с");
}

QList<ReplayJournalEvent> replayJournalFromMovement(const QList<ActionTrackerGpsPoint> &points,
                                                    const QList<MovementEvent> &events,
                                                    const AnalyticsHeartRate &heartRate,
                                                    const QList<TrackerPlayerOption> &players,
                                                    const std::optional<TrackerFieldModel> &field)
{
    QList<ReplayJournalEvent> journal;
    if (points.isEmpty() || events.isEmpty())
        return journal;
    const qint64 start = movementMinTime(points);
    const int hrMax = heartRate.effectiveMaxBpm();
    const std::optional<Bounds> bounds = detail::fieldZoneBounds(points);
    TrackStarts trackStarts(points);

    QList<MovementEvent> significant;
    for (const MovementEvent &event : events) {
        if (replayMovementSignificant(event))
            significant.append(event);
    }
    std::stable_sort(significant.begin(), significant.end(),
                     [](const MovementEvent &a, const MovementEvent &b) { return a.startTimeMs < b.startTimeMs; });

    QHash<QString, qint64> lastStartByKey;
    for (const MovementEvent &event : std::as_const(significant)) {
        if (journal.size() >= movementEntriesLimit)
            break;
        if (event.index < 0 || event.index >= points.size())
            continue;
        const ActionTrackerGpsPoint &point = points.at(event.index);
        const std::optional<qint64> player = point.playerId;
        const qint64 spacing = event.kind == kindSprint || event.kind == kindHir ? 1'500
                               : event.kind == kindStop                          ? 5'000
                                                                                 : 3'000;
        const QString key = QString::number(player.value_or(0)) + u':' + event.kind;
        const auto last = lastStartByKey.constFind(key);
        if (last != lastStartByKey.constEnd() && event.startTimeMs - *last < spacing)
            continue;
        lastStartByKey.insert(key, event.startTimeMs);

        const auto profile = movementHrProfileForEvent(heartRate, event, player, start);
        const bool red = event.kind == kindSprint || std::abs(event.peakAccelerationMps2) >= redAccelerationMps2
                         || (event.kind == kindTurn && event.turnAngleDeg >= 100 && event.maxSpeedKmh >= 10)
                         || (event.kind == kindHir && hrMax >= 1 && profile && profile->peakBpm
                             && *profile->peakBpm >= std::max(hrMax - 4, 1));
        const QString zone = detail::fieldZone(point, field, bounds);
        ReplayJournalEvent entry;
        entry.id = QStringLiteral("replay:") + QString::number(player.value_or(0)) + u':' + event.kind + u':'
                   + QString::number(event.startTimeMs);
        entry.source = QStringLiteral("reconstructed");
        entry.kind = event.kind;
        entry.title = movementEventLabel(event.kind);
        entry.detail = replayMovementDetail(event) + (zone.isEmpty() ? QString() : QStringLiteral(" · ") + zone);
        entry.timeMs = event.startTimeMs;
        entry.playerId = player;
        entry.playerName = replayPlayerName(player, players, QStringLiteral("Игрок"));
        entry.severity = red ? QStringLiteral("red") : QStringLiteral("orange");
        entry.speedKmh = event.maxSpeedKmh;
        entry.elapsedMs = std::max<qint64>(event.startTimeMs - trackStarts.of(player), 0);
        entry.accelerationMps2 = event.peakAccelerationMps2;
        entry.latitude = point.latitude;
        entry.longitude = point.longitude;
        entry.hrProfile = profile;
        journal.append(entry);
    }

    // GPS gaps, per player in order of first appearance.
    QList<qint64> order;
    QHash<qint64, QList<int>> byPlayer;
    for (int i = 0; i < points.size(); ++i) {
        const qint64 id = points.at(i).playerId.value_or(0);
        auto it = byPlayer.find(id);
        if (it == byPlayer.end()) {
            order.append(id);
            it = byPlayer.insert(id, {});
        }
        it->append(i);
    }
    for (const qint64 id : std::as_const(order)) {
        if (journal.size() >= gapEntriesLimit)
            break;
        const QList<int> &group = byPlayer.value(id);
        for (qsizetype k = 1; k < group.size() && journal.size() < gapEntriesLimit; ++k) {
            const ActionTrackerGpsPoint &earlier = points.at(group.at(k - 1));
            const ActionTrackerGpsPoint &later = points.at(group.at(k));
            const qint64 gap = later.timeMs - earlier.timeMs;
            if (gap < gapFromMs || gap > gapToMs)
                continue;
            const bool hard = gap >= hardGapMs || later.breakBefore;
            ReplayJournalEvent entry;
            entry.id = QStringLiteral("replay:") + QString::number(id) + QStringLiteral(":gps_gap:")
                       + QString::number(later.timeMs);
            entry.source = QStringLiteral("reconstructed");
            entry.kind = gpsGap;
            entry.title = hard ? QStringLiteral("Разрыв GPS / связи") : QStringLiteral("Пауза GPS");
            entry.detail = QStringLiteral("без новой GPS-точки ") + fixed(double(gap) / 1000.0, 1) + QStringLiteral(" с · ")
                           + detail::fieldZone(later, field, bounds);
            entry.timeMs = later.timeMs;
            entry.playerId = later.playerId;
            entry.playerName = replayPlayerName(later.playerId, players, QStringLiteral("Игрок"));
            entry.severity = hard ? QStringLiteral("red") : QStringLiteral("orange");
            entry.speedKmh = later.speedKmh.value_or(0.0);
            entry.elapsedMs = std::max<qint64>(later.timeMs - trackStarts.of(later.playerId), 0);
            entry.latitude = later.latitude;
            entry.longitude = later.longitude;
            journal.append(entry);
        }
    }
    std::stable_sort(journal.begin(), journal.end(), newestFirst);
    return journal;
}

QList<ReplayJournalEvent> replayJournalFromArchivedLive(const QList<QCborMap> &liveEvents,
                                                        const QList<ActionTrackerGpsPoint> &points,
                                                        const QList<TrackerPlayerOption> &players,
                                                        const AnalyticsHeartRate &heartRate,
                                                        const QSet<qint64> &selectedIds)
{
    QList<ReplayJournalEvent> journal;
    if (liveEvents.isEmpty() || points.isEmpty())
        return journal;
    const qint64 start = movementMinTime(points);
    const qint64 end = movementMaxTime(points);
    if (start <= 0 || end <= 0)
        return journal;
    QSet<qint64> liveIds;
    for (const ActionTrackerGpsPoint &point : points) {
        if (positiveId(point.liveSessionId))
            liveIds.insert(*point.liveSessionId);
    }
    TrackStarts trackStarts(points);

    for (const QCborMap &object : liveEvents) {
        const JsonRecord record(object);
        const qint64 time = liveInteger(record.value({u"time_ms"}));
        if (time < 1)
            continue;
        const qint64 liveId = liveInteger(record.value({u"live_session_id"}));
        const bool matching = !liveIds.isEmpty() && liveIds.contains(liveId);
        if (!liveIds.isEmpty() && liveId > 0 && !matching)
            continue; // another Live's moment
        if (!matching && (time < start - liveWindowMs || time > end + liveWindowMs))
            continue;
        const qint64 rawPlayer = liveInteger(record.value({u"player_id"}));
        const std::optional<qint64> player = rawPlayer >= 1 ? std::optional<qint64>(rawPlayer) : std::nullopt;
        if (!selectedIds.isEmpty() && player && !selectedIds.contains(*player))
            continue;

        // A missing type reads as an empty kind, which is a "moment".
        const QString kind = replayNormalizeKind(json::presentText(record.value({u"type", u"event_type"})));
        const QString severityText = json::presentText(record.value({u"severity"})).trimmed().toLower();
        const double speed = liveReal(record.value({u"speed_kmh"}));
        const double acceleration = liveReal(record.value({u"acceleration_mps2", u"accel_mps2"}));
        QString severity;
        if (severityText == u"red" || severityText == u"critical")
            severity = QStringLiteral("red");
        else if (severityText == u"orange" || severityText == u"warning")
            severity = QStringLiteral("orange");
        else
            severity = kind == kindSprint || std::abs(acceleration) >= redAccelerationMps2 ? QStringLiteral("red")
                                                                                          : QStringLiteral("orange");
        const QString savedTitle = json::presentText(record.value({u"title"})).trimmed();
        const QString savedDetail = json::presentText(record.value({u"detail", u"message"})).trimmed();

        QStringList parts;
        if (!savedDetail.isEmpty())
            parts.append(savedDetail);
        else if (speed > 0)
            parts.append(fixed(speed, 1) + QStringLiteral(" км/ч"));
        if (const auto sample = nearestHrForGps(heartRate, player, time, start))
            parts.append(QStringLiteral("HR ") + QString::number(sample->bpm) + QStringLiteral(" bpm"));

        const QCborValue eventId = record.value({u"event_id", u"id"});
        ReplayJournalEvent entry;
        entry.id = !json::isPresent(eventId)
                       ? QStringLiteral("live:") + QString::number(liveId) + u':' + QString::number(player.value_or(0))
                             + u':' + kind + u':' + QString::number(time)
                       : json::presentText(eventId);
        entry.source = QStringLiteral("live");
        entry.kind = kind;
        entry.title = !savedTitle.isEmpty() ? savedTitle
                      : kind == gpsGap      ? QStringLiteral("Разрыв GPS / связи")
                                            : movementEventLabel(kind);
        entry.detail = parts.isEmpty() ? QStringLiteral("сохранённый Live-момент") : parts.join(QStringLiteral(" · "));
        entry.timeMs = time;
        entry.playerId = player;
        entry.playerName =
            replayPlayerName(player, players, json::presentText(record.value({u"player_name", u"name"})).trimmed());
        entry.severity = severity;
        entry.speedKmh = speed;
        entry.elapsedMs = std::max<qint64>(time - trackStarts.of(player), 0);
        entry.accelerationMps2 = acceleration;
        entry.latitude = json::real(record.value({u"latitude", u"lat"}));
        entry.longitude = json::real(record.value({u"longitude", u"lng", u"lon"}));
        journal.append(entry);
    }
    std::stable_sort(journal.begin(), journal.end(), newestFirst);
    return journal;
}

QList<ReplayJournalEvent> mergeReplayJournalEvents(const QList<ReplayJournalEvent> &primary,
                                                   const QList<ReplayJournalEvent> &secondary)
{
    if (primary.isEmpty())
        return secondary;
    QList<ReplayJournalEvent> merged = primary;
    for (const ReplayJournalEvent &s : secondary) {
        const bool covered = std::any_of(primary.cbegin(), primary.cend(), [&s](const ReplayJournalEvent &p) {
            const bool otherPlayer = p.playerId && s.playerId && *p.playerId != *s.playerId;
            return !otherPlayer && std::abs(p.timeMs - s.timeMs) <= duplicateWindowMs
                   && (replayKindsEquivalent(p.kind, s.kind) || p.kind == momentKind);
        });
        if (!covered)
            merged.append(s);
    }
    std::stable_sort(merged.begin(), merged.end(), newestFirst);
    return merged.mid(0, journalLimit);
}

QList<ReplayJournalEvent> replayMarkerSample(const QList<ReplayJournalEvent> &events)
{
    if (events.size() <= markerLimit)
        return events;
    QList<ReplayJournalEvent> taken;
    QSet<QString> takenIds;
    const auto pass = [&](auto wanted) {
        for (const ReplayJournalEvent &event : events) {
            if (taken.size() >= markerLimit)
                return;
            if (!takenIds.contains(event.id) && wanted(event)) {
                taken.append(event);
                takenIds.insert(event.id);
            }
        }
    };
    pass([](const ReplayJournalEvent &e) { return e.isRed(); });
    pass([](const ReplayJournalEvent &e) { return e.source == u"live"; });
    pass([](const ReplayJournalEvent &e) { return e.kind == kindSprint || e.kind == kindHir || e.kind == gpsGap; });
    if (taken.size() < markerLimit) {
        QList<ReplayJournalEvent> remaining;
        for (const ReplayJournalEvent &event : events) {
            if (!takenIds.contains(event.id))
                remaining.append(event);
        }
        const int places = markerLimit - int(taken.size());
        if (!remaining.isEmpty()) {
            const double step = std::max(1.0, double(remaining.size()) / places);
            for (int i = 0; i < places; ++i) {
                const int index = std::min(int(std::floor(i * step)), int(remaining.size()) - 1);
                const ReplayJournalEvent &event = remaining.at(index);
                if (!takenIds.contains(event.id)) {
                    taken.append(event);
                    takenIds.insert(event.id);
                }
            }
        }
    }
    std::stable_sort(taken.begin(), taken.end(),
                     [](const ReplayJournalEvent &a, const ReplayJournalEvent &b) { return a.timeMs < b.timeMs; });
    return taken.mid(0, markerLimit);
}

std::optional<ActionTrackerGpsPoint> nearestReplayPoint(const QList<ActionTrackerGpsPoint> &points, qint64 timeMs,
                                                        std::optional<qint64> playerId)
{
    if (points.isEmpty() || timeMs <= 0)
        return std::nullopt;
    const bool onePlayer = positiveId(playerId);
    const ActionTrackerGpsPoint *nearest = nullptr;
    qint64 nearestDistance = 0;
    for (const ActionTrackerGpsPoint &point : points) {
        if (onePlayer && positiveId(point.playerId) && *point.playerId != *playerId)
            continue;
        const qint64 distance = std::abs(point.timeMs - timeMs);
        if (!nearest || distance < nearestDistance) {
            nearest = &point;
            nearestDistance = distance;
        }
    }
    if (!nearest || nearestDistance > nearestPointReachMs)
        return std::nullopt;
    return *nearest;
}

QList<MovementMapMarker> replayJournalMapMarkers(const QList<ActionTrackerGpsPoint> &points,
                                                 const QList<ReplayJournalEvent> &journal,
                                                 const AnalyticsHeartRate &heartRate)
{
    QList<MovementMapMarker> markers;
    if (points.isEmpty() || journal.isEmpty())
        return markers;
    const qint64 start = movementMinTime(points);
    for (const ReplayJournalEvent &entry : replayMarkerSample(journal)) {
        std::optional<ActionTrackerGpsPoint> point;
        if (entry.hasCoordinates()) {
            ActionTrackerGpsPoint own;
            own.timeMs = entry.timeMs;
            own.latitude = *entry.latitude;
            own.longitude = *entry.longitude;
            own.speedKmh = entry.speedKmh;
            own.playerId = entry.playerId;
            point = own;
        } else {
            point = nearestReplayPoint(points, entry.timeMs, entry.playerId);
        }
        if (!point)
            continue;
        const bool hasHeartRate = (entry.hrProfile && entry.hrProfile->hasPositiveValue())
                                  || nearestHrForGps(heartRate, entry.playerId, entry.timeMs, start).has_value();
        markers.append(MovementMapMarker{*point, entry.kind, entry.timeMs, hasHeartRate, entry.isRed(), entry.source});
    }
    return markers;
}

std::optional<ReplayJournalEvent> replayEventForMapMarker(const QList<ReplayJournalEvent> &journal,
                                                          const MovementMapMarker &marker)
{
    const ReplayJournalEvent *best = nullptr;
    qint64 bestCost = 0;
    for (const ReplayJournalEvent &entry : journal) {
        const qint64 distance = std::abs(entry.timeMs - marker.timeMs);
        if (distance > markerMatchReachMs)
            continue;
        const qint64 cost = distance + (replayKindsEquivalent(entry.kind, marker.kind) ? 0 : otherKindCostMs);
        if (!best || cost < bestCost) {
            best = &entry;
            bestCost = cost;
        }
    }
    return best ? std::optional<ReplayJournalEvent>(*best) : std::nullopt;
}

} // namespace analytics
