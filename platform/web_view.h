#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace platform {

// One navigation the page, or the application, wants to make.
struct WebNavigation
{
    QUrl url;
    // The page's own address changes; otherwise a frame inside the page loads.
    bool isMainFrame = true;
    // The application asked for it (a page text it loaded, a reload), not the page's script
    // or the user's click.
    bool byApplication = false;
};

// Decides whether a navigation may happen. A refused one leaves the page where it is.
using WebNavigationPolicy = std::function<bool(const WebNavigation &navigation)>;

// What the caller fixes when it asks for a web view. JavaScript runs unrestricted, the page
// never opens windows and has no context menu; where it may go is the caller's policy.
struct WebViewOptions
{
    // The largest page text the engine can show (it travels as a data address).
    static constexpr qsizetype engineMaxPageBytes = 2 * 1024 * 1024;

    // The view widget's object name.
    QString objectName;
    // The name under which the page finds the channel object; its only method,
    // postMessage(text), delivers the page's messages. Empty: the page gets no channel.
    QString channelName;
    // Without a policy the main frame shows only what the application loads and nothing else loads.
    WebNavigationPolicy navigationPolicy;
    // Page texts above this many UTF-8 bytes are refused (never above the engine's limit).
    qsizetype maxPageBytes = engineMaxPageBytes;
    // The bracketed tag of the view's log lines.
    QString logTag = QStringLiteral("[WEB_VIEW]");

    // Events. They arrive from the event loop, in order, never while a call into the view
    // runs; a handler may destroy the view, and events not yet delivered go with it.
    std::function<void()> onPageStarted;
    std::function<void()> onPageFinished;
    // The page could not be loaded (not a navigation the policy refused).
    std::function<void()> onLoadFailed;
    // One text the page posted on its channel.
    std::function<void(const QString &text)> onMessage;
    // The policy refused an address, or the page tried to open a window (empty address).
    std::function<void(const QUrl &url)> onNavigationBlocked;
};

// A web view showing one page.
class WebView
{
public:
    virtual ~WebView() = default;

    // The widget that shows the page; it belongs to the view and goes with it.
    virtual QWidget *widget() const = 0;
    // Starts loading a page text under a base address; false when the text is too large or
    // the view is gone.
    virtual bool loadHtml(const QString &html, const QUrl &baseUrl) = 0;
    // Runs a script in the page; nothing comes back and a failing script is ignored.
    virtual void runScript(const QString &script) = 0;
};

// Makes web views.
class WebViewFactory
{
public:
    static QString facilityName() { return QStringLiteral("velmoranda.platform.web_view"); }

    virtual ~WebViewFactory() = default;

    // A new view whose widget is a child of `parent`; null (with a log line) when this
    // platform cannot show web pages now.
    virtual std::unique_ptr<WebView> create(const WebViewOptions &options, QWidget *parent) = 0;
};

// The web view library's one entry point: its factory when it was built against this
// interface version, null otherwise.
inline constexpr int webViewInterfaceVersion = 1;
inline constexpr const char *webViewEntryPointName = "velmoranda_web_view_factory";
using WebViewEntryPoint = WebViewFactory *(*)(int interfaceVersion);

} // namespace platform
