#pragma once

#include "presentation/tracker/live/team_tracker_binding.h"
#include "presentation/tracker/models/action_tracker_protocol.h"

#include <QCborMap>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// An interval of a tracker's recording that the Live did not receive or could not upload;
// the offline recovery reads it back from the tracker's memory after the stop.
struct TrackerGap
{
    QDateTime from;
    QDateTime to;

    // {"from_ms", "to_ms"}: epoch milliseconds.
    QCborMap toJson() const;
};

// One row of the channel debug views: a current runtime seen from outside.
struct TeamTrackerChannelDebug
{
    qint64 playerId = 0;
    QString playerName;
    QString deviceUuid;
    QString deviceName;
    bool bleReady = false;
    std::optional<qint64> liveSessionId;
    std::optional<QDateTime> lastRxAt;
    std::optional<QDateTime> lastGpsAt;
    std::optional<QDateTime> lastSaveAt;
    std::optional<QString> lastError;
    int receivedPackets = 0;
    int savedPoints = 0;
    double totalDistanceM = 0.0;
    double lastSpeedKmh = 0.0; // 0 once the last position is more than 5 s old
    double maxSpeedKmh = 0.0;
    double avgSpeedKmh = 0.0;
    int recoveryCount = 0;
    bool hasDataGap = false; // an upload gap is open
    bool needsRecovery = false;
};

// The live state of one player's recording on one tracker: one segment of the Live. A
// substitution closes a segment and opens the next one on the same tracker.
struct TrackerLiveSegment
{
    TeamTrackerBinding binding;
    std::optional<qint64> liveSessionId; // server id, or a local id while liveSessionIsLocal
    bool liveSessionIsLocal = false;     // a local id never reaches a request
    bool gpsRequestInFlight = false;
    std::optional<QDateTime> lastRxAt;
    std::optional<QDateTime> lastGpsAt;
    std::optional<QDateTime> lastSaveAt;
    std::optional<QString> lastError;
    int receivedPackets = 0;
    int savedPoints = 0;
    double totalDistanceM = 0.0;
    double lastSpeedKmh = 0.0;
    double maxSpeedKmh = 0.0;
    double speedSumKmh = 0.0;
    int speedSamples = 0;
    std::optional<double> anchorLat;
    std::optional<double> anchorLon;
    std::optional<qint64> anchorTimeMs;
    QDateTime lastActivityAt;
    std::optional<QDateTime> lastBatteryRequestAt;
    std::optional<QDateTime> lastWatchdogAttemptAt;
    int watchdogRecoveries = 0;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> endedAt;
    std::optional<qint64> finalSessionId;
    std::optional<qint64> stoppedLiveSessionId;
    int emptyReplies = 0; // stops without a final id and jobs without an id; given up at 10
    bool recoveryJobCreated = false;
    bool givenUp = false; // the server never kept this segment
    std::optional<QDateTime> bleGapStartedAt;
    std::optional<QDateTime> offlineSince;
    std::optional<qint64> lastSavedTimeMs;
    std::optional<qint64> unsentUntilMs; // newest point left to the open offline period
    std::optional<ActionTrackerGpsPoint> lastPoint;
    QList<TrackerGap> gaps;
    bool needsRecovery = false;

    double averageSpeedKmh() const { return speedSamples > 0 ? speedSumKmh / speedSamples : 0.0; }
    // The server session to address: a running one, else the one that was stopped.
    std::optional<qint64> serverSessionId() const;
    // Opens the period in which points were not uploaded, unless one is open.
    void openOfflinePeriod(const QDateTime &since);
    // Closes an open offline period at `at` into a gap (when `at` lies after its start).
    void closeOfflinePeriod(const QDateTime &at);
    // The whole time on the pitch becomes the one gap to read back.
    void requireFullWindow(const QDateTime &end);
};
