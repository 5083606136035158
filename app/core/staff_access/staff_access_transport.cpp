#include "core/staff_access/staff_access_transport.h"

#include "core/json/ordered_json.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"

#include <QDebug>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace staff_access {

QCoro::Task<HttpResponse> post(QString endpoint, QCborMap body)
{
    HttpRequest request;
    request.method = "POST";
    request.url = Endpoints::api(QString(u"staff_access/"_s + endpoint));
    request.headers = {{"Content-Type", "application/json; charset=utf-8"}, {"Accept", "application/json"}};
    request.body = OrderedJson::write(body);
    request.timeout = 18s;
    request.redirects = HttpRequest::Redirects::None;
    co_return co_await HttpClient::send(std::move(request));
}

QCborMap failure(const QString &message)
{
    QCborMap reply;
    reply.insert(u"success"_s, false);
    reply.insert(u"message"_s, message);
    return reply;
}

QCborMap refusedWithStatus(QCborMap reply, int status)
{
    reply.insert(u"success"_s, false);
    reply.insert(u"http_status"_s, status);
    return reply;
}

void logFailure(const QString &endpoint, const HttpResponse &response)
{
    const QString reason = response.hasReply() ? u"HTTP "_s + QString::number(response.status) : response.errorText;
    qDebug().noquote() << "[STAFF_ACCESS]" << endpoint << "failed:" << reason;
}

} // namespace staff_access
