#pragma once

#include "tests/support/scripted_http_server.h"

#include <QCborMap>
#include <QEventLoop>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace workspace_testing {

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
