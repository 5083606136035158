#pragma once

#include "core/result.h"

#include <QCborMap>
#include <QCborValue>
#include <QColor>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// Records of the tracker server. The server's JSON is loosely typed: one value may come
// under several keys, as a number or as text, or not at all, so every fromJson falls back
// field by field and never fails (the dashboard alone rejects a malformed structure).
// The records are plain values; screens also build them directly with designated
// initialisers ({.id = 3, .title = u"..."_s}).

// A pitch calibrated by four GPS corners A, B, C, D in order around it: A is the origin,
// A to B runs along the length, A to D along the width, C lies opposite A.
struct TrackerFieldModel
{
    std::optional<qint64> id;
    std::optional<qint64> clubId;
    std::optional<qint64> teamId;
    QString title = QStringLiteral("Поле");
    double lengthM = 105.0; // A to B
    double widthM = 68.0;   // A to D
    std::optional<double> cornerALat;
    std::optional<double> cornerALng;
    std::optional<double> cornerBLat;
    std::optional<double> cornerBLng;
    std::optional<double> cornerCLat;
    std::optional<double> cornerCLng;
    std::optional<double> cornerDLat;
    std::optional<double> cornerDLng;
    bool isDefault = false;

    // All eight corner values are present.
    bool hasCalibration() const;

    static TrackerFieldModel fromJson(const QCborMap &json);
    // "id", "club_id", "team_id", "title", "length_m", "width_m", the eight corners (null when
    // absent) and "is_default"; the overrides replace the pitch's own club and team.
    QJsonObject toJson(std::optional<qint64> overrideClubId = std::nullopt,
                       std::optional<qint64> overrideTeamId = std::nullopt) const;
    QCborMap toOrderedJson(std::optional<qint64> overrideClubId = std::nullopt,
                           std::optional<qint64> overrideTeamId = std::nullopt) const;

    friend bool operator==(const TrackerFieldModel &, const TrackerFieldModel &) = default;
};

// A GPS tracker or heart-rate belt registered on the server for a team.
struct TrackerDeviceModel
{
    std::optional<qint64> id;
    std::optional<qint64> clubId;
    std::optional<qint64> teamId;
    std::optional<qint64> playerId; // the bound player
    QString deviceUuid;
    QString deviceName = QStringLiteral("Трекер");
    std::optional<qint64> batteryPercent;
    bool isNearby = false; // marked nearby and seen within the last 90 s
    std::optional<QString> playerName;

    static TrackerDeviceModel fromJson(const QCborMap &json);

    friend bool operator==(const TrackerDeviceModel &, const TrackerDeviceModel &) = default;
};

// A player who can be bound to devices and shown in live views.
struct TrackerPlayerOption
{
    qint64 id = 0;
    QString name = QStringLiteral("Игрок");
    std::optional<QString> displayName;
    std::optional<QString> avatar;
    std::optional<QString> number; // shirt number
    std::optional<QString> position;
    QList<qint64> identityIds; // every id the player may appear under, distinct, in order

    bool hasIdentity(qint64 candidate) const { return identityIds.contains(candidate); }

    static TrackerPlayerOption fromJson(const QCborMap &json);
    // "id", "name", "display_name", "avatar", "number", "position" (null when absent),
    // "identity_ids".
    QJsonObject toJson() const;
    QCborMap toOrderedJson() const;

    // "Ivanov Ivan" from "Ivan Ivanov": the last word moves to the front.
    static QString legacySurnameFirst(const QString &text);

    friend bool operator==(const TrackerPlayerOption &, const TrackerPlayerOption &) = default;
};

// One recorded tracker session as the server lists it.
struct TrackerSessionModel
{
    qint64 id = 0;
    std::optional<qint64> playerId;
    std::optional<QString> playerName;
    QString deviceName = QStringLiteral("Трекер");
    QString source;
    QString title = QStringLiteral("Сессия");
    QString createdAt; // the server's time as sent
    QString processingStatus = QStringLiteral("new");
    double distanceM = 0.0;
    double maxSpeedKmh = 0.0; // 0 when the server's value is implausible (above 36 km/h)
    double avgSpeedKmh = 0.0;
    double meteragePerMin = 0.0;
    double hsrDistanceM = 0.0;
    double hirDistanceM = 0.0;
    double vhirDistanceM = 0.0;
    double sprintDistanceM = 0.0;
    qint64 sprintCount = 0;
    qint64 accelCount = 0;
    qint64 decelCount = 0;
    qint64 durationSec = 0;
    double loadScore = 0.0;
    double loadPerMin = 0.0;
    bool personalSession = false;
    qint64 heartRateSamplesCount = 0;
    qint64 polarDurationSec = 0; // seconds of heart-rate work
    qint64 gpsDurationSec = 0;   // seconds of GPS work
    qint64 participantsCount = 0;
    QList<qint64> participantIds;    // distinct, first-seen order
    QStringList participantNames;    // distinct ignoring case, first-seen order
    QString sessionGroupKey;         // shared by the sessions of one team training

    static TrackerSessionModel fromJson(const QCborMap &json);

    friend bool operator==(const TrackerSessionModel &, const TrackerSessionModel &) = default;
};

// The values a named speed preset stands for.
struct TrackerSpeedPreset
{
    QString name;  // "u13", "u17", "pro"
    QString title; // "U13 / Академия" ...
    double jogRuleMps = 0.0;
    double mediumRuleMps = 0.0;
    double highRuleMps = 0.0;
    double sprintRuleMps = 0.0;
    double accelerationRuleMps2 = 0.0;
};

// A team's speed and acceleration thresholds.
struct TrackerSpeedSettings
{
    QString preset = QStringLiteral("youth");
    double jogRuleMps = 1.2;
    double mediumRuleMps = 3.0;
    double highRuleMps = 5.0;
    double sprintRuleMps = 5.5;
    double sprintTimeSec = 2.0;
    double accelerationRuleMps2 = 0.3;
    bool isSprintTraceMode = true;

    static TrackerSpeedSettings fromJson(const QCborMap &json);
    // The eight keys in the order of the fields, the preset normalised, the flag a boolean.
    QJsonObject toJson() const;
    QCborMap toOrderedJson() const;
    // A copy with the given preset and thresholds; sprint time and trace mode kept.
    TrackerSpeedSettings copyWith(const QString &preset, double accelerationRuleMps2, double highRuleMps,
                                  double jogRuleMps, double mediumRuleMps, double sprintRuleMps) const;

    // Any value to a preset name: known aliases map to "u13", "u17", "pro", "custom",
    // "youth"; other texts are reduced to [a-z0-9_-] and 24 characters.
    static QString normalizePreset(const QCborValue &value);
    static QString normalizePreset(const QString &value);
    // The title shown for a preset ("Юношеский" for "youth" and unknown names).
    static QString presetTitle(const QString &preset);
    // The values of "u13", "u17" and "pro"; none for "custom", "youth" and others.
    static std::optional<TrackerSpeedPreset> presetValues(const QString &preset);

    friend bool operator==(const TrackerSpeedSettings &, const TrackerSpeedSettings &) = default;
};

// One player's load over a period.
struct TrackerPlayerLoadRow
{
    std::optional<qint64> playerId;
    QString playerName = QStringLiteral("Игрок");
    std::optional<QString> photo;
    qint64 sessionsCount = 0;
    double distanceM = 0.0;
    double avgSpeedKmh = 0.0;
    double maxSpeedKmh = 0.0;
    double highSpeedDistanceM = 0.0;
    double sprintDistanceM = 0.0;
    qint64 sprintCount = 0;
    qint64 accelerationCount = 0;
    qint64 decelerationCount = 0;
    double loadScore = 0.0;

    static TrackerPlayerLoadRow fromJson(const QCborMap &json);

    friend bool operator==(const TrackerPlayerLoadRow &, const TrackerPlayerLoadRow &) = default;
};

// One heat-map cell in pitch coordinates.
struct TrackerHeatPoint
{
    double x = 0.0; // along the length
    double y = 0.0; // along the width
    double value = 1.0;

    static TrackerHeatPoint fromJson(const QCborMap &json);

    friend bool operator==(const TrackerHeatPoint &, const TrackerHeatPoint &) = default;
};

// A team's dashboard.
struct TrackerDashboardModel
{
    QCborMap summary; // as the server sent it
    QList<TrackerPlayerLoadRow> players;

    // Fails when "summary" is present and not an object, or "players" is present and not a
    // list of objects.
    static Result<TrackerDashboardModel> fromJson(const QCborMap &json);

    friend bool operator==(const TrackerDashboardModel &, const TrackerDashboardModel &) = default;
};

// A point of a track on the geographic map.
struct TrackerGeoPoint
{
    double lat = 0.0; // degrees
    double lon = 0.0; // degrees
    qint64 timeMs = 0; // epoch milliseconds
    double speedKmh = 0.0;
    bool breakBefore = false; // a gap in the recording precedes this point

    // Finite, within ±90 / ±180 and not exactly (0, 0).
    bool isValid() const;
    // "lat", "lon", "time_ms", "speed_kmh" (0 when not finite) and, when set, "break_before".
    QJsonObject toJson() const;

    friend bool operator==(const TrackerGeoPoint &, const TrackerGeoPoint &) = default;
};

// One player's track on the geographic map.
struct TrackerGeoTrack
{
    static constexpr int maxDrawnPoints = 720;
    static constexpr qint64 maxInterpolationGapMs = 15000;

    QString id; // unique within one map
    QString name;
    std::optional<QString> avatar;
    QColor color;
    bool selected = false;
    QList<TrackerGeoPoint> points; // time order

    // The track as the map page draws it: "id", "name" (or "Игрок"), "avatar", "color"
    // ("#rrggbb"), "selected", "points" (the valid points up to the cursor, within the route
    // window when one is given, thinned) and "current" when there is a current point.
    QJsonObject toJson(std::optional<qint64> cursorTimeMs = std::nullopt,
                       std::optional<qint64> routeWindowMs = std::nullopt) const;
    QCborMap toOrderedJson(std::optional<qint64> cursorTimeMs = std::nullopt,
                           std::optional<qint64> routeWindowMs = std::nullopt) const;
    // The player's position at the cursor (the latest without one), interpolated between two
    // fixes less than 15 s apart; none without valid points.
    std::optional<TrackerGeoPoint> currentPoint(std::optional<qint64> cursorTimeMs = std::nullopt) const;
    // At most 720 points: every k-th from the first, and the last one.
    static QList<TrackerGeoPoint> downsample(const QList<TrackerGeoPoint> &points);

    friend bool operator==(const TrackerGeoTrack &, const TrackerGeoTrack &) = default;
};

// A server time: "2024-05-01 10:00:00" or ISO 8601; a time without a zone is UTC. None for
// empty, "null" or unreadable texts.
std::optional<QDateTime> trackerServerUtc(const QCborValue &value);

// The session to which a moment of a player's heart-rate recording belongs: the one session
// whose window (start included, stop excluded) holds the moment; none when no window or
// windows of several sessions hold it. `Segment` is the stored cardio window record
// (playerId, sessionId, startedAt, stoppedAt).
template <class Segment>
std::optional<qint64> trackerCardioSessionAt(const QList<Segment> &segments, qint64 playerId, const QDateTime &moment)
{
    std::optional<qint64> found;
    for (const Segment &segment : segments) {
        if (segment.playerId != playerId || segment.sessionId <= 0)
            continue;
        if (!(segment.startedAt <= moment && moment < segment.stoppedAt))
            continue;
        if (found && *found != segment.sessionId)
            return std::nullopt;
        found = segment.sessionId;
    }
    return found;
}
