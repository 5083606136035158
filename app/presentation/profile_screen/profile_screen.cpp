#include "presentation/profile_screen/profile_screen.h"

#include "core/json/json_record.h"
#include "core/theme/app_typography.h"
#include "core/utils/pref_utils.h"
#include "presentation/account_widgets/account_widgets.h"
#include "presentation/achievements_screen/achievements_screen.h"
#include "presentation/innovation/innovation_history_screen.h"
#include "presentation/profile_screen/controller/profile_controller.h"
#include "presentation/profile_screen/help_profile_screen.h"
#include "presentation/profile_screen/profile_screen_parts.h"
#include "widgets/placeholder_page.h"
#include "toolkit/dependency_registry.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVBoxLayout>

using namespace profile_screen_detail;
using namespace std::chrono_literals;

namespace {

constexpr int wideFrom = 720;
constexpr int broadLeftColumnFrom = 1100;

const QString loginRoute = QStringLiteral("/login_screen");
const QString myProfileRoute = QStringLiteral("/my_profile_screen");

// The deletion's notices sit at the bottom of the window.
toolkit::SnackBarStyle bottomNotice(std::chrono::milliseconds duration = 3000ms)
{
    toolkit::SnackBarStyle style;
    style.position = toolkit::SnackBarStyle::Position::Bottom;
    style.margin = 12;
    style.duration = duration;
    return style;
}

QString teamsFailureText(const QString &reason)
{
    return QStringLiteral("Не удалось загрузить команды. ") + reason;
}

} // namespace

ProfileScreen::Layout ProfileScreen::layoutForWidth(int width)
{
    return width >= wideFrom ? Layout::Wide : Layout::Narrow;
}

int ProfileScreen::leftColumnWidth(int width)
{
    return width >= broadLeftColumnFrom ? 340 : 300;
}

ProfileScreen::ProfileScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("profileScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#profileScreen, #profilePage, #profileLeftColumn { background: #F3F5F7; }"
                                 "#profileScroll, #profileLeftScroll { border: none; background: #F3F5F7; }"));

    // The page's controller comes from its route's binding; a tab built without one registers
    // its own.
    auto &registry = toolkit::DependencyRegistry::instance();
    if (!registry.find<ProfileController>())
        registry.put(std::make_shared<ProfileController>());
    m_controller = registry.find<ProfileController>();

    m_rootLayout = new QVBoxLayout(this);
    m_rootLayout->setContentsMargins(0, 0, 0, 0);
    // The wide page must not keep the window from narrowing into the narrow layout.
    m_rootLayout->setSizeConstraint(QLayout::SetNoConstraint);

    m_accountCard = new AccountCard({[this] { openEditProfile(); }, [this] { openProfileHelp(); },
                                     [this] { loadUserData(); }});
    m_entryCard = new WorkspaceEntryCard({[this] { runWorkspaceAction(); }, [this] { openSocialPage(); }});
    m_modesCard = new ModesCard(
        [this] {
            // The tile does nothing while the role has no work system.
            if (m_state.workspaceOpenAction(controller() ? controller()->userId() : 0))
                runWorkspaceAction();
        },
        [this] { openSocialPage(); });
    m_dangerCard = new DangerCard([this] { showLogoutDialog(); }, [this] { showDeleteAccountSheet(); });

    m_layout = layoutForWidth(width());
    m_leftWidth = leftColumnWidth(width());
    rebuildPage();
    refreshView();

    auto *fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(0);
    setGraphicsEffect(fade);
    auto *animation = new QPropertyAnimation(fade, "opacity", this);
    animation->setDuration(450);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QAbstractAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);

    loadUserData();
}

ProfileScreen::~ProfileScreen() = default;

ProfileController *ProfileScreen::controller() const
{
    return m_controller;
}

// Loading

QCoro::Task<> ProfileScreen::loadUserData()
{
    if (m_loading)
        co_return;
    QPointer guard(this);
    m_loading = true;
    m_state.teamsError.clear();

    const qint64 userId = qMax<qint64>(0, PrefUtils::getUserId().value_or(0));
    if (m_controller)
        m_controller->setUserId(userId);
    PrefUtilsInstanceCompat::init();
    m_state.role = PrefUtilsInstanceCompat::getUserRole();
    m_state.firstName = PrefUtilsInstanceCompat::getUserFirstName();
    m_state.lastName = PrefUtilsInstanceCompat::getUserLastName();
    m_state.email = PrefUtilsInstanceCompat::getUserEmail();
    m_state.avatarUrl = ProfileController::loadSavedAvatarUrl();
    refreshView();

    if (m_state.isClub()) {
        co_await loadClubTeamsCount();
        if (!guard)
            co_return;
    }
    if (m_state.isCoach()) {
        co_await loadMyCoachTeam();
        if (!guard)
            co_return;
        co_await loadAssignedCoachTeam();
        if (!guard)
            co_return;
    }
    if (m_state.isPlayer()) {
        co_await loadPlayerTeam();
        if (!guard)
            co_return;
    }
    m_loading = false;
    if (m_pullArea)
        m_pullArea->setRefreshing(false);
    refreshView();
    if (m_reloadPending) {
        m_reloadPending = false;
        loadUserData();
    }
}

void ProfileScreen::reloadAfterReturn()
{
    // The load in flight read the stored data before the other screen changed it.
    if (m_loading)
        m_reloadPending = true;
    else
        loadUserData();
}

void ProfileScreen::noteTeamsFailure(const QString &message)
{
    if (m_state.teamsError.isEmpty())
        m_state.teamsError = teamsFailureText(message);
}

QCoro::Task<> ProfileScreen::loadClubTeamsCount()
{
    const qint64 clubId = m_controller ? m_controller->userId() : 0;
    if (clubId <= 0)
        co_return;
    QPointer guard(this);
    m_state.clubTeamsLoading = true;
    refreshView();
    const auto teams = co_await ProfileController::loadClubTeams(clubId);
    if (!guard)
        co_return;
    m_state.clubTeamsLoading = false;
    if (teams.ok()) {
        m_state.clubTeamsCount = teams->count;
        m_state.clubTeamName = teams->firstTeamName;
        m_state.clubTeamLogo = teams->firstTeamLogo;
    } else {
        noteTeamsFailure(teams.error());
    }
    refreshView();
}

QCoro::Task<> ProfileScreen::loadMyCoachTeam()
{
    const qint64 trainerId = m_controller ? m_controller->userId() : 0;
    if (trainerId <= 0)
        co_return;
    QPointer guard(this);
    refreshView();
    const auto team = co_await ProfileController::loadMyCoachTeam(trainerId);
    if (!guard)
        co_return;
    if (team.ok()) {
        m_state.myTeamId = team->id;
        m_state.myTeamName = team->name;
        m_state.myTeamLogo = team->logo;
    } else {
        noteTeamsFailure(team.error());
    }
    refreshView();
}

QCoro::Task<> ProfileScreen::loadAssignedCoachTeam()
{
    const qint64 trainerId = m_controller ? m_controller->userId() : 0;
    if (trainerId <= 0)
        co_return;
    QPointer guard(this);
    refreshView();
    const auto teams = co_await ProfileController::loadAssignedCoachTeams(trainerId);
    if (!guard)
        co_return;
    m_state.assignedTeams = teams.ok() ? teams.value() : QList<QCborMap>();
    if (!teams.ok())
        noteTeamsFailure(teams.error());
    if (m_state.assignedTeams.isEmpty()) {
        m_state.assignedTeamId = 0;
        m_state.assignedTeamName.clear();
        m_state.assignedTeamLogo.clear();
    } else {
        const JsonRecord first(m_state.assignedTeams.first());
        m_state.assignedTeamId = ProfileController::asInt(first.value({u"id", u"team_id"}));
        m_state.assignedTeamName = json::presentText(first.value({u"name", u"team_name"}));
        m_state.assignedTeamLogo = json::presentText(first.value({u"logo"}));
    }
    refreshView();
}

QCoro::Task<> ProfileScreen::loadPlayerTeam()
{
    const qint64 userId = PrefUtils::getUserId().value_or(0);
    if (userId <= 0)
        co_return;
    QPointer guard(this);
    refreshView();
    const auto team = co_await ProfileController::loadPlayerTeam(userId);
    if (!guard)
        co_return;
    if (team.ok()) {
        m_state.playerTeamId = team->id;
        m_state.playerTeamName = team->name;
        m_state.playerTeamLogo = team->logo;
    } else {
        m_state.playerTeamId = 0;
        m_state.playerTeamName.clear();
        m_state.playerTeamLogo.clear();
        noteTeamsFailure(team.error());
    }
    refreshView();
}

// View

void ProfileScreen::refreshView()
{
    if (m_state.isClub() != m_menuForClub)
        rebuildPage();
    m_accountCard->refresh(m_state, m_loading);
    m_entryCard->refresh(m_state);
    m_modesCard->refresh(m_state);
    m_dangerCard->setDeleting(m_deleting);
}

void ProfileScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const Layout layout = layoutForWidth(width());
    const int leftWidth = leftColumnWidth(width());
    if (layout != m_layout || (layout == Layout::Wide && leftWidth != m_leftWidth)) {
        m_layout = layout;
        m_leftWidth = leftWidth;
        rebuildPage();
    }
}

void ProfileScreen::rebuildPage()
{
    m_menuForClub = m_state.isClub();
    QWidget *old = m_page;
    if (m_menu) {
        m_menu->hide();
        m_menu->deleteLater();
        m_menu = nullptr;
    }
    m_menu = new ServicesMenu(unifiedMenuItems(), m_layout == Layout::Wide);
    m_entryCard->setWide(m_layout == Layout::Wide);
    m_pullArea = nullptr;
    // The cards move into the new page before the old one goes, so they keep their state.
    m_page = m_layout == Layout::Wide ? buildWidePage() : buildNarrowPage();
    m_rootLayout->addWidget(m_page);
    for (QWidget *card : {static_cast<QWidget *>(m_accountCard), static_cast<QWidget *>(m_entryCard),
                          static_cast<QWidget *>(m_modesCard), static_cast<QWidget *>(m_dangerCard),
                          static_cast<QWidget *>(m_menu)})
        card->show();
    m_page->show();
    if (old) {
        m_rootLayout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
}

QWidget *ProfileScreen::buildNarrowPage()
{
    m_pullArea = new PullToRefreshArea([this] {
        if (m_loading)
            return;
        m_pullArea->setRefreshing(true);
        loadUserData();
    });
    m_pullArea->setProperty("layout", QStringLiteral("narrow"));
    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("profilePage"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 28);
    column->setSpacing(12);
    column->addWidget(m_accountCard);
    column->addWidget(m_entryCard);
    column->addWidget(m_modesCard);
    column->addWidget(m_menu);
    column->addWidget(m_dangerCard);
    column->addSpacing(4);
    auto *version = new QLabel(QStringLiteral("Версия 1.0.0"));
    version->setObjectName(QStringLiteral("profileVersion"));
    version->setAlignment(Qt::AlignHCenter);
    AppTypography::caption().applyTo(version);
    column->addWidget(version);
    column->addStretch(1);
    m_pullArea->setWidget(content);
    return m_pullArea;
}

QWidget *ProfileScreen::buildWidePage()
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("profilePage"));
    page->setProperty("layout", QStringLiteral("wide"));
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);

    auto *left = new QWidget();
    left->setObjectName(QStringLiteral("profileLeftColumn"));
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(12);
    leftLayout->addWidget(m_accountCard);
    leftLayout->addWidget(m_modesCard);
    leftLayout->addWidget(m_dangerCard);
    leftLayout->addStretch(1);
    // A low window scrolls the left column rather than squeezing its cards.
    auto *leftScroll = new QScrollArea();
    leftScroll->setObjectName(QStringLiteral("profileLeftScroll"));
    leftScroll->setWidgetResizable(true);
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftScroll->setWidget(left);
    leftScroll->setFixedWidth(m_leftWidth);
    row->addWidget(leftScroll);

    auto *right = new QVBoxLayout();
    right->setSpacing(12);
    right->addWidget(m_entryCard);
    right->addWidget(m_menu, 1);
    row->addLayout(right, 1);
    return page;
}

QList<ProfileMenuItem> ProfileScreen::unifiedMenuItems()
{
    const auto push = [this](const char *screenName) {
        return [this, screenName] {
            pushPage(new PlaceholderPage(QString::fromLatin1(screenName), QString(), QVariant()));
        };
    };
    QList<ProfileMenuItem> items;
    items << ProfileMenuItem{QStringLiteral("Моя страница"), QStringLiteral("Публикации и личный блог"),
                             ProfileGlyph::Person, QColor(0xE1306C), [this] { openNamed(myProfileRoute); },
                             ProfileItemType::myPage};
    items << ProfileMenuItem{QStringLiteral("Мои площадки"), QStringLiteral("Спортивные объекты"),
                             ProfileGlyph::Stadium, QColor(0xEA580C),
                             [this] { openNamed(QStringLiteral("/my_grounds_screen")); }, ProfileItemType::service};
    items << ProfileMenuItem{QStringLiteral("Бронирования"), QStringLiteral("Заявки по моим площадкам"),
                             ProfileGlyph::Calendar, QColor(0x0F766E), push("BookingsForMyVenuesScreen"),
                             ProfileItemType::service};
    if (!m_state.isClub()) {
        items << ProfileMenuItem{QStringLiteral("Тренировки"), QStringLiteral("Личные тренировки"),
                                 ProfileGlyph::Running, QColor(0xEA580C), push("MyTrainingsScreen"),
                                 ProfileItemType::service};
        items << ProfileMenuItem{QStringLiteral("Достижения"), QStringLiteral("Награды и прогресс"),
                                 ProfileGlyph::Trophy, QColor(0x7C3AED), [this] { pushPage(new AchievementsScreen()); },
                                 ProfileItemType::service};
        items << ProfileMenuItem{QStringLiteral("AR тренировки"), QStringLiteral("Инновации"), ProfileGlyph::Sparkles,
                                 QColor(0x7C3AED), [this] { pushPage(new InnovationHistoryScreen()); },
                                 ProfileItemType::service};
    }
    items << ProfileMenuItem{QStringLiteral("Настройки"), QStringLiteral("Аккаунт, уведомления"),
                             ProfileGlyph::Settings, QColor(0x2563EB),
                             [this] { openNamed(QStringLiteral("/settings_screen")); }, ProfileItemType::service};
    items << ProfileMenuItem{QStringLiteral("Помощь"), QStringLiteral("Поддержка и чат"), ProfileGlyph::SupportAgent,
                             QColor(0x00A750), [this] { pushPage(new HelpProfileScreen()); },
                             ProfileItemType::service};
    items << ProfileMenuItem{QStringLiteral("Документы"), QStringLiteral("Правила и политика"),
                             ProfileGlyph::Document, QColor(0x0F766E), [this] { openUrl(); },
                             ProfileItemType::service};
    return items;
}

// Navigation

void ProfileScreen::openNamed(const QString &route)
{
    if (auto *navigator = toolkit::Navigator::of(this))
        navigator->pushNamed(route);
    else
        qDebug().noquote() << "[PROFILE] no navigator to open" << route;
}

void ProfileScreen::pushPage(QWidget *page)
{
    if (auto *navigator = toolkit::Navigator::of(this)) {
        navigator->push(page);
        return;
    }
    qDebug().noquote() << "[PROFILE] no navigator to show a page";
    delete page;
}

void ProfileScreen::runWorkspaceAction()
{
    const auto target = m_state.workspaceOpenAction(m_controller ? m_controller->userId() : 0);
    if (!target) {
        // A role without a work system of its own: the button asks for the account data again.
        loadUserData();
        return;
    }
    if (auto *navigator = toolkit::Navigator::of(this))
        navigator->pushNamed(target->route, target->arguments.isEmpty() ? QVariant() : QVariant(target->arguments));
}

void ProfileScreen::openSocialPage()
{
    openNamed(myProfileRoute);
}

QCoro::Task<> ProfileScreen::openEditProfile()
{
    auto *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    QPointer guard(this);
    co_await navigator->pushNamedForResult(myProfileRoute);
    if (guard)
        reloadAfterReturn();
}

QCoro::Task<> ProfileScreen::openProfileHelp()
{
    auto *navigator = toolkit::Navigator::of(this);
    if (!navigator)
        co_return;
    QPointer guard(this);
    co_await navigator->pushForResult(new HelpProfileScreen());
    if (guard)
        reloadAfterReturn();
}

void ProfileScreen::openUrl()
{
    account_widgets::openSitePage(this, QStringLiteral("terms"));
}

// Logout and deletion

QCoro::Task<> ProfileScreen::showLogoutDialog()
{
    return confirmLogout(this, &m_logoutAsked);
}

QCoro::Task<> ProfileScreen::showDeleteAccountSheet()
{
    if (m_deleting || m_sheetOpen)
        co_return;
    QPointer guard(this);
    m_sheetOpen = true;
    const bool confirmed = co_await DeleteAccountSheet::ask(this);
    if (!guard)
        co_return;
    m_sheetOpen = false;
    if (confirmed)
        co_await deleteAccount();
}

QCoro::Task<> ProfileScreen::deleteAccount()
{
    // One deletion at a time: a second request while one is in flight sends nothing.
    if (m_deleting)
        co_return;
    if (PrefUtils::getUserId().value_or(0) <= 0) {
        toolkit::SnackBar::show(this, QStringLiteral("Ошибка"), QStringLiteral("Не найден идентификатор пользователя."),
                                bottomNotice());
        co_return;
    }
    QPointer guard(this);
    m_deleting = true;
    refreshView();
    toolkit::SnackBar::show(this, QStringLiteral("Удаление..."), QStringLiteral("Пожалуйста, подождите"),
                            bottomNotice(2000ms));
    const ProfileController::AccountDeletion outcome = co_await ProfileController::deleteAccount();
    if (!guard)
        co_return;
    m_deleting = false;
    refreshView();
    toolkit::SnackBar::show(this, outcome.title, outcome.message, bottomNotice());
    if (!outcome.deleted)
        co_return;
    if (auto *navigator = toolkit::Navigator::of(this))
        navigator->offAllNamed(loginRoute);
}
