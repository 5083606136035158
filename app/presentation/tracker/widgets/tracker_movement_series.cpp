#include "presentation/tracker/widgets/tracker_movement_series.h"

#include "presentation/tracker/widgets/tracker_analytics_geometry_p.h"
#include "presentation/tracker/widgets/tracker_analytics_series_p.h"
#include "presentation/tracker/widgets/tracker_analytics_text_p.h"
#include "presentation/tracker/widgets/tracker_analytics_thresholds.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using T = AnalyticsThresholds;

namespace {

constexpr qint64 legacyPauseMs = 1'200'000; // 20 minutes

struct TrackKey
{
    qint64 player = 0;
    qint64 session = 0;
    qint64 live = 0;
    int legacy = -1; // the break counter for points without any id; -1 for keyed points

    bool operator==(const TrackKey &) const = default;
};

TrackKey keyOf(const ActionTrackerGpsPoint &point, int breakIndex)
{
    const qint64 player = point.playerId.value_or(0);
    const qint64 session = point.sessionId.value_or(0);
    const qint64 live = point.liveSessionId.value_or(0);
    if (player > 0 || session > 0 || live > 0)
        return TrackKey{player, session, live, -1};
    return TrackKey{0, 0, 0, breakIndex};
}

bool sameOrMissing(const std::optional<qint64> &a, const std::optional<qint64> &b)
{
    return !a || !b || *a == *b;
}

} // namespace

namespace analytics {

namespace detail {

QList<QList<int>> trackSeriesIndexes(const QList<ActionTrackerGpsPoint> &points)
{
    QList<QList<int>> tracks;
    if (points.isEmpty())
        return tracks;
    QList<TrackKey> keys;
    int breaks = 0;
    qsizetype lastTrack = -1;
    const int count = int(points.size());
    for (int i = 0; i < count; ++i) {
        const ActionTrackerGpsPoint &point = points.at(i);
        if (i > 0) {
            const ActionTrackerGpsPoint &previous = points.at(i - 1);
            if (point.breakBefore
                || (point.timeMs > 0 && previous.timeMs > 0 && std::abs(point.timeMs - previous.timeMs) > legacyPauseMs))
                ++breaks;
        }
        const TrackKey key = keyOf(point, breaks);
        // Neighbouring points nearly always share a track: try the last one first.
        if (lastTrack < 0 || keys.at(lastTrack) != key) {
            lastTrack = keys.indexOf(key);
            if (lastTrack < 0) {
                keys.append(key);
                tracks.append(QList<int>());
                lastTrack = keys.size() - 1;
            }
        }
        tracks[lastTrack].append(i);
    }
    for (QList<int> &track : tracks) {
        const auto earlier = [&points](int a, int b) { return points.at(a).timeMs < points.at(b).timeMs; };
        if (!std::is_sorted(track.cbegin(), track.cend(), earlier))
            std::stable_sort(track.begin(), track.end(), earlier);
    }
    return tracks;
}

QList<ActionTrackerGpsPoint> pick(const QList<ActionTrackerGpsPoint> &points, const QList<int> &indexes)
{
    QList<ActionTrackerGpsPoint> picked;
    picked.reserve(indexes.size());
    for (const int index : indexes)
        picked.append(points.at(index));
    return picked;
}

} // namespace detail

QList<QList<ActionTrackerGpsPoint>> movementTrackSeries(const QList<ActionTrackerGpsPoint> &points)
{
    QList<QList<ActionTrackerGpsPoint>> tracks;
    const QList<QList<int>> indexes = detail::trackSeriesIndexes(points);
    tracks.reserve(indexes.size());
    for (const QList<int> &track : indexes)
        tracks.append(detail::pick(points, track));
    return tracks;
}

QString movementTrackKey(const ActionTrackerGpsPoint &point, int breakIndex)
{
    const TrackKey key = keyOf(point, breakIndex);
    if (key.legacy >= 0)
        return QStringLiteral("legacy:") + QString::number(key.legacy);
    return QStringLiteral("p:%1|s:%2|l:%3").arg(key.player).arg(key.session).arg(key.live);
}

qint64 movementMinTime(const QList<ActionTrackerGpsPoint> &points)
{
    qint64 minimum = 0;
    for (const ActionTrackerGpsPoint &point : points) {
        if (point.timeMs > 0 && (minimum == 0 || point.timeMs < minimum))
            minimum = point.timeMs;
    }
    return minimum;
}

qint64 movementMaxTime(const QList<ActionTrackerGpsPoint> &points)
{
    qint64 maximum = 0;
    for (const ActionTrackerGpsPoint &point : points)
        maximum = std::max(maximum, point.timeMs);
    return maximum;
}

QList<int> movementStationaryIndexes(const QList<ActionTrackerGpsPoint> &points)
{
    QList<int> indexes;
    for (int i = 1; i < points.size(); ++i) {
        const ActionTrackerGpsPoint &p = points.at(i - 1);
        const ActionTrackerGpsPoint &q = points.at(i);
        if (q.breakBefore || !sameOrMissing(p.playerId, q.playerId) || !sameOrMissing(p.liveSessionId, q.liveSessionId)
            || !sameOrMissing(p.sessionId, q.sessionId))
            continue;
        const qint64 dt = q.timeMs - p.timeMs;
        if (dt <= 0 || dt > T::stepGapLimitMs)
            continue;
        const double distance = detail::haversine(p.latitude, p.longitude, detail::latitudeCosine(p.latitude),
                                                  q.latitude, q.longitude, detail::latitudeCosine(q.latitude));
        if (distance <= T::stopStepDistanceM || distance / (double(dt) / 1000.0) * 3.6 < T::minMovingSpeedKmh)
            indexes.append(i);
    }
    return indexes;
}

QList<double> stableChartSpeedSamples(const QList<double> &speeds)
{
    QList<double> stable;
    for (const double speed : speeds) {
        if (std::isfinite(speed) && speed >= 0 && speed <= T::maxSpeedKmh)
            stable.append(speed);
    }
    return stable;
}

double speedChartMax(const QList<double> &speeds, double maxSpeed, double highSpeedThreshold, double sprintThreshold)
{
    double peak = 0.0;
    for (const double speed : stableChartSpeedSamples(speeds))
        peak = std::max(peak, speed);
    if (!(maxSpeed > 0 && maxSpeed <= T::maxSpeedKmh))
        maxSpeed = 0.0;
    peak = std::max(peak, maxSpeed);
    const double top = std::max({sprintThreshold * 1.18, highSpeedThreshold * 1.34, peak * 1.1});
    return std::clamp(top, 10.0, 38.0);
}

QColor analyticsZoneColor(const QString &zone)
{
    if (zone == u"z5")
        return QColor(0xE1, 0x1D, 0x48);
    if (zone == u"z4")
        return QColor(0xF9, 0x73, 0x16);
    if (zone == u"z3")
        return QColor(0xFA, 0xCC, 0x15);
    if (zone == u"z2")
        return QColor(0x84, 0xCC, 0x16);
    return QColor(0xA3, 0xE6, 0x35);
}

QString shortAnalyticsName(const QString &name)
{
    const QStringList parts = detail::words(name);
    if (parts.isEmpty())
        return QStringLiteral("Игрок");
    if (parts.size() == 1)
        return parts.first().size() <= 10 ? parts.first() : parts.first().left(10) + u'…';
    return parts.at(0) + u' ' + parts.at(1).at(0) + u'.';
}

QString movementMatchClockLabel(qint64 ms)
{
    if (ms < 1)
        return QStringLiteral("00:00");
    const qint64 minutes = ms / 60'000;
    const qint64 seconds = ms / 1'000 - 60 * minutes;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QChar(u'0')).arg(seconds, 2, 10, QChar(u'0'));
}

void paintChartText(QPainter &painter, const QString &text, QPointF position, const QColor &colour, double fontSize,
                    bool alignLeft)
{
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(std::round(fontSize))));
    font.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    const QPointF topLeft = alignLeft ? position : position - QPointF(size.width() / 2, size.height() / 2);
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(QRectF(topLeft, size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

} // namespace analytics
