#include "platform/webview/qt_web_engine_view.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace platform {

namespace {

// The engine's longest address; a page text travels as a data address and must fit in it.
constexpr qsizetype engineMaxUrlChars = 2 * 1024 * 1024;
constexpr QLatin1StringView htmlDataUrlPrefix("data:text/html;charset=UTF-8,");

// What may be written to the log of an address: never its query, which can carry a key.
QString loggable(const QUrl &url)
{
    if (url.scheme() == u"data")
        return QStringLiteral("data:…");
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString().left(200);
}

QString withoutKeys(QString text)
{
    static const QRegularExpression keyValue(QStringLiteral("(key=)[^&\\s\"']+"),
                                             QRegularExpression::CaseInsensitiveOption);
    text.replace(keyValue, QStringLiteral("\\1…"));
    return text.left(300);
}

// The channel's page-side library, shipped inside Qt's web channel module.
QString webChannelLibrary(const QString &logTag)
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << logTag << "the web channel library is missing; the page cannot talk to the app";
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// Calls an event handler through a copy, which lives on if the handler destroys its owner.
template <class Handler, class... Args>
void call(const Handler &handler, const Args &...args)
{
    if (!handler)
        return;
    const Handler copy = handler;
    copy(args...);
}

// The one object the page sees on its channel: it offers the page a single method and no
// signals of its own, so the page can hand over text and do nothing else with it.
class WebChannelBridge final : public QObject
{
    Q_OBJECT

public:
    explicit WebChannelBridge(std::function<void(const QString &)> deliver, QObject *parent)
        : QObject(parent)
        , m_deliver(std::move(deliver))
    {
    }

public Q_SLOTS:
    void postMessage(const QString &text)
    {
        if (m_deliver)
            m_deliver(text);
    }

private:
    std::function<void(const QString &)> m_deliver;
};

// The length of the data address the engine builds for a page text: the engine refuses
// addresses above its limit, and a page text travels percent-encoded.
qsizetype dataUrlLength(const QByteArray &utf8Html)
{
    qsizetype length = htmlDataUrlPrefix.size();
    for (const char c : utf8Html) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || c == '-' || c == '.' || c == '_' || c == '~';
        length += unreserved ? 1 : 3;
    }
    return length;
}

class QtWebEngineViewFactory final : public WebViewFactory
{
public:
    std::unique_ptr<WebView> create(const WebViewOptions &options, QWidget *parent) override
    {
        return std::make_unique<QtWebEngineView>(options, parent);
    }
};

} // namespace

// The page: asks the caller's policy where it may navigate and refuses new windows.
class ConfinedWebPage final : public QWebEnginePage
{
public:
    ConfinedWebPage(WebNavigationPolicy policy, QString logTag, QObject *parent)
        : QWebEnginePage(parent)
        , m_policy(std::move(policy))
        , m_logTag(std::move(logTag))
    {
    }

    // Told of every refused address (empty for a window the page tried to open).
    std::function<void(const QUrl &)> onBlocked;
    QUrl lastBlocked;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        WebNavigation navigation;
        navigation.url = url;
        navigation.isMainFrame = isMainFrame;
        navigation.byApplication = type == NavigationTypeTyped || type == NavigationTypeReload;
        const bool allowed =
            m_policy ? m_policy(navigation) : navigation.isMainFrame && navigation.byApplication;
        if (allowed)
            return true;
        qDebug().noquote() << m_logTag << "navigation blocked:" << loggable(url)
                           << (isMainFrame ? "(main frame)" : "(frame)");
        if (isMainFrame)
            lastBlocked = url;
        if (onBlocked)
            onBlocked(url);
        return false;
    }

    QWebEnginePage *createWindow(WebWindowType) override
    {
        qDebug().noquote() << m_logTag << "the page may not open windows; refused";
        if (onBlocked)
            onBlocked(QUrl());
        return nullptr;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &) override
    {
        if (level == ErrorMessageLevel)
            qDebug().noquote() << m_logTag << "[PAGE] line" << line << withoutKeys(message);
    }

private:
    WebNavigationPolicy m_policy;
    QString m_logTag;
};

QtWebEngineView::QtWebEngineView(WebViewOptions options, QWidget *parent)
    : m_options(std::move(options))
{
    m_options.maxPageBytes = std::clamp<qsizetype>(m_options.maxPageBytes, 0, WebViewOptions::engineMaxPageBytes);
    m_view = new QWebEngineView(parent);
    m_view->setObjectName(m_options.objectName);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_page = new ConfinedWebPage(m_options.navigationPolicy, m_options.logTag, m_view);
    m_page->onBlocked = [this](const QUrl &url) {
        deliver([this, url] { call(m_options.onNavigationBlocked, url); });
    };

    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);

    if (!m_options.channelName.isEmpty()) {
        QWebEngineScript channelLibrary;
        channelLibrary.setName(QStringLiteral("velmoranda-web-channel"));
        channelLibrary.setSourceCode(webChannelLibrary(m_options.logTag));
        channelLibrary.setInjectionPoint(QWebEngineScript::DocumentCreation);
        channelLibrary.setWorldId(QWebEngineScript::MainWorld);
        channelLibrary.setRunsOnSubFrames(false);
        m_page->scripts().insert(channelLibrary);

        auto *bridge = new WebChannelBridge(
            [this](const QString &text) {
                deliver([this, text] { call(m_options.onMessage, text); });
            },
            this);
        m_channel = new QWebChannel(this);
        m_channel->registerObject(m_options.channelName, bridge);
        m_page->setWebChannel(m_channel, QWebEngineScript::MainWorld);
    }

    // A navigation the policy refused still reports a start and a stop; neither is the page's.
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        const bool refused = !m_page->lastBlocked.isEmpty() && info.url() == m_page->lastBlocked;
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            if (!refused)
                deliver([this] { call(m_options.onPageStarted); });
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            deliver([this] { call(m_options.onPageFinished); });
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            if (!refused) {
                qDebug().noquote() << m_options.logTag << "page load failed:" << info.errorCode();
                deliver([this] { call(m_options.onLoadFailed); });
            }
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            // Stopped by a newer load or by the policy: the newer load reports for itself.
            break;
        }
    });
    m_view->setPage(m_page);
}

QtWebEngineView::~QtWebEngineView()
{
    // The page is the view widget's child: it is gone when the widget is.
    if (m_view)
        m_page->disconnect(this);
    delete m_view.data();
}

void QtWebEngineView::deliver(std::function<void()> event)
{
    // Events reach the owner from the event loop, never from inside the engine or the channel,
    // so a handler may destroy the view; events still queued then are dropped with it.
    QMetaObject::invokeMethod(this, std::move(event), Qt::QueuedConnection);
}

QWidget *QtWebEngineView::widget() const
{
    return m_view.data();
}

bool QtWebEngineView::loadHtml(const QString &html, const QUrl &baseUrl)
{
    if (!m_view)
        return false;
    const QByteArray utf8 = html.toUtf8();
    if (utf8.size() > m_options.maxPageBytes || dataUrlLength(utf8) > engineMaxUrlChars) {
        qDebug().noquote() << m_options.logTag << "page text of" << utf8.size() << "bytes is too large to show";
        return false;
    }
    m_page->lastBlocked.clear();
    m_page->setHtml(html, baseUrl);
    return true;
}

void QtWebEngineView::runScript(const QString &script)
{
    if (m_view)
        m_page->runJavaScript(script);
}

} // namespace platform

// The library's one exported symbol: the factory, when the caller speaks the same interface.
extern "C" Q_DECL_EXPORT platform::WebViewFactory *velmoranda_web_view_factory(int interfaceVersion)
{
    if (interfaceVersion != platform::webViewInterfaceVersion) {
        qWarning().noquote() << "[WEB_VIEW] the web view library speaks interface" << platform::webViewInterfaceVersion
                             << "but" << interfaceVersion << "was asked for";
        return nullptr;
    }
    static platform::QtWebEngineViewFactory factory;
    return &factory;
}

#include "qt_web_engine_view.moc"
