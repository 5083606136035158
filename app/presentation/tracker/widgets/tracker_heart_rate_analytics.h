#pragma once

#include "presentation/tracker/models/tracker_pro_models.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Per-player heart-rate summary of one or more recordings.
struct AnalyticsHrPlayer
{
    std::optional<qint64> playerId;
    QString name;
    double avgBpm = 0.0;
    int maxBpm = 0;
    int samplesCount = 0;
    int z1Samples = 0;
    int z2Samples = 0;
    int z3Samples = 0;
    int z4Samples = 0;
    int z5Samples = 0;

    friend bool operator==(const AnalyticsHrPlayer &, const AnalyticsHrPlayer &) = default;
};

// One heart-rate sample.
struct AnalyticsHrPoint
{
    std::optional<qint64> playerId;
    QString playerName;
    qint64 timeMs = 0;   // since the epoch; 0 or less when the source gave only the minute
    int minute = 0;      // minute of the recording
    int bpm = 0;
    QString zone;        // "z1".."z5"; filled from the bpm by the parser when the source gives none
    double load = 0.0;
    QString activityType; // lower-cased

    friend bool operator==(const AnalyticsHrPoint &, const AnalyticsHrPoint &) = default;
};

// Heart-rate data of one or more recordings. The summary values may be 0 when the server sent
// none; the effective getters then derive them from the players and points.
struct AnalyticsHeartRate
{
    QList<AnalyticsHrPlayer> players;
    QList<AnalyticsHrPoint> points; // in time order
    double avgBpm = 0.0;
    int maxBpm = 0;
    int samplesCount = 0;
    int playersCount = 0;

    static const AnalyticsHeartRate &empty();

    // The stored count when above 0, else the larger of the players' summed counts and the
    // number of points.
    int effectiveSamplesCount() const;
    // The stored maximum when above 0, else the players' highest (0 without players).
    int effectiveMaxBpm() const;
    // The stored average when above 0, else the samples-weighted mean of the players' positive
    // averages (a player without a count weighs 1), 0 when there is none.
    double effectiveAvgBpm() const;

    friend bool operator==(const AnalyticsHeartRate &, const AnalyticsHeartRate &) = default;
};

// One entry of the heart-rate tab's player filter.
struct AnalyticsHrFilterOption
{
    QString key;
    QString label;
    int samples = 0;
    double avgBpm = 0.0;
    std::optional<qint64> playerId;

    friend bool operator==(const AnalyticsHrFilterOption &, const AnalyticsHrFilterOption &) = default;
};

namespace analytics {

// The bundles of several recordings or sources as one: repeated player rows and points are
// dropped, players with the same id (else name) summed, players known only from points
// derived, players sorted by name, totals recomputed.
AnalyticsHeartRate mergeAnalyticsHeartRates(const QList<AnalyticsHeartRate> &bundles);

// Players and points named after the roster (a generic name such as "Player 3" gives way).
AnalyticsHeartRate resolveAnalyticsHeartRate(const AnalyticsHeartRate &bundle, const QList<TrackerPlayerOption> &roster);

// The players and points whose entity key is in `keys`; the bundle itself for an empty set.
AnalyticsHeartRate analyticsHeartRateFiltered(const AnalyticsHeartRate &bundle, const QSet<QString> &keys);

// The points of one activity mode and the players that have them; the empty bundle when no
// point has that mode.
AnalyticsHeartRate analyticsHeartRateByActivity(const AnalyticsHeartRate &bundle, const QString &activity);

// "strength", "gym", "run", "field", the lower-cased text itself, or "unknown".
QString normalizeActivity(const QString &text);

// "id:<id>" for an id of at least 1, else "name:" + the trimmed, lower-cased name ("name:team"
// when empty).
QString analyticsHrEntityKey(std::optional<qint64> id, const QString &name);
// As the entity key, but the name keeps its letter case.
QString analyticsHrGroupKey(const AnalyticsHrPoint &point);

// The player filter of the heart-rate tab, most samples first.
QList<AnalyticsHrFilterOption> analyticsHrFilterOptions(const AnalyticsHeartRate &bundle);

// The points with a heart rate, one time-ordered list per player, players by name.
QList<QList<AnalyticsHrPoint>> analyticsHrPointGroups(const QList<AnalyticsHrPoint> &points);

// Empty, "null", "Игрок 7", "player#12", "команда", "№ 5", "17" and the like.
bool looksGenericPlayerName(const QString &name);

// The coaching note for the sample's zone.
QString hrAiAssessment(const AnalyticsHrPoint &point);

// Whole minutes since the first sample of the same player (of all samples when the player has
// none among them); the sample's own minute when there are no samples.
int analyticsHrMinuteFromStart(const AnalyticsHrPoint &point, const QList<AnalyticsHrPoint> &points);

// "hh:mm:ss" of the sample's time as a local clock time, or "<minute> мин" without a time.
QString analyticsHrTimeLabel(const AnalyticsHrPoint &point);

} // namespace analytics
