#include "presentation/tracking_setup/velmoranda_polar_native.h"

#include "engine/method_channel.h"

namespace {

// The reply of a call, or the channel's failure as its text.
Result<QVariant> replyValue(const engine::MethodResult &result, const QString &method)
{
    switch (result.kind) {
    case engine::MethodResult::Kind::Success:
        return Result<QVariant>(result.value);
    case engine::MethodResult::Kind::Error:
        return Result<QVariant>::failure(result.errorMessage.isEmpty() ? result.errorCode : result.errorMessage);
    case engine::MethodResult::Kind::NotImplemented:
        break;
    }
    return Result<QVariant>::failure(QStringLiteral("MissingPluginException(No implementation found for method %1 on channel %2)")
                                         .arg(method, VelmorandaPolarNative::channelName));
}

QVariantMap stringKeyed(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

} // namespace

const QString VelmorandaPolarNative::channelName = QStringLiteral("velmoranda/polar_h10_memory_v1");

QCoro::Task<Result<QVariantMap>> VelmorandaPolarNative::callForMap(QString method, QVariantMap arguments)
{
    const engine::MethodChannel channel(channelName);
    const engine::MethodResult result = co_await channel.invokeMethod(method, arguments);
    const Result<QVariant> value = replyValue(result, method);
    if (!value)
        co_return Result<QVariantMap>::failure(value.error());
    co_return Result<QVariantMap>(stringKeyed(*value));
}

QCoro::Task<Result<QList<QVariantMap>>> VelmorandaPolarNative::callForList(QString method, QVariantMap arguments)
{
    const engine::MethodChannel channel(channelName);
    const engine::MethodResult result = co_await channel.invokeMethod(method, arguments);
    const Result<QVariant> value = replyValue(result, method);
    if (!value)
        co_return Result<QList<QVariantMap>>::failure(value.error());
    QList<QVariantMap> maps;
    for (const QVariant &item : value->toList())
        maps.append(stringKeyed(item));
    co_return Result<QList<QVariantMap>>(maps);
}

QCoro::Task<Result<QList<QVariantMap>>> VelmorandaPolarNative::scan()
{
    return callForList(QStringLiteral("scan"), {});
}

QCoro::Task<Result<QVariantMap>> VelmorandaPolarNative::status(QString polarId)
{
    return callForMap(QStringLiteral("status"), {{QStringLiteral("id"), polarId}});
}

QCoro::Task<Result<QVariantMap>> VelmorandaPolarNative::start(QString polarId, QString exerciseId)
{
    return callForMap(QStringLiteral("start"),
                      {{QStringLiteral("id"), polarId}, {QStringLiteral("exercise_id"), exerciseId}});
}

QCoro::Task<Result<QVariantMap>> VelmorandaPolarNative::stop(QString polarId)
{
    return callForMap(QStringLiteral("stop"), {{QStringLiteral("id"), polarId}});
}

QCoro::Task<Result<QList<QVariantMap>>> VelmorandaPolarNative::list(QString polarId)
{
    return callForList(QStringLiteral("list"), {{QStringLiteral("id"), polarId}});
}

QCoro::Task<Result<QVariantMap>> VelmorandaPolarNative::fetch(QString polarId, QString path)
{
    return callForMap(QStringLiteral("fetch"), {{QStringLiteral("id"), polarId}, {QStringLiteral("path"), path}});
}
