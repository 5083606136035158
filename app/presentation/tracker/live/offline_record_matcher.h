#pragma once

#include "presentation/tracker/models/action_tracker_protocol.h"

#include <QCborMap>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Finds which of a tracker's own recordings covers a recovery job's window and turns its points
// into epoch times inside that window. A tracker's clock may be off by whole or half hours (up
// to 14 h); the offset seen during the Live, when known, is tried before any other.
class OfflineRecordMatcher
{
public:
    // One point read back from the tracker, at its epoch time.
    struct OfflinePoint
    {
        qint64 timeMs = 0;
        double latitude = 0.0;
        double longitude = 0.0;

        // {"time_ms" (integer), "latitude", "longitude" (reals)}
        QCborMap toCbor() const;
        friend bool operator==(const OfflinePoint &, const OfflinePoint &) = default;
    };

    struct Match
    {
        ActionTrackerRecord record;
        qint64 clockShiftMs = 0; // added to the record's clock
        qint64 overlapMs = 0;    // with the job's window
    };

    // One key per physical tracker: "NAME:$ATP ..." for the trackers' own names, else "ID:" + id.
    static QString recoveryKey(const QString &deviceUuid, const QString &deviceName);
    // A record's YYDDMM date word and time of day as a UTC moment; none for an impossible date.
    static std::optional<QDateTime> recordDateTime(qint64 raw, qint64 ms);
    // `preferredShiftMs`: the tracker's clock offset seen live, rounded to 30 minutes.
    static std::optional<Match> findMatch(const QList<ActionTrackerRecord> &records, const QCborMap &job,
                                          std::optional<qint64> preferredShiftMs = std::nullopt);
    // The downloaded points inside the job's window (3 s of margin), sorted by time.
    static QList<OfflinePoint> pointsForJob(const ActionTrackerRecord &record, const QList<ActionTrackerGpsPoint> &points,
                                   const QCborMap &job, qint64 shiftMs);
    // The record map staged with a job's points: an object, or a JSON text of one.
    static QCborMap recordJsonFromJob(const QCborMap &job);
    // A clock offset rounded to the nearest half hour.
    static qint64 roundToHalfHour(qint64 offsetMs);
    // A job's integer field read from its text form (0 when missing or not a whole number).
    static qint64 jobInteger(const QCborMap &job, const QString &key);
    // "id", else "job_id".
    static qint64 jobId(const QCborMap &job);
};
