#pragma once

#include "platform/web_view.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWebChannel;
class QWebEngineView;

namespace platform {

class ConfinedWebPage;

// A web view over Qt WebEngine: unrestricted JavaScript, the caller's navigation policy, no
// new windows, no context menu, and the caller's channel object.
class QtWebEngineView final : public QObject, public WebView
{
public:
    QtWebEngineView(WebViewOptions options, QWidget *parent);
    ~QtWebEngineView() override;

    QWidget *widget() const override;
    bool loadHtml(const QString &html, const QUrl &baseUrl) override;
    void runScript(const QString &script) override;

private:
    void deliver(std::function<void()> event);

    WebViewOptions m_options;
    QPointer<QWebEngineView> m_view;
    ConfinedWebPage *m_page = nullptr;
    QWebChannel *m_channel = nullptr;
};

} // namespace platform
