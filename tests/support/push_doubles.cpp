#include "tests/support/push_doubles.h"

#include "engine/plugin_registry.h"

namespace testing {

namespace {

template <class List>
int liveCount(const List &listeners)
{
    int count = 0;
    for (const auto &listener : listeners) {
        if (listener.context)
            ++count;
    }
    return count;
}

template <class List, class Value>
void deliver(const List &listeners, const Value &value)
{
    const auto copy = listeners;
    for (const auto &listener : copy) {
        if (listener.context && listener.handler)
            listener.handler(value);
    }
}

} // namespace

platform::PlatformStatus FakePushCore::initializeApp()
{
    m_initialised = true;
    return platform::PlatformStatus::success();
}

QCoro::Task<std::optional<QString>> FakePushClient::token()
{
    co_return deviceToken;
}

QCoro::Task<platform::PlatformResult<platform::PushAuthorization>>
FakePushClient::requestPermission(platform::PushPermissionRequest request)
{
    permissionRequests.append(request);
    if (!permissionError.isEmpty())
        co_return platform::PlatformResult<platform::PushAuthorization>::failure(permissionError);
    co_return platform::PlatformResult<platform::PushAuthorization>::success(platform::PushAuthorization::Authorized);
}

void FakePushClient::onTokenRefresh(QObject *context, TokenHandler handler)
{
    m_tokenListeners.append({context, std::move(handler)});
}

void FakePushClient::onForegroundMessage(QObject *context, MessageHandler handler)
{
    m_foregroundListeners.append({context, std::move(handler)});
}

void FakePushClient::onMessageOpenedApp(QObject *context, MessageHandler handler)
{
    m_openedListeners.append({context, std::move(handler)});
}

QCoro::Task<platform::PlatformResult<std::optional<platform::PushMessage>>> FakePushClient::initialMessage()
{
    ++initialMessageRequests;
    using Answer = platform::PlatformResult<std::optional<platform::PushMessage>>;
    if (!initialMessageError.isEmpty())
        co_return Answer::failure(initialMessageError);
    co_return Answer::success(std::exchange(launchMessage, std::nullopt));
}

void FakePushClient::setForegroundPresentationOptions(platform::PushPresentationOptions options)
{
    presentationOptions.append(options);
}

int FakePushClient::tokenRefreshListeners() const { return liveCount(m_tokenListeners); }
int FakePushClient::foregroundListeners() const { return liveCount(m_foregroundListeners); }
int FakePushClient::openedListeners() const { return liveCount(m_openedListeners); }

void FakePushClient::refreshToken(const QString &token) { deliver(m_tokenListeners, token); }
void FakePushClient::deliverForeground(const platform::PushMessage &message) { deliver(m_foregroundListeners, message); }
void FakePushClient::deliverOpened(const platform::PushMessage &message) { deliver(m_openedListeners, message); }

QCoro::Task<platform::PlatformStatus> FakeLocalNotifications::initialize(platform::LocalNotificationSettings given,
                                                                         QObject *context, TapHandler onTap)
{
    ++initializeCalls;
    settings.append(given);
    if (!initializeError.isEmpty())
        co_return platform::PlatformStatus::failure(initializeError);
    m_context = context;
    m_onTap = std::move(onTap);
    co_return platform::PlatformStatus::success();
}

QCoro::Task<platform::PlatformStatus> FakeLocalNotifications::show(platform::LocalNotification notification)
{
    shown.append(notification);
    co_return platform::PlatformStatus::success();
}

void FakeLocalNotifications::tap(const QString &payload)
{
    if (m_context && m_onTap)
        m_onTap(payload);
}

PushDoubles::PushDoubles(bool initialised)
    : core(std::make_shared<FakePushCore>(initialised))
    , client(std::make_shared<FakePushClient>())
    , notifications(std::make_shared<FakeLocalNotifications>())
{
    auto &registry = engine::PluginRegistry::instance();
    registry.publish<platform::PushCore>(core);
    registry.publish<platform::PushClient>(client);
    registry.publish<platform::LocalNotifications>(notifications);
}

PushDoubles::~PushDoubles()
{
    auto &registry = engine::PluginRegistry::instance();
    registry.publish<platform::PushCore>(std::shared_ptr<platform::PushCore>());
    registry.publish<platform::PushClient>(std::shared_ptr<platform::PushClient>());
    registry.publish<platform::LocalNotifications>(std::shared_ptr<platform::LocalNotifications>());
}

} // namespace testing
