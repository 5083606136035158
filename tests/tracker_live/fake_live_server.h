#pragma once

#include "tests/support/scripted_http_server.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// A tracker server for the team Live on 127.0.0.1, playing the live endpoints with state of its
// own: live sessions and the points they got, final sessions, recovery jobs with their staged
// and inserted points, leases and the debug log. Faults are switched per endpoint.
class FakeLiveServer
{
public:
    enum class Fault {
        none,
        away,     // the connection drops at once
        stall,    // no answer until the client gives up
        http500,  // status 500 with a JSON error
        html,     // an HTML error page
    };

    struct Session
    {
        qint64 id = 0;
        qint64 playerId = 0;
        QString deviceUuid;
        QString deviceName;
        QString status = QStringLiteral("active");
        qint64 finalSessionId = 0;
        QList<qint64> pointTimes; // "time_ms" of every point stored, in arrival order
    };

    struct Job
    {
        qint64 id = 0;
        qint64 liveSessionId = 0;
        qint64 finalSessionId = 0;
        qint64 playerId = 0;
        QString deviceUuid;
        QString deviceName;
        qint64 startedMs = 0;
        qint64 stoppedMs = 0;
        QJsonArray gaps;
        QString status = QStringLiteral("pending");
        QString message;
        QList<qint64> staged;
        QList<qint64> inserted;
        QJsonObject record;
    };

    FakeLiveServer();

    QString apiBase() const; // ".../api/tracker"
    testing::ScriptedHttpServer &http() { return m_http; }

    // Every endpoint whose path ends with `script` ("save_tracker_live_point.php", ...).
    void setFault(const QString &script, Fault fault) { m_faults.insert(script, fault); }
    void clearFaults() { m_faults.clear(); }
    // Stops answer without "final_session_id" (and without "session_id").
    void setStopWithoutFinalId(bool on) { m_stopWithoutFinalId = on; }
    void setJobIdZero(bool on) { m_jobIdZero = on; }
    void setLeaseBusy(bool on) { m_leaseBusy = on; }
    // The next start of one session is done on the server but its reply never comes.
    void loseNextSingleStartReply() { m_loseNextSingleStart = true; }
    // The next finalize stages its points and then fails on a lock wait.
    void failNextFinalizeOnLock() { m_failNextFinalizeOnLock = true; }

    // A job made by an earlier stop; its id is given here.
    qint64 addJob(Job job);

    const QMap<qint64, Session> &sessions() const { return m_sessions; }
    const QMap<qint64, Job> &jobs() const { return m_jobs; }
    QList<Session> sessionsOfPlayer(qint64 playerId) const;
    // Every point time the server holds for a player: live points of all its sessions and the
    // points inserted by recovery into its final sessions, without repeats, ascending.
    QList<qint64> pointTimesOfPlayer(qint64 playerId) const;
    int requestCount(const QString &script) const;
    QList<QJsonObject> bodies(const QString &script) const;
    QList<QString> debugMessages() const;

private:
    std::optional<testing::ScriptedReply> answer(const QString &script, const testing::RecordedRequest &request);
    testing::ScriptedReply startTeam(const QJsonObject &body);
    testing::ScriptedReply recovery(const testing::RecordedRequest &request);
    qint64 openSession(qint64 playerId, const QString &uuid, const QString &name);

    testing::ScriptedHttpServer m_http;
    QHash<QString, Fault> m_faults;
    QMap<qint64, Session> m_sessions;
    QMap<qint64, Job> m_jobs;
    QHash<QString, qint64> m_sessionByKey; // client session key + player: a repeated start reuses
    qint64 m_nextSessionId = 501;
    qint64 m_nextFinalId = 9001;
    qint64 m_nextJobId = 71;
    bool m_stopWithoutFinalId = false;
    bool m_jobIdZero = false;
    bool m_leaseBusy = false;
    bool m_loseNextSingleStart = false;
    bool m_failNextFinalizeOnLock = false;
};
