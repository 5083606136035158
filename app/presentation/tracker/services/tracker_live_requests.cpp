#include "presentation/tracker/services/tracker_live_requests.h"

#include "presentation/tracker/services/tracker_pro_api.h"

#include <QUrl>

TrackerLiveRequests::TrackerLiveRequests(QString baseUrl, QString emptyBodyText)
    : m_baseUrl(std::move(baseUrl))
    , m_emptyBodyText(std::move(emptyBodyText))
{
    while (m_baseUrl.endsWith(u'/'))
        m_baseUrl.chop(1);
}

QCoro::Task<Result<QCborMap>> TrackerLiveRequests::get(QString path, QueryItems query,
                                                       std::chrono::milliseconds timeout, HttpHeaders headers) const
{
    QUrl url(m_baseUrl + path);
    url.setQuery(QString());
    HttpRequest request;
    request.url = HttpClient::withQuery(url, query);
    request.headers = std::move(headers);
    request.timeout = timeout;
    const QString emptyBodyText = m_emptyBodyText; // the client may be gone when the reply comes
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    co_return ZorevizIruApi::decodeLiveReply(response, emptyBodyText);
}

QCoro::Task<Result<QCborMap>> TrackerLiveRequests::post(QString path, QCborMap body,
                                                        std::chrono::milliseconds timeout) const
{
    const QString emptyBodyText = m_emptyBodyText;
    const HttpResponse response =
        co_await HttpClient::postJson(QUrl(m_baseUrl + path), std::move(body), timeout, "application/json; charset=utf-8");
    co_return ZorevizIruApi::decodeLiveReply(response, emptyBodyText);
}
