#include "platform/freedesktop_notifications.h"

#include <QDebug>
#include <QHash>
#include <QPointer>
#include <QStringList>

#ifdef VELMORANDA_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <qcoro/qcorosignal.h>
#endif

namespace platform {

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
const QString applicationName = QStringLiteral("VELMORANDA");
const QString defaultAction = QStringLiteral("default");
// How long the notification service may take to answer one call.
constexpr int callTimeoutMs = 5000;

} // namespace

class FreedesktopNotificationsBackend : public QObject
{
    Q_OBJECT

public:
    explicit FreedesktopNotificationsBackend(QString connectionName)
        : m_connectionName(std::move(connectionName))
    {
    }

#ifdef VELMORANDA_HAVE_DBUS
    QDBusConnection connection() const
    {
        return m_connectionName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(m_connectionName);
    }
#endif

    QString m_connectionName;
    bool m_ready = false;
    bool m_listening = false;
    QString m_unavailableReason;
    QStringList m_capabilities;
    QPointer<QObject> m_tapContext;
    LocalNotifications::TapHandler m_onTap;
    // The service numbers notifications itself; ours map onto its numbers.
    QHash<int, uint> m_serviceIdOf;
    QHash<uint, int> m_localIdOf;
    QHash<uint, QString> m_payloadOf;

public Q_SLOTS:
    // The service broadcasts these to every client; only our own notifications count.
    void actionInvoked(uint serviceId, const QString &actionKey)
    {
        if (actionKey != defaultAction || !m_payloadOf.contains(serviceId))
            return;
        const QString payload = m_payloadOf.value(serviceId);
        if (m_tapContext && m_onTap)
            m_onTap(payload);
    }

    void notificationClosed(uint serviceId, uint reason)
    {
        Q_UNUSED(reason)
        if (!m_localIdOf.contains(serviceId))
            return;
        m_serviceIdOf.remove(m_localIdOf.take(serviceId));
        m_payloadOf.remove(serviceId);
    }
};

FreedesktopNotifications::FreedesktopNotifications(QString connectionName)
    : m_backend(std::make_shared<FreedesktopNotificationsBackend>(std::move(connectionName)))
{
}

FreedesktopNotifications::~FreedesktopNotifications() = default;

#ifdef VELMORANDA_HAVE_DBUS

QCoro::Task<PlatformStatus> FreedesktopNotifications::initialize(LocalNotificationSettings settings,
                                                                 QObject *context, TapHandler onTap)
{
    // The desktop asks the user no permission and shows notifications the same way whether
    // or not the application is in front, so the settings change nothing here.
    Q_UNUSED(settings)
    const std::shared_ptr<FreedesktopNotificationsBackend> backend = m_backend;
    QDBusConnection bus = backend->connection();
    if (!bus.isConnected()) {
        backend->m_ready = false;
        backend->m_unavailableReason = QStringLiteral("no D-Bus session bus: %1").arg(bus.lastError().message());
        qDebug().noquote() << "[PUSH] desktop notifications unavailable:" << backend->m_unavailableReason;
        co_return PlatformStatus::failure(backend->m_unavailableReason);
    }

    QDBusMessage ask = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName,
                                                      QStringLiteral("GetCapabilities"));
    QDBusPendingCallWatcher watcher(bus.asyncCall(ask, callTimeoutMs));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusPendingReply<QStringList> reply = watcher;
    if (reply.isError()) {
        backend->m_ready = false;
        backend->m_unavailableReason =
            QStringLiteral("no desktop notification service answered: %1").arg(reply.error().message());
        qDebug().noquote() << "[PUSH] desktop notifications unavailable:" << backend->m_unavailableReason;
        co_return PlatformStatus::failure(backend->m_unavailableReason);
    }

    backend->m_capabilities = reply.value();
    backend->m_tapContext = context;
    backend->m_onTap = std::move(onTap);
    if (!backend->m_listening) {
        // QtDBus connects bus signals only by slot signature.
        bus.connect(serviceName, objectPath, interfaceName, QStringLiteral("ActionInvoked"), backend.get(),
                    SLOT(actionInvoked(uint, QString)));
        bus.connect(serviceName, objectPath, interfaceName, QStringLiteral("NotificationClosed"), backend.get(),
                    SLOT(notificationClosed(uint, uint)));
        backend->m_listening = true;
    }
    backend->m_ready = true;
    backend->m_unavailableReason.clear();
    co_return PlatformStatus::success();
}

QCoro::Task<PlatformStatus> FreedesktopNotifications::show(LocalNotification notification)
{
    const std::shared_ptr<FreedesktopNotificationsBackend> backend = m_backend;
    if (!backend->m_ready) {
        const QString reason = backend->m_unavailableReason.isEmpty()
            ? QStringLiteral("desktop notifications are not set up")
            : backend->m_unavailableReason;
        qDebug().noquote() << "[PUSH] local notification" << notification.id << "not shown:" << reason;
        co_return PlatformStatus::failure(reason);
    }

    const QStringList &capabilities = backend->m_capabilities;
    // Texts come from the server; a service that reads markup must not be handed any.
    const QString body = capabilities.contains(QStringLiteral("body-markup")) ? notification.body.toHtmlEscaped()
                                                                  : notification.body;
    QStringList actions;
    if (capabilities.contains(QStringLiteral("actions")))
        actions << defaultAction << QStringLiteral("Открыть");
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
    if (!notification.sound)
        hints.insert(QStringLiteral("suppress-sound"), true);
    else if (capabilities.contains(QStringLiteral("sound")))
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));

    QDBusMessage call = QDBusMessage::createMethodCall(serviceName, objectPath, interfaceName,
                                                       QStringLiteral("Notify"));
    call << applicationName << backend->m_serviceIdOf.value(notification.id, 0u) << QString()
         << notification.title << body << actions << hints << qint32(-1);
    QDBusPendingCallWatcher watcher(backend->connection().asyncCall(call, callTimeoutMs));
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusPendingReply<uint> reply = watcher;
    if (reply.isError()) {
        const QString reason =
            QStringLiteral("the desktop notification service refused it: %1").arg(reply.error().message());
        qDebug().noquote() << "[PUSH] local notification" << notification.id << "not shown:" << reason;
        co_return PlatformStatus::failure(reason);
    }

    const uint serviceId = reply.value();
    backend->m_serviceIdOf.insert(notification.id, serviceId);
    backend->m_localIdOf.insert(serviceId, notification.id);
    backend->m_payloadOf.insert(serviceId, notification.payload);
    co_return PlatformStatus::success();
}

#else

namespace {

const QString withoutDBus = QStringLiteral("this build has no D-Bus support, so desktop notifications are off");

} // namespace

QCoro::Task<PlatformStatus> FreedesktopNotifications::initialize(LocalNotificationSettings settings,
                                                                 QObject *context, TapHandler onTap)
{
    Q_UNUSED(settings)
    Q_UNUSED(context)
    Q_UNUSED(onTap)
    qDebug().noquote() << "[PUSH] desktop notifications unavailable:" << withoutDBus;
    co_return PlatformStatus::failure(withoutDBus);
}

QCoro::Task<PlatformStatus> FreedesktopNotifications::show(LocalNotification notification)
{
    qDebug().noquote() << "[PUSH] local notification" << notification.id << "not shown:" << withoutDBus;
    co_return PlatformStatus::failure(withoutDBus);
}

#endif

} // namespace platform

#include "freedesktop_notifications.moc"
