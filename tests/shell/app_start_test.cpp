#include "core/utils/pref_utils.h"
#include "my_app.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "toolkit/dependency_registry.h"
#include "toolkit/navigator.h"

#include <QTest>
#include <QVBoxLayout>

class AppStartTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstRouteFollowsTheSignedInFlag_data()
    {
        QTest::addColumn<QVariant>("signIn");
        QTest::addColumn<QVariant>("userId");
        QTest::addColumn<QString>("route");
        QTest::newRow("empty store") << QVariant() << QVariant() << QStringLiteral("/login_screen");
        QTest::newRow("signed in") << QVariant(true) << QVariant::fromValue<qlonglong>(5)
                                   << QStringLiteral("/home_container_screen");
        QTest::newRow("signed in without user id") << QVariant(true) << QVariant()
                                                   << QStringLiteral("/home_container_screen");
        QTest::newRow("signed out") << QVariant(false) << QVariant::fromValue<qlonglong>(5)
                                    << QStringLiteral("/login_screen");
    }

    void firstRouteFollowsTheSignedInFlag()
    {
        QFETCH(QVariant, signIn);
        QFETCH(QVariant, userId);
        QFETCH(QString, route);
        testing::TemporaryPreferences prefs;
        if (signIn.isValid())
            prefs.set(PrefUtils::prefixed(u"signIn"), signIn);
        if (userId.isValid())
            prefs.set(PrefUtils::prefixed(u"userId"), userId);

        QWidget root;
        new QVBoxLayout(&root);
        toolkit::Navigator *navigator = startApplication(&root);

        QVERIFY(navigator);
        QCOMPARE(navigator->currentRouteName(), route);
        QCOMPARE(navigator->routeNames().size(), 1);
    }

    void startRegistersThePreferencesStore()
    {
        testing::TemporaryPreferences prefs;
        toolkit::DependencyRegistry::instance().reset();
        QWidget root;
        new QVBoxLayout(&root);
        startApplication(&root);
        QVERIFY(toolkit::DependencyRegistry::instance().find<PrefUtils>());
    }

    void damagedPreferencesStartSignedOut()
    {
        testing::TemporaryPreferences prefs;
        QFile file(prefs.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x00\x01garbage");
        file.close();
        prefs.reload();

        QWidget root;
        new QVBoxLayout(&root);
        QCOMPARE(startApplication(&root)->currentRouteName(), QStringLiteral("/login_screen"));
    }
};

VELMORANDA_TEST(AppStartTest)

#include "app_start_test.moc"
