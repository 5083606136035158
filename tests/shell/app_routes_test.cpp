#include "routes/app_routes.h"
#include "widgets/placeholder_page.h"
#include "tests/support/test_registry.h"
#include "toolkit/navigator.h"

#include <QLabel>
#include <QTest>

using toolkit::PageTransition;

class AppRoutesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tableHoldsEveryEntryInOrder()
    {
        const auto &pages = AppRoutes::pages();
        QCOMPARE(pages.size(), 75);
        QCOMPARE(pages.first().name, QStringLiteral("/login_screen"));
        QCOMPARE(pages.at(33).name, QStringLiteral("/workspace_hub_screen"));
        QCOMPARE(pages.at(33).transition, PageTransition::Fade);
        QCOMPARE(pages.at(41).name, QStringLiteral("/my_grounds_screen"));
        QCOMPARE(pages.at(48).name, QStringLiteral("/my_grounds_screen"));
        QCOMPARE(pages.last().name, QStringLiteral("/club-workspace"));
        QCOMPARE(pages.at(50).transition, PageTransition::Default); // "/myProgramsScreen"
        QCOMPARE(pages.first().bindings.first().name, QStringLiteral("LoginBinding"));
        QVERIFY(pages.at(32).bindings.isEmpty()); // "/addPlayerScreen"
    }

    void everyNameResolves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("transition");
        for (const auto &page : AppRoutes::pages())
            QTest::newRow(qPrintable(page.name)) << page.name << int(page.transition);
    }

    void everyNameResolves()
    {
        QFETCH(QString, name);
        toolkit::Navigator navigator(AppRoutes::pages());
        QVERIFY(navigator.offAllNamed(name));
        QCOMPARE(navigator.currentRouteName(), name);
        QVERIFY(navigator.currentPage());
        QCOMPARE(int(navigator.findPage(name)->transition), int(AppRoutes::pages().at(indexOf(name)).transition));
    }

    void addPlayerNeedsATeamId_data()
    {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<bool>("opens");
        QTest::newRow("number") << QVariant(QVariantMap{{"teamId", 12}, {"teamName", "U-12"}}) << true;
        QTest::newRow("text") << QVariant(QVariantMap{{"teamId", "12"}, {"teamName", "U-12"}}) << true;
        QTest::newRow("zero") << QVariant(QVariantMap{{"teamId", 0}}) << false;
        QTest::newRow("not a number") << QVariant(QVariantMap{{"teamId", "abc"}}) << false;
        QTest::newRow("no arguments") << QVariant() << false;
    }

    void addPlayerNeedsATeamId()
    {
        QFETCH(QVariant, arguments);
        QFETCH(bool, opens);
        toolkit::Navigator navigator(AppRoutes::pages());
        navigator.offAllNamed(QStringLiteral("/addPlayerScreen"), arguments);
        auto *placeholder = qobject_cast<PlaceholderPage *>(navigator.currentPage());
        QCOMPARE(placeholder != nullptr, opens);
        if (opens) {
            QCOMPARE(placeholder->screenName(), QStringLiteral("AddPlayerScreen"));
            QCOMPARE(placeholder->arguments().toMap().value(QStringLiteral("teamId")).toLongLong(), 12);
            QCOMPARE(placeholder->arguments().toMap().value(QStringLiteral("teamName")).toString(), QStringLiteral("U-12"));
        } else {
            auto *message = navigator.currentPage()->findChild<QLabel *>(QStringLiteral("routeErrorMessage"));
            QVERIFY(message);
            QCOMPARE(message->text(), QStringLiteral("Не передан teamId для AddPlayerScreen"));
        }
    }

    void playerProfileTakesAMapOrNothing_data()
    {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<QVariantMap>("record");
        QTest::newRow("map") << QVariant(QVariantMap{{"id", 3}}) << QVariantMap{{"id", 3}};
        QTest::newRow("hash") << QVariant(QVariantHash{{"id", 4}}) << QVariantMap{{"id", 4}};
        QTest::newRow("list") << QVariant(QVariantList{1, 2}) << QVariantMap();
        QTest::newRow("none") << QVariant() << QVariantMap();
    }

    void playerProfileTakesAMapOrNothing()
    {
        QFETCH(QVariant, arguments);
        QFETCH(QVariantMap, record);
        toolkit::Navigator navigator(AppRoutes::pages());
        navigator.offAllNamed(QStringLiteral("/player_profile_screen"), arguments);
        auto *page = qobject_cast<PlaceholderPage *>(navigator.currentPage());
        QVERIFY(page);
        QCOMPARE(page->arguments().toMap(), record);
    }

    void placeholderShowsRouteAndArguments()
    {
        toolkit::Navigator navigator(AppRoutes::pages());
        navigator.offAllNamed(QStringLiteral("/clubDashboardScreen"), QVariantMap{{"club_id", 9}});
        auto *page = navigator.currentPage();
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("placeholderRoute"))->text(),
                 QStringLiteral("Маршрут: /clubDashboardScreen"));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("placeholderArguments"))->text(),
                 QStringLiteral("Аргументы: {\"club_id\":9}"));
    }

private:
    static int indexOf(const QString &name)
    {
        const auto &pages = AppRoutes::pages();
        for (int i = 0; i < pages.size(); ++i) {
            if (pages.at(i).name == name)
                return i;
        }
        return -1;
    }
};

VELMORANDA_TEST(AppRoutesTest)

#include "app_routes_test.moc"
