#pragma once

#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_preferences.h"

#include <QCborMap>
#include <QEventLoop>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace workspace_testing {

// A test class whose every test function gets a fresh preferences file pointed at a fresh
// scripted server (built in init(), dropped in cleanup()). A class with more to set up calls
// these from its own init() and cleanup().
class ServerTestCase : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<testing::TemporaryPreferences> m_preferences;
    std::unique_ptr<testing::ScriptedHttpServer> m_server;

protected Q_SLOTS:
    void init();
    void cleanup();
};

// A path under the scripted server's API base: api("/get_player.php").
QString api(const char *path);
// The values of one key in every row, as text.
QStringList column(const QList<QCborMap> &rows, const QString &key);

// Collects the debug lines the workspace clients write while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &lines() const { return m_lines; }
    // The lines that contain `text`.
    QStringList matching(const QString &text) const;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

struct MultipartPart
{
    QString name;
    QString fileName; // null for a text field
    QByteArray data;
};

// The parts of a multipart/form-data request body, in order.
QList<MultipartPart> multipartParts(const testing::RecordedRequest &request);
QStringList partNames(const QList<MultipartPart> &parts);
QString partText(const QList<MultipartPart> &parts, const QString &name);

// The JSON body with its key order and number kinds as sent.
QCborMap orderedBody(const testing::RecordedRequest &request);
QStringList keysOf(const QCborMap &map);
// "key=value" pairs of the raw query, decoded, in order.
QStringList queryPairs(const testing::RecordedRequest &request);
// The "key=value" pairs of a URL-encoded form body, decoded, in order.
QStringList formPairs(const testing::RecordedRequest &request);

// A record built in place: map({{"id", 5}, {"name", "x"}}).
QCborMap map(std::initializer_list<std::pair<QString, QCborValue>> entries);

// Runs a coroutine to completion while the event loop turns (its result type need not be
// default-constructible, unlike QCoro::waitFor's).
template <class T>
T finish(QCoro::Task<T> &&task)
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
    return std::move(*result);
}

} // namespace workspace_testing
