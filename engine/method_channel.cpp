#include "engine/method_channel.h"

#include "engine/plugin_registry.h"

#include <QDataStream>
#include <QIODevice>

namespace engine {

MethodResult MethodResult::success(QVariant value)
{
    MethodResult result;
    result.kind = Kind::Success;
    result.value = std::move(value);
    return result;
}

MethodResult MethodResult::error(QString code, QString message)
{
    MethodResult result;
    result.kind = Kind::Error;
    result.errorCode = std::move(code);
    result.errorMessage = std::move(message);
    return result;
}

MethodResult MethodResult::notImplemented()
{
    return {};
}

QByteArray StandardMessageCodec::encode(const QVariant &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_4);
    stream << value;
    return bytes;
}

QVariant StandardMessageCodec::decode(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_6_4);
    QVariant value;
    stream >> value;
    return stream.status() == QDataStream::Ok ? value : QVariant();
}

void MethodChannelMessenger::setHandler(const QString &channel, MethodCallHandler handler)
{
    m_handlers.insert(channel, std::move(handler));
}

void MethodChannelMessenger::removeHandler(const QString &channel)
{
    m_handlers.remove(channel);
}

QCoro::Task<MethodResult> MethodChannelMessenger::send(QString channel, QString method,
                                                        QByteArray encodedArguments)
{
    const auto handler = m_handlers.value(channel);
    if (!handler)
        co_return MethodResult::notImplemented();
    // The call and the handler's task are named locals, not temporaries of the co_await:
    // GCC 12 destroys such a temporary twice when the handler takes it by value.
    MethodCall call{std::move(method), StandardMessageCodec::decode(encodedArguments)};
    QCoro::Task<MethodResult> handling = handler(std::move(call));
    MethodResult reply = co_await std::move(handling);
    reply.value = StandardMessageCodec::decode(StandardMessageCodec::encode(reply.value));
    co_return reply;
}

MethodChannel::MethodChannel(QString name)
    : MethodChannel(std::move(name), PluginRegistry::instance().messenger())
{
}

MethodChannel::MethodChannel(QString name, MethodChannelMessenger &messenger)
    : m_name(std::move(name))
    , m_messenger(messenger)
{
}

QCoro::Task<MethodResult> MethodChannel::invokeMethod(QString method, QVariant arguments) const
{
    return m_messenger.send(m_name, std::move(method), StandardMessageCodec::encode(arguments));
}

void MethodChannel::setMethodCallHandler(MethodCallHandler handler)
{
    m_messenger.setHandler(m_name, std::move(handler));
}

} // namespace engine
