#include "presentation/tracker/services/tracker_tactical_review_api.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"
#include "core/network/api_reply.h"
#include "core/network/endpoints.h"
#include "core/network/http_client.h"

#include <QCborArray>
#include <QCborMap>

namespace {

QCborValue positiveOrNull(qint64 value)
{
    return value >= 1 ? QCborValue(value) : QCborValue(nullptr);
}

// The "review" object of a 200 reply; none when the body holds no such object.
Result<std::optional<QCborMap>> reviewObject(const HttpResponse &response)
{
    const auto parsed = OrderedJson::parse(response.text().toUtf8());
    if (!parsed)
        return Result<std::optional<QCborMap>>::failure(QStringLiteral("Сервер вернул не JSON"));
    const QCborValue review = parsed->toMap().value(QStringLiteral("review"));
    if (!review.isMap())
        return std::optional<QCborMap>();
    return std::optional<QCborMap>(review.toMap());
}

} // namespace

TrackerTacticalReviewDocument TrackerTacticalReviewDocument::fromJson(const QCborMap &review)
{
    QCborValue annotations = json::firstPresent(review, {u"annotations", u"annotations_json"});
    if (annotations.isString()) {
        const QString text = annotations.toString().trimmed();
        const auto parsed = text.isEmpty() ? std::nullopt : OrderedJson::parse(text.toUtf8());
        annotations = parsed.value_or(QCborValue());
    }
    return TrackerTacticalReviewDocument{json::objectElements(annotations)};
}

TrackerTacticalReviewApi::TrackerTacticalReviewApi()
    : TrackerTacticalReviewApi(Endpoints::trackerApiBase())
{
}

TrackerTacticalReviewApi::TrackerTacticalReviewApi(QString baseUrl)
    : m_baseUrl(std::move(baseUrl))
{
    while (m_baseUrl.endsWith(u'/'))
        m_baseUrl.chop(1);
}

QCoro::Task<Result<std::optional<TrackerTacticalReviewDocument>>> TrackerTacticalReviewApi::load(QString scopeKey)
{
    using Loaded = Result<std::optional<TrackerTacticalReviewDocument>>;
    HttpRequest request;
    request.url = HttpClient::withQuery(QUrl(m_baseUrl + QStringLiteral("/get_tracker_tactical_review.php")),
                                        {{QStringLiteral("scope_key"), scopeKey}});
    request.headers = {{"Accept", "application/json"}};
    request.timeout = timeout;
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    if (!response.hasReply())
        co_return Loaded::failure(ApiReply::transportMessage(response));
    if (response.status == 404)
        co_return std::optional<TrackerTacticalReviewDocument>();
    if (response.status != 200)
        co_return Loaded::failure(QStringLiteral("TACTICAL_REVIEW GET HTTP %1: %2").arg(response.status).arg(response.text()));
    const auto review = reviewObject(response);
    if (!review)
        co_return Loaded::failure(review.error());
    if (!*review)
        co_return std::optional<TrackerTacticalReviewDocument>();
    co_return std::optional(TrackerTacticalReviewDocument::fromJson(**review));
}

QCoro::Task<Result<TrackerTacticalReviewDocument>>
TrackerTacticalReviewApi::save(QList<QCborMap> annotations, qint64 clubId, qint64 createdBy, qint64 endMs,
                               QString scopeKey, qint64 sessionId, qint64 startMs, qint64 teamId, QString title,
                               std::optional<qint64> playerId)
{
    using Saved = Result<TrackerTacticalReviewDocument>;
    QCborArray annotationList;
    for (const QCborMap &annotation : std::as_const(annotations))
        annotationList.append(annotation);
    QCborMap body;
    body.insert(QStringLiteral("scope_key"), scopeKey);
    body.insert(QStringLiteral("club_id"), clubId);
    body.insert(QStringLiteral("team_id"), teamId);
    body.insert(QStringLiteral("session_id"), positiveOrNull(sessionId));
    body.insert(QStringLiteral("player_id"), positiveOrNull(playerId.value_or(0)));
    body.insert(QStringLiteral("created_by"), createdBy);
    body.insert(QStringLiteral("title"), title);
    body.insert(QStringLiteral("start_ms"), positiveOrNull(startMs));
    body.insert(QStringLiteral("end_ms"), positiveOrNull(endMs));
    body.insert(QStringLiteral("annotations"), annotationList);

    HttpRequest request;
    request.method = "PUT";
    request.url = QUrl(m_baseUrl + QStringLiteral("/save_tracker_tactical_review.php"));
    request.headers = {{"Accept", "application/json"}, {"Content-Type", "application/json; charset=utf-8"}};
    request.body = OrderedJson::write(body);
    request.timeout = timeout;
    const HttpResponse response = co_await HttpClient::send(std::move(request));
    if (!response.hasReply())
        co_return Saved::failure(ApiReply::transportMessage(response));
    if (response.status != 200)
        co_return Saved::failure(QStringLiteral("TACTICAL_REVIEW PUT HTTP %1: %2").arg(response.status).arg(response.text()));
    const auto review = reviewObject(response);
    if (!review)
        co_return Saved::failure(review.error());
    if (!*review)
        co_return Saved::failure(QStringLiteral("Invalid tactical review response"));
    co_return TrackerTacticalReviewDocument::fromJson(**review);
}
