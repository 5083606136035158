#pragma once

#include "core/result.h"
#include "presentation/tracker/models/action_tracker_protocol.h"
#include "presentation/tracker/models/tracker_pro_models.h"

#include <QCborMap>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

struct HttpResponse;

// A date and clock-time window of the analytics loads: "YYYY-MM-DD" and "HH:mm"; blank
// values are left out of the request.
struct TrackerTimeFilter
{
    QString date;
    QString fromTime;
    QString toTime;
};

struct TrackerSessionsQuery
{
    std::optional<qint64> playerId;
    QString date;
    QString fromTime;
    QString toTime;
    std::optional<int> limit;
    QString sessionKind; // "personal", "team", "all"; anything else asks for no kind
};

struct TrackerPointsQuery
{
    QString date;
    QString fromTime;
    QString toTime;
    int limit = 5000;
};

struct TrackerHeartRateQuery
{
    QList<qint64> sessionIds;
    QString date;
    QString fromTime;
    QString toTime;
};

// Client of the tracker server's JSON interface. Workspace operations (pitches, devices,
// players, settings, saves) fail with a message for the user. Analytics operations never
// fail on their own: they print a "[TRACKER_ANALYTICS_API]" line and give an empty result,
// and the first five read through a 45 s cache of at most 80 replies per instance.
// The server's envelope is its own: the body is read from its first "{", the HTTP status is
// not examined, and only "success": false or "status": "error" mark a failure.
// The instance must outlive the operations it started.
class ZorevizIruApi
{
public:
    static constexpr std::chrono::milliseconds getTimeout{25000};
    static constexpr std::chrono::milliseconds postTimeout{35000};
    static constexpr qint64 cacheLifetimeMs = 45000;
    static constexpr int cacheCapacity = 80;

    // The tracker API base from the settings.
    ZorevizIruApi();
    explicit ZorevizIruApi(QString baseUrl);
    virtual ~ZorevizIruApi();

    ZorevizIruApi(const ZorevizIruApi &) = delete;
    ZorevizIruApi &operator=(const ZorevizIruApi &) = delete;

    const QString &baseUrl() const { return m_baseUrl; }

    // --- Workspace operations ---
    QCoro::Task<Result<QList<TrackerFieldModel>>> loadFields(qint64 teamId);
    QCoro::Task<Result<QList<TrackerDeviceModel>>> loadDevices(qint64 teamId);
    // Options with an id above 0, from "players" or else "data".
    virtual QCoro::Task<Result<QList<TrackerPlayerOption>>> loadPlayers(qint64 teamId);
    QCoro::Task<Result<TrackerSpeedSettings>> loadSettings(qint64 teamId);
    QCoro::Task<Status> saveSettings(TrackerSpeedSettings settings, qint64 teamId);
    // The reply; the saved pitch's id is read with savedFieldId().
    QCoro::Task<Result<QCborMap>> saveField(qint64 clubId, TrackerFieldModel field, qint64 teamId);
    QCoro::Task<Result<QCborMap>> deleteField(qint64 fieldId, qint64 teamId);
    // Binds the device to the player, or unbinds it when no player is given.
    QCoro::Task<Status> registerOrBindDevice(std::optional<qint64> batteryPercent, qint64 clubId, QString deviceName,
                                             QString deviceUuid, std::optional<qint64> playerId, qint64 teamId);
    // The reply; the number of removed records is "deleted", else "affected".
    QCoro::Task<Result<QCborMap>> forgetServerDevice(std::optional<qint64> deviceId, QString deviceName,
                                                     QString deviceUuid, qint64 teamId);
    QCoro::Task<Result<QCborMap>> processSession(qint64 sessionId);
    // Uploads a recording downloaded from a tracker; the reply names the new session
    // (savedSessionId()).
    QCoro::Task<Result<QCborMap>> saveGpsSession(qint64 clubId, QString deviceName, QString deviceUuid,
                                                 std::optional<qint64> fieldId, std::optional<qint64> playerId,
                                                 QList<ActionTrackerGpsPoint> points, ActionTrackerRecord record,
                                                 qint64 teamId);

    // --- Analytics operations ---
    // These two never fail here; a derived client restricted to one player's data may.
    virtual QCoro::Task<Result<QList<TrackerSessionModel>>> loadSessions(qint64 teamId, TrackerSessionsQuery query = {});
    virtual QCoro::Task<Result<QList<ActionTrackerGpsPoint>>> loadSessionPoints(std::optional<qint64> playerId,
                                                                                std::optional<qint64> sessionId,
                                                                                qint64 teamId,
                                                                                TrackerPointsQuery query = {});
    virtual QCoro::Task<QList<TrackerHeatPoint>> loadHeatmap(qint64 teamId, std::optional<qint64> playerId = std::nullopt,
                                                             std::optional<qint64> sessionId = std::nullopt,
                                                             TrackerTimeFilter filter = {});
    virtual QCoro::Task<TrackerDashboardModel> loadDashboard(qint64 teamId, TrackerTimeFilter filter = {});
    // The whole reply object.
    virtual QCoro::Task<QCborMap> loadHeartRateSummary(std::optional<qint64> playerId, std::optional<qint64> sessionId,
                                                       QString sessionKind, qint64 teamId,
                                                       TrackerHeartRateQuery query = {});
    // Heart rate of one training from its report: "success", "summary", "players",
    // "timeline", "source"; an empty object when there is none.
    virtual QCoro::Task<QCborMap> loadTrainingReportHeartRate(std::optional<qint64> playerId, qint64 sessionId,
                                                              qint64 teamId);
    QCoro::Task<QList<QCborMap>> loadLiveReplayEvents(qint64 teamId);

    // --- Reading replies ---
    // The saved pitch's id: "field_id", "data.field_id", "id", "data.id", "field.id" or
    // "data.field.id"; none when absent.
    static std::optional<qint64> savedFieldId(const QCborMap &reply);
    // The new session's id ("session_id", else "existing_session_id"), and whether the server
    // already had it.
    static qint64 savedSessionId(const QCborMap &reply);
    static bool sessionAlreadyExisted(const QCborMap &reply);

    // The server's envelope: trimmed body read from its first "{"; a failure when "success"
    // is false or "status" is "error" ("message", default "Ошибка API", then ": " and the
    // trimmed "error"). `emptyBodyMessage` is the text for a blank body.
    static Result<QCborMap> decodeReply(const HttpResponse &response, const QString &emptyBodyMessage);
    static Result<QCborMap> decodeReply(const HttpResponse &response);
    // The same envelope for the live clients, where a refused write must never count as
    // stored: a status from 400 fails too, with the body's error text ("message", then ": "
    // and "error") when its object carries one, else "Сервер ответил ошибкой HTTP " + status.
    static Result<QCborMap> decodeLiveReply(const HttpResponse &response, const QString &emptyBodyMessage);

    // Keeps a session's points when a reply also holds points of other players or sessions;
    // see the definition for the rules.
    static QList<QCborMap> sanitizeSessionPointRows(const QList<QCborMap> &rows, qint64 sessionId, qint64 playerId);
    // An ActionTrackerGpsPoint from a server row; the requested ids fill in missing ones.
    static ActionTrackerGpsPoint pointFromRow(const QCborMap &row, std::optional<qint64> sessionId,
                                              std::optional<qint64> playerId);

    int cacheSize() const { return m_cache.size(); }

protected:
    QUrl endpoint(QStringView path, const QList<QPair<QString, QString>> &query = {}) const;
    QCoro::Task<Result<QCborMap>> get(QUrl url);
    QCoro::Task<Result<QCborMap>> post(QUrl url, QCborMap body);
    // Through the 45 s cache, falling back to a stale reply when a refresh fails.
    QCoro::Task<Result<QCborMap>> getAnalyticsCached(QUrl url);

private:
    struct CacheEntry
    {
        QString url;
        QCborMap payload;
        qint64 fetchedAtMs = 0;
    };

    QString m_baseUrl;
    QList<CacheEntry> m_cache; // insertion order
};
