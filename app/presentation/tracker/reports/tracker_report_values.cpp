#include "presentation/tracker/reports/tracker_report_values.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace tracker_report {

namespace {

constexpr qint64 twelveHoursMs = 43'200'000;

double zoneThreshold(const TrackerTrainingReport &report, const QString &labelPart, double fallback)
{
    for (const TrackerSpeedZone &zone : report.speedZones) {
        if (zone.label.toLower().contains(labelPart))
            return zone.fromKmh;
    }
    return fallback;
}

bool positive(double value)
{
    return value > 0; // NaN is not
}

} // namespace

double sprintThreshold(const TrackerTrainingReport &report)
{
    return zoneThreshold(report, u"спринт"_s, 18.0);
}

double hsrThreshold(const TrackerTrainingReport &report)
{
    return zoneThreshold(report, u"высок"_s, 14.0);
}

QString elapsedLabel(qint64 ms)
{
    const qint64 seconds = std::max<qint64>(0, qint64(std::round(double(ms) / 1000.0)));
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    if (hours > 0)
        return QString::number(hours) + u':' + QString::number(minutes).rightJustified(2, u'0');
    return QString::number(minutes) + u':' + QString::number(seconds % 60).rightJustified(2, u'0');
}

qint64 hrPointSortKey(const TrackerHeartRatePoint &point)
{
    return point.timeMs >= 1 ? point.timeMs : point.minute * 60'000;
}

QString shortPlayerName(const QString &name)
{
    static const QRegularExpression blanks(u"\\s+"_s);
    const QStringList parts = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return u"Игрок"_s;
    if (parts.size() == 1)
        return parts.constFirst().size() <= 10 ? parts.constFirst() : parts.constFirst().left(10) + u'…';
    return parts.at(0) + u' ' + parts.at(1).left(1) + u'.';
}

QList<QList<TrackerHeartRatePoint>> hrPointGroups(const QList<TrackerHeartRatePoint> &points)
{
    QList<QList<TrackerHeartRatePoint>> groups;
    QHash<QString, qsizetype> groupOfKey;
    for (const TrackerHeartRatePoint &point : points) {
        if (point.bpm <= 0)
            continue;
        const QString trimmed = point.playerName.trimmed();
        const QString key = point.playerId && *point.playerId >= 1
                                ? u"id:"_s + QString::number(*point.playerId)
                                : u"name:"_s + (trimmed.isEmpty() ? u"team"_s : trimmed);
        auto it = groupOfKey.constFind(key);
        if (it == groupOfKey.cend()) {
            it = groupOfKey.insert(key, groups.size());
            groups.append(QList<TrackerHeartRatePoint>());
        }
        groups[*it].append(point);
    }
    for (auto &group : groups) {
        std::stable_sort(group.begin(), group.end(), [](const auto &a, const auto &b) {
            return hrPointSortKey(a) < hrPointSortKey(b);
        });
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) {
        return a.constFirst().playerName < b.constFirst().playerName;
    });
    return groups;
}

qint64 timelineDurationMs(const TrackerTrainingReport &report)
{
    qint64 smallest = 0, largest = 0;
    int timed = 0;
    for (const TrackerReportPoint &point : report.routePoints) {
        if (point.timeMs <= 0)
            continue;
        smallest = timed == 0 ? point.timeMs : std::min(smallest, point.timeMs);
        largest = timed == 0 ? point.timeMs : std::max(largest, point.timeMs);
        ++timed;
    }
    const qint64 span = largest - smallest;
    if (timed >= 2 && span > 0 && span <= twelveHoursMs)
        return span;

    const QStringList parts = report.durationLabel.split(u':');
    QList<qint64> numbers;
    for (const QString &part : parts) {
        bool ok = false;
        const qint64 value = part.toLongLong(&ok);
        if (!ok)
            return 0;
        numbers.append(value);
    }
    qint64 ms = 0;
    if (numbers.size() == 3)
        ms = numbers[0] * 3'600'000 + numbers[1] * 60'000 + numbers[2] * 1000;
    else if (numbers.size() == 2)
        ms = numbers[0] * 60'000 + numbers[1] * 1000;
    else
        return 0;
    return std::clamp<qint64>(ms, 0, twelveHoursMs);
}

bool isSessionPlayer(const TrackerTrainingPlayerRow &row)
{
    return row.gpsPointsCount >= 1 || row.sessionsCount >= 1 || positive(row.distanceM) || positive(row.maxSpeedKmh)
        || row.heartRateSamplesCount > 0 || positive(row.avgBpm) || positive(row.playerLoad);
}

QList<TrackerTrainingPlayerRow> reportPlayers(const TrackerTrainingReport &report)
{
    const QList<TrackerTrainingPlayerRow> &rows = report.rows();
    QList<TrackerTrainingPlayerRow> taking;
    std::copy_if(rows.cbegin(), rows.cend(), std::back_inserter(taking), isSessionPlayer);
    return taking.isEmpty() ? rows : taking;
}

QString displayDeviceName(const QString &name)
{
    const QString trimmed = name.trimmed();
    const QString lower = trimmed.toLower();
    if (lower.contains(u"polar"_s) || lower.contains(u"h10"_s))
        return u"Кардиодатчик"_s;
    return trimmed;
}

QString eventGlyph(const TrackerReportEvent &event)
{
    static const QHash<QString, QString> glyphs{{u"sprint"_s, u"S"_s}, {u"hir"_s, u"H"_s},   {u"accel"_s, u"↑"_s},
                                                {u"decel"_s, u"↓"_s},  {u"turn"_s, u"↻"_s}, {u"gps_gap"_s, u"!"_s}};
    return glyphs.value(event.kind, u"•"_s);
}

QRgb eventColor(const TrackerReportEvent &event)
{
    if (event.severity == u"red")
        return 0xFFDC2626;
    static const QHash<QString, QRgb> colours{{u"sprint"_s, 0xFFDC2626}, {u"hir"_s, 0xFFF59E0B},
                                              {u"accel"_s, 0xFF00A750},  {u"decel"_s, 0xFFF97316},
                                              {u"turn"_s, 0xFF2563EB},   {u"gps_gap"_s, 0xFFDC2626}};
    return colours.value(event.kind, 0xFF667085);
}

int eventPriority(const TrackerReportEvent &event)
{
    if (event.kind == u"gps_gap")
        return 0;
    if (event.kind == u"sprint" || event.severity == u"red")
        return 1;
    if (event.kind == u"accel" || event.kind == u"decel")
        return 2;
    return 3;
}

} // namespace tracker_report
