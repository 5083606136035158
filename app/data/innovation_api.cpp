#include "data/innovation_api.h"

#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"

using namespace Qt::StringLiterals;

namespace {

// A connection within 10 s and the reply within 10 s more.
constexpr std::chrono::milliseconds exchangeLimit{20000};

// The reply object of a request the server answered as this client expects, or why not.
InnovationApi::Reply checked(const HttpResponse &response)
{
    if (!response.hasReply())
        return InnovationApi::Reply::failure(ApiReply::transportMessage(response));
    if (!response.isHttpSuccess())
        return InnovationApi::Reply::failure(ApiReply::messageFor(ApiReply::Failure::HttpStatus, response.status));
    const auto badResponse = [&response] {
        return InnovationApi::Reply::failure(u"Bad API response: "_s + response.text());
    };
    if (response.status != 200)
        return badResponse();
    const std::optional<QCborValue> document = OrderedJson::parse(response.body);
    if (!document || !document->isMap())
        return badResponse();
    const QCborMap object = document->toMap();
    const QCborValue status = object.value(u"status"_s);
    if (!status.isString() || status.toString() != u"success")
        return badResponse();
    return object;
}

} // namespace

QCoro::Task<InnovationApi::Reply> InnovationApi::list(QString path, int page, QString userId)
{
    // Built before the co_await: GCC 12 cannot keep a braced list alive across it.
    const QueryItems query{{u"user_id"_s, userId},
                           {u"page"_s, QString::number(page)},
                           {u"page_size"_s, QString::number(pageSize)}};
    const HttpResponse response = co_await HttpClient::get(Endpoints::api(path), query, exchangeLimit);
    co_return checked(response);
}

QCoro::Task<InnovationApi::Reply> InnovationApi::detail(QString path, qint64 id)
{
    const QueryItems query{{u"id"_s, QString::number(id)}};
    const HttpResponse response = co_await HttpClient::get(Endpoints::api(path), query, exchangeLimit);
    Reply reply = checked(response);
    if (!reply)
        co_return reply;
    const QCborValue item = reply->value(u"item"_s);
    if (item.isUndefined() || item.isNull())
        co_return QCborMap();
    if (!item.isMap())
        co_return Reply::failure(u"Bad API response: "_s + response.text());
    co_return item.toMap();
}

QCoro::Task<InnovationApi::Reply> InnovationApi::listAiSessions(int page, QString userId)
{
    return list(u"ai/list_sessions.php"_s, page, std::move(userId));
}

QCoro::Task<InnovationApi::Reply> InnovationApi::getAiSession(qint64 id)
{
    return detail(u"ai/get_session.php"_s, id);
}

QCoro::Task<InnovationApi::Reply> InnovationApi::listArOverlays(int page, QString userId)
{
    return list(u"ar/list_overlays.php"_s, page, std::move(userId));
}

QCoro::Task<InnovationApi::Reply> InnovationApi::getArOverlay(qint64 id)
{
    return detail(u"ar/get_overlay.php"_s, id);
}

QCoro::Task<InnovationApi::Reply> InnovationApi::listTrainingPlans(int page, QString userId)
{
    return list(u"training/list_plans.php"_s, page, std::move(userId));
}

QCoro::Task<InnovationApi::Reply> InnovationApi::getTrainingPlan(qint64 id)
{
    return detail(u"training/get_plan.php"_s, id);
}

QCoro::Task<InnovationApi::Reply> InnovationApi::listHeatmapSessions(int page, QString userId)
{
    return list(u"heatmap/list_sessions.php"_s, page, std::move(userId));
}

QCoro::Task<InnovationApi::Reply> InnovationApi::getHeatmapSession(qint64 id)
{
    return detail(u"heatmap/get_session.php"_s, id);
}
