#include "presentation/tracker/live/offline_record_matcher.h"

#include "core/json/json_value.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 minuteMs = 60'000;
constexpr qint64 halfHourMs = 30 * minuteMs;
constexpr qint64 hourMs = 60 * minuteMs;
constexpr qint64 dayMs = 24 * hourMs;
constexpr qint64 openRecordSpanMs = 4 * hourMs;
constexpr qint64 reachMs = 10 * minuteMs;
constexpr qint64 windowMarginMs = 3'000;
constexpr int maxShiftMinutes = 840;

bool finished(const ActionTrackerRecord &record)
{
    return record.state == ActionTrackerRecordState::finished;
}

// Within one shift: larger overlap, then a finished record, then the higher file id.
bool betterForShift(const OfflineRecordMatcher::Match &a, const OfflineRecordMatcher::Match &b)
{
    if (a.overlapMs != b.overlapMs)
        return a.overlapMs > b.overlapMs;
    if (finished(a.record) != finished(b.record))
        return finished(a.record);
    return a.record.fileId > b.record.fileId;
}

// Across shifts the smaller correction wins a tie in overlap.
bool betterAcrossShifts(const OfflineRecordMatcher::Match &a, const OfflineRecordMatcher::Match &b)
{
    if (a.overlapMs != b.overlapMs)
        return a.overlapMs > b.overlapMs;
    if (std::abs(a.clockShiftMs) != std::abs(b.clockShiftMs))
        return std::abs(a.clockShiftMs) < std::abs(b.clockShiftMs);
    if (finished(a.record) != finished(b.record))
        return finished(a.record);
    return a.record.fileId > b.record.fileId;
}

std::optional<OfflineRecordMatcher::Match> bestForShift(const QList<ActionTrackerRecord> &records, qint64 shift,
                                                        qint64 l1, qint64 l2)
{
    std::optional<OfflineRecordMatcher::Match> best;
    for (const ActionTrackerRecord &record : records) {
        const auto start = OfflineRecordMatcher::recordDateTime(record.startDateRaw, record.startTimeMs);
        if (!start)
            continue;
        const qint64 shiftedStart = start->toMSecsSinceEpoch() + shift;
        qint64 end = 0;
        if (record.state == ActionTrackerRecordState::recording || record.endTimeMs < 1) {
            end = shiftedStart + openRecordSpanMs;
        } else {
            const auto endAt = OfflineRecordMatcher::recordDateTime(
                record.endDateRaw > 0 ? record.endDateRaw : record.startDateRaw, record.endTimeMs);
            end = (endAt ? endAt->toMSecsSinceEpoch() : start->toMSecsSinceEpoch() + openRecordSpanMs) + shift;
            if (shiftedStart >= end)
                end += dayMs;
        }
        qint64 overlap = 1;
        if (l1 >= 1 && l2 >= 1) {
            overlap = std::max<qint64>(0, std::min(end, l2) - std::max(shiftedStart, l1));
            if (overlap == 0 && (shiftedStart < l1 - reachMs || shiftedStart > l2 + reachMs))
                continue;
        }
        const OfflineRecordMatcher::Match candidate{record, shift, overlap};
        if (!best || betterForShift(candidate, *best))
            best = candidate;
    }
    return best;
}

} // namespace

QString OfflineRecordMatcher::recoveryKey(const QString &deviceUuid, const QString &deviceName)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QString name = deviceName.trimmed().toUpper().replace(blanks, QStringLiteral(" "));
    if (name.startsWith(QLatin1String("$ATP")) || name.startsWith(QLatin1String("$ACT"))
        || name.startsWith(QLatin1String("$GPS")))
        return QStringLiteral("NAME:") + name;
    return QStringLiteral("ID:") + deviceUuid.trimmed().toUpper();
}

std::optional<QDateTime> OfflineRecordMatcher::recordDateTime(qint64 raw, qint64 ms)
{
    if (raw <= 0)
        return std::nullopt;
    qint64 year = raw / 10'000;
    if (year < 100)
        year += 2000;
    const int day = int((raw % 10'000) / 100);
    const int month = int(raw % 100);
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    const QDate date(int(year), month, day);
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(0, 0), Qt::UTC).addMSecs(std::max<qint64>(0, ms));
}

std::optional<OfflineRecordMatcher::Match> OfflineRecordMatcher::findMatch(const QList<ActionTrackerRecord> &records,
                                                                           const QCborMap &job,
                                                                           std::optional<qint64> preferredShiftMs)
{
    if (records.isEmpty())
        return std::nullopt;
    const qint64 l1 = jobInteger(job, QStringLiteral("live_started_ms"));
    const qint64 l2 = jobInteger(job, QStringLiteral("live_stopped_ms"));
    // The offset the tracker showed during the Live is the best evidence; without it shift 0
    // goes first. Either is taken whenever it yields a candidate.
    if (preferredShiftMs && *preferredShiftMs != 0) {
        if (auto match = bestForShift(records, *preferredShiftMs, l1, l2); match && match->overlapMs > 0)
            return match;
    }
    if (auto match = bestForShift(records, 0, l1, l2))
        return match;
    std::optional<Match> best;
    for (int minutes = -maxShiftMinutes; minutes <= maxShiftMinutes; minutes += 30) {
        if (minutes == 0)
            continue;
        const auto candidate = bestForShift(records, minutes * minuteMs, l1, l2);
        if (candidate && candidate->overlapMs > 0 && (!best || betterAcrossShifts(*candidate, *best)))
            best = candidate;
    }
    return best;
}

QCborMap OfflineRecordMatcher::OfflinePoint::toCbor() const
{
    QCborMap map;
    map.insert(QStringLiteral("time_ms"), timeMs);
    map.insert(QStringLiteral("latitude"), latitude);
    map.insert(QStringLiteral("longitude"), longitude);
    return map;
}

QList<OfflineRecordMatcher::OfflinePoint> OfflineRecordMatcher::pointsForJob(const ActionTrackerRecord &record,
                                              const QList<ActionTrackerGpsPoint> &points, const QCborMap &job,
                                              qint64 shiftMs)
{
    const auto baseDay = recordDateTime(record.startDateRaw, 0);
    if (!baseDay)
        return {};
    const qint64 base = baseDay->toMSecsSinceEpoch() + shiftMs;
    const qint64 l1 = jobInteger(job, QStringLiteral("live_started_ms"));
    const qint64 l2 = jobInteger(job, QStringLiteral("live_stopped_ms"));
    const std::optional<qint64> from = l1 >= 1 ? std::optional<qint64>(l1 - windowMarginMs) : std::nullopt;
    const std::optional<qint64> to = l2 >= 1 ? std::optional<qint64>(l2 + windowMarginMs) : std::nullopt;

    QList<OfflinePoint> kept;
    kept.reserve(points.size());
    std::optional<qint64> previousTimeOfDay;
    qint64 days = 0;
    for (const ActionTrackerGpsPoint &point : points) {
        if (std::abs(point.latitude) < 0.000001 && std::abs(point.longitude) < 0.000001)
            continue;
        qint64 t = point.timeMs;
        if (t > 1'000'000'000'000) {
            // already an epoch time
        } else if (t < dayMs) {
            if (previousTimeOfDay && t + dayMs / 2 < *previousTimeOfDay)
                ++days; // the recording ran past midnight
            previousTimeOfDay = t;
            t = base + t + days * dayMs;
        } else {
            t = base + t;
        }
        if ((from && t < *from) || (to && t > *to))
            continue;
        kept.append(OfflinePoint{t, point.latitude, point.longitude});
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const OfflinePoint &a, const OfflinePoint &b) { return a.timeMs < b.timeMs; });
    return kept;
}

QCborMap OfflineRecordMatcher::recordJsonFromJob(const QCborMap &job)
{
    const QCborValue value = job.value(QStringLiteral("record_json"));
    if (value.isMap())
        return value.toMap();
    if (!value.isString() || value.toString().trimmed().isEmpty())
        return {};
    return json::parseObject(value.toString().toUtf8()).value_or(QCborMap());
}

qint64 OfflineRecordMatcher::roundToHalfHour(qint64 offsetMs)
{
    return qint64(std::llround(double(offsetMs) / double(halfHourMs))) * halfHourMs;
}

qint64 OfflineRecordMatcher::jobInteger(const QCborMap &job, const QString &key)
{
    return json::wholeByText(job.value(key)).value_or(0);
}

qint64 OfflineRecordMatcher::jobId(const QCborMap &job)
{
    const QCborValue id = job.value(QStringLiteral("id"));
    return json::wholeByText(json::isPresent(id) ? id : job.value(QStringLiteral("job_id"))).value_or(0);
}
