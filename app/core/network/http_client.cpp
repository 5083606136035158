#include "core/network/http_client.h"

#include "core/json/ordered_json.h"
#include "toolkit/clock.h"

#include <QCborMap>
#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <coroutine>
#include <deque>
#include <utility>

namespace {

QNetworkAccessManager &networkManager()
{
    // One manager per thread, owned by the application object so that it goes before it.
    thread_local QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager();
        if (QCoreApplication::instance() && QCoreApplication::instance()->thread() == manager->thread())
            manager->setParent(QCoreApplication::instance());
    }
    return *manager;
}

bool isSendable(const QUrl &url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == u"https" || url.scheme() == u"http");
}

// "https://host:443": scheme, host and port, the unit of the queue and of the redirect rule.
QString originOf(const QUrl &url)
{
    const int port = url.port(url.scheme() == u"https" ? 443 : 80);
    return url.scheme() + QStringLiteral("://") + url.host() + u':' + QString::number(port);
}

// Connection, TLS and proxy failures, as opposed to an HTTP status the server sent.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

HttpResponse refused(const QUrl &url)
{
    HttpResponse response;
    response.error = HttpResponse::Error::Refused;
    response.errorText = QStringLiteral("invalid address: ") + url.toDisplayString(QUrl::RemoveQuery);
    return response;
}

QString describe(const HttpRequest &request)
{
    return QString::fromLatin1(request.method) + u' '
        + request.url.toDisplayString(QUrl::RemoveQuery | QUrl::RemoveUserInfo);
}

// Qt sends six requests per origin at once and keeps the rest in a queue of its own, where
// their time limits would already be running. Holding them here instead lets each limit start
// when Qt takes the request. One queue per thread, like the manager.
class OriginQueue
{
public:
    static constexpr int maxInFlight = 6;

    // The right to have one request with Qt; gives the place back when it goes.
    class Place
    {
    public:
        Place(OriginQueue &queue, QString origin) : m_queue(&queue), m_origin(std::move(origin)) {}
        Place(Place &&other) noexcept
            : m_queue(std::exchange(other.m_queue, nullptr))
            , m_origin(std::move(other.m_origin))
        {
        }
        Place &operator=(Place &&) = delete;
        ~Place()
        {
            if (m_queue)
                m_queue->release(m_origin);
        }

    private:
        OriginQueue *m_queue;
        QString m_origin;
    };

    // Awaited for a Place: at once while the origin has room, else after those that asked first.
    class Turn
    {
    public:
        Turn(OriginQueue &queue, QString origin) : m_queue(queue), m_origin(std::move(origin)) {}
        Turn(Turn &&) noexcept = default; // only before it is awaited
        Turn &operator=(Turn &&) = delete;
        ~Turn()
        {
            // A coroutine destroyed while it waits leaves the line.
            if (m_waiting)
                m_queue.leave(*this);
        }

        bool await_ready() { return m_queue.tryEnter(m_origin); }
        void await_suspend(std::coroutine_handle<> handle)
        {
            m_handle = handle;
            m_waiting = true;
            m_queue.m_origins[m_origin].waiting.push_back(this);
        }
        Place await_resume() { return Place(m_queue, m_origin); }

    private:
        friend class OriginQueue;

        OriginQueue &m_queue;
        QString m_origin;
        std::coroutine_handle<> m_handle;
        bool m_waiting = false;
    };

    static OriginQueue &forThisThread()
    {
        thread_local OriginQueue queue;
        return queue;
    }

    Turn turn(QString origin) { return Turn(*this, std::move(origin)); }

private:
    struct Origin
    {
        int inFlight = 0;
        std::deque<Turn *> waiting;
    };

    bool tryEnter(const QString &origin)
    {
        Origin &state = m_origins[origin];
        if (state.inFlight >= maxInFlight || !state.waiting.empty())
            return false;
        ++state.inFlight;
        return true;
    }

    void leave(Turn &turn)
    {
        auto &waiting = m_origins[turn.m_origin].waiting;
        waiting.erase(std::remove(waiting.begin(), waiting.end(), &turn), waiting.end());
    }

    void release(const QString &origin)
    {
        const auto found = m_origins.find(origin);
        --found->inFlight;
        if (found->waiting.empty()) {
            if (found->inFlight == 0)
                m_origins.erase(found);
            return;
        }
        Turn *next = found->waiting.front();
        found->waiting.pop_front();
        ++found->inFlight;
        next->m_waiting = false;
        next->m_handle.resume(); // runs until that request is with Qt
    }

    QHash<QString, Origin> m_origins;
};

// A password in the address or a credential header: what must never reach another origin.
bool carriesCredentials(const HttpRequest &request)
{
    if (!request.url.userInfo().isEmpty())
        return true;
    return std::any_of(request.headers.cbegin(), request.headers.cend(), [](const auto &header) {
        return header.first.compare("Authorization", Qt::CaseInsensitive) == 0
            || header.first.compare("Cookie", Qt::CaseInsensitive) == 0;
    });
}

bool mayFollow(const HttpRequest &request, const QUrl &from, const QUrl &target)
{
    if (from.scheme() == u"https" && target.scheme() != u"https")
        return false;
    if (originOf(target) == originOf(request.url))
        return true;
    return request.redirects == HttpRequest::Redirects::AnyOrigin && request.method == "GET"
        && request.body.isEmpty() && !carriesCredentials(request) && isSendable(target);
}

int statusOf(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// A head that Qt may follow elsewhere; a limit "until the head" waits for the final one.
bool isRedirectHead(const QNetworkReply &reply)
{
    switch (statusOf(reply)) {
    case 301: case 302: case 303: case 307: case 308:
        return reply.hasRawHeader("Location");
    default:
        return false;
    }
}

// Qt ends a reply whose connection closes while it reads the body as if the body were whole;
// the declared length tells. A compressed body arrives inflated, so its length says nothing,
// and a HEAD, 204 or 304 reply declares a length it never sends.
bool isCutShort(const QNetworkReply &reply, const QByteArray &method, const QByteArray &body)
{
    const QVariant declared = reply.header(QNetworkRequest::ContentLengthHeader);
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    const int status = statusOf(reply);
    return declared.isValid() && body.size() < declared.toLongLong() && (encoding.isEmpty() || encoding == "identity")
        && method != "HEAD" && status != 204 && status != 304;
}

// Hands the request to Qt and waits for the outcome under the request's time limit.
QCoro::Task<HttpResponse> exchange(HttpRequest request, ProgressHandler uploadProgress)
{
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : std::as_const(request.headers))
        networkRequest.setRawHeader(name, value);
    const bool followsRedirects = request.redirects != HttpRequest::Redirects::None;
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                followsRedirects ? QNetworkRequest::UserVerifiedRedirectPolicy
                                                 : QNetworkRequest::ManualRedirectPolicy);

    QElapsedTimer elapsed;
    elapsed.start();
    QNetworkReply *const reply = networkManager().sendCustomRequest(networkRequest, request.method, request.body);
    if (uploadProgress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, uploadProgress);

    bool timedOut = false;
    auto *limit = toolkit::Clock::instance().createTimer(reply);
    limit->setSingleShot(true);
    QObject::connect(limit, &toolkit::ClockTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    if (request.limit == HttpRequest::Limit::UntilHead) {
        QObject::connect(reply, &QNetworkReply::metaDataChanged, limit, [reply, limit, followsRedirects] {
            if (!followsRedirects || !isRedirectHead(*reply))
                limit->stop();
        });
    }

    // A redirect that may not be followed ends the exchange with its 3xx head as the reply.
    bool redirectRefused = false;
    QUrl current = request.url;
    QObject::connect(reply, &QNetworkReply::redirected, reply,
                     [&request, &current, &redirectRefused, reply](const QUrl &target) {
        if (mayFollow(request, current, target)) {
            current = target;
            Q_EMIT reply->redirectAllowed();
            return;
        }
        qDebug().noquote() << "[HTTP]" << describe(request) << "redirect to" << originOf(target) << "not followed";
        redirectRefused = true;
        reply->abort(); // finishes the reply; nothing of this frame is touched after it
    });
    limit->start(request.timeout);

    if (!reply->isFinished())
        co_await qCoro(reply, &QNetworkReply::finished);
    limit->stop();

    HttpResponse response;
    response.status = statusOf(*reply);
    if (redirectRefused) {
        response.headers = reply->rawHeaderPairs(); // Qt keeps no body of a redirect
    } else if (timedOut) {
        response.error = HttpResponse::Error::Timeout;
        response.errorText = QStringLiteral("no complete reply within %1 ms").arg(request.timeout.count());
    } else if (isTransportError(reply->error())) {
        response.error = HttpResponse::Error::Network;
        response.errorText = reply->errorString();
    } else if (const QByteArray body = reply->readAll(); isCutShort(*reply, request.method, body)) {
        response.error = HttpResponse::Error::Network;
        response.errorText = QStringLiteral("connection closed after %1 of %2 bytes")
                                 .arg(body.size())
                                 .arg(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    } else {
        response.body = body;
        response.headers = reply->rawHeaderPairs();
    }
    qDebug().noquote() << "[HTTP]" << describe(request) << "->"
                       << (response.hasReply() ? QString::number(response.status) : response.errorText)
                       << QStringLiteral("(%1 ms)").arg(elapsed.elapsed());
    reply->deleteLater();
    co_return response;
}

} // namespace

QByteArray HttpClient::encodeQuery(const QueryItems &items)
{
    QByteArray encoded;
    for (const auto &[key, value] : items) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
    }
    return encoded;
}

QUrl HttpClient::withQuery(QUrl url, const QueryItems &items)
{
    if (items.isEmpty())
        return url;
    QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    if (!query.isEmpty())
        query += '&';
    query += encodeQuery(items);
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

QByteArray HttpClient::multipartBody(const QList<MultipartField> &fields, const QByteArray &boundary)
{
    QByteArray body;
    for (const auto &field : fields) {
        body += "--" + boundary + "\r\n";
        QByteArray disposition = "Content-Disposition: form-data; name=\"" + field.name.toUtf8() + '"';
        if (!field.fileName.isNull()) {
            QString safeName = field.fileName;
            safeName.replace(u'"', u'_').replace(u'\r', u'_').replace(u'\n', u'_');
            disposition += "; filename=\"" + safeName.toUtf8() + '"';
        }
        body += disposition + "\r\n";
        if (!field.fileName.isNull() || !field.contentType.isEmpty()) {
            const QString type = field.contentType.isEmpty() ? QStringLiteral("application/octet-stream")
                                                             : field.contentType;
            body += "Content-Type: " + type.toLatin1() + "\r\n";
        }
        body += "\r\n" + field.data + "\r\n";
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request, ProgressHandler uploadProgress)
{
    if (!isSendable(request.url)) {
        qDebug().noquote() << "[HTTP] refused" << describe(request);
        co_return refused(request.url);
    }
    [[maybe_unused]] const auto place = co_await OriginQueue::forThisThread().turn(originOf(request.url));
    co_return co_await exchange(std::move(request), std::move(uploadProgress));
}

QCoro::Task<HttpResponse> HttpClient::get(QUrl url, QueryItems query, std::chrono::milliseconds timeout,
                                          HttpRequest::Redirects redirects)
{
    HttpRequest request;
    request.url = withQuery(std::move(url), query);
    request.timeout = timeout;
    request.redirects = redirects;
    return send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::postJson(QUrl url, QCborMap body, std::chrono::milliseconds timeout,
                                               QByteArray contentType)
{
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = OrderedJson::write(body);
    request.headers = {{"Content-Type", std::move(contentType)}};
    request.timeout = timeout;
    return send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::postForm(QUrl url, QueryItems fields, std::chrono::milliseconds timeout,
                                               QByteArray contentType)
{
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = encodeQuery(fields);
    request.headers = {{"Content-Type", std::move(contentType)}};
    request.timeout = timeout;
    return send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::postMultipart(QUrl url, QList<MultipartField> fields,
                                                    std::chrono::milliseconds timeout, HttpRequest::Limit limit,
                                                    ProgressHandler uploadProgress)
{
    const QByteArray boundary = "----velmoranda" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = multipartBody(fields, boundary);
    request.headers = {{"Content-Type", "multipart/form-data; boundary=" + boundary}};
    request.timeout = timeout;
    request.limit = limit;
    return send(std::move(request), std::move(uploadProgress));
}
