#pragma once

#include "platform/platform_result.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace platform {

// The visible part of a push message, when its sender gave one.
struct PushNotificationPart
{
    QString title;
    QString body;
};

// One push message as the push client hands it over: its id, the data map (every value a
// text) and the notification part, if any.
struct PushMessage
{
    QString messageId;
    QVariantMap data;
    std::optional<PushNotificationPart> notification;
};

// What the user allowed when asked for notification permission. `Unsupported`: the platform
// has no push permission to ask for.
enum class PushAuthorization { Authorized, Denied, NotDetermined, Provisional, Unsupported };

struct PushPermissionRequest
{
    bool alert = true;
    bool badge = true;
    bool sound = true;
    bool provisional = false;
    bool critical = false;
    bool announcement = false;
    bool carPlay = false;
};

// How the push client itself presents a notification that arrives while the application is
// in front.
struct PushPresentationOptions
{
    bool alert = false;
    bool badge = false;
    bool sound = false;
};

// The push client's set-up for this application. The push client may be used only after it
// reports itself initialised.
class PushCore
{
public:
    static QString facilityName() { return QStringLiteral("velmoranda.platform.push_core"); }

    virtual ~PushCore() = default;

    virtual PlatformStatus initializeApp() = 0;
    virtual bool isInitialized() const = 0;
};

// The push messaging client: the device token and the messages that reach the application.
// Handlers run on the UI thread, and only for as long as their `context` object lives.
class PushClient
{
public:
    static QString facilityName() { return QStringLiteral("velmoranda.platform.push_client"); }

    using TokenHandler = std::function<void(const QString &token)>;
    using MessageHandler = std::function<void(const PushMessage &message)>;

    virtual ~PushClient() = default;

    // The device's push token; nothing when the platform has none.
    virtual QCoro::Task<std::optional<QString>> token() = 0;
    virtual QCoro::Task<PlatformResult<PushAuthorization>> requestPermission(PushPermissionRequest request) = 0;

    // A new token replaced the old one.
    virtual void onTokenRefresh(QObject *context, TokenHandler handler) = 0;
    // A message arrived while the application was in front.
    virtual void onForegroundMessage(QObject *context, MessageHandler handler) = 0;
    // The user opened the application from a message's notification.
    virtual void onMessageOpenedApp(QObject *context, MessageHandler handler) = 0;
    // The message whose notification launched the application; nothing after the first ask.
    virtual QCoro::Task<PlatformResult<std::optional<PushMessage>>> initialMessage() = 0;

    virtual void setForegroundPresentationOptions(PushPresentationOptions options) = 0;
};

} // namespace platform
