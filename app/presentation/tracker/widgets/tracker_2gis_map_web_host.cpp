#include "presentation/tracker/widgets/tracker_2gis_map_web_host.h"

#include "presentation/tracker/widgets/tracker_2gis_map_page.h"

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

namespace {

constexpr auto logTag = "[TRACKER_MAP]";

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
QString webChannelLibrary()
{
    QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << logTag << "the web channel library is missing; the map cannot talk to the app";
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

// The map's page: decides where it may navigate and refuses new windows.
class TrackerMapWebPage final : public QWebEnginePage
{
public:
    TrackerMapWebPage(QString mapDomain, QObject *parent)
        : QWebEnginePage(parent)
        , m_mapDomain(std::move(mapDomain))
    {
    }

    std::function<void(const QUrl &)> onBlocked;
    QUrl lastBlocked;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        const bool loadedByApplication = type == NavigationTypeTyped || type == NavigationTypeReload;
        if (TrackerGeoMapPage::allowsNavigation(url, isMainFrame, loadedByApplication, m_mapDomain))
            return true;
        qDebug().noquote() << logTag << "navigation blocked:" << loggable(url)
                           << (isMainFrame ? "(main frame)" : "(frame)");
        if (isMainFrame)
            lastBlocked = url;
        if (onBlocked)
            onBlocked(url);
        return false;
    }

    QWebEnginePage *createWindow(WebWindowType) override
    {
        qDebug().noquote() << logTag << "the map page may not open windows; refused";
        if (onBlocked)
            onBlocked(QUrl());
        return nullptr;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &) override
    {
        if (level == ErrorMessageLevel)
            qDebug().noquote() << logTag << "[PAGE] line" << line << withoutKeys(message);
    }

private:
    QString m_mapDomain;
};

TrackerMapChannelBridge::TrackerMapChannelBridge(std::function<void(const QString &)> deliver, QObject *parent)
    : QObject(parent)
    , m_deliver(std::move(deliver))
{
}

void TrackerMapChannelBridge::postMessage(const QString &text)
{
    if (m_deliver)
        m_deliver(text);
}

TrackerMapWebEngineHost::TrackerMapWebEngineHost(const QString &mapDomain, QWidget *parent)
    : TrackerMapWebHost(parent)
{
    m_view = new QWebEngineView(parent);
    m_view->setObjectName(QStringLiteral("trackerMapWebView"));
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    m_page = new TrackerMapWebPage(mapDomain, m_view);
    m_page->onBlocked = [this](const QUrl &url) { Q_EMIT navigationBlocked(url); };

    QWebEngineSettings *settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);

    QWebEngineScript channelLibrary;
    channelLibrary.setName(QStringLiteral("velmoranda-web-channel"));
    channelLibrary.setSourceCode(webChannelLibrary());
    channelLibrary.setInjectionPoint(QWebEngineScript::DocumentCreation);
    channelLibrary.setWorldId(QWebEngineScript::MainWorld);
    channelLibrary.setRunsOnSubFrames(false);
    m_page->scripts().insert(channelLibrary);

    m_bridge = new TrackerMapChannelBridge([this](const QString &text) { Q_EMIT messageReceived(text); }, this);
    m_channel = new QWebChannel(this);
    m_channel->registerObject(TrackerGeoMapPage::channelName.toString(), m_bridge);
    m_page->setWebChannel(m_channel, QWebEngineScript::MainWorld);

    // A navigation the filter refused still reports a start and a stop; neither is the map's.
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        const bool refused = !m_page->lastBlocked.isEmpty() && info.url() == m_page->lastBlocked;
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            if (!refused)
                Q_EMIT pageStarted();
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            Q_EMIT pageFinished();
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            if (!refused) {
                qDebug().noquote() << logTag << "page load failed:" << info.errorCode();
                Q_EMIT pageFailed();
            }
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            // Stopped by a newer load or by the filter: the newer load reports for itself.
            break;
        }
    });
    m_view->setPage(m_page);
}

TrackerMapWebEngineHost::~TrackerMapWebEngineHost()
{
    delete m_view.data();
}

QWidget *TrackerMapWebEngineHost::view() const
{
    return m_view.data();
}

bool TrackerMapWebEngineHost::loadPage(const QString &html, const QUrl &baseUrl)
{
    if (!m_view || html.toUtf8().size() > maxPageBytes)
        return false;
    m_page->lastBlocked.clear();
    m_page->setHtml(html, baseUrl);
    return true;
}

void TrackerMapWebEngineHost::runScript(const QString &script)
{
    if (m_view)
        m_page->runJavaScript(script);
}
