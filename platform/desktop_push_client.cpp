#include "platform/desktop_push_client.h"

#include <QDebug>

namespace platform {

namespace {

const char *const noTransport = "no push transport on this desktop platform";

} // namespace

PlatformStatus DesktopPushCore::initializeApp()
{
    m_initialized = true;
    return PlatformStatus::success();
}

QCoro::Task<std::optional<QString>> DesktopPushClient::token()
{
    qDebug().noquote() << "[PUSH] no device token:" << noTransport;
    co_return std::nullopt;
}

QCoro::Task<PlatformResult<PushAuthorization>> DesktopPushClient::requestPermission(PushPermissionRequest request)
{
    Q_UNUSED(request)
    co_return PlatformResult<PushAuthorization>::success(PushAuthorization::Unsupported);
}

// Without a transport there is nothing to deliver, so the handlers are not kept.
void DesktopPushClient::onTokenRefresh(QObject *context, TokenHandler handler)
{
    Q_UNUSED(context)
    Q_UNUSED(handler)
}

void DesktopPushClient::onForegroundMessage(QObject *context, MessageHandler handler)
{
    Q_UNUSED(context)
    Q_UNUSED(handler)
}

void DesktopPushClient::onMessageOpenedApp(QObject *context, MessageHandler handler)
{
    Q_UNUSED(context)
    Q_UNUSED(handler)
}

QCoro::Task<PlatformResult<std::optional<PushMessage>>> DesktopPushClient::initialMessage()
{
    co_return PlatformResult<std::optional<PushMessage>>::success(std::nullopt);
}

void DesktopPushClient::setForegroundPresentationOptions(PushPresentationOptions options)
{
    m_presentation = options;
}

} // namespace platform
