#pragma once

#include "tests/support/scripted_http_server.h"

#include <QCborMap>
#include <QCborValue>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace platform {
class KeyValueStore;
}

namespace testing {

// Collects the bracketed log lines ("[TAG] ...") the code under test writes while it lives;
// any other line goes on to the handler that was installed before. A capture of every line
// takes Qt's own messages too, for a test that a secret appears in no line at all.
class LogCapture
{
public:
    enum class Lines { Tagged, Every };

    explicit LogCapture(Lines lines = Lines::Tagged);
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &lines() const { return m_lines; }
    // The lines that contain `text`.
    QStringList matching(const QString &text) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    Lines m_taken;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// A record built in place, keys in the order given: map({{"id", 5}, {"name", "x"}}).
QCborMap map(std::initializer_list<std::pair<QString, QCborValue>> entries);

// The JSON body of a request with its key order and number kinds as sent; empty when the
// body is not a JSON object.
QCborMap orderedBody(const RecordedRequest &request);
// The keys of a map, in order.
QStringList keysOf(const QCborMap &map);

// The bytes of a file under tests/data; a missing file ends the run, as the tree is broken.
QByteArray dataBytes(const QString &relativePath);

// Every key of a preferences store with its value, to compare the store before and after.
QVariantMap storeValues(const platform::KeyValueStore &store);

// Runs a coroutine to its end while the event loop turns (its result type need not be
// default-constructible, unlike QCoro::waitFor's).
template <class T>
std::optional<T> finishTask(QCoro::Task<T> &&task)
{
    std::optional<T> result;
    QEventLoop loop;
    QObject context;
    QCoro::connect(std::move(task), &context, [&result, &loop](T value) {
        result = std::move(value);
        loop.quit();
    });
    if (!result)
        loop.exec();
    return result;
}

// Lets what `server` has sent so far reach the client: Qt reads every connection of the
// network manager on one thread, so a request sent after that and awaited is read behind it.
// Waits on the exchange, never on the wall clock.
void settle(const ScriptedHttpServer &server);

// The network replies of this thread that have not finished yet.
int unfinishedReplies();
// Turns the event loop until at most `heldBack()` replies are unfinished (those a test server
// leaves unanswered on purpose), waiting on the exchanges themselves, at most `limit` of wall
// time; true when they got there. For tests whose time limits run on the test clock: the
// exchanges move on wall time in Qt's network thread, the test clock only when told.
bool waitForReplies(const std::function<int()> &heldBack, std::chrono::milliseconds limit);

} // namespace testing
