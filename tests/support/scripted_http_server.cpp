#include "tests/support/scripted_http_server.h"

#include "tests/support/test_helpers.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace testing {

namespace {

QString decoded(QByteArray text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text));
}

QList<QPair<QString, QString>> splitPairs(const QByteArray &encoded)
{
    QList<QPair<QString, QString>> pairs;
    for (const QByteArray &item : encoded.split('&')) {
        if (item.isEmpty())
            continue;
        const qsizetype eq = item.indexOf('=');
        pairs.append(eq < 0 ? qMakePair(decoded(item), QString())
                            : qMakePair(decoded(item.left(eq)), decoded(item.mid(eq + 1))));
    }
    return pairs;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QString RecordedRequest::queryValue(const QString &key) const
{
    for (const auto &[name, value] : splitPairs(rawQuery)) {
        if (name == key)
            return value;
    }
    return {};
}

bool RecordedRequest::hasQueryItem(const QString &key) const
{
    for (const auto &pair : splitPairs(rawQuery)) {
        if (pair.first == key)
            return true;
    }
    return false;
}

QList<QPair<QString, QString>> RecordedRequest::formFields() const
{
    return splitPairs(body);
}

QString RecordedRequest::formValue(const QString &key) const
{
    for (const auto &[name, value] : formFields()) {
        if (name == key)
            return value;
    }
    return {};
}

QJsonObject RecordedRequest::jsonBody() const
{
    return QJsonDocument::fromJson(body).object();
}

ScriptedReply ScriptedReply::json(const QJsonValue &value, int status)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    return reply;
}

ScriptedReply ScriptedReply::raw(QByteArray body, QByteArray contentType, int status)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

ScriptedReply ScriptedReply::html(int status, QByteArray body)
{
    return raw(std::move(body), "text/html; charset=utf-8", status);
}

ScriptedReply ScriptedReply::fromFile(const QString &relativePath, int status)
{
    return raw(dataBytes(relativePath), "application/json; charset=utf-8", status);
}

ScriptedReply ScriptedReply::redirect(QByteArray location, int status)
{
    ScriptedReply reply = raw({}, {}, status);
    reply.headers = {{"Location", std::move(location)}};
    return reply;
}

ScriptedReply ScriptedReply::drop()
{
    ScriptedReply reply;
    reply.action = Action::Drop;
    return reply;
}

ScriptedReply ScriptedReply::stall()
{
    ScriptedReply reply;
    reply.action = Action::Stall;
    return reply;
}

ScriptedReply ScriptedReply::headThenStall(int status)
{
    ScriptedReply reply;
    reply.action = Action::HeadThenStall;
    reply.status = status;
    return reply;
}

ScriptedHttpServer::ScriptedHttpServer(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("scripted server cannot listen: %s", qPrintable(m_server->errorString()));
    connect(m_server, &QTcpServer::newConnection, this, &ScriptedHttpServer::accept);
}

ScriptedHttpServer::~ScriptedHttpServer() = default;

QString ScriptedHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

QUrl ScriptedHttpServer::url(const QString &path) const
{
    return QUrl(baseUrl() + (path.startsWith(u'/') ? path : u'/' + path));
}

void ScriptedHttpServer::on(const QString &path, ScriptedReply reply)
{
    m_standing.insert(path, std::move(reply));
}

void ScriptedHttpServer::enqueue(const QString &path, ScriptedReply reply)
{
    m_queued[path].enqueue(std::move(reply));
}

QList<RecordedRequest> ScriptedHttpServer::requests(const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const auto &request : m_requests) {
        if (request.path == path)
            matching.append(request);
    }
    return matching;
}

RecordedRequest ScriptedHttpServer::lastRequest(const QString &path) const
{
    const auto matching = requests(path);
    return matching.isEmpty() ? RecordedRequest() : matching.last();
}

void ScriptedHttpServer::dropAllConnections()
{
    const auto sockets = m_buffers.keys();
    for (QTcpSocket *socket : sockets)
        socket->abort();
}

void ScriptedHttpServer::releaseHeld(int count)
{
    const qsizetype released = count < 0 ? m_held.size() : qMin<qsizetype>(count, m_held.size());
    const auto due = m_held.mid(0, released);
    m_held.remove(0, released);
    for (const auto &[socket, reply] : due) {
        if (socket)
            respond(socket, reply);
    }
}

void ScriptedHttpServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            m_unanswered.remove(socket);
            socket->deleteLater();
        });
    }
}

void ScriptedHttpServer::readFrom(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    while (true) {
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        const QByteArray target = requestLine.value(1);
        const qsizetype queryAt = target.indexOf('?');
        request.path = QString::fromUtf8(QByteArray::fromPercentEncoding(queryAt < 0 ? target : target.left(queryAt)));
        request.rawQuery = queryAt < 0 ? QByteArray() : target.mid(queryAt + 1);
        qsizetype contentLength = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed();
            const QByteArray value = line.mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                contentLength = value.toLongLong();
        }
        if (buffer.size() < headEnd + 4 + contentLength)
            return;
        request.body = buffer.mid(headEnd + 4, contentLength);
        buffer.remove(0, headEnd + 4 + contentLength);
        m_requests.append(request);
        answer(socket, request);
        Q_EMIT requestReceived(request.path);
    }
}

ScriptedReply ScriptedHttpServer::replyFor(const QString &path)
{
    auto queued = m_queued.find(path);
    if (queued != m_queued.end() && !queued->isEmpty())
        return queued->dequeue();
    const auto standing = m_standing.constFind(path);
    if (standing != m_standing.cend())
        return *standing;
    return ScriptedReply::json(QJsonObject{{QStringLiteral("success"), false},
                                           {QStringLiteral("message"), QStringLiteral("not scripted: ") + path}},
                               404);
}

void ScriptedHttpServer::respondWith(const QString &path, Responder responder)
{
    if (responder)
        m_responders.insert(path, std::move(responder));
    else
        m_responders.remove(path);
}

void ScriptedHttpServer::answer(QTcpSocket *socket, const RecordedRequest &request)
{
    std::optional<ScriptedReply> chosen;
    if (const auto responder = m_responders.constFind(request.path); responder != m_responders.cend())
        chosen = (*responder)(request);
    const ScriptedReply reply = chosen ? *chosen : replyFor(request.path);
    if (reply.held) {
        m_held.append({QPointer<QTcpSocket>(socket), reply});
        m_unanswered.insert(socket);
        return;
    }
    if (reply.delayMs <= 0) {
        respond(socket, reply);
        return;
    }
    QPointer<QTcpSocket> guarded(socket);
    QTimer::singleShot(reply.delayMs, this, [this, guarded, reply] {
        if (guarded)
            respond(guarded, reply);
    });
}

void ScriptedHttpServer::respond(QTcpSocket *socket, const ScriptedReply &reply)
{
    const bool answers = reply.action == ScriptedReply::Action::Respond || reply.action == ScriptedReply::Action::Drop;
    if (answers)
        m_unanswered.remove(socket);
    else
        m_unanswered.insert(socket);
    switch (reply.action) {
    case ScriptedReply::Action::Drop:
        socket->abort();
        return;
    case ScriptedReply::Action::Stall:
        return;
    case ScriptedReply::Action::HeadThenStall:
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status)
                      + "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: 100000\r\n\r\n");
        socket->flush();
        return;
    case ScriptedReply::Action::Respond:
        break;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    for (const auto &[name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: keep-alive\r\n\r\n";
    socket->write(head + reply.body);
    socket->flush();
}

} // namespace testing
