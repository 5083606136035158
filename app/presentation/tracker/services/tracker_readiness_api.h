#pragma once

#include "core/result.h"

#include <QCborMap>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

// A player's performance profile: personal speed and acceleration thresholds and how they
// are chosen ("manual", "history" or "team").
struct TrackerPerformanceProfile
{
    qint64 playerId = 0;
    QString thresholdMode = QStringLiteral("team");
    std::optional<double> hsrThresholdKmh;
    std::optional<double> sprintThresholdKmh;
    double accelerationThresholdMps2 = 1.8;
    double decelerationThresholdMps2 = 1.8;
    std::optional<double> referenceMaxSpeedKmh;
    QList<qint64> matchSessionIds; // distinct, above 0, ascending
    QString updatedAt;

    // `playerId` stands in when the map names no player.
    static TrackerPerformanceProfile fromJson(const QCborMap &json, qint64 playerId);
    // Every field but "updated_at", the mode normalised.
    QJsonObject toJson() const;
    QCborMap toOrderedJson() const;
    // Absent arguments keep the current values.
    TrackerPerformanceProfile copyWith(std::optional<QString> thresholdMode = std::nullopt,
                                       std::optional<double> hsrThresholdKmh = std::nullopt,
                                       std::optional<double> sprintThresholdKmh = std::nullopt,
                                       std::optional<double> accelerationThresholdMps2 = std::nullopt,
                                       std::optional<double> decelerationThresholdMps2 = std::nullopt,
                                       std::optional<double> referenceMaxSpeedKmh = std::nullopt,
                                       std::optional<QList<qint64>> matchSessionIds = std::nullopt) const;

    friend bool operator==(const TrackerPerformanceProfile &, const TrackerPerformanceProfile &) = default;
};

// A player's daily wellness check-in. Scales run 1..5, pain and exertion 0..10.
struct TrackerReadinessCheckin
{
    qint64 playerId = 0;
    QString checkinDate;
    bool hasEntry = false; // the server had a check-in for that day
    double sleepHours = 8.0;
    int sleepQuality = 3;
    int fatigue = 3;
    int muscleSoreness = 2;
    int stress = 2;
    int mood = 3;
    int pain = 0;
    int rpe = 0; // rating of perceived exertion
    std::optional<qint64> rpeSessionId; // the recording the rating refers to
    QString note;
    QString updatedAt;

    // `date` and `playerId` stand in when the map names none.
    static TrackerReadinessCheckin fromJson(const QCborMap &json, const QString &date, qint64 playerId);
    // Every field but `hasEntry` and "updated_at".
    QJsonObject toJson() const;
    QCborMap toOrderedJson() const;
    // Absent arguments keep the current values; `clearRpeSessionId` drops the recording.
    // Values are not clamped.
    TrackerReadinessCheckin copyWith(std::optional<bool> hasEntry = std::nullopt,
                                     std::optional<double> sleepHours = std::nullopt,
                                     std::optional<int> sleepQuality = std::nullopt,
                                     std::optional<int> fatigue = std::nullopt,
                                     std::optional<int> muscleSoreness = std::nullopt,
                                     std::optional<int> stress = std::nullopt, std::optional<int> mood = std::nullopt,
                                     std::optional<int> pain = std::nullopt, std::optional<int> rpe = std::nullopt,
                                     std::optional<qint64> rpeSessionId = std::nullopt,
                                     std::optional<QString> note = std::nullopt, bool clearRpeSessionId = false) const;

    friend bool operator==(const TrackerReadinessCheckin &, const TrackerReadinessCheckin &) = default;
};

struct TrackerReadinessRemoteSnapshot
{
    TrackerPerformanceProfile profile;
    TrackerReadinessCheckin checkin;

    friend bool operator==(const TrackerReadinessRemoteSnapshot &, const TrackerReadinessRemoteSnapshot &) = default;
};

// The outcome of a readiness request. "Unavailable" (the server answered 404: its readiness
// module is not installed) is told apart from other failures, since callers then work with
// local defaults and report nothing.
template <class T>
class TrackerReadinessResult
{
public:
    TrackerReadinessResult(T value)
        : m_value(std::move(value))
    {
    }
    TrackerReadinessResult(Result<T> result)
        : m_error(result.error())
    {
        if (result)
            m_value = std::move(result).value();
    }

    static TrackerReadinessResult unavailable()
    {
        TrackerReadinessResult result = failure(unavailableMessage());
        result.m_unavailable = true;
        return result;
    }
    static TrackerReadinessResult failure(QString message)
    {
        return TrackerReadinessResult(Result<T>::failure(std::move(message)));
    }
    static QString unavailableMessage() { return QStringLiteral("Серверный модуль готовности ещё не установлен"); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    bool isUnavailable() const { return m_unavailable; }
    const T &value() const & { return *m_value; }
    const T *operator->() const { return &*m_value; }
    const T &operator*() const { return *m_value; }
    const QString &error() const { return m_error; }

private:
    std::optional<T> m_value;
    QString m_error;
    bool m_unavailable = false;
};

// Client of the tracker server's readiness module: performance profiles and daily
// check-ins of players. Unlike the other tracker clients it examines the HTTP status.
class TrackerReadinessApi
{
public:
    static constexpr std::chrono::milliseconds timeout{12000};

    // The tracker API base from the settings.
    TrackerReadinessApi();
    explicit TrackerReadinessApi(QString baseUrl);

    const QString &baseUrl() const { return m_baseUrl; }

    // `referenceDate` is "YYYY-MM-DD".
    QCoro::Task<TrackerReadinessResult<TrackerReadinessRemoteSnapshot>> load(qint64 clubId, qint64 playerId,
                                                                            QString referenceDate, qint64 teamId);
    QCoro::Task<TrackerReadinessResult<QHash<qint64, TrackerReadinessRemoteSnapshot>>> loadTeam(qint64 clubId,
                                                                                               QString referenceDate,
                                                                                               qint64 teamId);
    // The profile as the server stored it.
    QCoro::Task<TrackerReadinessResult<TrackerPerformanceProfile>> saveProfile(qint64 clubId,
                                                                              TrackerPerformanceProfile profile,
                                                                              qint64 teamId, qint64 userId);
    // The check-in as the server stored it.
    QCoro::Task<TrackerReadinessResult<TrackerReadinessCheckin>> saveCheckin(TrackerReadinessCheckin checkin,
                                                                            qint64 clubId, qint64 teamId,
                                                                            qint64 userId);

private:
    QCoro::Task<TrackerReadinessResult<QCborMap>> get(QString path, QList<QPair<QString, QString>> query);
    QCoro::Task<TrackerReadinessResult<QCborMap>> post(QCborMap body);

    QString m_baseUrl;
};
