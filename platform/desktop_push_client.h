#pragma once

#include "platform/push_client.h"

namespace platform {

// The push client's set-up on the Linux desktop. There is no push service to register
// with, so initialisation only marks the client ready.
class DesktopPushCore final : public PushCore
{
public:
    PlatformStatus initializeApp() override;
    bool isInitialized() const override { return m_initialized; }

private:
    bool m_initialized = false;
};

// The push client of the Linux desktop. No push transport reaches a desktop session here:
// there is no device token and no message ever arrives, so the handlers are never called.
// Asking for permission answers `Unsupported`.
class DesktopPushClient final : public PushClient
{
public:
    QCoro::Task<std::optional<QString>> token() override;
    QCoro::Task<PlatformResult<PushAuthorization>> requestPermission(PushPermissionRequest request) override;
    void onTokenRefresh(QObject *context, TokenHandler handler) override;
    void onForegroundMessage(QObject *context, MessageHandler handler) override;
    void onMessageOpenedApp(QObject *context, MessageHandler handler) override;
    QCoro::Task<PlatformResult<std::optional<PushMessage>>> initialMessage() override;
    void setForegroundPresentationOptions(PushPresentationOptions options) override;

    PushPresentationOptions foregroundPresentationOptions() const { return m_presentation; }

private:
    PushPresentationOptions m_presentation;
};

} // namespace platform
