#include "presentation/app_navigation_screen/app_navigation_screen.h"
#include "tests/account_periphery/periphery_fixture.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using periphery_testing::RouteFixture;

namespace {

QList<QPushButton *> entryButtons(const RouteFixture &fixture)
{
    return fixture.window->findChildren<QPushButton *>(QStringLiteral("appNavigationEntry"));
}

QPushButton *entryNamed(const RouteFixture &fixture, const QString &label)
{
    for (auto *button : entryButtons(fixture)) {
        if (button->accessibleName() == label)
            return button;
    }
    return nullptr;
}

// Every entry of the index in display order, with the route it opens; empty where the
// route table has no such route.
const QList<QPair<QString, QString>> &kitEntries()
{
    static const QList<QPair<QString, QString>> all = {
        {"Login", "/login_screen"},
        {"Splash screen", "/splash_screen"},
        {"Onboarding One", "/login_screen"},
        {"Onboarding Two", ""},
        {"Onboarding Three", ""},
        {"Login error", ""},
        {"Login filled", ""},
        {"Sign up", "/sign_up_screen"},
        {"Forgot password?", "/forgot_password_screen"},
        {"Verification", "/verification_screen"},
        {"Reset password", "/reset_password_screen"},
        {"Password changed! popup", "/password_changed_popup_screen"},
        {"Home - Container", "/home_container_screen"},
        {"Notification empty", ""},
        {"Notification ", "/notification_screen"},
        {"Search", "/search_screen"},
        {"Search fill", ""},
        {"Filter", "/filter_screen"},
        {"Search result", ""},
        {"Categories", "/categories_screen"},
        {"Foot ball", "/foot_ball_screen"},
        {"Popular ground", "/popular_ground_screen"},
        {"Nearby You", "/nearby_you_screen"},
        {"Detail screen", "/detail_screen"},
        {"Review", "/review_screen"},
        {"Write a review", "/write_a_review_screen"},
        {"Select date & time", "/select_date_time_screen"},
        {"Booking details One", "/booking_details_one_screen"},
        {"Payment ", "/payment_screen"},
        {"Add new card", "/add_new_card_screen"},
        {"Order placed", "/order_placed_screen"},
        {"My booking / Upcoming - Tab Container", "/my_booking_upcoming_tab_container_screen"},
        {"Booking details", "/booking_details_screen"},
        {"Reason to cancel? popup", "/reason_to_cancel_popup_screen"},
        {"Confirm delete popup", "/confirm_delete_popup_screen"},
        {"Events empty", ""},
        {"Events detail", "/events_detail_screen"},
        {"Events detail Two", "/events_detail_two_screen"},
        {"History detail", "/history_detail_screen"},
        {"History complate detail", "/history_complate_detail_screen"},
        {"Profile", "/profile_screen"},
        {"My profile", "/my_profile_screen"},
        {"Edit profile", "/edit_profile_screen"},
        {"Settings", "/settings_screen"},
        {"Privacy policy", "/privacy_policy_screen"},
        {"Help", "/help_screen"},
        {"About us", "/about_us_screen"},
        {"Rate us experirnce", "/rate_us_experirnce_screen"},
        {"My grounds", "/my_grounds_screen"},
        {"Add ground", "/add_ground_screen"},
        {"Ground category", "/ground_category_screen"},
        {"Add photos", "/add_photos_screen"},
        {"Success popup", "/success_popup_screen"},
    };
    return all;
}

} // namespace

class AppNavigationScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheEntriesInOrder()
    {
        RouteFixture fixture;
        fixture.open(QStringLiteral("/app_navigation_screen"));
        const auto buttons = entryButtons(fixture);
        QCOMPARE(buttons.size(), 53);
        QCOMPARE(buttons.first()->accessibleName(), QStringLiteral("Login"));
        QCOMPARE(buttons.at(14)->accessibleName(), QStringLiteral("Notification "));
        QCOMPARE(buttons.last()->accessibleName(), QStringLiteral("Success popup"));
        const auto labels = fixture.window->findChildren<QLabel *>(QStringLiteral("appNavigationEntryLabel"));
        QCOMPARE(labels.at(31)->text(), QStringLiteral("My booking / Upcoming - Tab Container"));
    }

    void listsEveryKitScreenInOrder()
    {
        RouteFixture fixture;
        fixture.open(QStringLiteral("/app_navigation_screen"));
        QStringList shown;
        for (const QPushButton *button : entryButtons(fixture))
            shown << button->accessibleName();
        QStringList expected;
        for (const auto &[label, route] : kitEntries())
            expected << label;
        QCOMPARE(shown.size(), 53);
        QCOMPARE(shown, expected);
        QStringList texts;
        for (const QLabel *label : fixture.window->findChildren<QLabel *>(QStringLiteral("appNavigationEntryLabel")))
            texts << label->text();
        QCOMPARE(texts, expected);
    }

    void everyRegisteredEntryPushesItsRoute_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("route");
        for (const auto &[label, route] : kitEntries()) {
            if (!route.isEmpty())
                QTest::newRow(qPrintable(label)) << label << route;
        }
    }

    void everyRegisteredEntryPushesItsRoute()
    {
        QFETCH(QString, label);
        QFETCH(QString, route);
        RouteFixture fixture;
        fixture.open(QStringLiteral("/app_navigation_screen"));
        // The routes right after the tap (an opened screen may move on by itself later).
        QList<QStringList> stacks;
        QObject::connect(fixture.navigator, &toolkit::Navigator::currentRouteChanged, fixture.navigator,
                         [&] { stacks.append(fixture.navigator->routeNames()); });
        testing::click(entryNamed(fixture, label));
        QVERIFY(!stacks.isEmpty());
        QCOMPARE(stacks.first(), (QStringList{QStringLiteral("/app_navigation_screen"), route}));
    }

    void labelsGiveRouteNames_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("route");
        QTest::newRow("plain") << QStringLiteral("Login") << QStringLiteral("/login_screen");
        QTest::newRow("dash and spaces") << QStringLiteral("Home - Container") << QStringLiteral("/home_container_screen");
        QTest::newRow("ampersand") << QStringLiteral("Select date & time") << QStringLiteral("/select_date_time_screen");
        QTest::newRow("already ends in screen") << QStringLiteral("Splash screen") << QStringLiteral("/splash_screen");
        QTest::newRow("final space") << QStringLiteral("Notification ") << QStringLiteral("/notification_screen");
        QTest::newRow("question mark at the end") << QStringLiteral("Forgot password?")
                                                  << QStringLiteral("/forgot_password_screen");
        QTest::newRow("slash") << QStringLiteral("My booking / Upcoming - Tab Container")
                               << QStringLiteral("/my_booking_upcoming_tab_container_screen");
        QTest::newRow("exclamation inside") << QStringLiteral("Password changed! popup")
                                            << QStringLiteral("/password_changed_popup_screen");
    }

    void labelsGiveRouteNames()
    {
        QFETCH(QString, label);
        QFETCH(QString, route);
        QCOMPARE(AppNavigationScreen::routeNameFor(label), route);
    }

    void entriesOpenTheirRoutesAndBackReturns_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("route");
        QTest::newRow("Login") << QStringLiteral("Login") << QStringLiteral("/login_screen");
        QTest::newRow("Onboarding One breaks the rule") << QStringLiteral("Onboarding One") << QStringLiteral("/login_screen");
        QTest::newRow("Settings") << QStringLiteral("Settings") << QStringLiteral("/settings_screen");
        QTest::newRow("Select date & time") << QStringLiteral("Select date & time")
                                            << QStringLiteral("/select_date_time_screen");
    }

    void entriesOpenTheirRoutesAndBackReturns()
    {
        QFETCH(QString, label);
        QFETCH(QString, route);
        RouteFixture fixture;
        fixture.open(QStringLiteral("/app_navigation_screen"));
        testing::click(entryNamed(fixture, label));
        QCOMPARE(fixture.navigator->routeNames(), (QStringList{QStringLiteral("/app_navigation_screen"), route}));
        QVERIFY(fixture.navigator->requestBack());
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/app_navigation_screen"));
    }

    void unregisteredEntriesLeaveTheIndex_data()
    {
        QTest::addColumn<QString>("label");
        for (const char *label : {"Onboarding Two", "Onboarding Three", "Login error", "Login filled",
                                  "Notification empty", "Search fill", "Search result", "Events empty"})
            QTest::newRow(label) << QString::fromUtf8(label);
    }

    void unregisteredEntriesLeaveTheIndex()
    {
        QFETCH(QString, label);
        RouteFixture fixture;
        fixture.open(QStringLiteral("/app_navigation_screen"));
        testing::click(entryNamed(fixture, label));
        QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/app_navigation_screen")});
    }

    void resizingRescales()
    {
        RouteFixture fixture(QSize(428, 926));
        fixture.open(QStringLiteral("/app_navigation_screen"));
        auto *title = fixture.find<QLabel>(QStringLiteral("appNavigationTitle"));
        auto *column = fixture.find(QStringLiteral("appNavigationColumn"));
        QTRY_COMPARE(title->font().pixelSize(), 20);
        QCOMPARE(column->width(), 375);
        fixture.window->resize(856, 1852);
        QTRY_COMPARE(title->font().pixelSize(), 40);
        QTRY_COMPARE(column->width(), 750);
        const auto labels = fixture.window->findChildren<QLabel *>(QStringLiteral("appNavigationEntryLabel"));
        QCOMPARE(labels.last()->font().pixelSize(), 40);
    }
};

VELMORANDA_TEST(AppNavigationScreenTest)

#include "app_navigation_screen_test.moc"
