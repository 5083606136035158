#include "presentation/tracker/widgets/tracker_telemetry.h"

#include "presentation/tracker/models/tracker_pitch_projection.h"
#include "presentation/tracker/widgets/tracker_analytics_selection_p.h"
#include "presentation/tracker/widgets/tracker_analytics_text_p.h"
#include "presentation/tracker/widgets/tracker_analytics_thresholds.h"
#include "presentation/tracker/widgets/tracker_movement_selection.h"
#include "presentation/tracker/widgets/tracker_movement_series.h"

#include <algorithm>
#include <cmath>

using T = AnalyticsThresholds;
using analytics::detail::fixed;

namespace {

constexpr qint64 epochTimeLimitMs = 99'999'999'999;
constexpr qint64 staleGapMs = 3'000;
constexpr qint64 profileStartReachMs = 45'000;
constexpr qint64 peakLeadMs = 5'000;
constexpr qint64 afterEndMs = 30'000;
constexpr qint64 afterReachMs = 20'000;
constexpr qint64 momentSpacingMs = 3'000;
constexpr int keyMomentsLimit = 16;
constexpr int correlationsLimit = 64;

bool epochTimed(qint64 timeMs)
{
    return timeMs > epochTimeLimitMs;
}

// Where a heart-rate sample lies on the event's time base.
qint64 sampleTime(const AnalyticsHrPoint &sample, bool epochEvent, qint64 startMs)
{
    const bool own = epochEvent ? sample.timeMs >= epochTimeLimitMs + 1
                                : sample.timeMs >= 1 && sample.timeMs <= epochTimeLimitMs;
    if (own)
        return sample.timeMs;
    if (startMs >= 1)
        return startMs + qint64(sample.minute) * 60'000;
    return sample.timeMs >= 1 ? sample.timeMs : qint64(sample.minute) * 60'000;
}

TelemetryKeyMoment moment(qint64 timeMs, QString title, QString detail, AnalyticsIcon icon, double score)
{
    return TelemetryKeyMoment{timeMs, std::move(title), std::move(detail), icon, score};
}

std::optional<qint64> playerAt(const QList<ActionTrackerGpsPoint> &points, int index)
{
    return index >= 0 && index < points.size() ? points.at(index).playerId : std::nullopt;
}

} // namespace

namespace analytics {

std::optional<ActionTrackerGpsPoint> telemetryGhostPoint(const QList<ActionTrackerGpsPoint> &points,
                                                         const QSet<qint64> &selectedIds,
                                                         const QList<TrackerPlayerOption> &players,
                                                         const MovementRange &range, double progress)
{
    if (selectedIds.size() < 2)
        return std::nullopt;
    QList<qint64> sorted(selectedIds.cbegin(), selectedIds.cend());
    std::sort(sorted.begin(), sorted.end());
    const qint64 ghost = sorted.at(1);
    QSet<qint64> ghostIds{ghost};
    for (const TrackerPlayerOption &player : players) {
        if (player.id == ghost || player.identityIds.contains(ghost)) {
            ghostIds.insert(player.id);
            for (const qint64 id : player.identityIds)
                ghostIds.insert(id);
            break;
        }
    }
    const QList<ActionTrackerGpsPoint> ghostPoints = movementPointsForPlayers(points, ghostIds);
    if (ghostPoints.isEmpty())
        return std::nullopt;
    return movementPointAtProgress(ghostPoints, range, progress);
}

QList<TelemetryAlert> telemetryAlerts(const TelemetryConfidence &confidence, const TelemetryDegradation &degradation,
                                      const TelemetryDelta &delta, const QList<MatchPlaybackFrame> &frames,
                                      const AnalyticsHeartRate &heartRate, const TelemetryTeamShape &shape)
{
    QList<TelemetryAlert> alerts;
    const double quality = confidence.qualityPercent;
    if (quality < 86) {
        alerts.append({quality >= 74 ? 2 : 3, QStringLiteral("Качество GPS ") + fixed(quality, 0) + u'%',
                       QString::number(confidence.gaps) + QStringLiteral(" разрывов · ")
                           + QString::number(confidence.droppedJumps) + QStringLiteral(" отброшенных скачков"),
                       AnalyticsIcon::gpsOff});
    }
    if (delta.percent <= -8) {
        alerts.append({delta.percent > -15 ? 2 : 3, QStringLiteral("Падение темпа ") + delta.label(),
                       QStringLiteral("Вторая половина слабее первой по скоростной и HSR-телеметрии"),
                       AnalyticsIcon::trendingDown});
    }
    if (degradation.percent <= -10) {
        alerts.append({degradation.percent > -20 ? 2 : 3, QStringLiteral("Деградация HSR ") + degradation.label(),
                       QStringLiteral("Последний сектор сессии теряет высокоинтенсивную работу"), AnalyticsIcon::battery});
    }
    const auto stale = std::count_if(frames.cbegin(), frames.cend(),
                                     [](const MatchPlaybackFrame &frame) { return frame.gapMs > staleGapMs; });
    if (stale > 0) {
        alerts.append({stale >= 3 ? 3 : 2, QString::number(stale) + QStringLiteral(" игроков без свежего GPS"),
                       QStringLiteral("Игроки остаются на последней достоверной позиции"), AnalyticsIcon::wifiOff});
    }
    if (shape.players > 3 && shape.compactnessPercent < 55) {
        alerts.append({1, QStringLiteral("Команда растянута"),
                       QStringLiteral("Компактность ") + fixed(shape.compactnessPercent, 0) + QStringLiteral("% · ")
                           + fixed(shape.longSideM, 0) + u'×' + fixed(shape.shortSideM, 0) + QStringLiteral(" м"),
                       AnalyticsIcon::expand});
    }
    const int maxBpm = heartRate.effectiveMaxBpm();
    const int samples = heartRate.effectiveSamplesCount();
    if (maxBpm > 0 && samples > 0) {
        alerts.append({0, QStringLiteral("Кардио синхронизирован"),
                       QStringLiteral("HR max ") + QString::number(maxBpm) + QStringLiteral(" · ") + QString::number(samples)
                           + QStringLiteral(" замеров"),
                       AnalyticsIcon::heart});
    }
    if (alerts.isEmpty()) {
        alerts.append({0, QStringLiteral("Телеметрия стабильна"),
                       QStringLiteral("Критических отклонений в выбранном диапазоне не найдено"), AnalyticsIcon::verified});
    }
    std::stable_sort(alerts.begin(), alerts.end(),
                     [](const TelemetryAlert &a, const TelemetryAlert &b) { return a.level > b.level; });
    return alerts;
}

QList<TelemetryAlert> telemetryWeatherAlerts(const std::optional<TelemetryWeatherSnapshot> &snapshot,
                                             const TelemetryDegradation &degradation, const TelemetryDelta &delta)
{
    QList<TelemetryAlert> alerts;
    if (!snapshot)
        return alerts;
    const double t = snapshot->temperatureC;
    const double humidity = snapshot->humidityPercent;
    if (t >= 28 || snapshot->apparentTemperatureC >= 30) {
        alerts.append({t >= 32 ? 3 : 2, QStringLiteral("Погодная нагрузка · ") + fixed(t, 0) + QStringLiteral("°C"),
                       QStringLiteral("Учитывайте жару при интерпретации темпа и восстановления; чаще контролируйте воду "
                                      "и паузы"),
                       AnalyticsIcon::sun});
    }
    if (humidity >= 75) {
        alerts.append({2, QStringLiteral("Влажность ") + fixed(humidity, 0) + u'%',
                       QStringLiteral("Сопоставляйте повторные спринты с HR-восстановлением, а не только с внешней "
                                      "скоростью"),
                       AnalyticsIcon::waterDrop});
    }
    if (snapshot->windMps >= 8) {
        alerts.append({1, QStringLiteral("Ветер ") + fixed(snapshot->windMps, 1) + QStringLiteral(" м/с"),
                       QStringLiteral("Скорость по направлениям может отличаться — сравнивайте сектора и Ghost в "
                                      "одинаковых направлениях"),
                       AnalyticsIcon::wind});
    }
    if (snapshot->precipitationMm >= 0.2) {
        alerts.append({1, QStringLiteral("Осадки ") + fixed(snapshot->precipitationMm, 1) + QStringLiteral(" мм"),
                       QStringLiteral("Учитывайте сцепление покрытия при резких торможениях и поворотах"),
                       AnalyticsIcon::precipitation});
    }
    if ((delta.percent <= -10 || degradation.percent <= -15) && (t >= 25 || humidity >= 70)) {
        alerts.append({2, QStringLiteral("Темп падает на фоне погодной нагрузки"),
                       QStringLiteral("Это не доказывает причинность, но погоду стоит учитывать вместе с HSR и Polar при "
                                      "решении о паузе/замене"),
                       AnalyticsIcon::thermometer});
    }
    return alerts;
}

std::optional<MovementHrProfile> movementHrProfileForEvent(const AnalyticsHeartRate &heartRate,
                                                           const MovementEvent &event, std::optional<qint64> playerId,
                                                           qint64 startMs)
{
    if (heartRate.points.isEmpty() || event.startTimeMs <= 0)
        return std::nullopt;
    const bool anyPlayer = !playerId || *playerId <= 0;
    const bool epochEvent = epochTimed(event.startTimeMs);
    const qint64 afterTime = event.endTimeMs + afterEndMs;

    const AnalyticsHrPoint *atStart = nullptr;
    qint64 startDistance = 0;
    const AnalyticsHrPoint *atAfter = nullptr;
    qint64 afterDistance = 0;
    std::optional<int> peak;
    for (const AnalyticsHrPoint &sample : heartRate.points) {
        if (!anyPlayer && sample.playerId && *sample.playerId > 0 && *sample.playerId != *playerId)
            continue;
        const qint64 time = sampleTime(sample, epochEvent, startMs);
        const qint64 toStart = std::abs(time - event.startTimeMs);
        if (!atStart || toStart < startDistance) {
            atStart = &sample;
            startDistance = toStart;
        }
        const qint64 toAfter = std::abs(time - afterTime);
        if (!atAfter || toAfter < afterDistance) {
            atAfter = &sample;
            afterDistance = toAfter;
        }
        if (time >= event.startTimeMs - peakLeadMs && time <= event.endTimeMs + afterEndMs)
            peak = peak ? std::max(*peak, sample.bpm) : sample.bpm;
    }
    if (!atStart)
        return std::nullopt; // no candidate
    MovementHrProfile profile;
    if (startDistance <= profileStartReachMs)
        profile.startBpm = atStart->bpm;
    if (peak && *peak >= 1)
        profile.peakBpm = peak;
    if (afterDistance <= afterReachMs)
        profile.after30sBpm = atAfter->bpm;
    if (!profile.hasPositiveValue())
        return std::nullopt;
    return profile;
}

QList<TelemetryKeyMoment> telemetryKeyMoments(const QList<ActionTrackerGpsPoint> &points,
                                              const QList<MovementEvent> &events, const AnalyticsHeartRate &heartRate)
{
    const qint64 start = movementMinTime(points);
    QList<TelemetryKeyMoment> candidates;
    for (const MovementEvent &event : events) {
        const bool turn = event.kind == kindTurn && event.turnAngleDeg >= 65;
        if (event.kind != kindSprint && event.kind != kindAccel && event.kind != kindDecel && !turn)
            continue;
        QString suffix;
        const auto profile = movementHrProfileForEvent(heartRate, event, playerAt(points, event.index), start);
        if (profile && profile->hasPositiveValue())
            suffix = QStringLiteral(" · ") + profile->label();
        if (event.kind == kindSprint) {
            const double seconds = std::max(double(event.endTimeMs - event.startTimeMs) / 1000.0, 0.0);
            candidates.append(moment(event.startTimeMs,
                                     QStringLiteral("Спринт ") + fixed(event.maxSpeedKmh, 1) + QStringLiteral(" км/ч"),
                                     fixed(event.distanceM, 0) + QStringLiteral(" м · ") + fixed(seconds, 1)
                                         + QStringLiteral(" с") + suffix,
                                     AnalyticsIcon::flash, event.maxSpeedKmh + 60));
        } else if (event.kind == kindAccel) {
            candidates.append(moment(event.startTimeMs,
                                     QStringLiteral("Ускорение ") + fixed(event.peakAccelerationMps2, 2)
                                         + QStringLiteral(" м/с²"),
                                     QStringLiteral("пик ") + fixed(event.maxSpeedKmh, 1) + QStringLiteral(" км/ч") + suffix,
                                     AnalyticsIcon::trendingUp, 8 * std::abs(event.peakAccelerationMps2) + 45));
        } else if (event.kind == kindDecel) {
            candidates.append(moment(event.startTimeMs,
                                     QStringLiteral("Торможение ") + fixed(event.peakAccelerationMps2, 2)
                                         + QStringLiteral(" м/с²"),
                                     QStringLiteral("смена темпа до ") + fixed(event.maxSpeedKmh, 1)
                                         + QStringLiteral(" км/ч") + suffix,
                                     AnalyticsIcon::trendingDown, 7 * std::abs(event.peakAccelerationMps2) + 42));
        } else {
            candidates.append(moment(event.startTimeMs,
                                     QStringLiteral("Резкий поворот ") + fixed(event.turnAngleDeg, 0) + QStringLiteral("°"),
                                     fixed(event.speedBeforeKmh, 1) + QStringLiteral(" → ") + fixed(event.speedAfterKmh, 1)
                                         + QStringLiteral(" км/ч") + suffix,
                                     AnalyticsIcon::changeCircle, event.turnAngleDeg / 4 + 35));
        }
    }

    const int maxBpm = heartRate.effectiveMaxBpm();
    if (maxBpm > 0) {
        const double average = heartRate.effectiveAvgBpm();
        const double limit = std::max(average > 0 ? average + 18 : 0.0, 0.9 * maxBpm);
        for (const AnalyticsHrPoint &sample : heartRate.points) {
            if (sample.timeMs < 1 || sample.bpm < limit)
                continue;
            const QString name = sample.playerName.trimmed();
            candidates.append(moment(sample.timeMs,
                                     QStringLiteral("HR ") + QString::number(sample.bpm) + QStringLiteral(" bpm · ")
                                         + sample.zone.toUpper(),
                                     name.isEmpty() ? QStringLiteral("пиковая внутренняя реакция относительно этой сессии")
                                                    : name,
                                     AnalyticsIcon::heart, std::max(sample.bpm - limit, 0.0) * 0.8 + 40));
        }
    }

    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const TelemetryKeyMoment &a, const TelemetryKeyMoment &b) { return a.score > b.score; });
    QList<TelemetryKeyMoment> taken;
    for (const TelemetryKeyMoment &candidate : std::as_const(candidates)) {
        if (taken.size() >= keyMomentsLimit)
            break;
        const bool crowded = std::any_of(taken.cbegin(), taken.cend(), [&candidate](const TelemetryKeyMoment &kept) {
            return std::abs(kept.timeMs - candidate.timeMs) < momentSpacingMs;
        });
        if (!crowded)
            taken.append(candidate);
    }
    std::stable_sort(taken.begin(), taken.end(),
                     [](const TelemetryKeyMoment &a, const TelemetryKeyMoment &b) { return a.timeMs < b.timeMs; });
    return taken;
}

QPointF telemetryNormalizedPoint(const ActionTrackerGpsPoint &point, const std::optional<TrackerFieldModel> &field,
                                 const Bounds &bounds)
{
    if (const auto projection = TrackerPitchProjector::projectGps(field, point.latitude, point.longitude))
        return QPointF(std::clamp(projection->u, 0.0, 1.0), std::clamp(projection->v, 0.0, 1.0));
    const double x = std::clamp((point.longitude - bounds.minLon) / (bounds.maxLon - bounds.minLon), 0.0, 1.0);
    const double y = 1.0 - std::clamp((point.latitude - bounds.minLat) / (bounds.maxLat - bounds.minLat), 0.0, 1.0);
    return QPointF(x, y);
}

QList<TelemetrySectorMetric> telemetrySectors(const ValidatedTrack &points, const std::optional<TrackerFieldModel> &field,
                                              double sprintThreshold)
{
    QList<TelemetrySectorMetric> sectors;
    if (points.size() < 2)
        return sectors;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 6; ++column)
            sectors.append(TelemetrySectorMetric{column, row});
    }
    const Bounds bounds = Bounds::fromGps(points.points());
    const ValidatedTrackCache &track = points.validation();
    bool inSprint[18] = {};
    for (const ValidatedTrackSegment &segment : track.segments) {
        const QPointF place = telemetryNormalizedPoint(points.at(segment.endIndex), field, bounds);
        const int column = std::clamp(int(std::floor(place.x() * 6)), 0, 5);
        const int row = std::clamp(int(std::floor(place.y() * 3)), 0, 2);
        const int slot = row * 6 + column;
        TelemetrySectorMetric &sector = sectors[slot];
        sector.distanceM += segment.distanceM;
        sector.maxSpeedKmh = std::max(sector.maxSpeedKmh, segment.speedKmh);
        if (segment.speedKmh >= sprintThreshold) {
            if (!inSprint[slot])
                ++sector.sprints;
            inSprint[slot] = true;
        } else if (segment.speedKmh < T::sprintReleaseRatio * sprintThreshold) {
            inSprint[slot] = false;
        }
        if (track.isTurn(segment.endIndex))
            ++sector.turns;
    }
    return sectors;
}

QList<QJsonObject> movementGpsHrCorrelations(const QList<ActionTrackerGpsPoint> &points,
                                             const QList<MovementEvent> &events, const AnalyticsHeartRate &heartRate,
                                             const std::optional<TrackerFieldModel> &field)
{
    QList<QJsonObject> links;
    if (points.isEmpty() || events.isEmpty() || heartRate.effectiveSamplesCount() <= 0)
        return links;
    const qint64 start = movementMinTime(points);
    const std::optional<Bounds> bounds = detail::fieldZoneBounds(points);
    for (const MovementEvent &event : events) {
        if (links.size() >= correlationsLimit)
            break;
        if (event.index < 0 || event.index >= points.size())
            continue;
        const ActionTrackerGpsPoint &point = points.at(event.index);
        const auto profile = movementHrProfileForEvent(heartRate, event, point.playerId, start);
        if (!profile || !profile->hasPositiveValue())
            continue;
        QJsonObject link{{QStringLiteral("event"), event.kind},
                         {QStringLiteral("time_ms"), event.startTimeMs},
                         {QStringLiteral("elapsed_ms"), std::max<qint64>(event.startTimeMs - start, 0)},
                         {QStringLiteral("duration_ms"), std::max<qint64>(event.endTimeMs - event.startTimeMs, 0)},
                         {QStringLiteral("max_speed_kmh"), event.maxSpeedKmh},
                         {QStringLiteral("distance_m"), event.distanceM},
                         {QStringLiteral("peak_accel_mps2"), event.peakAccelerationMps2}};
        if (event.turnAngleDeg > 0)
            link.insert(QStringLiteral("turn_angle_deg"), event.turnAngleDeg);
        if (profile->startBpm)
            link.insert(QStringLiteral("hr_start_bpm"), *profile->startBpm);
        if (profile->peakBpm)
            link.insert(QStringLiteral("hr_peak_bpm"), *profile->peakBpm);
        if (profile->after30sBpm)
            link.insert(QStringLiteral("hr_after_30s_bpm"), *profile->after30sBpm);
        if (profile->peakBpm && *profile->peakBpm > 0 && profile->after30sBpm && *profile->after30sBpm > 0)
            link.insert(QStringLiteral("hr_recovery_delta_bpm"), *profile->peakBpm - *profile->after30sBpm);
        link.insert(QStringLiteral("field_zone"), detail::fieldZone(point, field, bounds));
        links.append(link);
    }
    return links;
}

} // namespace analytics
