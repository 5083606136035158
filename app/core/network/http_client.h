#pragma once

#include "core/network/http_response.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

using QueryItems = QList<QPair<QString, QString>>;

// One part of a multipart/form-data body.
struct MultipartField
{
    QString name;
    QByteArray data;
    QString fileName;    // set for a file part
    QString contentType; // defaults to application/octet-stream for a file part
};

struct HttpRequest
{
    enum class Limit {
        WholeExchange, // the time limit covers the request until the last byte of the body
        UntilHead,     // the time limit stops once the status and headers arrived
    };

    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    std::chrono::milliseconds timeout{30000};
    Limit limit = Limit::WholeExchange;
};

using ProgressHandler = std::function<void(qint64 sent, qint64 total)>;

// The application's one HTTP layer. Every request has a time limit (30 s unless the caller
// names one); query and form values are percent-encoded here, "+" and "&" included; no
// body is ever logged, since bodies carry passwords.
class HttpClient
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{30000};

    static QCoro::Task<HttpResponse> send(HttpRequest request, ProgressHandler uploadProgress = {});

    static QCoro::Task<HttpResponse> get(QUrl url, QueryItems query = {},
                                         std::chrono::milliseconds timeout = defaultTimeout);
    static QCoro::Task<HttpResponse> postJson(QUrl url, QJsonObject body,
                                              std::chrono::milliseconds timeout = defaultTimeout,
                                              QList<QPair<QByteArray, QByteArray>> headers = {});
    static QCoro::Task<HttpResponse> postForm(QUrl url, QueryItems fields,
                                              std::chrono::milliseconds timeout = defaultTimeout);
    static QCoro::Task<HttpResponse> postMultipart(QUrl url, QList<MultipartField> fields,
                                                   std::chrono::milliseconds timeout = defaultTimeout,
                                                   ProgressHandler uploadProgress = {});

    // "a=1&b=x%2By": every value and key percent-encoded (RFC 3986 unreserved kept).
    static QByteArray encodeQuery(const QueryItems &items);
    // `url` with `items` appended to whatever query it already has.
    static QUrl withQuery(QUrl url, const QueryItems &items);
    static QByteArray multipartBody(const QList<MultipartField> &fields, const QByteArray &boundary);
};
