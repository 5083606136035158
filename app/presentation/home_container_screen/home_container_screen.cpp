#include "presentation/home_container_screen/home_container_screen.h"

#include "core/theme/app_typography.h"
#include "core/utils/pref_utils.h"
#include "presentation/home_container_screen/controller/home_container_controller.h"
#include "presentation/home_screen/home_screen.h"
#include "presentation/profile_screen/profile_screen.h"
#include "widgets/placeholder_page.h"
#include "toolkit/dependency_registry.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString containerRoute = QStringLiteral("/home_container_screen");

// A tab whose screen belongs to a subsystem that is not built yet (the community feed, the
// chat list): a page that says so, without the way back, since a tab is left through the bar.
QWidget *pendingTabPage(const QString &screenName, const QVariant &arguments)
{
    auto *page = new PlaceholderPage(screenName, containerRoute, arguments);
    if (auto *back = page->findChild<QPushButton *>(QStringLiteral("placeholderBack")))
        back->hide();
    return page;
}

QWidget *addPage()
{
    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("homeAddPage"));
    auto *layout = new QVBoxLayout(page);
    auto *text = new QLabel(QStringLiteral("Добавить"), page);
    text->setObjectName(QStringLiteral("homeAddText"));
    AppTypography::body().applyTo(text);
    layout->addWidget(text, 0, Qt::AlignCenter);
    return page;
}

// The text form of a "tab" value read as a whole number; 0 when it is not one. A real
// number is never one: its text form carries a point.
int tabNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return 0;
    default:
        break;
    }
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok, 10);
    return ok && number >= 0 && number <= 4 ? int(number) : 0;
}

} // namespace

HomeContainerScreen::HomeContainerScreen(const QVariant &arguments, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeContainerScreen"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#homeContainerScreen { background: #FFFFFF; }"));

    // The page's controller comes from its route's binding; a screen built without one
    // registers its own.
    auto &registry = toolkit::DependencyRegistry::instance();
    if (!registry.find<HomeContainerController>())
        registry.put(std::make_shared<HomeContainerController>());
    m_controller = registry.find<HomeContainerController>();

    m_currentTab = tabFromArguments(arguments);
    loadUserId();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *pageArea = new QWidget(this);
    pageArea->setObjectName(QStringLiteral("homePageArea"));
    m_pageLayout = new QVBoxLayout(pageArea);
    m_pageLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageArea, 1);

    m_bottomBar = new CustomBottomBar(m_currentTab, [this](BottomBarTab tab) { setCurrentTab(tab); }, this);
    layout->addWidget(m_bottomBar);
    m_bottomBar->setAvailableWidth(width());

    rebuild();
}

HomeContainerScreen::~HomeContainerScreen() = default;

BottomBarTab HomeContainerScreen::tabFromArguments(const QVariant &arguments)
{
    QVariant tab;
    if (arguments.typeId() == QMetaType::QVariantMap)
        tab = arguments.toMap().value(QStringLiteral("tab"));
    else if (arguments.typeId() == QMetaType::QVariantHash)
        tab = arguments.toHash().value(QStringLiteral("tab"));
    if (!tab.isValid() || tab.isNull())
        return BottomBarTab::Home;
    return static_cast<BottomBarTab>(tabNumber(tab));
}

void HomeContainerScreen::loadUserId()
{
    m_userId = PrefUtils::getUserId().value_or(0);
}

void HomeContainerScreen::setCurrentTab(BottomBarTab tab)
{
    // The page of the tab already shown keeps its state.
    if (tab == m_currentTab && m_page)
        return;
    m_currentTab = tab;
    m_bottomBar->setCurrentTab(tab);
    rebuild();
}

void HomeContainerScreen::rebuild()
{
    if (m_page) {
        QWidget *old = m_page;
        m_pageLayout->removeWidget(old);
        old->hide();
        old->setParent(nullptr);
        old->deleteLater();
    }
    m_page = buildPage(m_currentTab);
    m_pageLayout->addWidget(m_page);
}

QWidget *HomeContainerScreen::buildPage(BottomBarTab tab) const
{
    switch (tab) {
    case BottomBarTab::Home:
        return new HomeScreen();
    case BottomBarTab::Community:
        return pendingTabPage(QStringLiteral("CommunityScreen"), QVariant());
    case BottomBarTab::Add:
        return addPage();
    case BottomBarTab::Booking:
        return pendingTabPage(QStringLiteral("ChatScreen"), QVariantMap{{QStringLiteral("userId"), m_userId}});
    case BottomBarTab::Profile:
        return new ProfileScreen();
    }
    return new HomeScreen();
}

void HomeContainerScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The unread total is kept fresh from the first time the container is on screen.
    m_bottomBar->start();
}

void HomeContainerScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_bottomBar->setAvailableWidth(width());
}
