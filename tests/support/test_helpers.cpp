#include "tests/support/test_helpers.h"

#include "core/json/ordered_json.h"
#include "core/network/http_client.h"
#include "platform/key_value_store.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QNetworkReply>
#include <QTimer>

namespace testing {

namespace {

LogCapture *activeCapture = nullptr;

} // namespace

LogCapture::LogCapture(Lines lines)
    : m_taken(lines)
{
    activeCapture = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    activeCapture = nullptr;
}

QStringList LogCapture::matching(const QString &text) const
{
    QStringList found;
    for (const QString &line : m_lines) {
        if (line.contains(text))
            found.append(line);
    }
    return found;
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (activeCapture && (activeCapture->m_taken == Lines::Every || message.startsWith(u'['))) {
        activeCapture->m_lines.append(message);
        return;
    }
    if (activeCapture && activeCapture->m_previous)
        activeCapture->m_previous(type, context, message);
}

QCborMap map(std::initializer_list<std::pair<QString, QCborValue>> entries)
{
    QCborMap result;
    for (const auto &[key, value] : entries)
        result.insert(key, value);
    return result;
}

QCborMap orderedBody(const RecordedRequest &request)
{
    const auto parsed = OrderedJson::parse(request.body);
    return parsed && parsed->isMap() ? parsed->toMap() : QCborMap();
}

QStringList keysOf(const QCborMap &map)
{
    QStringList keys;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        keys.append(it.key().toString());
    return keys;
}

QByteArray dataBytes(const QString &relativePath)
{
    QFile file(QStringLiteral(VELMORANDA_TEST_DATA_DIR "/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data file %s", qPrintable(file.fileName()));
    return file.readAll();
}

QVariantMap storeValues(const platform::KeyValueStore &store)
{
    QVariantMap values;
    for (const QString &name : store.keys())
        values.insert(name, store.value(name));
    return values;
}

void settle(const ScriptedHttpServer &server)
{
    finishTask(HttpClient::get(server.url(QStringLiteral("/barrier")), {}, std::chrono::seconds(5)));
}

int unfinishedReplies()
{
    // The HTTP layer's manager is a child of the application; its replies are the manager's.
    int count = 0;
    const auto replies = QCoreApplication::instance()->findChildren<QNetworkReply *>();
    for (const QNetworkReply *reply : replies)
        count += reply->isFinished() ? 0 : 1;
    return count;
}

bool waitForReplies(const std::function<int()> &heldBack, std::chrono::milliseconds limit)
{
    if (unfinishedReplies() <= heldBack())
        return true;
    // A reply that finishes posts an event to this thread, which ends each wait; the timer
    // only bounds the last one.
    const QDeadlineTimer deadline(limit);
    QTimer bound;
    bound.setSingleShot(true);
    bound.start(limit);
    while (unfinishedReplies() > heldBack()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace testing
