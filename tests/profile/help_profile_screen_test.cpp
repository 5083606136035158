#include "core/utils/pref_utils.h"
#include "engine/plugin_registry.h"
#include "presentation/profile_screen/controller/profile_controller.h"
#include "presentation/profile_screen/help_profile_screen.h"
#include "tests/profile/profile_fixture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/navigator.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;
using profile_testing::RouteFixture;
using profile_testing::StoredUser;
using testing::ScriptedReply;

namespace {

const QString deletePath = QStringLiteral("/api/delete_account.php");

// The settings page pushed over the login route, as the profile tab pushes it over itself.
struct HelpFixture : RouteFixture
{
    explicit HelpFixture(QSize size = QSize(1100, 800))
        : RouteFixture(size)
    {
        StoredUser user;
        user.role = QStringLiteral("coach");
        profile_testing::storeUser(prefs, user);
        prefs.set(QStringLiteral("user_photo"), QStringLiteral("face.jpg"));
        open(QStringLiteral("/login_screen"));
        navigator->push(new HelpProfileScreen());
    }

    HelpProfileScreen *screen() const { return qobject_cast<HelpProfileScreen *>(navigator->currentPage()); }
    QAbstractButton *entry(const QString &name) const { return find<QAbstractButton>(name); }

    QDialog *sheet() const
    {
        for (auto *dialog : window->findChildren<QDialog *>(QStringLiteral("deleteAccountSheet"))) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }
};

} // namespace

class HelpProfileScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        engine::PluginRegistry::instance().publish<platform::UrlOpener>(std::shared_ptr<platform::UrlOpener>());
    }

    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<QString>("documentsSubtitle");
        QTest::newRow("719") << 719 << false << QStringLiteral("Правила и политика сервиса");
        QTest::newRow("720") << 720 << true << QStringLiteral("Правила сервиса и юридическая информация");
    }

    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(QString, documentsSubtitle);
        HelpFixture fixture(QSize(width, 800));
        HelpProfileScreen *screen = fixture.screen();
        QVERIFY(screen);
        QCOMPARE(screen->currentLayout() == HelpProfileScreen::Layout::Wide, wide);
        QCOMPARE(fixture.visible(QStringLiteral("helpProfileLeft")).size(), wide ? 1 : 0);
        if (wide)
            QCOMPARE(fixture.find<QWidget>(QStringLiteral("helpProfileLeft"))->width(), 320);
        QCOMPARE(fixture.find<QLabel>(QStringLiteral("helpSectionDocumentsSubtitle"))->text(), documentsSubtitle);
        QCOMPARE(fixture.find<QLabel>(QStringLiteral("helpSectionProfileSubtitle"))->text().isEmpty(), false);
        QCOMPARE(fixture.find<QLabel>(QStringLiteral("helpProfileFooter"))->text(),
                 QStringLiteral("Velmoranda • настройки профиля"));
        QCOMPARE(fixture.find<QLabel>(QStringLiteral("helpProfileTitle"))->text(), QStringLiteral("Настройки профиля"));
        // Every entry is there in both layouts, and the support card with its button.
        for (const QString &name : {QStringLiteral("helpEditProfile"), QStringLiteral("helpAppSettings"),
                                    QStringLiteral("helpTerms"), QStringLiteral("helpPrivacy"),
                                    QStringLiteral("helpCommunityRules"), QStringLiteral("helpLogout"),
                                    QStringLiteral("helpDeleteAccount")})
            QCOMPARE(fixture.visible(name).size(), 1);
        QCOMPARE(fixture.visible(QStringLiteral("helpSupportCard")).size(), 1);

        fixture.window->resize(wide ? 700 : 900, 800);
        QTRY_COMPARE(screen->currentLayout() == HelpProfileScreen::Layout::Wide, !wide);
    }

    void entriesOpenRoutesOnTop_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("route");
        QTest::newRow("edit profile") << QStringLiteral("helpEditProfile") << QStringLiteral("/my_profile_screen");
        QTest::newRow("application settings") << QStringLiteral("helpAppSettings") << QStringLiteral("/settings_screen");
    }

    void entriesOpenRoutesOnTop()
    {
        QFETCH(QString, entry);
        QFETCH(QString, route);
        HelpFixture fixture;
        testing::click(fixture.entry(entry));
        QCOMPARE(fixture.navigator->routeNames().size(), 3);
        QCOMPARE(fixture.navigator->currentRouteName(), route);
    }

    void legalPagesOpenInTheBrowser()
    {
        HelpFixture fixture;
        auto opener = std::make_shared<profile_testing::RecordingUrlOpener>();
        engine::PluginRegistry::instance().publish<platform::UrlOpener>(opener);
        testing::click(fixture.entry(QStringLiteral("helpTerms")));
        testing::click(fixture.entry(QStringLiteral("helpPrivacy")));
        testing::click(fixture.entry(QStringLiteral("helpCommunityRules")));
        const QString site = fixture.server.baseUrl();
        QCOMPARE(opener->opened, (QList<QUrl>{QUrl(site + QStringLiteral("/terms")),
                                             QUrl(site + QStringLiteral("/privacy")),
                                             QUrl(site + QStringLiteral("/community-rules"))}));
        QCOMPARE(fixture.noticeTitle(), QString());

        opener->succeeds = false;
        testing::click(fixture.entry(QStringLiteral("helpPrivacy")));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Не удалось открыть ссылку"));
    }

    void theBackButtonReturns()
    {
        HelpFixture fixture;
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("helpBackButton")));
        QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/login_screen")});
    }

    void bothLogoutsEndTheSession_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("hero button") << QStringLiteral("helpLogoutButton");
        QTest::newRow("security entry") << QStringLiteral("helpLogout");
    }

    void bothLogoutsEndTheSession()
    {
        QFETCH(QString, control);
        HelpFixture fixture;
        testing::click(fixture.find<QAbstractButton>(control));
        QTRY_VERIFY(fixture.openDialog());
        QVERIFY(fixture.answerDialog(false));
        QTRY_VERIFY(fixture.window->findChildren<QDialog *>(QStringLiteral("dialog")).isEmpty());
        QCOMPARE(PrefUtils::getIsSignIn(), true);
        QVERIFY(fixture.screen());

        testing::click(fixture.find<QAbstractButton>(control));
        QTRY_VERIFY(fixture.openDialog());
        QVERIFY(fixture.answerDialog(true));
        QTRY_COMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/login_screen")});
        QCOMPARE(PrefUtils::getUserId(), std::nullopt);
        QCOMPARE(PrefUtils::getIsSignIn(), false);
        QCOMPARE(PrefUtils::getRole(), QString());
        QCOMPARE(PrefUtils::getUserEmail(), QString());
        QCOMPARE(PrefUtils::getUserPhoto(), std::nullopt);
        QVERIFY(fixture.server.requests().isEmpty());
    }

    void deletionFromTheSettingsPage_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("confirmed") << ScriptedReply::raw("{\"success\":true}") << true << QStringLiteral("Готово")
                                   << QStringLiteral("Аккаунт удалён.");
        QTest::newRow("success 1") << ScriptedReply::raw("{\"success\":1,\"message\":\"Нет\"}") << false
                                   << QStringLiteral("Ошибка") << QStringLiteral("Нет");
        QTest::newRow("HTML") << ScriptedReply::html(200) << false << QStringLiteral("Ошибка")
                              << QStringLiteral("Сервер вернул некорректный ответ. Аккаунт не удалён.");
        QTest::newRow("status 404") << ScriptedReply::raw("{}", "application/json", 404) << false
                                    << QStringLiteral("Ошибка") << QStringLiteral("Сервер вернул статус 404.");
    }

    void deletionFromTheSettingsPage()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, deleted);
        QFETCH(QString, title);
        QFETCH(QString, message);
        HelpFixture fixture;
        fixture.server.on(deletePath, reply);
        testing::click(fixture.entry(QStringLiteral("helpDeleteAccount")));
        QDialog *sheet = fixture.sheet();
        QVERIFY(sheet);
        auto *submit = sheet->findChild<QPushButton *>(QStringLiteral("deleteAccountSubmit"));
        QVERIFY(!submit->isEnabled());
        testing::click(sheet->findChild<QCheckBox *>(QStringLiteral("deleteAccountConfirm")));
        testing::click(submit);

        QTRY_COMPARE(fixture.noticeTitle(), title);
        QCOMPARE(fixture.noticeMessage(), message);
        QCOMPARE(fixture.server.requestCount(deletePath), 1);
        QCOMPARE(fixture.server.lastRequest(deletePath).formValue(QStringLiteral("user_id")), QStringLiteral("7"));
        QCOMPARE(PrefUtils::getIsSignIn(), !deleted);
        QCOMPARE(PrefUtils::getUserId().has_value(), !deleted);
        QCOMPARE(fixture.navigator->routeNames().size(), deleted ? 1 : 2);
        QCOMPARE(fixture.navigator->currentRouteName(), deleted ? QStringLiteral("/login_screen") : QString());
    }

    void aSecondDeletionWaitsForTheFirst()
    {
        testing::ManualClock clock;
        HelpFixture fixture;
        fixture.server.on(deletePath, ScriptedReply::stall());
        const auto deleteOnce = [&fixture] {
            testing::click(fixture.entry(QStringLiteral("helpDeleteAccount")));
            QDialog *sheet = fixture.sheet();
            if (!sheet)
                return false;
            testing::click(sheet->findChild<QCheckBox *>(QStringLiteral("deleteAccountConfirm")));
            testing::click(sheet->findChild<QPushButton *>(QStringLiteral("deleteAccountSubmit")));
            return true;
        };
        QVERIFY(deleteOnce());
        QTRY_COMPARE(fixture.server.requestCount(deletePath), 1);
        QVERIFY(fixture.screen()->isDeleting());
        QVERIFY(!deleteOnce()); // no sheet opens while the first deletion waits
        clock.advance(10ms);
        QCOMPARE(fixture.server.requestCount(deletePath), 1);

        clock.advance(ProfileController::requestTimeout);
        QTRY_COMPARE(fixture.noticeTitle(), QStringLiteral("Сеть недоступна"));
        QVERIFY(!fixture.screen()->isDeleting());
        QCOMPARE(PrefUtils::getIsSignIn(), true);
    }
};

VELMORANDA_TEST(HelpProfileScreenTest)

#include "help_profile_screen_test.moc"
