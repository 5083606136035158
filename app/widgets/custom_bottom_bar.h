#pragma once

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

struct HttpResponse;

namespace toolkit {
class ClockTimer;
}

namespace custom_bottom_bar_detail {
class RoundNavButton;
}

// The tabs of the home container, in their order.
enum class BottomBarTab { Home, Community, Add, Booking, Profile };

// The navigation bar at the bottom of the home container on narrow windows: news, chat,
// services and profile, with the user's total of unread chat messages on the chat button.
// Once started it keeps that total fresh from the server while the application is in the
// foreground, also while the bar itself is hidden; the chat list it opens pauses it.
class CustomBottomBar : public QWidget
{
    Q_OBJECT

public:
    using TabChanged = std::function<void(BottomBarTab)>;

    static constexpr std::chrono::milliseconds pollInterval{12000};
    // A refresh that has not finished by the next tick is given up.
    static constexpr std::chrono::milliseconds requestTimeout{12000};
    // From this width on the window has room for other navigation and the bar is not shown.
    static constexpr int wideFrom = 720;

    CustomBottomBar(BottomBarTab currentTab, TabChanged onTabChanged, QWidget *parent = nullptr);
    ~CustomBottomBar() override;

    // Whether the bar shows at all under this tab in this much width.
    static bool isShownFor(BottomBarTab tab, int availableWidth);
    // The button positions, left to right, and the tab each stands for.
    static BottomBarTab tabAt(int position);

    BottomBarTab currentTab() const { return m_currentTab; }
    void setCurrentTab(BottomBarTab tab);
    // The width the bar's owner gives it; decides with the tab whether the bar is shown.
    void setAvailableWidth(int width);

    // Shows the cached total, refreshes it from the server once and starts polling. Runs once.
    void start();
    bool isStarted() const { return m_started; }
    bool isPolling() const;
    qint64 unreadTotal() const { return m_unreadTotal; }

    // Asks the server for the unread total and shows it; any failure keeps the shown total.
    QCoro::Task<> refreshUnreadFromServer();
    // The chat list reports a total it worked out itself.
    void handleUnreadChanged(qint64 total);

    // The total a reply of the unread endpoint carries, or nothing when the reply is not a
    // successful one (then the shown total stays).
    static std::optional<qint64> readUnreadTotal(const HttpResponse &response);

private:
    void onApplicationStateChanged(Qt::ApplicationState state);
    bool isActive() const { return m_foreground && !m_chatOpen; }
    void startPolling();
    void stopPolling();
    void resume();
    void onTap(int position);
    QCoro::Task<> openChat(qint64 userId);
    bool isStillOnNavigator() const;
    void showUnreadTotal(qint64 total);
    void refreshSelection(bool animated);
    void refreshVisibility();

    BottomBarTab m_currentTab;
    TabChanged m_onTabChanged;
    int m_availableWidth = 0;
    qint64 m_unreadTotal = 0;
    bool m_started = false;
    bool m_foreground = true;
    bool m_chatOpen = false;
    toolkit::ClockTimer *m_pollTimer = nullptr;
    QList<custom_bottom_bar_detail::RoundNavButton *> m_buttons;
};
