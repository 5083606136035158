#pragma once

#include "platform/local_notifications.h"

#include <memory>

namespace platform {

class FreedesktopNotificationsBackend;

// Local notifications through the desktop's notification service (org.freedesktop.Notifications
// on the D-Bus session bus), as GNOME, KDE Plasma, Xfce and most notification daemons offer it.
// Where there is no session bus or no service on it, setting up fails with the reason and
// every notification is a logged no-op.
class FreedesktopNotifications final : public LocalNotifications
{
public:
    // `connectionName` names a D-Bus connection opened with QDBusConnection::connectToBus;
    // empty means the session bus.
    explicit FreedesktopNotifications(QString connectionName = {});
    ~FreedesktopNotifications() override;

    QCoro::Task<PlatformStatus> initialize(LocalNotificationSettings settings, QObject *context,
                                           TapHandler onTap) override;
    QCoro::Task<PlatformStatus> show(LocalNotification notification) override;

private:
    // Shared with the calls in flight, so an answer arriving after this object went finds
    // its state still there.
    std::shared_ptr<FreedesktopNotificationsBackend> m_backend;
};

} // namespace platform
