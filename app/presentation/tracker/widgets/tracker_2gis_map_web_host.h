#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QWebChannel;
class QWebEngineView;
class QWidget;
class TrackerMapChannelBridge;
class TrackerMapWebPage;

// What the map layer needs of a web view: load a page text under a base address, run a
// script in it, and hear about page loads and the text messages the page sends on its
// channel. The layer talks only to this, so its logic runs in tests without a browser.
class TrackerMapWebHost : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The widget that shows the page.
    virtual QWidget *view() const = 0;
    // Starts loading the page text; false when the text cannot be loaded at all.
    virtual bool loadPage(const QString &html, const QUrl &baseUrl) = 0;
    // Runs a script in the page; nothing comes back and a failing script is ignored.
    virtual void runScript(const QString &script) = 0;

Q_SIGNALS:
    void pageStarted();
    void pageFinished();
    void pageFailed();
    // One text the page posted on its channel.
    void messageReceived(const QString &text);
    // The page tried to go somewhere it may not; it stays where it is.
    void navigationBlocked(const QUrl &url);
};

// The web engine behind the map: unrestricted JavaScript, a navigation filter that keeps the
// page where the application put it (no leaving, no new windows, frames only from the map
// service's domain), no context menu, and the channel "VelmorandaMap" whose only method,
// postMessage(text), delivers the page's messages.
class TrackerMapWebEngineHost final : public TrackerMapWebHost
{
    Q_OBJECT

public:
    // `mapDomain`: the web map service's domain, from which frames inside the page may load.
    explicit TrackerMapWebEngineHost(const QString &mapDomain, QWidget *parent = nullptr);
    ~TrackerMapWebEngineHost() override;

    QWidget *view() const override;
    bool loadPage(const QString &html, const QUrl &baseUrl) override;
    void runScript(const QString &script) override;

    // The page's largest text: the web engine cannot show a page text above 2 MB.
    static constexpr qsizetype maxPageBytes = 2 * 1024 * 1024;

private:
    QPointer<QWebEngineView> m_view;
    TrackerMapWebPage *m_page = nullptr;
    QWebChannel *m_channel = nullptr;
    TrackerMapChannelBridge *m_bridge = nullptr;
};

// The one object the page sees on its channel: it offers the page a single method and no
// signals, so the page can hand over text and do nothing else with it.
class TrackerMapChannelBridge final : public QObject
{
    Q_OBJECT

public:
    explicit TrackerMapChannelBridge(std::function<void(const QString &)> deliver, QObject *parent = nullptr);

public Q_SLOTS:
    void postMessage(const QString &text);

private:
    std::function<void(const QString &)> m_deliver;
};
