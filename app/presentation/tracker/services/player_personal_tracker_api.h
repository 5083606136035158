#pragma once

#include "core/result.h"
#include "presentation/tracker/live/tracker_live_models.h"
#include "presentation/tracker/models/action_tracker_protocol.h"
#include "presentation/tracker/services/tracker_live_requests.h"

#include <QCborMap>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

struct HeartRateSample;

// Client of the tracker server's personal Live endpoints: a player's own Live (start,
// heartbeats, points, heart-rate samples, the place of the training, stop), its live state,
// and the player's recordings with their points. Bodies go out without their top-level null
// values; truth values as 1 and 0. Replies use the tracker server's envelope (read from the
// first "{"); a status from 400 fails as well, with the body's error text when it has one,
// else "Сервер ответил ошибкой HTTP " + status, so a refused point is never taken as stored.
// Failures reach the caller with their message; nothing is retried here.
class PlayerPersonalTrackerApi
{
public:
    static constexpr std::chrono::milliseconds getTimeout{25000};
    static constexpr std::chrono::milliseconds postTimeout{30000};

    // The tracker API base from the settings.
    PlayerPersonalTrackerApi();
    explicit PlayerPersonalTrackerApi(QString baseUrl);

    const QString &baseUrl() const { return m_requests.baseUrl(); }

    // The new live session's id ("live_session_id", else "id", as decimal text); 0 when absent.
    // The user id goes out as "user_id" and "owner_user_id"; no pitch is sent.
    QCoro::Task<Result<qint64>> startLiveSession(QString activityType, std::optional<qint64> batteryPercent,
                                                 std::optional<qint64> clubId, QString deviceName, QString deviceUuid,
                                                 bool fieldRequired, qint64 playerId, QString source, qint64 teamId,
                                                 qint64 userId);
    // The reply: "session_id" (else "final_session_id") and "heart_rate_summary".
    QCoro::Task<Result<QCborMap>> stopLiveSession(qint64 liveSessionId, qint64 teamId, qint64 userId);
    // The snapshot goes as it is; its "activity_type", when set, is also copied to the top.
    QCoro::Task<Status> heartbeatLiveSession(qint64 liveSessionId, QCborMap snapshot, QString statusText,
                                             qint64 teamId, qint64 userId);
    // "activity_type" only when not blank; never a "session_id".
    QCoro::Task<Result<QCborMap>> saveHeartRateSample(QString activityType, std::optional<qint64> clubId,
                                                      qint64 liveSessionId, qint64 playerId,
                                                      const HeartRateSample &sample, qint64 teamId, qint64 userId);
    // The payload's keys, then "owner_user_id", "personal_session" and "activity_type".
    QCoro::Task<Result<QCborMap>> saveLivePoint(std::optional<QString> activityType, TrackerLivePointPayload payload,
                                                qint64 userId);
    // The same upload from the payload's keys as its toJson() wrote them (a point kept on disk).
    QCoro::Task<Result<QCborMap>> saveLivePoint(std::optional<QString> activityType, QCborMap point, qint64 userId);
    QCoro::Task<Result<QCborMap>> updateSessionEnvironment(qint64 liveSessionId, double latitude, double longitude);

    // The player's live rows ("sessions", non-objects skipped).
    QCoro::Task<Result<QList<TrackerLiveSessionModel>>> loadPlayerLiveState(qint64 playerId, qint64 teamId,
                                                                           qint64 userId);
    // The rows of "sessions", else "items"; the limit is kept within 1..500, a blank date
    // is left out.
    QCoro::Task<Result<QList<QCborMap>>> loadSessions(int limit, qint64 playerId, qint64 teamId, qint64 userId,
                                                      QString date = {});
    // The points of one recording (all of the owner's when `sessionId` is not above 0); the
    // limit is kept within 50..15000; points without a position are left out.
    QCoro::Task<Result<QList<ActionTrackerGpsPoint>>> loadSessionPoints(int limit, qint64 sessionId, qint64 teamId,
                                                                        qint64 userId);

    // A point row of the personal endpoints.
    static std::optional<ActionTrackerGpsPoint> pointFromRow(const QCborMap &row);

private:
    QCoro::Task<Result<QCborMap>> get(QString path, QueryItems query) const;
    QCoro::Task<Result<QCborMap>> post(QString path, QCborMap body) const;

    TrackerLiveRequests m_requests;
};
