#pragma once

#include "core/result.h"

#include <QCborMap>
#include <QList>
#include <QMap>
#include <QString>

#include "core/result.h"

#include <optional>

class QDateTime;
struct HeartRateSample;

// One row of a team's or a player's live state: a live session with its device, status, last
// position and running metrics. Reading never fails on the row's content: a value may come
// under one of several alias keys, as a number or as a text, and a missing one takes its
// default. Metrics may also sit in nested records ("analysis_json", "metrics", "summary" ...,
// objects or JSON texts): the row itself wins over them, and a zero never hides a later
// non-zero value.
struct TrackerLiveSessionModel
{
    qint64 id = 0;
    std::optional<qint64> playerId;
    std::optional<QString> playerName;
    std::optional<QString> avatarUrl;
    QString deviceUuid;
    QString deviceName = QStringLiteral("Трекер");
    QString status = QStringLiteral("active");
    QString source = QStringLiteral("tracker");
    bool personalSession = false;
    QString activityType;
    double totalDistanceM = 0.0;
    double maxSpeedKmh = 0.0;
    double avgSpeedKmh = 0.0;
    double meteragePerMin = 0.0;
    double loadScore = 0.0;
    double hirDistanceM = 0.0;
    double vhirDistanceM = 0.0;
    double sprintDistanceM = 0.0;
    qint64 sprintCount = 0;
    qint64 accelCount = 0;
    qint64 decelCount = 0;
    qint64 changeOfDirectionCount = 0;
    qint64 durationSec = 0;
    std::optional<double> lastLatitude;
    std::optional<double> lastLongitude;
    std::optional<double> lastFieldXM; // metres on the pitch
    std::optional<double> lastFieldYM;
    double lastSpeedKmh = 0.0;
    std::optional<QString> lastSeenAt; // server time, read by isOnline()

    static TrackerLiveSessionModel fromJson(const QCborMap &row);

    // An active status ("active", "online", "live") and a last signal at most 45 s old or
    // 15 s ahead of the clock, in whole seconds.
    bool isOnline() const;
    bool isOnlineAt(const QDateTime &nowUtc) const;
    // A player's personal Live or a phone, which the team views leave out.
    bool belongsToPersonalOrPhoneLive() const;

    friend bool operator==(const TrackerLiveSessionModel &, const TrackerLiveSessionModel &) = default;
};

// One entry of the live journal (a sprint, an overload ...).
struct TrackerLiveEventModel
{
    QString eventId; // "event_id", else point id + ":" + type
    std::optional<qint64> playerId;
    QString playerName = QStringLiteral("Игрок");
    QString type = QStringLiteral("moment");
    QString severity = QStringLiteral("orange"); // trimmed, lower case
    QString title = QStringLiteral("Live-момент");
    QString detail;
    qint64 timeMs = 0;
    std::optional<double> latitude;
    std::optional<double> longitude;
    double speedKmh = 0.0;
    double loadScore = 0.0;

    static TrackerLiveEventModel fromJson(const QCborMap &entry);
    bool isRed() const { return severity == u"red"; }

    friend bool operator==(const TrackerLiveEventModel &, const TrackerLiveEventModel &) = default;
};

// A page of live events, the cursor for the next request and a summary record per player.
struct TrackerLiveEventsPage
{
    QList<TrackerLiveEventModel> events;
    qint64 lastPointId = 0;
    QMap<qint64, QCborMap> playerSummary; // player id above 0 -> the server's record

    // Fails only when "events" is present and not a list.
    static Result<TrackerLiveEventsPage> fromJson(const QCborMap &reply);
};

// One live GPS point as uploaded, with its raw and filtered position, its acceptance and the
// running metrics of its player. Optional fields are left out of the JSON when empty.
struct TrackerLivePointPayload
{
    qint64 liveSessionId = 0;
    qint64 clubId = 0;
    qint64 teamId = 0;
    std::optional<qint64> playerId;
    QString deviceUuid;
    double latitude = 0.0; // after filtering: the position the metrics use
    double longitude = 0.0;
    std::optional<double> rawLatitude; // as the device sent it
    std::optional<double> rawLongitude;
    std::optional<bool> acceptedForMetrics;
    std::optional<QString> rejectReason;
    qint64 timeMs = 0; // epoch milliseconds
    std::optional<qint64> batteryPercent;
    std::optional<double> fieldXM;
    std::optional<double> fieldYM;
    double speedKmh = 0.0;
    std::optional<double> rawSpeedKmh;
    double distanceDeltaM = 0.0;
    double totalDistanceM = 0.0;
    double maxSpeedKmh = 0.0;
    double avgSpeedKmh = 0.0;
    std::optional<double> meteragePerMin;
    std::optional<double> loadScore;
    std::optional<double> loadPerMin;
    std::optional<double> fatigueIndex;
    std::optional<double> speedDropPercent;
    std::optional<double> hsrDistanceM;
    std::optional<double> hirDistanceM;
    std::optional<double> vhirDistanceM;
    std::optional<double> sprintDistanceM;
    std::optional<double> runDistanceM;
    std::optional<double> walkDistanceM;
    std::optional<qint64> runDurationSec;
    std::optional<qint64> walkDurationSec;
    std::optional<qint64> sprintDurationSec;
    std::optional<double> runPercent;
    std::optional<double> walkPercent;
    std::optional<qint64> sprintCount;
    std::optional<qint64> accelCount;
    std::optional<qint64> decelCount;
    std::optional<qint64> changeOfDirectionCount;
    std::optional<qint64> footballMovementScore;
    std::optional<double> metabolicPowerProxy;
    std::optional<qint64> durationSec;
    std::optional<QCborMap> analysisJson;
    std::optional<QString> rawHex; // reply bytes in hexadecimal, or a marker of the writer

    // The 48 keys in their fixed order ("total_distance_m" then "distance_m", and
    // "meterage_per_min" then "meters_per_minute", carry one value each), truth values as 1
    // or 0, empty optionals left out.
    QCborMap toJson() const;
};

// A top-level copy of the map without its null values, in order; nested maps stay as they are.
QCborMap trackerLiveWithoutNulls(const QCborMap &map);

// The belt's values of a heart-rate upload, appended in order: "device_uuid", "device_name",
// "bpm", "battery_percent", "sensor_contact" (1, 0 or null), "rr_intervals_ms" and
// "measured_at" (UTC, ISO 8601 with "Z", so the server's zone-less-means-UTC rule cannot
// shift it).
void appendHeartRateFields(QCborMap &body, const HeartRateSample &sample);
