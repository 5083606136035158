#pragma once

#include "core/result.h"

#include <QCborMap>
#include <QList>
#include <QString>

#include <optional>

// The training report of one recorded training (or of several recordings merged into one),
// as the report panes, the report screen, the exports and the AI archive read it.
//
// Units: distances in metres, speeds in km/h, heart rate in beats per minute, times in epoch
// milliseconds (0: no time). Pitch positions x and y are fractions 0..1 of a 105 m x 68 m
// pitch. Texts are never null; a missing number is 0.
//
// Reports are read from the tracker server's JSON as ordered CBOR maps (OrderedJson), since
// the reader tells an integer from a whole real: a player id sent as 17.0 is no id.

// One player's totals.
struct TrackerTrainingPlayerRow
{
    std::optional<qint64> playerId; // a value below 1 counts as none
    QString name = QStringLiteral("Игрок");
    QString avatarUrl;
    QString number;
    QString position;
    QString deviceName;
    QString trackerUid;
    QString duration = QStringLiteral("00:00:00");
    double distanceM = 0.0;
    double metersPerMin = 0.0;
    double maxSpeedKmh = 0.0;
    double avgSpeedKmh = 0.0;
    qint64 accelerations = 0;
    qint64 decelerations = 0;
    double accDecPerMin = 0.0;
    qint64 explosiveActions = 0;
    double v3RunM = 0.0;
    double v4HsrM = 0.0;
    double v5SprintM = 0.0;
    qint64 sprintCount = 0;
    double highSpeedWorkM = 0.0;
    qint64 highSpeedActions = 0;
    double playerLoad = 0.0;
    double hrMaxPercent = 0.0;
    double hrExertion = 0.0;
    double avgBpm = 0.0;
    double maxBpm = 0.0;
    double minBpm = 0.0;
    qint64 heartRateSamplesCount = 0;
    qint64 hrZ1Samples = 0;
    qint64 hrZ2Samples = 0;
    qint64 hrZ3Samples = 0;
    qint64 hrZ4Samples = 0;
    qint64 hrZ5Samples = 0;
    qint64 gpsPointsCount = 0;
    qint64 sessionsCount = 0;
    bool hasMovement = false;

    // Any distance, speed, GPS point or heart-rate sample.
    bool holdsData() const;
    // At least one heart-rate sample, or an average above 0.
    bool holdsHeartRate() const;

    static TrackerTrainingPlayerRow fromJson(const QCborMap &row);

    friend bool operator==(const TrackerTrainingPlayerRow &, const TrackerTrainingPlayerRow &) = default;
};

// Team totals.
struct TrackerReportSummary
{
    double averageDistanceM = 0.0; // mean distance per player
    double totalDistanceM = 0.0;
    double highSpeedDistanceM = 0.0;
    double playerLoad = 0.0;
    double accDecPerMin = 0.0;
    double maxSpeedKmh = 0.0;
    double avgSpeedKmh = 0.0;
    double distancePerMinM = 0.0;
    qint64 accelerationCount = 0;
    qint64 decelerationCount = 0;
    qint64 explosiveActions = 0;
    qint64 sprintCount = 0;
    double sprintDistanceM = 0.0;
    double v3RunM = 0.0;
    double v4HsrM = 0.0;
    double v5SprintM = 0.0;
    double avgBpm = 0.0;
    double maxBpm = 0.0;
    qint64 heartRateSamplesCount = 0;

    // The summary as sent, without the fallbacks the report reader adds from its rows.
    static TrackerReportSummary fromJson(const QCborMap &object);

    friend bool operator==(const TrackerReportSummary &, const TrackerReportSummary &) = default;
};

// A point of a player's route.
struct TrackerReportPoint
{
    std::optional<qint64> playerId;
    QString playerName;
    double x = 0.0;
    double y = 0.0;
    double speedKmh = 0.0;
    double value = 1.0; // weight or intensity
    double distanceM = 0.0;
    qint64 timeMs = 0;
    bool breakBefore = false;         // the point begins a new segment
    bool identityBreakBefore = false; // the break separates two players' points

    // A copy with other breaks; a break between two players is always a break.
    TrackerReportPoint withBreaks(bool newBreakBefore, bool newIdentityBreakBefore) const;

    static TrackerReportPoint fromJson(const QCborMap &object);

    friend bool operator==(const TrackerReportPoint &, const TrackerReportPoint &) = default;
};

// One heart-rate sample.
struct TrackerHeartRatePoint
{
    std::optional<qint64> playerId;
    QString playerName;
    qint64 timeMs = 0;
    qint64 minute = 0; // minute of the training; orders samples without a time
    qint64 bpm = 0;
    QString zone; // lower case

    static TrackerHeartRatePoint fromJson(const QCborMap &object);

    friend bool operator==(const TrackerHeartRatePoint &, const TrackerHeartRatePoint &) = default;
};

// A moment of the training: a sprint, a high-intensity run, an acceleration, a braking, a
// change of direction, a GPS gap, a stop, or whatever kind the server sends.
struct TrackerReportEvent
{
    QString id;   // events rebuilt from the route have "reconstructed:" ids
    QString kind; // "sprint", "hir", "accel", "decel", "turn", "gps_gap", "stop", another kind
                  // in lower case, or "moment"
    QString title;
    QString detail;
    QString severity = QStringLiteral("orange"); // lower case; "red" for severe events
    std::optional<qint64> playerId;
    QString playerName;
    qint64 timeMs = 0;
    qint64 elapsedMs = 0; // since the start of the player's track
    double speedKmh = 0.0;
    double acceleration = 0.0; // m/s², negative when braking
    qint64 bpm = 0;            // 0: no heart rate known
    double x = 0.0;
    double y = 0.0;
    bool hasPoint = false; // x and y are known

    static TrackerReportEvent fromJson(const QCborMap &object);

    friend bool operator==(const TrackerReportEvent &, const TrackerReportEvent &) = default;
};

struct TrackerSpeedZone
{
    QString label;
    double fromKmh = 0.0;
    double toKmh = 0.0;
    double distanceM = 0.0;
    qint64 pointsCount = 0;

    static TrackerSpeedZone fromJson(const QCborMap &object);

    friend bool operator==(const TrackerSpeedZone &, const TrackerSpeedZone &) = default;
};

// One day of the microcycle.
struct TrackerMicrocyclePoint
{
    QString label; // the day's label or date
    double distanceM = 0.0;
    double highSpeedRunningM = 0.0;
    double accDec = 0.0;

    static TrackerMicrocyclePoint fromJson(const QCborMap &object);

    friend bool operator==(const TrackerMicrocyclePoint &, const TrackerMicrocyclePoint &) = default;
};

// One drill or period of the training.
struct TrackerExercisePeriod
{
    QString title = QStringLiteral("Период");
    QString startLabel;
    QString endLabel;
    qint64 durationSec = 0;
    double distanceM = 0.0;
    qint64 accDecCount = 0;

    static TrackerExercisePeriod fromJson(const QCborMap &object);

    friend bool operator==(const TrackerExercisePeriod &, const TrackerExercisePeriod &) = default;
};

struct TrackerTrainingReport
{
    qint64 sessionId = 0;
    QList<qint64> sessionIds; // all above 0
    QString title = QStringLiteral("Отчёт по тренировке");
    QString dateLabel; // as sent
    qint64 teamId = 0;
    qint64 clubId = 0;
    QString teamName;
    QString logoUrl; // club's or team's logo; may be empty or relative
    QString opponent;
    QString durationLabel = QStringLiteral("00:00:00");
    qint64 playersCount = 0;
    qint64 pointsCount = 0;
    bool hasData = false;
    QString dataStatus; // as sent
    TrackerReportSummary summary;
    QList<TrackerExercisePeriod> periods;          // in the order sent
    QList<TrackerMicrocyclePoint> microcycle;      // in the order sent
    QList<TrackerTrainingPlayerRow> players;
    QList<TrackerTrainingPlayerRow> diagnosticPlayers; // read only when `players` is empty
    QList<TrackerReportPoint> routePoints;
    QList<TrackerReportPoint> heatmapPoints;
    QList<TrackerSpeedZone> speedZones; // in the order sent
    QList<TrackerHeartRatePoint> heartRatePoints; // ascending by time
    QList<TrackerReportEvent> events;             // newest first

    // `players`, else `diagnosticPlayers`: the rows every user of the report reads.
    const QList<TrackerTrainingPlayerRow> &rows() const;

    // The report object of a reply. Fails when "summary" (or "totals", "team_summary") is
    // present but not an object, or "session_ids" is present but not a list.
    static Result<TrackerTrainingReport> fromJson(const QCborMap &report);
    // The report of a session that holds nothing.
    static TrackerTrainingReport empty(qint64 sessionId, const QString &teamName);

    friend bool operator==(const TrackerTrainingReport &, const TrackerTrainingReport &) = default;
};

// Helpers of the report client that its loading and merging share with the reader.
namespace tracker_report {

// "01:02:03" → 3723, "1:30" → 90, "45" → 45; anything unreadable counts 0.
qint64 durationSeconds(const QString &text);
// 3723 → "01:02:03"; negative counts as 0; hours take more digits when needed.
QString durationLabel(qint64 seconds);
// Trimmed, lower case, "ё" read as "е", runs of white space as one blank.
QString nameKey(const QString &name);

} // namespace tracker_report
