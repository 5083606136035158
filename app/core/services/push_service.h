#pragma once

#include "core/result.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace platform {
class LocalNotifications;
class PushClient;
struct PushMessage;
} // namespace platform

// The client's end of push messaging: one process-wide service that the sign-in starts for
// the user who signed in. It sets the platform's push client and local notifications up once
// and listens for messages from then on; a later start (another sign-in) only takes the new
// user. Messages are received and logged by type; turning them into notifications, calls and
// badge counts is not built yet.
class PushService : public QObject
{
    Q_OBJECT

public:
    // The one service, created on first use over the platform's push client. Fails, with the
    // reason, while no push client is published or it has not been initialised.
    static Result<PushService *> instance();
    // Forgets the service, so the next use creates it again over whatever the platform
    // publishes then (a test that installed new push facilities).
    static void releaseInstance();

    ~PushService() override;

    // Starts push messaging for `userId`. The first call sets everything up; failures of the
    // local notifications and of the permission request are only logged, any other reaches
    // the caller. A later call takes the new user and renews the device registration.
    QCoro::Task<Status> init(qint64 userId);

    // Registers the device's push token with the back end. The back end takes no tokens from
    // this client, so this sends nothing; it is the one place a token would go.
    void ensureDevicePushRegistration(bool force = false, const QString &refreshedToken = {});

    std::optional<qint64> userId() const { return m_userId; }
    bool isInitialised() const { return m_initialised; }

private:
    PushService(std::shared_ptr<platform::PushClient> client,
                std::shared_ptr<platform::LocalNotifications> notifications);

    QCoro::Task<> setUpLocalNotifications();
    QCoro::Task<> requestPermission();
    void handleForegroundMessage(const platform::PushMessage &message);
    void handleOpenedMessage(const platform::PushMessage &message);
    void handleNotificationTap(const QString &payload);

    std::shared_ptr<platform::PushClient> m_client;
    std::shared_ptr<platform::LocalNotifications> m_notifications;
    std::optional<qint64> m_userId;
    bool m_initialised = false;
};
