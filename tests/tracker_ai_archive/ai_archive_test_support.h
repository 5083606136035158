#pragma once

#include "tests/support/manual_clock.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/test_helpers.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace ai_archive_testing {

inline const QString reportPath = QStringLiteral("/api/tracker/get_training_report.php");
inline const QString workspacePath = QStringLiteral("/api/workspace/index.php");
inline const QString chatPath = QStringLiteral("/api/ai/v1/assistant/chat");
inline const QString eventsPath = QStringLiteral("/api/get_team_events.php");
inline const QString personalSessionsPath = QStringLiteral("/api/tracker/player_get_sessions.php");
inline const QString personalPointsPath = QStringLiteral("/api/tracker/player_get_session_points.php");
inline const QString heartRateSummaryPath = QStringLiteral("/api/tracker/get_tracker_heart_rate_summary.php");

// The log capture, records built in place, the ordered body of a request and the keys of a
// map are the shared test helpers.
using testing::keysOf;
using testing::LogCapture;
using testing::map;
using testing::orderedBody;

// A list built in place: list({1, "two"}).
QCborArray list(std::initializer_list<QCborValue> values);
// A JSON reply written with the map's key order and number kinds.
testing::ScriptedReply reply(const QCborValue &value, int status = 200);
// {"success": true} followed by the given entries.
testing::ScriptedReply ok(std::initializer_list<std::pair<QString, QCborValue>> entries = {});
// {"success": false, "message": message}
testing::ScriptedReply refusal(const QString &message);
// A file of tests/data/ read as text.
QString dataText(const QString &relativePath);

// The action of a workspace request: its query's "action" or its body's.
QString actionOf(const testing::RecordedRequest &request);
// The actions of all workspace requests, in order.
QStringList workspaceActions(const testing::ScriptedHttpServer &server);
QList<testing::RecordedRequest> workspaceRequests(const testing::ScriptedHttpServer &server, const QString &action);

// Records the test time at which each request to a path arrived.
class ArrivalClock : public QObject
{
public:
    ArrivalClock(testing::ScriptedHttpServer &server, const testing::ManualClock &clock);
    // Test times (ms) of the requests to `path`, in order.
    QList<qint64> times(const QString &path) const;
    // Differences between consecutive arrivals.
    QList<qint64> gaps(const QString &path) const;

private:
    QList<std::pair<QString, qint64>> m_arrivals;
};

// The document workspace endpoint played with state: bootstrap gives what earlier writes
// stored, create_node refuses an id it already holds (as the server does), update_node
// replaces, save_document keeps the body, link_document records the link. Every write is
// stamped with a server time one second later than the one before.
class FakeWorkspace
{
public:
    explicit FakeWorkspace(testing::ScriptedHttpServer &server);

    QList<QCborMap> nodes;                           // rows as bootstrap returns them
    QMap<QString, QString> documents;                // bodies by client uid
    QHash<QString, QList<QCborMap>> entityDocuments; // by "entity_type:entity_id"
    QList<QCborMap> attachments;                     // of every entity
    QHash<QString, QCborMap> loadableDocuments;      // load_document replies by client uid
    QList<QCborMap> links;                           // link_document bodies, in order

    // Asked first for every request; a reply it gives is sent instead of the workspace's.
    std::function<std::optional<testing::ScriptedReply>(const QString &action, const QCborMap &body,
                                                        const testing::RecordedRequest &request)>
        intercept;

    // The analysis nodes held (payload marked as an analysis).
    QList<QCborMap> analysisNodes() const;

private:
    testing::ScriptedReply answer(const testing::RecordedRequest &request);
    QString nextStamp();

    int m_writes = 0;
};

// Runs a coroutine to its end while the event loop turns.
template <class T>
std::optional<T> finish(QCoro::Task<T> &&task)
{
    return testing::finishTask(std::move(task));
}

// Runs a coroutine to its end while test time moves on: after each short real wait (in
// which replies arrive) the clock advances by `step`, so waits and time limits of the
// application pass in test time.
template <class T>
std::optional<T> finishInTestTime(QCoro::Task<T> &&task, testing::ManualClock &clock,
                                  std::chrono::milliseconds step = std::chrono::milliseconds(50))
{
    std::optional<T> result;
    QObject context;
    QCoro::connect(std::move(task), &context, [&result](T value) { result = std::move(value); });
    QElapsedTimer guard;
    guard.start();
    while (!result && guard.elapsed() < 60000) {
        QTest::qWait(1);
        if (!result)
            clock.advance(step);
    }
    return result;
}

} // namespace ai_archive_testing
