#pragma once

#include "engine/engine_export.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>

namespace engine {

// A call as the plugin side sees it: a method name and arguments decoded from the wire.
struct MethodCall
{
    QString method;
    QVariant arguments;
};

// A channel reply: a value, an error with code and message, or "no such method".
struct VELMORANDA_ENGINE_EXPORT MethodResult
{
    enum class Kind { Success, Error, NotImplemented };

    Kind kind = Kind::NotImplemented;
    QVariant value;
    QString errorCode;
    QString errorMessage;

    static MethodResult success(QVariant value = {});
    static MethodResult error(QString code, QString message);
    static MethodResult notImplemented();

    bool isSuccess() const { return kind == Kind::Success; }
};

// Encodes QVariant trees (null, bool, numbers, text, bytes, lists, maps) into bytes and
// back, so that caller and plugin never share an object across the channel.
class VELMORANDA_ENGINE_EXPORT StandardMessageCodec
{
public:
    static QByteArray encode(const QVariant &value);
    static QVariant decode(const QByteArray &bytes);
};

using MethodCallHandler = std::function<QCoro::Task<MethodResult>(MethodCall)>;

// Routes calls by channel name to the handler a plugin installed.
class VELMORANDA_ENGINE_EXPORT MethodChannelMessenger
{
public:
    void setHandler(const QString &channel, MethodCallHandler handler);
    void removeHandler(const QString &channel);
    bool hasHandler(const QString &channel) const { return m_handlers.contains(channel); }
    void clear() { m_handlers.clear(); }

    QCoro::Task<MethodResult> send(QString channel, QString method, QByteArray encodedArguments);

private:
    QHash<QString, MethodCallHandler> m_handlers;
};

// A named method channel ("velmoranda/polar_h10_memory_v1", ...). The application side
// invokes methods; the plugin side installs the handler.
class VELMORANDA_ENGINE_EXPORT MethodChannel
{
public:
    explicit MethodChannel(QString name);
    MethodChannel(QString name, MethodChannelMessenger &messenger);

    QString name() const { return m_name; }

    QCoro::Task<MethodResult> invokeMethod(QString method, QVariant arguments = {}) const;
    void setMethodCallHandler(MethodCallHandler handler);

private:
    QString m_name;
    MethodChannelMessenger &m_messenger;
};

} // namespace engine
