#include "core/services/push_service.h"

#include "engine/plugin_registry.h"
#include "platform/local_notifications.h"
#include "platform/push_client.h"
#include "toolkit/clock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

using namespace std::chrono_literals;

namespace {

// The launch message is handled once the first screen had time to settle.
constexpr std::chrono::milliseconds launchMessageDelay = 500ms;

QPointer<PushService> &held()
{
    static QPointer<PushService> service;
    return service;
}

QString typeOf(const platform::PushMessage &message)
{
    return message.data.value(QStringLiteral("type")).toString().trimmed();
}

QString describe(platform::PushAuthorization authorization)
{
    switch (authorization) {
    case platform::PushAuthorization::Authorized:
        return QStringLiteral("authorized");
    case platform::PushAuthorization::Denied:
        return QStringLiteral("denied");
    case platform::PushAuthorization::NotDetermined:
        return QStringLiteral("not determined");
    case platform::PushAuthorization::Provisional:
        return QStringLiteral("provisional");
    case platform::PushAuthorization::Unsupported:
        return QStringLiteral("not supported on this platform");
    }
    return QStringLiteral("unknown");
}

} // namespace

Result<PushService *> PushService::instance()
{
    if (held())
        return held().data();
    const auto &registry = engine::PluginRegistry::instance();
    const auto core = registry.sharedFacility<platform::PushCore>();
    const auto client = registry.sharedFacility<platform::PushClient>();
    if (!core || !client)
        return Result<PushService *>::failure(QStringLiteral("no push messaging client is registered"));
    if (!core->isInitialized())
        return Result<PushService *>::failure(
            QStringLiteral("the push messaging client has not been initialised for this application"));
    auto *service = new PushService(client, registry.sharedFacility<platform::LocalNotifications>());
    // Owned by the application object, so it goes before the platform's objects do.
    if (auto *application = QCoreApplication::instance())
        service->setParent(application);
    held() = service;
    return service;
}

void PushService::releaseInstance()
{
    delete held().data();
}

PushService::PushService(std::shared_ptr<platform::PushClient> client,
                         std::shared_ptr<platform::LocalNotifications> notifications)
    : m_client(std::move(client))
    , m_notifications(std::move(notifications))
{
}

PushService::~PushService() = default;

QCoro::Task<Status> PushService::init(qint64 userId)
{
    QPointer guard(this);
    m_userId = userId;
    if (m_initialised) {
        // There is no native incoming-call screen on the desktop to prepare again.
        ensureDevicePushRegistration();
        co_return success();
    }
    m_initialised = true;

    m_client->onTokenRefresh(this, [this](const QString &token) { ensureDevicePushRegistration(true, token); });
    co_await setUpLocalNotifications();
    if (!guard)
        co_return Status::failure(QStringLiteral("push service released during start-up"));
    co_await requestPermission();
    if (!guard)
        co_return Status::failure(QStringLiteral("push service released during start-up"));
    ensureDevicePushRegistration();

    m_client->onForegroundMessage(this, [this](const platform::PushMessage &message) {
        handleForegroundMessage(message);
    });
    m_client->onMessageOpenedApp(this, [this](const platform::PushMessage &message) {
        handleOpenedMessage(message);
    });
    const auto launch = co_await m_client->initialMessage();
    if (!guard)
        co_return Status::failure(QStringLiteral("push service released during start-up"));
    if (!launch.ok())
        co_return Status::failure(QStringLiteral("launch message unavailable: ") + launch.error());
    if (launch.value()) {
        toolkit::singleShot(launchMessageDelay, this, [this, message = *launch.value()] {
            handleOpenedMessage(message);
        });
    }

    // Messages that arrive while the application is in front are this service's to show.
    m_client->setForegroundPresentationOptions(platform::PushPresentationOptions{false, false, false});
    co_return success();
}

void PushService::ensureDevicePushRegistration(bool force, const QString &refreshedToken)
{
    Q_UNUSED(force)
    Q_UNUSED(refreshedToken)
}

QCoro::Task<> PushService::setUpLocalNotifications()
{
    const std::shared_ptr<platform::LocalNotifications> notifications = m_notifications;
    if (!notifications) {
        qDebug().noquote() << "[PUSH] local notifications init error: no local notifications on this platform";
        co_return;
    }
    const platform::PlatformStatus status = co_await notifications->initialize(
        platform::LocalNotificationSettings{}, this, [this](const QString &payload) { handleNotificationTap(payload); });
    if (!status.ok())
        qDebug().noquote() << "[PUSH] local notifications init error:" << status.error();
}

QCoro::Task<> PushService::requestPermission()
{
    const std::shared_ptr<platform::PushClient> client = m_client;
    const auto answer = co_await client->requestPermission(platform::PushPermissionRequest{});
    if (!answer.ok())
        qDebug().noquote() << "[PUSH] permission request error:" << answer.error();
    else
        qDebug().noquote() << "[PUSH] notification permission:" << describe(answer.value());
}

void PushService::handleForegroundMessage(const platform::PushMessage &message)
{
    qDebug().noquote() << "[PUSH] foreground message type=" + typeOf(message) << "id=" + message.messageId
                       << "left unhandled";
}

void PushService::handleOpenedMessage(const platform::PushMessage &message)
{
    qDebug().noquote() << "[PUSH] opened from message type=" + typeOf(message) << "id=" + message.messageId
                       << "left unhandled";
}

void PushService::handleNotificationTap(const QString &payload)
{
    if (payload.isEmpty())
        return;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        qDebug().noquote() << "[PUSH] notification payload is not JSON:" << error.errorString();
        return;
    }
    qDebug().noquote() << "[PUSH] notification tapped type=" + document.object().value(u"type").toString()
                       << "left unhandled";
}
