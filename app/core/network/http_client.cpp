#include "core/network/http_client.h"

#include "toolkit/clock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRandomGenerator>

#include <qcoro/qcorosignal.h>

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

    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : std::as_const(request.headers))
        networkRequest.setRawHeader(name, value);

    QElapsedTimer elapsed;
    elapsed.start();
    QPointer<QNetworkReply> reply = networkManager().sendCustomRequest(networkRequest, request.method,
                                                                       request.body);
    if (uploadProgress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, uploadProgress);

    bool timedOut = false;
    auto *limit = toolkit::Clock::instance().createTimer(reply);
    limit->setSingleShot(true);
    QObject::connect(limit, &toolkit::ClockTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    if (request.limit == HttpRequest::Limit::UntilHead)
        QObject::connect(reply, &QNetworkReply::metaDataChanged, limit, &toolkit::ClockTimer::stop);
    limit->start(request.timeout);

    if (!reply->isFinished())
        co_await qCoro(reply.data(), &QNetworkReply::finished);
    limit->stop();

    HttpResponse response;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (timedOut) {
        response.error = HttpResponse::Error::Timeout;
        response.errorText = QStringLiteral("no complete reply within %1 ms").arg(request.timeout.count());
    } else if (isTransportError(reply->error())) {
        response.error = HttpResponse::Error::Network;
        response.errorText = reply->errorString();
    } else {
        response.body = reply->readAll();
        response.headers = reply->rawHeaderPairs();
    }
    qDebug().noquote() << "[HTTP]" << describe(request) << "->"
                       << (response.hasReply() ? QString::number(response.status) : response.errorText)
                       << QStringLiteral("(%1 ms)").arg(elapsed.elapsed());
    reply->deleteLater();
    co_return response;
}

QCoro::Task<HttpResponse> HttpClient::get(QUrl url, QueryItems query, std::chrono::milliseconds timeout)
{
    HttpRequest request;
    request.url = withQuery(std::move(url), query);
    request.timeout = timeout;
    return send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::postJson(QUrl url, QJsonObject body, std::chrono::milliseconds timeout,
                                               QList<QPair<QByteArray, QByteArray>> headers)
{
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.timeout = timeout;
    const bool namesType = std::any_of(headers.cbegin(), headers.cend(), [](const auto &header) {
        return header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    });
    if (!namesType)
        headers.prepend({"Content-Type", "application/json"});
    request.headers = std::move(headers);
    return send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::postForm(QUrl url, QueryItems fields, std::chrono::milliseconds timeout)
{
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = encodeQuery(fields);
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.timeout = timeout;
    return send(std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::postMultipart(QUrl url, QList<MultipartField> fields,
                                                    std::chrono::milliseconds timeout,
                                                    ProgressHandler uploadProgress)
{
    const QByteArray boundary = "----velmoranda" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = multipartBody(fields, boundary);
    request.headers = {{"Content-Type", "multipart/form-data; boundary=" + boundary}};
    request.timeout = timeout;
    return send(std::move(request), std::move(uploadProgress));
}
