#include "home_fixture.h"

#include "presentation/my_profile_screen/my_profile_screen.h"
#include "presentation/profile_screen/profile_screen.h"
#include "widgets/placeholder_page.h"
#include "tests/support/test_registry.h"

#include <QTest>

using namespace std::chrono_literals;
using home_test::HomeFixture;
using home_test::totalReply;
using home_test::unreadPath;

namespace {

QVariant tabArgument(const QVariant &value)
{
    return QVariantMap{{QStringLiteral("tab"), value}};
}

bool isSelected(const HomeFixture &fixture, const QString &button)
{
    return fixture.button(button)->property("selected").toBool();
}

} // namespace

class HomeContainerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theHomeTabForwardsByTheStoredUser_data()
    {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<QVariant>("userId");
        QTest::addColumn<QString>("route");

        const QString cabinet = QStringLiteral("/my_profile_screen");
        const QString login = QStringLiteral("/login_screen");
        QTest::newRow("user 42, no arguments") << QVariant() << QVariant::fromValue<qlonglong>(42) << cabinet;
        QTest::newRow("user 42, tab 0") << tabArgument(0) << QVariant::fromValue<qlonglong>(42) << cabinet;
        QTest::newRow("user 0") << QVariant() << QVariant::fromValue<qlonglong>(0) << login;
        QTest::newRow("negative user") << tabArgument(0) << QVariant::fromValue<qlonglong>(-3) << login;
        QTest::newRow("no user") << QVariant() << QVariant() << login;
    }

    void theHomeTabForwardsByTheStoredUser()
    {
        QFETCH(QVariant, arguments);
        QFETCH(QVariant, userId);
        QFETCH(QString, route);
        HomeFixture fixture(arguments, QSize(400, 800), [&userId](HomeFixture &f) {
            if (userId.isValid())
                f.prefs.set(PrefUtils::prefixed(u"userId"), userId);
            f.server.on(unreadPath, totalReply(1));
        });
        QVERIFY(fixture.container);
        QCOMPARE(fixture.container->currentTab(), BottomBarTab::Home);

        // Every route is replaced: nothing is left to go back to.
        QTRY_COMPARE(fixture.navigator->routeNames(), QStringList{route});
        if (route == u"/my_profile_screen") {
            // The one personal cabinet page, the same the workspace hub opens.
            auto *cabinet = qobject_cast<MyProfileScreen *>(fixture.navigator->currentPage());
            QVERIFY(cabinet);
            QCOMPARE(cabinet->userId(), std::optional<qint64>(42));
            QVERIFY(!cabinet->isPublicView());
            QCOMPARE(cabinet->screenName(), QStringLiteral("MyProfileScreen"));
            QCOMPARE(cabinet->arguments().toMap().value(QStringLiteral("userId")).toLongLong(), 42);
            QCOMPARE(cabinet->arguments().toMap().value(QStringLiteral("isPublicView")).toBool(), false);
        }
        // The container's controller and timers went with its route.
        QTRY_VERIFY(!fixture.window->findChild<CustomBottomBar *>());
        QVERIFY(!toolkit::DependencyRegistry::instance().isRegistered<HomeContainerController>());
        fixture.settle();
        QCOMPARE(fixture.clock.activeTimerCount(), 0);
    }

    void theFirstTabComesFromTheArguments_data()
    {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<int>("tab");
        QTest::newRow("none") << QVariant() << int(BottomBarTab::Home);
        QTest::newRow("tab 1") << tabArgument(1) << int(BottomBarTab::Community);
        QTest::newRow("tab 2") << tabArgument(2) << int(BottomBarTab::Add);
        QTest::newRow("tab 3") << tabArgument(3) << int(BottomBarTab::Booking);
        QTest::newRow("tab 4") << tabArgument(4) << int(BottomBarTab::Profile);
        QTest::newRow("text 4") << tabArgument(QStringLiteral("4")) << int(BottomBarTab::Profile);
        QTest::newRow("64-bit 4") << tabArgument(QVariant::fromValue<qlonglong>(4)) << int(BottomBarTab::Profile);
        QTest::newRow("hash") << QVariant(QVariantHash{{QStringLiteral("tab"), 3}}) << int(BottomBarTab::Booking);
        QTest::newRow("tab 7") << tabArgument(7) << int(BottomBarTab::Home);
        QTest::newRow("tab -1") << tabArgument(-1) << int(BottomBarTab::Home);
        QTest::newRow("text not a number") << tabArgument(QStringLiteral("profile")) << int(BottomBarTab::Home);
        QTest::newRow("real 4.0") << tabArgument(4.0) << int(BottomBarTab::Home);
        QTest::newRow("null tab") << tabArgument(QVariant()) << int(BottomBarTab::Home);
        QTest::newRow("not a map") << QVariant(QVariantList{4}) << int(BottomBarTab::Home);
        QTest::newRow("a bare number") << QVariant(4) << int(BottomBarTab::Home);
    }

    void theFirstTabComesFromTheArguments()
    {
        QFETCH(QVariant, arguments);
        QFETCH(int, tab);
        QCOMPARE(int(HomeContainerScreen::tabFromArguments(arguments)), tab);
    }

    void eachTabShowsItsPage_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("screen");
        QTest::newRow("community") << 1 << QStringLiteral("CommunityScreen");
        QTest::newRow("add") << 2 << QString();
        QTest::newRow("chat") << 3 << QStringLiteral("ChatScreen");
    }

    void eachTabShowsItsPage()
    {
        QFETCH(int, tab);
        QFETCH(QString, screen);
        HomeFixture fixture(tabArgument(tab), QSize(400, 800), [](HomeFixture &f) {
            f.setUserId(42);
            f.server.on(unreadPath, totalReply(1));
        });
        QCOMPARE(int(fixture.container->currentTab()), tab);
        QWidget *page = fixture.container->currentPage();
        QVERIFY(page && page->isVisible());
        if (screen.isEmpty()) {
            auto *text = page->findChild<QLabel *>(QStringLiteral("homeAddText"));
            QVERIFY(text);
            QCOMPARE(text->text(), QStringLiteral("Добавить"));
        } else {
            auto *placeholder = qobject_cast<PlaceholderPage *>(page);
            QVERIFY(placeholder);
            QCOMPARE(placeholder->screenName(), screen);
            if (screen == u"ChatScreen")
                QCOMPARE(placeholder->arguments().toMap().value(QStringLiteral("userId")).toLongLong(), 42);
        }
        QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/home_container_screen")});
        QVERIFY(toolkit::DependencyRegistry::instance().isCreated<HomeContainerController>());
    }

    void theProfileTabShowsTheAccountPage()
    {
        HomeFixture fixture(tabArgument(4), QSize(400, 800), [](HomeFixture &f) {
            f.setUserId(42);
            f.server.on(unreadPath, totalReply(1));
        });
        auto *profile = qobject_cast<ProfileScreen *>(fixture.container->currentPage());
        QVERIFY(profile);
        QVERIFY(profile->isVisible());
        QVERIFY(fixture.bar()->isVisible());
        QVERIFY(isSelected(fixture, QStringLiteral("bottomBarProfileButton")));
    }

    void tabsSwitchByClicksOnTheBar()
    {
        HomeFixture fixture(tabArgument(3), QSize(400, 800), [](HomeFixture &f) {
            f.setUserId(42);
            f.server.on(unreadPath, totalReply(6));
        });
        CustomBottomBar *bar = fixture.bar();
        QVERIFY(bar->isVisible());
        QVERIFY(isSelected(fixture, QStringLiteral("bottomBarChatButton")));
        QVERIFY(!isSelected(fixture, QStringLiteral("bottomBarNewsButton")));
        QTRY_COMPARE(fixture.badgeText(), QStringLiteral("6"));

        testing::click(fixture.button(QStringLiteral("bottomBarProfileButton")));
        QCOMPARE(fixture.container->currentTab(), BottomBarTab::Profile);
        QVERIFY(qobject_cast<ProfileScreen *>(fixture.container->currentPage()));
        QVERIFY(isSelected(fixture, QStringLiteral("bottomBarProfileButton")));
        QVERIFY(!isSelected(fixture, QStringLiteral("bottomBarChatButton")));
        // One bar for the whole container: its total and its polling carry over.
        QCOMPARE(fixture.bar(), bar);
        QCOMPARE(fixture.badgeText(), QStringLiteral("6"));
        QVERIFY(bar->isPolling());

        // A second click on the tab shown keeps its page.
        QWidget *profilePage = fixture.container->currentPage();
        testing::click(fixture.button(QStringLiteral("bottomBarProfileButton")));
        QCOMPARE(fixture.container->currentPage(), profilePage);

        testing::click(fixture.button(QStringLiteral("bottomBarServicesButton")));
        QCOMPARE(fixture.container->currentTab(), BottomBarTab::Add);
        QVERIFY(fixture.container->currentPage()->findChild<QLabel *>(QStringLiteral("homeAddText")));
        QVERIFY(!bar->isVisible());
        QVERIFY(bar->isPolling());
        fixture.settle();
        QCOMPARE(fixture.unreadRequests(), 1);
    }

    void theNewsButtonLeavesThroughTheHomeTab()
    {
        HomeFixture fixture(tabArgument(4), QSize(400, 800), [](HomeFixture &f) {
            f.setUserId(42);
            f.server.on(unreadPath, totalReply(1));
        });
        testing::click(fixture.button(QStringLiteral("bottomBarNewsButton")));
        QTRY_COMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/my_profile_screen")});
    }
};

VELMORANDA_TEST(HomeContainerTest)

#include "home_container_test.moc"
