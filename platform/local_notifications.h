#pragma once

#include "platform/platform_result.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace platform {

// What the application asks of the notification facility when it sets it up.
struct LocalNotificationSettings
{
    // Permission requested from the user, where the platform asks.
    bool requestAlert = true;
    bool requestSound = true;
    bool requestBadge = true;
    // How a notification shows while the application is in front.
    bool presentAlert = true;
    bool presentSound = true;
    bool presentBadge = true;
    bool presentBanner = true;
    bool presentList = true;
};

// A notification the application shows itself, with or without its sound. A second
// notification with the same id replaces the first; the payload comes back when the user
// activates it.
struct LocalNotification
{
    int id = 0;
    QString title;
    QString body;
    QString payload;
    bool sound = true;
};

// Notifications shown by the application on the desktop.
class LocalNotifications
{
public:
    static QString facilityName() { return QStringLiteral("velmoranda.platform.local_notifications"); }

    using TapHandler = std::function<void(const QString &payload)>;

    virtual ~LocalNotifications() = default;

    // Sets the facility up; `onTap` runs with a notification's payload when the user
    // activates it, for as long as `context` lives.
    virtual QCoro::Task<PlatformStatus> initialize(LocalNotificationSettings settings, QObject *context,
                                                   TapHandler onTap) = 0;
    virtual QCoro::Task<PlatformStatus> show(LocalNotification notification) = 0;
};

} // namespace platform
