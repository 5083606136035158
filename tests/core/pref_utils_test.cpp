#include "core/network/endpoints.h"
#include "core/utils/pref_utils.h"
#include "engine/plugin_registry.h"
#include "platform/sqlite_key_value_store.h"
#include "tests/support/platform_doubles.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"

#include <QTest>

namespace {

QString key(QStringView name)
{
    return PrefUtils::prefixed(name);
}

} // namespace

class PrefUtilsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshInstallationReadsTheDefaults()
    {
        testing::TemporaryPreferences prefs;
        PrefUtilsInstanceCompat::init();
        QCOMPARE(PrefUtils::getIsSignIn(), false);
        QCOMPARE(PrefUtils::getUserId(), std::nullopt);
        QCOMPARE(PrefUtils::getTeamId(), std::nullopt);
        QCOMPARE(PrefUtils::getUserClubId(), std::nullopt);
        QCOMPARE(PrefUtils::getActiveStaffClubId(), std::nullopt);
        QCOMPARE(PrefUtils::getActiveWorkspaceStaffAccessId(), std::nullopt);
        QCOMPARE(PrefUtils::getUnreadChatsCount(), std::nullopt);
        QCOMPARE(PrefUtils::getRole(), QString());
        QCOMPARE(PrefUtils::getUserFirstName(), QString());
        QCOMPARE(PrefUtils::getUserLastName(), QString());
        QCOMPARE(PrefUtils::getUserEmail(), QString());
        QCOMPARE(PrefUtils::getUserClubName(), QStringLiteral("Мой клуб"));
        QCOMPARE(PrefUtils::getIsIntro(), true);
        QCOMPARE(PrefUtils::getAgreedEula(), false);
        QCOMPARE(PrefUtils::getUserPhoto(), std::nullopt);
        QCOMPARE(PrefUtilsInstanceCompat::getThemeData(), QStringLiteral("primary"));
    }

    void writesEveryKeyUnderItsName()
    {
        testing::TemporaryPreferences prefs;
        QVERIFY(PrefUtils::setUserId(42));
        QVERIFY(PrefUtils::setIsSignIn(true));
        QVERIFY(PrefUtils::setRole(QStringLiteral("coach")));
        QVERIFY(PrefUtils::setUserFirstName(QStringLiteral("Иван")));
        QVERIFY(PrefUtils::setUserLastName(QStringLiteral("Петров")));
        QVERIFY(PrefUtils::setUserEmail(QStringLiteral("i@p.ru")));
        QVERIFY(PrefUtils::setTeamId(7));
        QVERIFY(PrefUtils::setUserClubId(3));
        QVERIFY(PrefUtils::setUserClubName(QStringLiteral("Спартак")));
        QVERIFY(PrefUtils::setAgreedEula());
        QVERIFY(PrefUtils::setUnreadChatsCount(5));

        auto &store = prefs.store();
        QCOMPARE(store.value(key(u"userId")), QVariant::fromValue<qlonglong>(42));
        QCOMPARE(store.value(key(u"signIn")), QVariant(true));
        QCOMPARE(store.value(key(u"userRole")), QVariant(QStringLiteral("coach")));
        QCOMPARE(store.value(key(u"userFirstName")), QVariant(QStringLiteral("Иван")));
        QCOMPARE(store.value(key(u"userLastName")), QVariant(QStringLiteral("Петров")));
        QCOMPARE(store.value(key(u"userEmail")), QVariant(QStringLiteral("i@p.ru")));
        QCOMPARE(store.value(key(u"teamId")), QVariant::fromValue<qlonglong>(7));
        QCOMPARE(store.value(key(u"userClubId")), QVariant::fromValue<qlonglong>(3));
        QCOMPARE(store.value(key(u"userClubName")), QVariant(QStringLiteral("Спартак")));
        QCOMPARE(store.value(key(u"agreedEula")), QVariant(true));
        QCOMPARE(store.value(QStringLiteral("unread_chats_count")), QVariant::fromValue<qlonglong>(5));
        QVERIFY(key(u"userId").startsWith(u"com.velmoranda.app."));

        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(42));
        QCOMPARE(PrefUtils::getUserClubName(), QStringLiteral("Спартак"));
        QCOMPARE(PrefUtils::getUnreadChatsCount(), std::optional<qint64>(5));
    }

    void valuesSurviveANewRun()
    {
        testing::TemporaryPreferences prefs;
        PrefUtils::setUserId(9);
        PrefUtils::setIsSignIn(true);
        platform::SqliteKeyValueStore reopened(prefs.filePath());
        QCOMPARE(reopened.value(key(u"userId")), QVariant::fromValue<qlonglong>(9));
        QCOMPARE(reopened.value(key(u"signIn")), QVariant(true));
    }

    void userPhotoIsAnAddressUnderTheUploadsBase()
    {
        testing::TemporaryPreferences prefs;
        testing::TemporaryEndpoints endpoints;
        endpoints.set(Endpoints::apiBaseKey, QStringLiteral("https://api.example.ru/"));
        PrefUtils::setUserPhoto(QString());
        QCOMPARE(PrefUtils::getUserPhoto(), std::nullopt);
        PrefUtils::setUserPhoto(QStringLiteral(" avatar 1.png"));
        QCOMPARE(PrefUtils::getUserPhoto(), std::optional<QString>(QStringLiteral("https://api.example.ru/uploads/ avatar 1.png")));
    }

    void workspaceScopeDecidesEachKeyByItsOwnValue()
    {
        testing::TemporaryPreferences prefs;
        PrefUtils::setActiveWorkspaceScope(4, 5, 6);
        PrefUtils::setActiveWorkspaceScope(0, 7, std::nullopt);
        auto &store = prefs.store();
        QVERIFY(!store.contains(key(u"activeWorkspaceClubId")));
        QCOMPARE(store.value(key(u"activeWorkspaceTeamId")), QVariant::fromValue<qlonglong>(7));
        QVERIFY(!store.contains(key(u"activeWorkspaceStaffAccessId")));
        QCOMPARE(PrefUtils::getActiveWorkspaceStaffAccessId(), std::nullopt);
        PrefUtils::clearActiveWorkspaceScope();
        QVERIFY(!store.contains(key(u"activeWorkspaceTeamId")));
    }

    void workspaceScopeIsOneWrite()
    {
        testing::TemporaryPreferences prefs;
        auto refusing = std::make_shared<testing::RefusingStore>();
        refusing->setValue(key(u"activeWorkspaceClubId"), QVariant::fromValue<qlonglong>(4));
        refusing->setValue(key(u"activeWorkspaceTeamId"), QVariant::fromValue<qlonglong>(5));
        refusing->setValue(key(u"activeWorkspaceStaffAccessId"), QVariant::fromValue<qlonglong>(6));
        const QVariantMap before = refusing->values();
        engine::PluginRegistry::instance().publish<platform::KeyValueStore>(refusing);
        PrefUtils::releaseStore();

        QVERIFY(!PrefUtils::setActiveWorkspaceScope(0, 9, 7));
        QVERIFY(!PrefUtils::clearActiveWorkspaceScope());

        QCOMPARE(refusing->values(), before);
    }

    void normalisesTypesAndNames_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QVariant>("stored");
        QTest::newRow("mixed case with blanks") << QStringLiteral("  Staff ") << QVariant(QStringLiteral("staff"));
        QTest::newRow("blanks only") << QStringLiteral("   ") << QVariant();
    }

    void normalisesTypesAndNames()
    {
        QFETCH(QString, given);
        QFETCH(QVariant, stored);
        testing::TemporaryPreferences prefs;
        PrefUtils::setActiveWorkspaceType(QStringLiteral("club"));
        PrefUtils::setActiveWorkspaceType(given);
        QCOMPARE(prefs.store().value(key(u"activeWorkspaceType")), stored);
    }

    void staffClubWritesRemoveOnEmptyValues()
    {
        testing::TemporaryPreferences prefs;
        auto &store = prefs.store();
        PrefUtils::setActiveStaffClubId(12);
        PrefUtils::setActiveStaffClubName(QStringLiteral(" Зенит "));
        QCOMPARE(PrefUtils::getActiveStaffClubId(), std::optional<qint64>(12));
        QCOMPARE(store.value(key(u"activeStaffClubName")), QVariant(QStringLiteral("Зенит")));
        PrefUtils::setActiveStaffClubId(0);
        PrefUtils::setActiveStaffClubName(QStringLiteral("  "));
        QVERIFY(!store.contains(key(u"activeStaffClubId")));
        QVERIFY(!store.contains(key(u"activeStaffClubName")));
        PrefUtils::setActiveStaffClubId(5);
        PrefUtils::setActiveStaffClubId(-3);
        QVERIFY(!store.contains(key(u"activeStaffClubId")));
    }

    void clearAllKeepsDeviceChoices()
    {
        testing::TemporaryPreferences prefs;
        PrefUtils::setUserId(1);
        PrefUtils::setIsSignIn(true);
        PrefUtils::setRole(QStringLiteral("club"));
        PrefUtils::setUserClubName(QStringLiteral("Клуб"));
        PrefUtils::setActiveWorkspaceScope(1, 2, 3);
        PrefUtils::setUserPhoto(QStringLiteral("a.png"));
        PrefUtils::setAgreedEula();
        PrefUtils::setUnreadChatsCount(4);
        prefs.set(QStringLiteral("velmoranda_feature_v1"), QStringLiteral("kept"));

        QVERIFY(PrefUtils::clearAll());

        auto &store = prefs.store();
        QVERIFY(store.contains(key(u"signIn")));
        QCOMPARE(store.value(key(u"signIn")), QVariant(false));
        QCOMPARE(PrefUtils::getUserId(), std::nullopt);
        QCOMPARE(PrefUtils::getRole(), QString());
        QCOMPARE(PrefUtils::getUserClubName(), QStringLiteral("Мой клуб"));
        QCOMPARE(PrefUtils::getActiveWorkspaceStaffAccessId(), std::nullopt);
        QCOMPARE(PrefUtils::getUserPhoto(), std::nullopt);
        QCOMPARE(PrefUtils::getAgreedEula(), true);
        QCOMPARE(PrefUtils::getUnreadChatsCount(), std::optional<qint64>(4));
        QCOMPARE(store.value(QStringLiteral("velmoranda_feature_v1")), QVariant(QStringLiteral("kept")));
    }

    void startSessionReplacesTheSessionInOneWrite()
    {
        testing::TemporaryPreferences prefs;
        PrefUtils::setUserId(1);
        PrefUtils::setTeamId(8);
        PrefUtils::setActiveWorkspaceType(QStringLiteral("club"));
        PrefUtils::setUserPhoto(QStringLiteral("old.png"));

        QVERIFY(PrefUtils::startSession({42, QStringLiteral("coach"), QStringLiteral("Анна"), QString(),
                                         QStringLiteral("a@b.ru")}));

        QCOMPARE(PrefUtils::getIsSignIn(), true);
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(42));
        QCOMPARE(PrefUtils::getRole(), QStringLiteral("coach"));
        QCOMPARE(PrefUtils::getUserFirstName(), QStringLiteral("Анна"));
        QVERIFY(prefs.store().contains(key(u"userLastName")));
        QCOMPARE(PrefUtils::getUserEmail(), QStringLiteral("a@b.ru"));
        QCOMPARE(PrefUtils::getTeamId(), std::nullopt);
        QCOMPARE(PrefUtils::getUserPhoto(), std::nullopt);
        QVERIFY(!prefs.store().contains(key(u"activeWorkspaceType")));
    }

    void startSessionRefusesAMissingUser_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("negative") << qint64(-5);
    }

    void startSessionRefusesAMissingUser()
    {
        QFETCH(qint64, userId);
        testing::TemporaryPreferences prefs;
        PrefUtils::startSession({7, QStringLiteral("player"), {}, {}, {}});
        QVERIFY(!PrefUtils::startSession({userId, QStringLiteral("club"), {}, {}, {}}));
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(7));
        QCOMPARE(PrefUtils::getRole(), QStringLiteral("player"));
    }

    void endSessionLeavesNoPerUserValue()
    {
        testing::TemporaryPreferences prefs;
        PrefUtils::startSession({7, QStringLiteral("coach"), QStringLiteral("И"), QStringLiteral("П"), QStringLiteral("e@x.ru")});
        PrefUtils::setTeamId(3);
        PrefUtils::setUserPhoto(QStringLiteral("me.png"));
        PrefUtils::setUnreadChatsCount(12);
        PrefUtils::setAgreedEula();
        PrefUtils::setUserClubId(5);
        prefs.set(QStringLiteral("themeData"), QStringLiteral("primary"));

        QVERIFY(PrefUtils::endSession());

        for (const QStringView name : {u"userId", u"teamId", u"userRole", u"userFirstName", u"userLastName",
                                       u"userEmail", u"signIn"})
            QVERIFY2(!prefs.store().contains(key(name)), qPrintable(name.toString()));
        QCOMPARE(PrefUtils::getUserPhoto(), std::nullopt);
        QCOMPARE(PrefUtils::getUnreadChatsCount(), std::nullopt);
        QCOMPARE(PrefUtils::getIsSignIn(), false);
        QCOMPARE(PrefUtils::getAgreedEula(), true);
        QCOMPARE(PrefUtils::getUserClubId(), std::optional<qint64>(5));
        QVERIFY(prefs.store().contains(QStringLiteral("themeData")));
    }

    void synchronousReadersAnswerDefaultsBeforeInit()
    {
        testing::TemporaryPreferences prefs;
        prefs.set(key(u"userRole"), QStringLiteral("player"));
        prefs.set(QStringLiteral("themeData"), QStringLiteral("dark"));
        QCOMPARE(PrefUtilsInstanceCompat::getUserRole(), QString());
        QCOMPARE(PrefUtilsInstanceCompat::getThemeData(), QStringLiteral("primary"));
        PrefUtilsInstanceCompat::init();
        QCOMPARE(PrefUtilsInstanceCompat::getUserRole(), QStringLiteral("player"));
        QCOMPARE(PrefUtilsInstanceCompat::getThemeData(), QStringLiteral("dark"));
    }

    void genericStringKeysGetNoPrefix()
    {
        testing::TemporaryPreferences prefs;
        QCOMPARE(PrefUtils::getStringValue(QStringLiteral("velmoranda_x_v1")), std::nullopt);
        PrefUtils::setStringValue(QStringLiteral("velmoranda_x_v1"), QStringLiteral("{\"a\":1}"));
        QCOMPARE(PrefUtils::getString(QStringLiteral("velmoranda_x_v1")), std::optional<QString>(QStringLiteral("{\"a\":1}")));
        QVERIFY(prefs.store().contains(QStringLiteral("velmoranda_x_v1")));
        PrefUtils::removeKey(QStringLiteral("velmoranda_x_v1"));
        QCOMPARE(PrefUtils::getStringValue(QStringLiteral("velmoranda_x_v1")), std::nullopt);
    }
};

VELMORANDA_TEST(PrefUtilsTest)

#include "pref_utils_test.moc"
