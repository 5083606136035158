#pragma once

#include "presentation/profile_screen/profile_screen_state.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

class ProfileController;
class QVBoxLayout;
struct ProfileMenuItem;

namespace profile_screen_detail {
class AccountCard;
class WorkspaceEntryCard;
class ModesCard;
class ServicesMenu;
class DangerCard;
class PullToRefreshArea;
} // namespace profile_screen_detail

// The signed-in user's account page, the profile tab of the home container and the page of
// its own route: the account card, the way into the role's work system and into the social
// page, the services menu, and logout and account deletion. Everything it shows comes from
// the stored sign-in data and from the requests that fetch the teams of the user's role.
class ProfileScreen : public QWidget
{
    Q_OBJECT

public:
    enum class Layout { Narrow, Wide };

    // Wide from 720 logical pixels of width, narrow below.
    static Layout layoutForWidth(int width);
    // The wide layout's left column: 340 wide from 1100 pixels, else 300.
    static int leftColumnWidth(int width);

    explicit ProfileScreen(QWidget *parent = nullptr);
    ~ProfileScreen() override;

    const ProfileScreenState &state() const { return m_state; }
    Layout currentLayout() const { return m_layout; }
    ProfileController *controller() const;
    // True while the account data and the role's teams load.
    bool isLoading() const { return m_loading; }
    // True while an account deletion waits for the server.
    bool isDeleting() const { return m_deleting; }

    // Reads the stored account data and loads the teams of the role. A load that is still
    // running is not started again: a second request while one is in flight sends nothing.
    QCoro::Task<> loadUserData();

    // The services menu's entries for the current role.
    QList<ProfileMenuItem> unifiedMenuItems();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildPage();
    void refreshView();
    QWidget *buildNarrowPage();
    QWidget *buildWidePage();

    QCoro::Task<> loadClubTeamsCount();
    QCoro::Task<> loadMyCoachTeam();
    QCoro::Task<> loadAssignedCoachTeam();
    QCoro::Task<> loadPlayerTeam();
    void noteTeamsFailure(const QString &message);
    // After another screen closed: loads now, or once more when the running load ends.
    void reloadAfterReturn();

    void runWorkspaceAction();
    QCoro::Task<> openEditProfile();
    QCoro::Task<> openProfileHelp();
    void openSocialPage();
    void openNamed(const QString &route);
    void pushPage(QWidget *page);
    void openUrl();

    QCoro::Task<> showLogoutDialog();
    QCoro::Task<> showDeleteAccountSheet();
    QCoro::Task<> deleteAccount();

    ProfileScreenState m_state;
    QPointer<ProfileController> m_controller;
    bool m_loading = false;
    bool m_reloadPending = false;
    bool m_deleting = false;
    bool m_logoutAsked = false;
    bool m_sheetOpen = false;

    Layout m_layout = Layout::Narrow;
    int m_leftWidth = 300;
    bool m_menuForClub = false;
    QVBoxLayout *m_rootLayout = nullptr;
    QWidget *m_page = nullptr;
    profile_screen_detail::PullToRefreshArea *m_pullArea = nullptr;
    profile_screen_detail::AccountCard *m_accountCard = nullptr;
    profile_screen_detail::WorkspaceEntryCard *m_entryCard = nullptr;
    profile_screen_detail::ModesCard *m_modesCard = nullptr;
    profile_screen_detail::ServicesMenu *m_menu = nullptr;
    profile_screen_detail::DangerCard *m_dangerCard = nullptr;
};
