#include "presentation/tracker/widgets/tracker_activity_radar.h"

#include "presentation/tracker/widgets/tracker_analytics_text_p.h"
#include "presentation/tracker/widgets/tracker_analytics_thresholds.h"
#include "presentation/tracker/widgets/tracker_heart_rate_analytics.h"

#include <algorithm>
#include <cmath>

using T = AnalyticsThresholds;

namespace {

double axis(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

template <class Value>
Value firstPresent(std::initializer_list<std::optional<Value>> sources, Value fallback)
{
    for (const auto &source : sources) {
        if (source)
            return *source;
    }
    return fallback;
}

std::optional<double> positive(double value)
{
    return value > 0 ? std::optional<double>(value) : std::nullopt;
}

std::optional<qint64> atLeastOne(qint64 value)
{
    return value >= 1 ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

namespace analytics {

QList<ActivityAxisValue> activityAxes(const LocalTrackAnalysis &analysis, const QList<TrackerPlayerLoadRow> &rows,
                                      const std::optional<TrackerSessionModel> &session)
{
    double rowDistance = 0, rowMaxSpeed = 0, rowSprintDistance = 0, rowHighSpeed = 0, rowLoad = 0;
    qint64 rowSprints = 0, rowAccelerations = 0, rowDecelerations = 0;
    for (const TrackerPlayerLoadRow &row : rows) {
        rowDistance += row.distanceM;
        rowMaxSpeed = std::max(rowMaxSpeed, row.maxSpeedKmh);
        rowSprintDistance += row.sprintDistanceM;
        rowSprints += row.sprintCount;
        rowHighSpeed += row.highSpeedDistanceM;
        rowAccelerations += row.accelerationCount;
        rowDecelerations += row.decelerationCount;
        rowLoad += row.loadScore;
    }
    const auto fromSession = [&session](auto reader) {
        return session ? reader(*session) : std::nullopt;
    };

    const double distance = firstPresent<double>(
        {positive(analysis.distanceM), fromSession([](const TrackerSessionModel &s) { return positive(s.distanceM); })},
        rowDistance);
    const double maxSpeed = firstPresent<double>(
        {positive(analysis.maxSpeedKmh), fromSession([](const TrackerSessionModel &s) { return positive(s.maxSpeedKmh); })},
        rowMaxSpeed);
    const double sprintDistance = firstPresent<double>(
        {positive(analysis.sprintDistanceM),
         fromSession([](const TrackerSessionModel &s) { return positive(s.sprintDistanceM); })},
        rowSprintDistance);
    const qint64 sprints = firstPresent<qint64>(
        {atLeastOne(analysis.sprintCount), fromSession([](const TrackerSessionModel &s) { return atLeastOne(s.sprintCount); })},
        rowSprints);
    const double highSpeed = firstPresent<double>(
        {positive(analysis.highSpeedDistanceM), fromSession([](const TrackerSessionModel &s) {
             return positive(s.hsrDistanceM + s.hirDistanceM + s.vhirDistanceM);
         })},
        rowHighSpeed);
    const qint64 accelerations = firstPresent<qint64>(
        {atLeastOne(analysis.accelerations), fromSession([](const TrackerSessionModel &s) { return atLeastOne(s.accelCount); })},
        rowAccelerations);
    const qint64 decelerations = firstPresent<qint64>(
        {atLeastOne(analysis.decelerations), fromSession([](const TrackerSessionModel &s) { return atLeastOne(s.decelCount); })},
        rowDecelerations);
    double load = 0.0;
    if (session && session->loadScore > 0)
        load = session->loadScore;
    else if (rowLoad > 0)
        load = rowLoad;
    else
        load = T::trainingLoad(distance, sprintDistance, highSpeed, int(accelerations), int(decelerations));

    return {
        {QStringLiteral("Объём"), axis(distance / T::radarVolumeScaleM)},
        {QStringLiteral("Скорость"), axis(maxSpeed / T::radarSpeedScaleKmh)},
        {QStringLiteral("Спринт"),
         axis((sprintDistance / T::radarSprintDistanceScaleM + double(sprints) / T::radarSprintCountScale) / 2)},
        {QStringLiteral("Интенс."), axis(highSpeed / T::radarIntensityScaleM)},
        {QStringLiteral("Манёвр"), axis(double(accelerations + decelerations) / T::radarManoeuvreScale)},
        {QStringLiteral("Нагрузка"), axis(load / T::radarLoadScale)},
    };
}

QString leaderShortName(const QString &name)
{
    const QStringList parts = detail::words(name);
    if (parts.isEmpty())
        return QStringLiteral("Игрок");
    if (parts.size() == 1)
        return parts.first();
    if (parts.at(1).endsWith(u'.') && parts.at(1).size() <= 3)
        return (parts.at(0) + u' ' + parts.at(1)).trimmed();
    return (parts.last() + u' ' + parts.first().at(0) + u'.').trimmed();
}

std::optional<TrackerPlayerLoadRow> movementRowForPlayer(const QList<TrackerPlayerLoadRow> &rows,
                                                         const TrackerPlayerOption &player)
{
    for (const TrackerPlayerLoadRow &row : rows) {
        if (row.playerId && (*row.playerId == player.id || player.identityIds.contains(*row.playerId)))
            return row;
    }
    return std::nullopt;
}

QString time(qint64 seconds)
{
    if (seconds < 1)
        return QStringLiteral("0:00");
    return QString::number(seconds / 60) + u':' + QStringLiteral("%1").arg(seconds % 60, 2, 10, QChar(u'0'));
}

double averageSprintRecovery(const QList<MovementEvent> &events)
{
    if (events.size() < 2)
        return 0.0;
    double sum = 0.0;
    int gaps = 0;
    for (qsizetype i = 1; i < events.size(); ++i) {
        const qint64 gap = events.at(i).startTimeMs - events.at(i - 1).endTimeMs;
        if (gap < 0)
            continue;
        sum += double(gap) / 1000.0;
        ++gaps;
    }
    return gaps > 0 ? sum / gaps : 0.0;
}

QString activityLabel(const QString &activity)
{
    const QString mode = normalizeActivity(activity);
    if (mode == u"run")
        return QStringLiteral("Бег");
    if (mode == u"gym")
        return QStringLiteral("Зал");
    if (mode == u"strength")
        return QStringLiteral("Сила");
    if (mode == u"field")
        return QStringLiteral("Поле");
    return QStringLiteral("Режим не указан");
}

QString meters(double metres)
{
    if (metres >= 1000)
        return detail::fixed(metres / 1000, 2) + QStringLiteral(" км");
    return detail::fixed(metres, 0) + QStringLiteral(" м");
}

} // namespace analytics
