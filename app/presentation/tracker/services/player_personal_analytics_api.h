#pragma once

#include "presentation/tracker/services/player_personal_tracker_api.h"
#include "presentation/tracker/services/tracker_pro_api.h"

#include <optional>

// The tracker client as a player sees it: the analytics operations return only this
// player's own (personal) trainings, points and heart rate, so that the coach's analytics
// screens can show a player his own data. Sessions and points come from the personal Live
// endpoints and, unlike the team client's, their failures reach the caller.
class PlayerPersonalAnalyticsApi : public ZorevizIruApi
{
public:
    static constexpr int pointsPerSession = 5000;
    static constexpr int sessionsForPoints = 120;
    static constexpr int newestSessionsWithPoints = 12;
    // Used when a caller gives no limit for the session list.
    static constexpr int defaultSessionLimit = 120;

    // `playerId` is the player whose data is shown: the user himself when none is given.
    explicit PlayerPersonalAnalyticsApi(qint64 userId, std::optional<qint64> playerId = std::nullopt);
    PlayerPersonalAnalyticsApi(qint64 userId, std::optional<qint64> playerId, QString baseUrl);

    qint64 userId() const { return m_userId; }
    qint64 playerId() const { return m_playerId; }

    QCoro::Task<Result<QList<TrackerPlayerOption>>> loadPlayers(qint64 teamId) override;
    // The player's personal sessions, newest first; the query's player and kind are ignored.
    QCoro::Task<Result<QList<TrackerSessionModel>>> loadSessions(qint64 teamId, TrackerSessionsQuery query = {}) override;
    // The player's own points of one session, or of his twelve newest sessions in time order.
    QCoro::Task<Result<QList<ActionTrackerGpsPoint>>> loadSessionPoints(std::optional<qint64> playerId,
                                                                        std::optional<qint64> sessionId, qint64 teamId,
                                                                        TrackerPointsQuery query = {}) override;
    QCoro::Task<QList<TrackerHeatPoint>> loadHeatmap(qint64 teamId, std::optional<qint64> playerId = std::nullopt,
                                                     std::optional<qint64> sessionId = std::nullopt,
                                                     TrackerTimeFilter filter = {}) override;
    QCoro::Task<TrackerDashboardModel> loadDashboard(qint64 teamId, TrackerTimeFilter filter = {}) override;
    QCoro::Task<QCborMap> loadHeartRateSummary(std::optional<qint64> playerId, std::optional<qint64> sessionId,
                                               QString sessionKind, qint64 teamId,
                                               TrackerHeartRateQuery query = {}) override;
    QCoro::Task<QCborMap> loadTrainingReportHeartRate(std::optional<qint64> playerId, qint64 sessionId,
                                                      qint64 teamId) override;

    // A session row belongs to the player when it names no one, or names him or the user.
    bool rowBelongsToPersonalPlayer(const QCborMap &row) const;
    bool pointBelongsToPersonalPlayer(const ActionTrackerGpsPoint &point) const;
    // Whether a creation time falls within the clock-time window (bounds included).
    static bool matchesTime(const QString &createdAt, const QString &fromTime, const QString &toTime);
    // "08:30" → 510; none for a blank text or one without two whole parts.
    static std::optional<int> clockMinutes(const QString &text);

private:
    QCoro::Task<Result<QList<ActionTrackerGpsPoint>>> loadOwnPoints(qint64 sessionId, qint64 teamId);

    qint64 m_userId = 0;
    qint64 m_playerId = 0;
    PlayerPersonalTrackerApi m_personal;
};
