#include "core/network/api_reply.h"

#include "core/json/json_value.h"
#include "core/json/ordered_json.h"

using namespace Qt::StringLiterals;

namespace {

ApiReply::Failure transportFailure(HttpResponse::Error error)
{
    switch (error) {
    case HttpResponse::Error::Timeout:
        return ApiReply::Failure::Timeout;
    case HttpResponse::Error::Refused:
        return ApiReply::Failure::Refused;
    default:
        return ApiReply::Failure::Network;
    }
}

} // namespace

QString ApiReply::messageFor(Failure failure, int status)
{
    switch (failure) {
    case Failure::None:
        return {};
    case Failure::Network:
        return QStringLiteral("Ошибка сети. Проверьте подключение к интернету");
    case Failure::Timeout:
        return QStringLiteral("Сервер не ответил вовремя. Попробуйте ещё раз");
    case Failure::Refused:
        return QStringLiteral("Адрес сервера указан неверно");
    case Failure::HttpStatus:
        return QStringLiteral("Ошибка сервера (код %1)").arg(status);
    case Failure::Html:
    case Failure::NotJson:
    case Failure::NotObject:
        return QStringLiteral("Сервер вернул некорректный ответ");
    case Failure::Empty:
        return QStringLiteral("Сервер вернул пустой ответ");
    case Failure::Rejected:
        return QStringLiteral("Ошибка");
    }
    return QStringLiteral("Ошибка");
}

QString ApiReply::transportMessage(const HttpResponse &response)
{
    return response.hasReply() ? QString() : messageFor(transportFailure(response.error));
}

bool ApiReply::envelopeSucceeded(const QCborMap &object)
{
    if (json::truth(object.value(u"success"_s)).value_or(false))
        return true;
    const QString status = object.value(u"status"_s).toString().trimmed().toLower();
    return status == u"success" || status == u"ok";
}

QString ApiReply::serverMessage(const QCborMap &object)
{
    for (const QString &key : {u"message"_s, u"error"_s}) {
        const QString text = object.value(key).toString().trimmed();
        if (!text.isEmpty())
            return text;
    }
    return {};
}

ApiReply ApiReply::objectFromResponse(const HttpResponse &response)
{
    ApiReply reply;
    reply.m_status = response.status;
    auto fail = [&reply](Failure failure) {
        reply.m_failure = failure;
        const QString fromServer = serverMessage(reply.m_object);
        reply.m_message = fromServer.isEmpty() ? messageFor(failure, reply.m_status) : fromServer;
        return reply;
    };

    if (!response.hasReply())
        return fail(transportFailure(response.error));

    const QByteArray body = response.body.trimmed();
    const std::optional<QCborValue> document = OrderedJson::parse(body);
    if (document && document->isMap())
        reply.m_object = document->toMap();

    if (!response.isHttpSuccess())
        return fail(Failure::HttpStatus);
    if (body.isEmpty())
        return fail(Failure::Empty);
    if (!document)
        return fail(response.looksLikeHtml() ? Failure::Html : Failure::NotJson);
    if (!document->isMap())
        return fail(Failure::NotObject);
    return reply;
}

ApiReply ApiReply::fromResponse(const HttpResponse &response)
{
    ApiReply reply = objectFromResponse(response);
    if (reply.ok() && !envelopeSucceeded(reply.m_object)) {
        reply.m_failure = Failure::Rejected;
        const QString fromServer = serverMessage(reply.m_object);
        reply.m_message = fromServer.isEmpty() ? messageFor(Failure::Rejected) : fromServer;
    }
    return reply;
}
