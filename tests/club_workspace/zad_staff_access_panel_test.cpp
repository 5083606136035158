#include "core/utils/pref_utils.h"
#include "platform/sqlite_key_value_store.h"
#include "tests/club_workspace/staff_access_panel_fixture.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/snack_bar.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace staff_panel_testing;
using testing::click;

// The staff access panel as the admin panel embeds it: loading, the key view, the key actions,
// the password re-issue, and replies that come back for a staff member no longer shown.
class ZadStaffAccessPanelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void loadShowsTheKeyOfTheStaffMember()
    {
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s), json(activeKeyStatus()));
        f.open();
        QVERIFY(f.waitLoaded());

        const QCborMap body = testing::orderedBody(f.server.lastRequest(endpoint(u"status.php"_s)));
        QCOMPARE(body.value(u"actor_user_id"_s).toInteger(), 7);
        QCOMPARE(body.value(u"club_id"_s).toInteger(), 3);
        QCOMPARE(body.value(u"user_id"_s).toInteger(), 41);
        QCOMPARE(f.text(u"staffAccessSubtitle"_s), u"Главный тренер / Медик · 2 команд(ы)"_s);
        QCOMPARE(f.find(u"staffAccessStatusChip"_s)->property("statusLabel").toString(), u"Активен"_s);
        QCOMPARE(f.text(u"staffAccessKeyValue"_s), u"SK-41-AAA"_s);
        QCOMPARE(f.text(u"staffAccessPasswordValue"_s), u"Текущий пароль защищён"_s);
        QCOMPARE(f.text(u"staffAccessIssuedAtValue"_s), u"2024-05-01 10:00:00"_s);
        QCOMPARE(f.text(u"staffAccessActivatedAtValue"_s), u"—"_s);
        QVERIFY(f.find(u"resendKeyAction"_s));
        QVERIFY(f.find(u"revokeAction"_s));

        click(f.find(u"copyStaffKey"_s));
        QCOMPARE(f.clipboard->copied, QStringList{u"SK-41-AAA"_s});
        QCOMPARE(f.notice(), u"Staff Key скопирован"_s);
    }

    void loadFailureShowsOnlyTheError_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("server message") << QByteArray(R"({"success":false,"message":"Нет прав"})") << u"Нет прав"_s;
        QTest::newRow("no message") << QByteArray(R"({"success":false})") << u"Не удалось загрузить рабочий доступ."_s;
    }
    void loadFailureShowsOnlyTheError()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s), json(reply));
        f.open();
        QVERIFY(f.waitLoaded());
        QCOMPARE(f.text(u"staffAccessError"_s), error);
        QCOMPARE(f.text(u"staffAccessSubtitle"_s), u"Не удалось проверить Staff Access"_s);
        QCOMPARE(f.find(u"staffAccessStatusChip"_s)->property("statusLabel").toString(), u"Ошибка доступа"_s);
        QVERIFY(!f.find(u"issueSetupEditor"_s));
    }

    void withoutSignedInUserNothingIsSent()
    {
        PanelFixture f;
        f.prefs.store().remove(PrefUtils::prefixed(u"userId"));
        f.open();
        QVERIFY(f.waitLoaded());
        QCOMPARE(f.text(u"staffAccessError"_s), u"Не найден аккаунт владельца клуба."_s);
        QCOMPARE(f.server.requests().size(), 0);
    }

    void withoutStaffMemberThePanelKeepsLoading()
    {
        PanelFixture f;
        f.open(true, 0);
        QVERIFY(f.find(u"staffAccessLoading"_s));
        QVERIFY(!f.waitLoaded());
        QCOMPARE(f.server.requests().size(), 0);
    }

    void revokedKeyOffersOnlyReissue()
    {
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s),
                    json(R"({"success":true,"access":{"status":"Revoked ","role_code":"goalkeeper","teams":[]}})"));
        f.open();
        QVERIFY(f.waitLoaded());
        QCOMPARE(f.find(u"staffAccessStatusChip"_s)->property("statusLabel").toString(), u"Отозван"_s);
        QCOMPARE(f.text(u"staffAccessSubtitle"_s), u"Тренер по вратарям · без команды"_s);
        QCOMPARE(f.text(u"staffAccessKeyValue"_s), u"Ключ скрыт"_s);
        QVERIFY(!f.find(u"copyStaffKey"_s));
        QVERIFY(!f.find(u"resendKeyAction"_s));
        QVERIFY(!f.find(u"revokeAction"_s));
        QVERIFY(!f.find(u"newPasswordAction"_s)->isEnabled());
        QVERIFY(f.find(u"reissueKeyAction"_s)->isEnabled());
        QVERIFY(f.find(u"editProfileAction"_s));
    }

    void readOnlySummaryHasNoActions()
    {
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s), json(activeKeyStatus()));
        f.open(false);
        QVERIFY(f.waitLoaded());
        QCOMPARE(f.text(u"staffAccessRoleValue"_s), u"Главный тренер / Медик"_s);
        QVERIFY(!f.find(u"staffAccessKeyValue"_s));
        QVERIFY(!f.find(u"reissueKeyAction"_s));
        QCOMPARE(f.host->findChildren<QLabel *>(u"staffAccessTeamPill"_s).size(), 2);
    }

    void keyActionAnswers_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("error");
        const QByteArray done = R"({"success":true,"message":"Ключ отправлен"})";
        const QByteArray bare = R"({"success":true})";
        const QByteArray refused = R"({"success":false,"message":"Сотрудник не найден"})";
        const QByteArray refusedBare = R"({"success":false})";
        QTest::newRow("resend done") << u"resendKeyAction"_s << false << u"resend"_s << done << u"Ключ отправлен"_s << QString();
        QTest::newRow("reissue done") << u"reissueKeyAction"_s << true << u"reissue"_s << bare << u"Готово"_s << QString();
        QTest::newRow("revoke done") << u"revokeAction"_s << true << u"revoke"_s << done << u"Ключ отправлен"_s << QString();
        QTest::newRow("resend refused") << u"resendKeyAction"_s << false << u"resend"_s << refused << QString()
                                        << u"Сотрудник не найден"_s;
        QTest::newRow("reissue refused") << u"reissueKeyAction"_s << true << u"reissue"_s << refusedBare << QString()
                                         << u"Операция не выполнена."_s;
        QTest::newRow("revoke refused") << u"revokeAction"_s << true << u"revoke"_s << refused << QString()
                                        << u"Сотрудник не найден"_s;
    }
    void keyActionAnswers()
    {
        QFETCH(QString, row);
        QFETCH(bool, confirmed);
        QFETCH(QString, action);
        QFETCH(QByteArray, reply);
        QFETCH(QString, notice);
        QFETCH(QString, error);
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s), json(activeKeyStatus()));
        f.server.on(endpoint(u"manage.php"_s), json(reply));
        f.open();
        QVERIFY(f.waitLoaded());

        click(f.find(row));
        if (confirmed) {
            QVERIFY(f.find(u"dangerConfirmation"_s));
            QCOMPARE(f.server.requestCount(endpoint(u"manage.php"_s)), 0);
            click(f.find(u"dangerConfirm"_s));
        }
        QTRY_COMPARE(f.server.requestCount(endpoint(u"manage.php"_s)), 1);
        const QCborMap body = testing::orderedBody(f.server.lastRequest(endpoint(u"manage.php"_s)));
        QCOMPARE(body.value(u"action"_s).toString(), action);
        QCOMPARE(body.value(u"profile"_s).toString(), u"extra"_s);
        QCOMPARE(body.value(u"user_id"_s).toInteger(), 41);

        if (error.isEmpty()) {
            QTRY_COMPARE(f.notice(), notice);
            // Loaded again before the embedder was told.
            QCOMPARE(f.changedCalls, 1);
            QCOMPARE(f.statusRequestsWhenChanged, 2);
            QVERIFY(!f.find(u"dangerConfirmation"_s));
        } else {
            QTRY_COMPARE(f.text(u"staffAccessError"_s), error);
            QCOMPARE(f.changedCalls, 0);
            QCOMPARE(bool(f.find(u"dangerConfirmation"_s)), confirmed);
            QVERIFY(f.find(u"dangerConfirm"_s) == nullptr || f.find(u"dangerConfirm"_s)->isEnabled());
            QCOMPARE(f.notice(), QString());
        }
    }

    void passwordReissueShowsThePasswordOnce_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("dialogText");
        QTest::addColumn<QString>("notice");
        QTest::newRow("mail sent") << QByteArray(R"({"success":true,"temporary_password":" Tmp-9x ","mail_sent":true})")
                                   << u"Пароль уже отправлен сотруднику на почту. Скопируйте его сейчас при необходимости."_s
                                   << u"Новый пароль сохранён и отправлен сотруднику на почту."_s;
        QTest::newRow("mail not sent") << QByteArray(R"({"success":true,"temporary_password":"Tmp-9x","mail_sent":"yes"})")
                                       << u"Письмо отправить не удалось. Скопируйте пароль и передайте сотруднику вручную."_s
                                       << u"Новый пароль сохранён. Письмо отправить не удалось — скопируйте пароль вручную."_s;
    }
    void passwordReissueShowsThePasswordOnce()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, dialogText);
        QFETCH(QString, notice);
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s), json(activeKeyStatus()));
        f.server.on(endpoint(u"password.php"_s), json(reply));
        f.open();
        QVERIFY(f.waitLoaded());

        click(f.find(u"newPasswordAction"_s));
        click(f.find(u"dangerConfirm"_s));
        QTRY_VERIFY(f.visibleDialog(u"temporaryPasswordDialog"_s));
        QDialog *dialog = f.visibleDialog(u"temporaryPasswordDialog"_s);
        QCOMPARE(dialog->findChild<QLabel *>(u"temporaryPasswordText"_s)->text(), dialogText);
        QCOMPARE(dialog->findChild<QLabel *>(u"temporaryPasswordValue"_s)->text(), u"Tmp-9x"_s);
        QCOMPARE(f.text(u"staffAccessPasswordValue"_s), u"Tmp-9x"_s);
        QCOMPARE(f.text(u"staffAccessPasswordLabel"_s), u"Новый пароль"_s);

        // A click beside the dialog leaves it open.
        QTest::mouseClick(f.host, Qt::LeftButton, Qt::NoModifier, QPoint(5, f.host->height() - 5));
        QVERIFY(dialog->isVisible());

        click(dialog->findChild<QAbstractButton *>(u"dialogTogglePassword"_s));
        QCOMPARE(dialog->findChild<QLabel *>(u"temporaryPasswordValue"_s)->text(), QString(14, QChar(0x2022)));
        click(dialog->findChild<QAbstractButton *>(u"dialogCopyPassword"_s));
        QCOMPARE(f.clipboard->copied, QStringList{u"Tmp-9x"_s});
        QCOMPARE(toolkit::SnackBar::current(dialog)->message(), u"Новый пароль скопирован"_s);
        QCOMPARE(f.changedCalls, 0);

        click(dialog->findChild<QAbstractButton *>(u"dialogDoneButton"_s));
        QTRY_COMPARE(f.notice(), notice);
        QCOMPARE(f.server.requestCount(endpoint(u"status.php"_s)), 1);
        QCOMPARE(f.changedCalls, 0);

        click(f.find(u"toggleTemporaryPassword"_s));
        QCOMPARE(f.text(u"staffAccessPasswordValue"_s), QString(12, QChar(0x2022)));
        click(f.find(u"copyTemporaryPassword"_s));
        QCOMPARE(f.clipboard->copied.last(), u"Tmp-9x"_s);
        QCOMPARE(f.notice(), u"Временный пароль скопирован"_s);
    }

    void passwordReissueFailures_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("confirmationStays");
        QTest::newRow("refused") << QByteArray(R"({"success":false,"message":"Слишком часто"})") << u"Слишком часто"_s << true;
        QTest::newRow("refused bare") << QByteArray(R"({"success":false})") << u"Не удалось перевыпустить пароль."_s << true;
        QTest::newRow("not returned") << QByteArray(R"({"success":true,"temporary_password":"  ","mail_sent":true})")
                                      << u"Сервер перевыпустил пароль, но не вернул его для показа администратору."_s << false;
    }
    void passwordReissueFailures()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        QFETCH(bool, confirmationStays);
        PanelFixture f;
        f.server.on(endpoint(u"status.php"_s), json(activeKeyStatus()));
        f.server.on(endpoint(u"password.php"_s), json(reply));
        f.open();
        QVERIFY(f.waitLoaded());
        click(f.find(u"newPasswordAction"_s));
        click(f.find(u"dangerConfirm"_s));
        QTRY_COMPARE(f.text(u"staffAccessError"_s), error);
        QCOMPARE(bool(f.find(u"dangerConfirmation"_s)), confirmationStays);
        QVERIFY(!f.visibleDialog(u"temporaryPasswordDialog"_s));
        QCOMPARE(f.text(u"staffAccessPasswordValue"_s), u"Текущий пароль защищён"_s);
    }

    // A reply for the staff member shown before must not appear under the next one's name.
    void replyInFlightWhileTheStaffMemberChanges_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("status load") << u"status"_s;
        QTest::newRow("key action") << u"action"_s;
        QTest::newRow("password") << u"password"_s;
    }
    void replyInFlightWhileTheStaffMemberChanges()
    {
        QFETCH(QString, what);
        PanelFixture f;
        const QByteArray otherKey = R"({"success":true,"access":{"status":"pending","role_code":"assistant",
            "staff_key":"SK-42-BBB","teams":[]}})";
        f.server.respondWith(endpoint(u"status.php"_s), [&](const testing::RecordedRequest &request) {
            const bool first = testing::orderedBody(request).value(u"user_id"_s).toInteger() == 41;
            testing::ScriptedReply reply = json(first ? activeKeyStatus() : otherKey);
            reply.held = first && what == u"status" ;
            return std::optional(reply);
        });
        testing::ScriptedReply held = json(what == u"password"
                                               ? QByteArray(R"({"success":true,"temporary_password":"Tmp-41","mail_sent":true})")
                                               : QByteArray(R"({"success":true,"access":{"status":"active","staff_key":"SK-41-NEW"}})"));
        held.held = true;
        if (what != u"status")
            f.server.enqueue(endpoint(what == u"password" ? u"password.php"_s : u"manage.php"_s), held);
        f.open();
        if (what == u"status") {
            QTRY_COMPARE(f.server.heldCount(), 1);
        } else {
            QVERIFY(f.waitLoaded());
            click(f.find(what == u"password" ? u"newPasswordAction"_s : u"reissueKeyAction"_s));
            click(f.find(u"dangerConfirm"_s));
            QTRY_COMPARE(f.server.heldCount(), 1);
        }

        f.panel->setStaffMember(3, 42);
        QTRY_COMPARE(f.text(u"staffAccessKeyValue"_s), u"SK-42-BBB"_s);
        QVERIFY(f.find(u"resendKeyAction"_s)->isEnabled());
        f.server.releaseHeld();
        // A refused re-send for the new staff member goes out after the old reply was sent,
        // and changes nothing but the error: whatever shows after it, the old reply left.
        f.server.on(endpoint(u"manage.php"_s), json(R"({"success":false,"message":"Проверка"})"));
        click(f.find(u"resendKeyAction"_s));
        QTRY_COMPARE(f.text(u"staffAccessError"_s), u"Проверка"_s);

        QCOMPARE(f.text(u"staffAccessKeyValue"_s), u"SK-42-BBB"_s);
        QCOMPARE(f.find(u"staffAccessStatusChip"_s)->property("statusLabel").toString(), u"Ожидает ключ"_s);
        QCOMPARE(f.text(u"staffAccessPasswordValue"_s), u"Текущий пароль защищён"_s);
        QVERIFY(!f.visibleDialog(u"temporaryPasswordDialog"_s));
        QCOMPARE(f.changedCalls, 0);
        QCOMPARE(f.notice(), QString());
    }

};

VELMORANDA_TEST(ZadStaffAccessPanelTest)

#include "zad_staff_access_panel_test.moc"
