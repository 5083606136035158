#include "core/network/endpoints.h"
#include "core/utils/pref_utils.h"
#include "engine/plugin_registry.h"
#include "platform/sqlite_key_value_store.h"
#include "presentation/profile_screen/controller/profile_controller.h"
#include "presentation/profile_screen/profile_screen.h"
#include "tests/profile/profile_fixture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>

using namespace std::chrono_literals;
using profile_testing::ProfileFixture;
using profile_testing::StoredUser;
using testing::RefusingStore;
using testing::ScriptedReply;

namespace {

const QString deletePath = QStringLiteral("/api/delete_account.php");

// Per-user keys that no later user may read, and device or feature keys that stay.
const QStringList perUserKeys{PrefUtils::prefixed(u"userId"),        PrefUtils::prefixed(u"teamId"),
                             PrefUtils::prefixed(u"userRole"),      PrefUtils::prefixed(u"userFirstName"),
                             PrefUtils::prefixed(u"userLastName"),  PrefUtils::prefixed(u"userEmail"),
                             PrefUtils::prefixed(u"signIn"),        QStringLiteral("user_photo"),
                             QStringLiteral("unread_chats_count"),  QStringLiteral("photo"),
                             QStringLiteral("profile_image")};
const QStringList keptKeys{PrefUtils::prefixed(u"agreedEula"), QStringLiteral("themeData"),
                           PrefUtils::prefixed(u"userClubId"), PrefUtils::prefixed(u"activeWorkspaceType"),
                           QStringLiteral("feature_draft")};

// A parent (no team requests) with the whole set of keys stored. The API base points at an
// address where nothing listens, so a deletion that reaches the scripted server went to the site.
struct AccountFixture : ProfileFixture
{
    explicit AccountFixture(QSize size = QSize(1280, 860))
        : ProfileFixture(parent(), size)
    {
        prefs.set(PrefUtils::prefixed(u"teamId"), QVariant::fromValue<qlonglong>(3));
        prefs.set(QStringLiteral("user_photo"), QStringLiteral("face.jpg"));
        prefs.set(QStringLiteral("photo"), QStringLiteral("null"));
        prefs.set(QStringLiteral("profile_image"), QStringLiteral("old.png"));
        prefs.set(QStringLiteral("unread_chats_count"), QVariant::fromValue<qlonglong>(4));
        prefs.set(PrefUtils::prefixed(u"agreedEula"), true);
        prefs.set(QStringLiteral("themeData"), QStringLiteral("darkPrimary"));
        prefs.set(PrefUtils::prefixed(u"userClubId"), QVariant::fromValue<qlonglong>(12));
        prefs.set(PrefUtils::prefixed(u"activeWorkspaceType"), QStringLiteral("club"));
        prefs.set(QStringLiteral("feature_draft"), QStringLiteral("{}"));
        endpoints.set(Endpoints::apiBaseKey, QStringLiteral("http://127.0.0.1:9"));
    }

    static StoredUser parent()
    {
        StoredUser user;
        user.role = QStringLiteral("parent");
        return user;
    }

    QDialog *sheet() const
    {
        for (auto *dialog : window->findChildren<QDialog *>(QStringLiteral("deleteAccountSheet"))) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // Opens the deletion sheet from the tab, ticks the confirmation and presses "Удалить".
    bool confirmDeletion() const
    {
        testing::click(find<QAbstractButton>(QStringLiteral("profileDeleteTile")));
        QDialog *open = sheet();
        if (!open)
            return false;
        testing::click(open->findChild<QCheckBox *>(QStringLiteral("deleteAccountConfirm")));
        auto *submit = open->findChild<QPushButton *>(QStringLiteral("deleteAccountSubmit"));
        if (!submit->isEnabled())
            return false;
        testing::click(submit);
        return true;
    }

    // Swaps the preferences for a store that holds the same signed-in parent but refuses the
    // one write that ends a session, as a full disk would.
    std::shared_ptr<RefusingStore> refuseSessionEnd()
    {
        auto refusing = std::make_shared<RefusingStore>();
        profile_testing::storeUser(*refusing, parent());
        engine::PluginRegistry::instance().publish<platform::KeyValueStore>(refusing);
        PrefUtils::releaseStore();
        return refusing;
    }

    QStringList presentKeys(const QStringList &keys) const
    {
        QStringList present;
        auto &store = const_cast<testing::TemporaryPreferences &>(prefs).store();
        for (const QString &key : keys) {
            if (store.value(key).isValid())
                present << key;
        }
        return present;
    }
};

} // namespace

class ProfileAccountActionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void logoutRemovesTheUsersKeysAndOpensTheLogin()
    {
        AccountFixture fixture;
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());

        // Cancelling changes nothing.
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("profileLogoutTile")));
        QTRY_VERIFY(fixture.openDialog());
        QVERIFY(fixture.answerDialog(false));
        QTRY_VERIFY(fixture.window->findChildren<QDialog *>(QStringLiteral("dialog")).isEmpty());
        QCOMPARE(fixture.presentKeys(perUserKeys), perUserKeys);
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/profile_screen"));

        testing::click(fixture.find<QAbstractButton>(QStringLiteral("profileLogoutTile")));
        QTRY_VERIFY(fixture.openDialog());
        QVERIFY(fixture.answerDialog(true));
        QTRY_COMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/login_screen")});
        QCOMPARE(fixture.presentKeys(perUserKeys), QStringList());
        QCOMPARE(fixture.presentKeys(keptKeys), keptKeys);
        // What the next run of the program reads from the file.
        fixture.prefs.reload();
        QCOMPARE(PrefUtils::getUserId(), std::nullopt);
        QCOMPARE(PrefUtils::getIsSignIn(), false);
        QCOMPARE(PrefUtils::getUserPhoto(), std::nullopt);
        QCOMPARE(PrefUtils::getAgreedEula(), true);
        QVERIFY(fixture.server.requests().isEmpty()); // the server is told nothing
    }

    void aSessionTheStoreKeepsStaysSignedIn_data()
    {
        QTest::addColumn<bool>("deleting");
        // Bug caught: the screen goes to the login whatever clearing the session answered.
        QTest::newRow("logout") << false;
        // Bug caught: the server's confirmation is reported as done before the session is gone.
        QTest::newRow("confirmed deletion") << true;
    }

    // Leaving for the login while the session stays in the store would open the previous user's
    // session at the next start: the tab stays, says so, and the user is still signed in.
    void aSessionTheStoreKeepsStaysSignedIn()
    {
        QFETCH(bool, deleting);
        AccountFixture fixture;
        fixture.server.on(deletePath, ScriptedReply::raw("{\"success\":true}"));
        const auto refusing = fixture.refuseSessionEnd();
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());

        if (deleting) {
            QVERIFY(fixture.confirmDeletion());
            QTRY_COMPARE(fixture.server.requestCount(deletePath), 1);
        } else {
            testing::click(fixture.find<QAbstractButton>(QStringLiteral("profileLogoutTile")));
            QTRY_VERIFY(fixture.openDialog());
            QVERIFY(fixture.answerDialog(true));
        }

        QTRY_COMPARE(fixture.noticeMessage(), QStringLiteral("Не удалось завершить сеанс на этом устройстве."));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/profile_screen")});
        QCOMPARE(PrefUtils::getIsSignIn(), true);
        QCOMPARE(refusing->values().value(PrefUtils::prefixed(u"signIn")), QVariant(true));
        QVERIFY(!fixture.screen()->isDeleting());
    }

    void theDeleteButtonWaitsForTheConfirmation()
    {
        AccountFixture fixture;
        fixture.open(QStringLiteral("/profile_screen"));
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("profileDeleteTile")));
        QDialog *sheet = fixture.sheet();
        QVERIFY(sheet);
        auto *submit = sheet->findChild<QPushButton *>(QStringLiteral("deleteAccountSubmit"));
        auto *box = sheet->findChild<QCheckBox *>(QStringLiteral("deleteAccountConfirm"));
        auto *row = sheet->findChild<QWidget *>(QStringLiteral("deleteAccountConfirmRow"));
        auto *rowText = sheet->findChild<QWidget *>(QStringLiteral("deleteAccountConfirmText"));
        QVERIFY(!submit->isEnabled());

        QTest::mouseClick(rowText, Qt::LeftButton);
        QVERIFY(box->isChecked());
        QVERIFY(submit->isEnabled());
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() - 2, row->height() / 2));
        QVERIFY(!box->isChecked());
        QVERIFY(!submit->isEnabled());
        testing::click(box);
        QVERIFY(submit->isEnabled());
        testing::click(box);
        QVERIFY(!submit->isEnabled());
        QTest::mouseClick(submit, Qt::LeftButton);
        QVERIFY(sheet->isVisible());

        testing::click(sheet->findChild<QPushButton *>(QStringLiteral("deleteAccountCancel")));
        QTRY_VERIFY(fixture.window->findChildren<QDialog *>(QStringLiteral("deleteAccountSheet")).isEmpty());
        // The confirmation starts cleared each time the sheet opens.
        testing::click(fixture.find<QAbstractButton>(QStringLiteral("profileDeleteTile")));
        QVERIFY(fixture.sheet());
        QVERIFY(!fixture.sheet()->findChild<QPushButton *>(QStringLiteral("deleteAccountSubmit"))->isEnabled());
        QVERIFY(fixture.server.requests().isEmpty());
    }

    void deletionOutcomes_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("timesOut");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");

        const QString notObject = QStringLiteral("Сервер вернул некорректный ответ. Аккаунт не удалён.");
        QTest::newRow("success with a message")
            << ScriptedReply::raw("{\"success\":true,\"message\":\"Данные удалены\"}") << false << true
            << QStringLiteral("Готово") << QStringLiteral("Данные удалены");
        QTest::newRow("success without a message") << ScriptedReply::raw("{\"success\":true}") << false << true
                                                   << QStringLiteral("Готово") << QStringLiteral("Аккаунт удалён.");
        QTest::newRow("refused with a message")
            << ScriptedReply::raw("{\"success\":false,\"message\":\"Сначала удалите клуб\"}") << false << false
            << QStringLiteral("Ошибка") << QStringLiteral("Сначала удалите клуб");
        QTest::newRow("success 1 is no success") << ScriptedReply::raw("{\"success\":1}") << false << false
                                                 << QStringLiteral("Ошибка")
                                                 << QStringLiteral("Сервер не подтвердил удаление аккаунта.");
        QTest::newRow("status 500") << ScriptedReply::raw("{\"success\":true}", "application/json", 500) << false
                                    << false << QStringLiteral("Ошибка") << QStringLiteral("Сервер вернул статус 500.");
        QTest::newRow("HTML page with 200") << ScriptedReply::html(200) << false << false << QStringLiteral("Ошибка")
                                            << notObject;
        QTest::newRow("not JSON") << ScriptedReply::raw("ok", "text/plain") << false << false
                                  << QStringLiteral("Ошибка") << notObject;
        QTest::newRow("JSON list") << ScriptedReply::raw("[{\"success\":true}]") << false << false
                                   << QStringLiteral("Ошибка") << notObject;
        QTest::newRow("empty body") << ScriptedReply::raw("") << false << false << QStringLiteral("Ошибка")
                                    << QStringLiteral("Сервер вернул пустой ответ. Аккаунт не удалён.");
        QTest::newRow("no reply within 12 s") << ScriptedReply::stall() << true << false
                                              << QStringLiteral("Сеть недоступна")
                                              << QStringLiteral("Не удалось связаться с сервером. Повторите позже.");
        QTest::newRow("connection dropped") << ScriptedReply::drop() << false << false
                                            << QStringLiteral("Сеть недоступна")
                                            << QStringLiteral("Не удалось связаться с сервером. Повторите позже.");
    }

    void deletionOutcomes()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, timesOut);
        QFETCH(bool, deleted);
        QFETCH(QString, title);
        QFETCH(QString, message);
        testing::ManualClock clock;
        AccountFixture fixture;
        fixture.server.on(deletePath, reply);
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());

        QVERIFY(fixture.confirmDeletion());
        // Qt's HTTP layer may send again once on a connection that closed without a word.
        QTRY_VERIFY(fixture.server.requestCount(deletePath) >= 1);
        QCOMPARE(fixture.server.lastRequest(deletePath).method, QByteArray("POST"));
        QCOMPARE(fixture.server.lastRequest(deletePath).formValue(QStringLiteral("user_id")), QStringLiteral("7"));
        if (timesOut) {
            QCOMPARE(fixture.noticeTitle(), QStringLiteral("Удаление..."));
            QCOMPARE(fixture.noticeMessage(), QStringLiteral("Пожалуйста, подождите"));
            clock.advance(ProfileController::requestTimeout);
        }
        QTRY_COMPARE(fixture.noticeTitle(), title);
        QCOMPARE(fixture.noticeMessage(), message);
        if (deleted) {
            QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/login_screen")});
            QCOMPARE(fixture.presentKeys(perUserKeys), QStringList());
        } else {
            QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/profile_screen")});
            QCOMPARE(fixture.presentKeys(perUserKeys), perUserKeys);
            QVERIFY(!fixture.screen()->isDeleting());
            QVERIFY(fixture.find<QAbstractButton>(QStringLiteral("profileDeleteTile"))->isEnabled());
        }
        QCOMPARE(fixture.presentKeys(keptKeys), keptKeys);
    }

    // Bug caught: the deletion sent without its 12 s limit, or with another one.
    void aDeletionWithoutAReplyEndsAtTwelveSeconds()
    {
        testing::ManualClock clock;
        AccountFixture fixture;
        fixture.server.on(deletePath, ScriptedReply::stall());
        fixture.open(QStringLiteral("/profile_screen"));
        QTRY_VERIFY(!fixture.screen()->isLoading());
        QVERIFY(fixture.confirmDeletion());
        QTRY_COMPARE(fixture.server.requestCount(deletePath), 1);

        clock.advance(11900ms);
        QVERIFY(fixture.screen()->isDeleting());
        clock.advance(200ms);
        QTRY_VERIFY(!fixture.screen()->isDeleting());
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Сеть недоступна"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Не удалось связаться с сервером. Повторите позже."));
        QCOMPARE(fixture.presentKeys(perUserKeys), perUserKeys);
    }

    void theDeletionNoticeWaitsAtTheBottom()
    {
        testing::ManualClock clock;
        AccountFixture fixture(QSize(900, 700));
        fixture.server.on(deletePath, ScriptedReply::stall());
        fixture.open(QStringLiteral("/profile_screen"));
        QVERIFY(fixture.confirmDeletion());
        QTRY_COMPARE(fixture.noticeTitle(), QStringLiteral("Удаление..."));
        auto *notice = toolkit::SnackBar::current(fixture.window);
        QCOMPARE(notice->geometry().bottom() + 1, fixture.window->height() - 12);
        // It goes after 2 s while the request still waits.
        clock.advance(2000ms);
        QTRY_VERIFY(!toolkit::SnackBar::current(fixture.window));
        QVERIFY(fixture.screen()->isDeleting());
        clock.advance(ProfileController::requestTimeout);
        QTRY_COMPARE(fixture.noticeTitle(), QStringLiteral("Сеть недоступна"));
    }

    void aSecondTapWhileDeletingSendsNothing()
    {
        testing::ManualClock clock;
        AccountFixture fixture;
        fixture.server.on(deletePath, ScriptedReply::stall());
        fixture.open(QStringLiteral("/profile_screen"));
        QVERIFY(fixture.confirmDeletion());
        QTRY_COMPARE(fixture.server.requestCount(deletePath), 1);
        QVERIFY(fixture.screen()->isDeleting());

        auto *tile = fixture.find<QAbstractButton>(QStringLiteral("profileDeleteTile"));
        QVERIFY(!tile->isEnabled());
        QTest::mouseClick(tile, Qt::LeftButton);
        QVERIFY(!fixture.sheet());
        clock.advance(10ms);
        QCOMPARE(fixture.server.requestCount(deletePath), 1);

        clock.advance(ProfileController::requestTimeout);
        QTRY_VERIFY(!fixture.screen()->isDeleting());
        QVERIFY(tile->isEnabled());
        QCOMPARE(fixture.server.requestCount(deletePath), 1);
    }

    void withoutAStoredUserNothingIsSent()
    {
        AccountFixture fixture;
        fixture.prefs.store().remove(PrefUtils::prefixed(u"userId"));
        fixture.open(QStringLiteral("/profile_screen"));
        QVERIFY(fixture.confirmDeletion());
        QTRY_COMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Не найден идентификатор пользователя."));
        QCOMPARE(fixture.server.requestCount(deletePath), 0);
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/profile_screen"));
        QCOMPARE(PrefUtils::getIsSignIn(), true);
    }
};

VELMORANDA_TEST(ProfileAccountActionsTest)

#include "profile_account_actions_test.moc"
