#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QQueue>
#include <QSet>
#include <QUrl>

#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

namespace testing {

// One request as the server received it.
struct RecordedRequest
{
    QByteArray method;
    QString path;
    QByteArray rawQuery;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    // A query value, percent-decoded ("+" stays "+").
    QString queryValue(const QString &key) const;
    bool hasQueryItem(const QString &key) const;
    // A field of an application/x-www-form-urlencoded body, percent-decoded.
    QString formValue(const QString &key) const;
    QList<QPair<QString, QString>> formFields() const;
    QJsonObject jsonBody() const;
};

// What the server does with a request.
struct ScriptedReply
{
    enum class Action {
        Respond,       // status, headers and body
        Drop,          // close the connection without a word
        Stall,         // say nothing and keep the connection open
        HeadThenStall, // send status and headers, then never the body
    };

    Action action = Action::Respond;
    int status = 200;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // sent after Content-Type
    int delayMs = 0;   // wall-clock delay before answering
    bool held = false; // answered only when the test calls releaseHeld()

    static ScriptedReply json(const QJsonValue &value, int status = 200);
    static ScriptedReply raw(QByteArray body, QByteArray contentType = "application/json", int status = 200);
    static ScriptedReply html(int status = 200,
                              QByteArray body = "<!DOCTYPE html><html><body><h1>502 Bad Gateway</h1></body></html>");
    // A recorded reply: a JSON file under tests/data/.
    static ScriptedReply fromFile(const QString &relativePath, int status = 200);
    // A redirect: `location` in the Location header, no body.
    static ScriptedReply redirect(QByteArray location, int status = 302);
    static ScriptedReply drop();
    static ScriptedReply stall();
    static ScriptedReply headThenStall(int status = 200);
};

// An HTTP/1.1 server on 127.0.0.1 that a test scripts path by path and whose requests it
// checks afterwards. Unscripted paths answer 404 with a JSON error.
class ScriptedHttpServer : public QObject
{
    Q_OBJECT

public:
    explicit ScriptedHttpServer(QObject *parent = nullptr);
    ~ScriptedHttpServer() override;

    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    QUrl url(const QString &path) const;

    // Every request to `path` gets this reply (until replaced).
    void on(const QString &path, ScriptedReply reply);
    // The next request to `path` gets this reply; queued replies go before `on`.
    void enqueue(const QString &path, ScriptedReply reply);
    // Requests to `path` first ask the responder, which may choose a reply by the request
    // itself (a query value, a body field); when it gives none, queued and standing replies
    // apply as usual. An empty responder removes the path's responder.
    using Responder = std::function<std::optional<ScriptedReply>(const RecordedRequest &)>;
    void respondWith(const QString &path, Responder responder);

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requests(const QString &path) const;
    RecordedRequest lastRequest(const QString &path) const;
    int requestCount(const QString &path) const { return requests(path).size(); }
    void clearRequests() { m_requests.clear(); }
    // Cuts every open connection, as a server going away would.
    void dropAllConnections();
    // Held replies not yet sent: the requests the server is working on.
    int heldCount() const { return int(m_held.size()); }
    // Sends the first `count` held replies (all of them by default), oldest first.
    void releaseHeld(int count = -1);
    // Requests left unanswered on purpose (stalled or held) whose connection is still open:
    // a client waiting on them waits for its own time limit, not for this server.
    int unansweredCount() const { return int(m_unanswered.size()); }

Q_SIGNALS:
    void requestReceived(const QString &path);

private:
    struct Connection;

    void accept();
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const RecordedRequest &request);
    void respond(QTcpSocket *socket, const ScriptedReply &reply);
    ScriptedReply replyFor(const QString &path);

    QTcpServer *m_server = nullptr;
    QHash<QString, ScriptedReply> m_standing;
    QHash<QString, QQueue<ScriptedReply>> m_queued;
    QHash<QString, Responder> m_responders;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<RecordedRequest> m_requests;
    QList<QPair<QPointer<QTcpSocket>, ScriptedReply>> m_held;
    QSet<QTcpSocket *> m_unanswered;
};

} // namespace testing

Q_DECLARE_METATYPE(testing::ScriptedReply)
