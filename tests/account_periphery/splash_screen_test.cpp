#include "core/utils/pref_utils.h"
#include "presentation/splash_screen/splash_screen.h"
#include "tests/account_periphery/periphery_fixture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "toolkit/navigator.h"

#include <QTest>

using namespace std::chrono_literals;
using periphery_testing::RouteFixture;

class SplashScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leavesByTheStoredFlags_data()
    {
        QTest::addColumn<QVariant>("signIn");
        QTest::addColumn<QVariant>("intro");
        QTest::addColumn<QStringList>("routesAfter");
        const QStringList login{QStringLiteral("/login_screen")};
        QTest::newRow("empty store") << QVariant() << QVariant() << login;
        QTest::newRow("signed in") << QVariant(true) << QVariant() << login;
        QTest::newRow("signed in, intro off") << QVariant(true) << QVariant(false) << login;
        QTest::newRow("intro on, signed out") << QVariant(false) << QVariant(true) << login;
        QTest::newRow("both off: home on top")
            << QVariant(false) << QVariant(false)
            << QStringList{QStringLiteral("/splash_screen"), QStringLiteral("/home_container_screen")};
    }

    void leavesByTheStoredFlags()
    {
        QFETCH(QVariant, signIn);
        QFETCH(QVariant, intro);
        QFETCH(QStringList, routesAfter);
        testing::ManualClock clock;
        RouteFixture fixture;
        if (signIn.isValid())
            fixture.prefs.set(PrefUtils::prefixed(u"signIn"), signIn);
        if (intro.isValid())
            fixture.prefs.set(PrefUtils::prefixed(u"isIntro"), intro);
        fixture.open(QStringLiteral("/splash_screen"));
        QVERIFY(fixture.find<SplashScreen>(QStringLiteral("splashScreen")));
        // The routes right after the splash moved on (the home container may move on again).
        QList<QStringList> stacks;
        QObject::connect(fixture.navigator, &toolkit::Navigator::currentRouteChanged, fixture.navigator,
                         [&] { stacks.append(fixture.navigator->routeNames()); });
        clock.advance(5900ms);
        QVERIFY(stacks.isEmpty());
        clock.advance(100ms);
        QTRY_VERIFY(!stacks.isEmpty());
        QCOMPARE(stacks.first(), routesAfter);
    }

    void theLoginComesAtSixSeconds()
    {
        testing::ManualClock clock;
        RouteFixture fixture;
        fixture.open(QStringLiteral("/initialRoute"));
        QVERIFY(fixture.find(QStringLiteral("splashName")));
        clock.advance(5900ms);
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/initialRoute"));
        clock.advance(100ms);
        QTRY_COMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/login_screen")});
    }

    // Bug caught: a splash that was left still threw the user to the login screen later.
    void aSplashThatWasLeftNavigatesNowhere()
    {
        testing::ManualClock clock;
        RouteFixture fixture;
        fixture.open(QStringLiteral("/app_navigation_screen"));
        fixture.navigator->pushNamed(QStringLiteral("/splash_screen"));
        clock.advance(4000ms);
        QVERIFY(fixture.navigator->pop());
        fixture.navigator->pushNamed(QStringLiteral("/settings_screen"));
        clock.advance(10000ms);
        QCoreApplication::processEvents();
        QCOMPARE(fixture.navigator->routeNames(),
                 (QStringList{QStringLiteral("/app_navigation_screen"), QStringLiteral("/settings_screen")}));
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    void backClosesTheApplicationAfterOneSecond()
    {
        testing::ManualClock clock;
        RouteFixture fixture;
        fixture.open(QStringLiteral("/app_navigation_screen"));
        fixture.navigator->pushNamed(QStringLiteral("/splash_screen"));
        auto *splash = fixture.find(QStringLiteral("splashScreen"));
        QTest::keyClick(splash, Qt::Key_Escape);
        // The page stays: back does not leave it.
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/splash_screen"));
        clock.advance(900ms);
        QVERIFY(fixture.window && fixture.window->isVisible());
        clock.advance(100ms);
        QTRY_VERIFY(!fixture.window || !fixture.window->isVisible());
    }
};

VELMORANDA_TEST(SplashScreenTest)

#include "splash_screen_test.moc"
