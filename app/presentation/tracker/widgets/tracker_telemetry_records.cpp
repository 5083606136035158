#include "presentation/tracker/widgets/tracker_telemetry_records.h"

#include "presentation/tracker/widgets/tracker_analytics_text_p.h"
#include "presentation/tracker/widgets/tracker_movement_series.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

bool positive(const std::optional<int> &value)
{
    return value && *value > 0;
}

} // namespace

bool MovementHrProfile::hasPositiveValue() const
{
    return positive(startBpm) || positive(peakBpm) || positive(after30sBpm);
}

QString MovementHrProfile::label() const
{
    QStringList parts;
    if (positive(startBpm))
        parts.append(QStringLiteral("HR старт ") + QString::number(*startBpm));
    if (positive(peakBpm))
        parts.append(QStringLiteral("пик ") + QString::number(*peakBpm));
    if (positive(after30sBpm))
        parts.append(QStringLiteral("+30с ") + QString::number(*after30sBpm));
    if (positive(peakBpm) && positive(after30sBpm)) {
        const int change = *after30sBpm - *peakBpm;
        parts.append(QStringLiteral("восст. ") + (change > 0 ? QStringLiteral("+") : QStringLiteral("−"))
                     + QString::number(std::abs(change)) + QStringLiteral(" bpm"));
    }
    return parts.join(QStringLiteral(" · "));
}

bool ReplayJournalEvent::hasCoordinates() const
{
    return latitude && longitude && std::isfinite(*latitude) && std::isfinite(*longitude) && std::abs(*latitude) <= 90
           && std::abs(*longitude) <= 180;
}

bool ReplayJournalEvent::isRed() const
{
    return severity.toLower() == u"red";
}

QJsonObject TelemetryKeyMoment::toJson(qint64 startMs) const
{
    return QJsonObject{{QStringLiteral("time_ms"), timeMs},
                       {QStringLiteral("elapsed_ms"), std::max<qint64>(timeMs - startMs, 0)},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("detail"), detail},
                       {QStringLiteral("score"), score}};
}

MovementFatigue MovementFatigue::fromPoints(const ValidatedTrack &points)
{
    MovementFatigue fatigue;
    const ValidatedTrackCache &track = points.validation();
    if (track.segments.isEmpty())
        return fatigue;
    const qint64 t0 = analytics::movementMinTime(points.points());
    const qint64 t1 = analytics::movementMaxTime(points.points());
    const double span = double(std::max<qint64>(t1 - t0, 1));
    for (const ValidatedTrackSegment &segment : track.segments) {
        const double share = double(points.at(segment.endIndex).timeMs - t0) / span;
        if (share <= 0.25)
            fatigue.earlyPeakKmh = std::max(fatigue.earlyPeakKmh, segment.speedKmh);
        if (share >= 0.75)
            fatigue.latePeakKmh = std::max(fatigue.latePeakKmh, segment.speedKmh);
    }
    return fatigue;
}

QString MovementFatigue::deltaLabel() const
{
    if (!(earlyPeakKmh > 0))
        return QStringLiteral("—");
    return analytics::detail::signedPercent((latePeakKmh - earlyPeakKmh) / earlyPeakKmh * 100);
}

QString TelemetryDelta::label() const
{
    return analytics::detail::signedPercent(percent);
}

QString TelemetryDegradation::label() const
{
    return analytics::detail::signedPercent(percent);
}
