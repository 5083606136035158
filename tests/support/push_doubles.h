#pragma once

#include "platform/local_notifications.h"
#include "platform/push_client.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace testing {

// The push client's set-up as a test wants it: initialised or not.
class FakePushCore final : public platform::PushCore
{
public:
    explicit FakePushCore(bool initialised = true)
        : m_initialised(initialised)
    {
    }

    platform::PlatformStatus initializeApp() override;
    bool isInitialized() const override { return m_initialised; }

private:
    bool m_initialised;
};

// A push client that the test drives: it records what the application asked of it and
// delivers the tokens and messages the test hands it.
class FakePushClient final : public platform::PushClient
{
public:
    QCoro::Task<std::optional<QString>> token() override;
    QCoro::Task<platform::PlatformResult<platform::PushAuthorization>>
    requestPermission(platform::PushPermissionRequest request) override;
    void onTokenRefresh(QObject *context, TokenHandler handler) override;
    void onForegroundMessage(QObject *context, MessageHandler handler) override;
    void onMessageOpenedApp(QObject *context, MessageHandler handler) override;
    QCoro::Task<platform::PlatformResult<std::optional<platform::PushMessage>>> initialMessage() override;
    void setForegroundPresentationOptions(platform::PushPresentationOptions options) override;

    // Script.
    std::optional<QString> deviceToken;
    QString permissionError;            // non-empty: the permission request fails with it
    QString initialMessageError;        // non-empty: asking for the launch message fails with it
    std::optional<platform::PushMessage> launchMessage;

    // Record.
    QList<platform::PushPermissionRequest> permissionRequests;
    QList<platform::PushPresentationOptions> presentationOptions;
    int initialMessageRequests = 0;
    int tokenRefreshListeners() const;
    int foregroundListeners() const;
    int openedListeners() const;

    // Delivery to the listeners whose context is still alive.
    void refreshToken(const QString &token);
    void deliverForeground(const platform::PushMessage &message);
    void deliverOpened(const platform::PushMessage &message);

private:
    template <class Handler>
    struct Listener
    {
        QPointer<QObject> context;
        Handler handler;
    };

    QList<Listener<TokenHandler>> m_tokenListeners;
    QList<Listener<MessageHandler>> m_foregroundListeners;
    QList<Listener<MessageHandler>> m_openedListeners;
};

// Local notifications kept in a list; the test taps them.
class FakeLocalNotifications final : public platform::LocalNotifications
{
public:
    QCoro::Task<platform::PlatformStatus> initialize(platform::LocalNotificationSettings settings, QObject *context,
                                                     TapHandler onTap) override;
    QCoro::Task<platform::PlatformStatus> show(platform::LocalNotification notification) override;

    // Script.
    QString initializeError; // non-empty: setting up fails with it

    // Record.
    int initializeCalls = 0;
    QList<platform::LocalNotificationSettings> settings;
    QList<platform::LocalNotification> shown;

    // The user activates a notification with this payload.
    void tap(const QString &payload);

private:
    QPointer<QObject> m_context;
    TapHandler m_onTap;
};

// Publishes push doubles as the platform's facilities for as long as it lives, and removes
// them afterwards. The test releases the application's push service itself, before and after.
class PushDoubles
{
public:
    explicit PushDoubles(bool initialised = true);
    ~PushDoubles();

    std::shared_ptr<FakePushCore> core;
    std::shared_ptr<FakePushClient> client;
    std::shared_ptr<FakeLocalNotifications> notifications;
};

} // namespace testing
