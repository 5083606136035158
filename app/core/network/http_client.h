#pragma once

#include "core/network/http_response.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>

class QCborMap;

using QueryItems = QList<QPair<QString, QString>>;
using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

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

    enum class Redirects {
        SameOrigin, // followed only to the same scheme, host and port
        AnyOrigin,  // followed anywhere over http(s) except from https to http; honoured only
                    // for a GET without a body or credentials (a media download), which the
                    // caller marks so; any other request keeps to its origin
        None,       // never followed: a 3xx is the reply, with its headers and body, for an
                    // endpoint whose redirect is its answer and a body that goes nowhere else
    };

    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    std::chrono::milliseconds timeout{30000};
    Limit limit = Limit::WholeExchange;
    Redirects redirects = Redirects::SameOrigin;
};

using ProgressHandler = std::function<void(qint64 sent, qint64 total)>;

// The application's one HTTP layer. Every request:
// - waits its turn: at most six requests per origin (scheme, host and port) are with Qt at
//   once and the rest queue here in the order sent, so a burst of a hundred requests does not
//   eat into their time limits, and a busy origin never holds up another;
// - has a time limit (30 s unless the caller names one), which starts when the request leaves
//   the queue and covers the whole exchange or only the wait for the reply head (Limit);
// - follows redirects within its origin only, unless it asks for any origin or none
//   (Redirects); a request with a body, an Authorization header or a password in its address
//   never leaves its origin, and none goes from https to http;
// - has query and form values percent-encoded here, "+" and "&" included; JSON bodies keep
//   the key order they were built in;
// - is logged as method, address without query or user info, outcome and time: never a body,
//   a header value, a password or a token.
// Ways of failing: an address that is not http(s) with a host is Refused and nothing is sent;
// a connection, TLS or proxy failure, or a connection closed before the declared body arrived,
// is Network; the time limit running out is Timeout. Any status the server sends (4xx and 5xx
// included) is a reply with its status, headers and body; a redirect refused by the origin rule
// is its 3xx reply with the Location header and no body, and one under Redirects::None is its
// 3xx reply as sent, body included.
class HttpClient
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{30000};

    static QCoro::Task<HttpResponse> send(HttpRequest request, ProgressHandler uploadProgress = {});

    static QCoro::Task<HttpResponse> get(QUrl url, QueryItems query = {},
                                         std::chrono::milliseconds timeout = defaultTimeout,
                                         HttpRequest::Redirects redirects = HttpRequest::Redirects::SameOrigin);
    // The body keeps the map's key order: a server may read the keys in the order sent.
    static QCoro::Task<HttpResponse> postJson(QUrl url, QCborMap body,
                                              std::chrono::milliseconds timeout = defaultTimeout,
                                              QByteArray contentType = "application/json");
    static QCoro::Task<HttpResponse> postForm(QUrl url, QueryItems fields,
                                              std::chrono::milliseconds timeout = defaultTimeout,
                                              QByteArray contentType = "application/x-www-form-urlencoded");
    static QCoro::Task<HttpResponse> postMultipart(QUrl url, QList<MultipartField> fields,
                                                   std::chrono::milliseconds timeout = defaultTimeout,
                                                   HttpRequest::Limit limit = HttpRequest::Limit::WholeExchange,
                                                   ProgressHandler uploadProgress = {});

    // "a=1&b=x%2By": every value and key percent-encoded (RFC 3986 unreserved kept).
    static QByteArray encodeQuery(const QueryItems &items);
    // `url` with `items` appended to whatever query it already has.
    static QUrl withQuery(QUrl url, const QueryItems &items);
    static QByteArray multipartBody(const QList<MultipartField> &fields, const QByteArray &boundary);
};
