#include "core/utils/pref_utils.h"
#include "engine/plugin_registry.h"
#include "presentation/club_workspace/zad_staff_access_widgets.h"
#include "presentation/club_workspace/zad_staff_add_right_panel.h"
#include "presentation/club_workspace/zad_staff_glyphs.h"
#include "tests/support/platform_doubles.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/snack_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using testing::ScriptedReply;

namespace {

const QString lookupPath = u"/api/staff_access/lookup.php"_s;
const QString invitePath = u"/api/staff_access/invite.php"_s;
const QString scopePath = u"/api/staff_access/scope.php"_s;

ScriptedReply json(const QByteArray &body)
{
    return ScriptedReply::raw(body, "application/json; charset=utf-8");
}

const QByteArray newUserReply = R"({"success":true,"exists":false})";
const QByteArray existingUserReply =
    R"({"success":true,"exists":true,"user":{"id":41,"first_name":" Анна ","last_name":"Петрова","email":"anna@club.ru","role":"coach","status":""}})";
const QByteArray existingStaffReply =
    R"({"success":true,"exists":true,"user":{"id":"41","first_name":"Анна","last_name":"Петрова"},)"
    R"("staff_access":{"role_code":"goalkeeper","teams":[{"team_id":15.9,"profile":" doctor "},{"id":99,"profile":"main"},{"team_id":"x12"}]}})";

QList<QCborMap> threeTeams()
{
    return {testing::map({{u"id"_s, 12}, {u"name"_s, u"U-12"_s}}),
            testing::map({{u"team_id"_s, u" 15 "_s}, {u"team_name"_s, u""_s}}),
            testing::map({{u"teamId"_s, u"нет"_s}, {u"teamName"_s, u"Без номера"_s}})};
}

// A column of the current data row, where a value is needed inside an expression.
template <class T>
T fetch(const char *column)
{
    return *static_cast<T *>(QTest::qData(column, qMetaTypeId<T>()));
}

} // namespace

class ZadStaffAddRightPanelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<testing::ScriptedHttpServer> m_server;
    std::unique_ptr<testing::TemporaryEndpoints> m_endpoints;
    std::unique_ptr<testing::TemporaryPreferences> m_preferences;
    std::shared_ptr<testing::RecordingClipboard> m_clipboard;
    std::unique_ptr<QWidget> m_window;
    ZadStaffAddRightPanel *m_panel = nullptr;
    int m_closed = 0;
    int m_changed = 0;
    QList<std::tuple<qint64, QList<qint64>, bool>> m_pressSaves;
    bool m_pressSaveAnswer = true;

    ZadStaffAddRightPanel::Options options(bool pressMode = false, QList<QCborMap> teams = threeTeams())
    {
        ZadStaffAddRightPanel::Options o;
        o.clubId = 3;
        o.clubName = u"ФК Волга"_s;
        o.clubTeams = std::move(teams);
        o.pressMode = pressMode;
        o.defaultProfile = pressMode ? u"press_assistant"_s : u" MAIN "_s;
        o.onClose = [this] { ++m_closed; };
        o.onChanged = [this]() -> QCoro::Task<> {
            ++m_changed;
            co_return;
        };
        if (pressMode) {
            o.onSaveExistingPress = [this](qint64 userId, QList<qint64> teamIds, bool allTeams) -> QCoro::Task<bool> {
                m_pressSaves.append({userId, teamIds, allTeams});
                co_return m_pressSaveAnswer;
            };
        }
        return o;
    }

    void open(ZadStaffAddRightPanel::Options o)
    {
        m_panel = new ZadStaffAddRightPanel(std::move(o));
        m_window.reset(testing::showInWindow(m_panel, QSize(600, 1000)));
    }

    template <class T = QWidget>
    T *find(const QString &name)
    {
        return testing::findByName<T>(m_panel, name);
    }
    QString banner() { return find<QLabel>(u"bannerText"_s)->isVisible() ? find<QLabel>(u"bannerText"_s)->text() : QString(); }
    QLineEdit *input(const QString &name) { return find<QLineEdit>(name); }

    // Types the address and presses "Проверить", then waits for the lookup to be answered.
    void check(const QString &email, const QByteArray &reply)
    {
        m_server->on(lookupPath, json(reply));
        const int before = m_server->requestCount(lookupPath);
        testing::typeInto(input(u"emailInput"_s), email);
        testing::click(find(u"checkButton"_s));
        QTRY_COMPARE(m_server->requestCount(lookupPath), before + 1);
        QTRY_VERIFY(find(u"checkButton"_s)->isEnabled());
    }

    void submitAndWaitFor(const QString &path)
    {
        const int before = m_server->requestCount(path);
        testing::click(find(u"submitButton"_s));
        QTRY_COMPARE(m_server->requestCount(path), before + 1);
        QTRY_VERIFY(find(u"submitButton"_s)->isEnabled() || find(u"issuedView"_s) != nullptr);
    }

    void focusWindow()
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    QString snack() { return toolkit::SnackBar::current(m_panel) ? toolkit::SnackBar::current(m_panel)->message() : QString(); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The banner tells its kind by icon and colour: red for an error, amber for a new account,
    // green for a found one.
    void bannerLookFollowsTheOutcome_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("glyph");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("refused address") << u"не почта"_s << QByteArray() << int(StaffGlyph::Warning)
                                         << staff_widgets::colours::red;
        QTest::newRow("new account") << u"new@club.ru"_s << newUserReply << int(StaffGlyph::PersonAdd)
                                     << staff_widgets::colours::amber;
        QTest::newRow("found account") << u"anna@club.ru"_s << existingUserReply << int(StaffGlyph::Check)
                                       << staff_widgets::colours::green;
    }

    void bannerLookFollowsTheOutcome()
    {
        QFETCH(QString, email);
        QFETCH(QByteArray, reply);
        open(options());
        if (reply.isEmpty()) {
            testing::typeInto(input(u"emailInput"_s), email);
            testing::click(find(u"checkButton"_s));
        } else {
            check(email, reply);
        }
        QTRY_VERIFY(!banner().isEmpty());
        const auto *icon = dynamic_cast<StaffGlyphView *>(find(u"bannerIcon"_s));
        QVERIFY(icon);
        QCOMPARE(int(icon->glyph()), fetch<int>("glyph"));
        QCOMPARE(icon->color(), fetch<QColor>("colour"));
        QCOMPARE(find<QLabel>(u"bannerText"_s)->palette().color(QPalette::WindowText), fetch<QColor>("colour"));
    }

    // Editing the checked address sends the form back to unchecked around the e-mail field,
    // which keeps the keyboard focus while the rest of the address is typed.
    void typingAnotherAddressKeepsTheFocus()
    {
        open(options());
        check(u"new@club.ru"_s, newUserReply);
        QVERIFY(!find(u"uncheckedHint"_s)->isVisible());
        focusWindow();
        QLineEdit *email = input(u"emailInput"_s);
        testing::typeInto(email, u"другой@club.ru"_s);
        QCOMPARE(QApplication::focusWidget(), email);
        QCOMPARE(email->text(), u"другой@club.ru"_s);
        QVERIFY(find(u"uncheckedHint"_s)->isVisible());
        QVERIFY(input(u"passwordInput"_s)->text().isEmpty());
    }

    // A role chosen from the keyboard redraws the form, not the picker: the focus stays on it.
    void rolePickersKeepTheFocus_data()
    {
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QString>("chosenRole");
        // The starting role is "main"; the next one down is "extra".
        QTest::newRow("main role") << u"roleSelector"_s << u"extra"_s;
        QTest::newRow("team role") << u"teamRole_0"_s << u"extra"_s;
    }

    void rolePickersKeepTheFocus()
    {
        QFETCH(QString, picker);
        open(options());
        check(u"new@club.ru"_s, newUserReply);
        testing::click(find(u"teamCheck_0"_s));
        focusWindow();
        auto *combo = find<QComboBox>(picker);
        combo->setFocus();
        QCOMPARE(QApplication::focusWidget(), combo);

        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), combo);
        QCOMPARE(find<QComboBox>(picker), combo);
        QCOMPARE(combo->currentData().toString(), fetch<QString>("chosenRole"));

        testing::typeInto(input(u"firstNameInput"_s), u"Анна"_s);
        testing::typeInto(input(u"lastNameInput"_s), u"Петрова"_s);
        m_server->on(invitePath, json(R"({"success":true,"mail_sent":true})"));
        submitAndWaitFor(invitePath);
        const QCborMap body = testing::orderedBody(m_server->lastRequest(invitePath));
        const QCborValue sent = picker == u"roleSelector"_s ? body.value(u"profile"_s)
                                                            : body.value(u"team_profiles"_s).toMap().value(u"12"_s);
        QCOMPARE(sent.toString(), fetch<QString>("chosenRole"));
    }

    void init()
    {
        m_server = std::make_unique<testing::ScriptedHttpServer>();
        m_endpoints = std::make_unique<testing::TemporaryEndpoints>();
        m_endpoints->pointAt(m_server->baseUrl());
        m_preferences = std::make_unique<testing::TemporaryPreferences>();
        PrefUtils::setUserId(7);
        m_clipboard = std::make_shared<testing::RecordingClipboard>();
        engine::PluginRegistry::instance().publish<platform::Clipboard>(m_clipboard);
        m_closed = 0;
        m_changed = 0;
        m_pressSaves.clear();
        m_pressSaveAnswer = true;
    }

    void cleanup()
    {
        m_window.reset();
        m_panel = nullptr;
        engine::PluginRegistry::instance().publish<platform::Clipboard>(std::shared_ptr<platform::Clipboard>());
        m_preferences.reset();
        m_endpoints.reset();
        m_server.reset();
    }

    void startingRoleTitlesAndTeams()
    {
        open(options());
        QCOMPARE(find<QLabel>(u"panelTitle"_s)->text(), u"Добавить сотрудника"_s);
        QCOMPARE(find<QComboBox>(u"roleSelector"_s)->currentData().toString(), u"main"_s);
        QCOMPARE(find<QComboBox>(u"roleSelector"_s)->count(), 7);
        QCOMPARE(find<QComboBox>(u"roleSelector"_s)->itemText(4), u"Врач спортивной медицины"_s);
        QCOMPARE(find<QCheckBox>(u"teamCheck_1"_s)->text(), u"Команда #15"_s);
        QVERIFY(!find<QCheckBox>(u"teamCheck_2"_s)->isEnabled());
        QCOMPARE(find<QPushButton>(u"submitButton"_s)->text(), u"Создать аккаунт и отправить доступ"_s);
        QVERIFY(find(u"uncheckedHint"_s)->isVisible());

        m_panel->setStartingRole(false, u"doctor"_s, true);
        QCOMPARE(find<QLabel>(u"panelTitle"_s)->text(), u"Добавить врача спортивной медицины"_s);
        QCOMPARE(find<QLabel>(u"lockedRoleTitle"_s)->text(), u"Врач спортивной медицины"_s);
        QVERIFY(!find(u"roleSelector"_s)->isVisible());
        m_panel->setStartingRole(false, u"nonsense"_s, true);
        QCOMPARE(find<QLabel>(u"panelTitle"_s)->text(), u"Добавить тренера"_s);
        m_panel->setStartingRole(true, u"main"_s, true);
        QCOMPARE(find<QLabel>(u"panelTitle"_s)->text(), u"Добавить в пресс-службу"_s);
        QVERIFY(find(u"pressRoleCard"_s)->isVisible());
    }

    void allTeamsSelectsValidTeamsThenNone()
    {
        open(options());
        testing::click(find(u"allTeamsButton"_s));
        QVERIFY(find<QCheckBox>(u"teamCheck_0"_s)->isChecked());
        QVERIFY(find<QCheckBox>(u"teamCheck_1"_s)->isChecked());
        QVERIFY(!find<QCheckBox>(u"teamCheck_2"_s)->isChecked());
        QVERIFY(find(u"teamRole_1"_s)->isVisible());
        testing::click(find(u"allTeamsButton"_s));
        QVERIFY(!find<QCheckBox>(u"teamCheck_0"_s)->isChecked());
        QVERIFY(!find<QCheckBox>(u"teamCheck_1"_s)->isChecked());
    }

    void lookupOutcomes_data()
    {
        QTest::addColumn<bool>("pressMode");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("submitLabel");
        QTest::addColumn<bool>("passwordShown");

        QTest::newRow("existing account") << false << existingUserReply
            << u"Пользователь VELMORANDA найден. Выберите роль и команды. Его пароль не изменится."_s
            << u"Добавить сотрудника и выпустить Staff Key"_s << false;
        QTest::newRow("existing staff") << false << existingStaffReply
            << u"Сотрудник уже имеет Staff Key. Выберите новую роль и команды: ключ и пароль сохранятся."_s
            << u"Добавить сотрудника и выпустить Staff Key"_s << false;
        QTest::newRow("new user") << false << newUserReply
            << u"Пользователь не зарегистрирован. VELMORANDA создаст новый аккаунт, назначит сотрудника и отправит ему временный пароль и Staff Key на почту."_s
            << u"Создать аккаунт и отправить доступ"_s << true;
        QTest::newRow("exists without a user map") << false << QByteArray(R"({"success":true,"exists":true,"user":[1]})")
            << u"Пользователь не зарегистрирован. VELMORANDA создаст новый аккаунт, назначит сотрудника и отправит ему временный пароль и Staff Key на почту."_s
            << u"Создать аккаунт и отправить доступ"_s << true;
        QTest::newRow("press, existing account") << true << existingUserReply
            << u"Пользователь VELMORANDA найден. Выберите команды для пресс-службы. Его пароль изменён не будет; будет выпущен Staff Key."_s
            << u"Выдать Staff Key и пресс-доступ"_s << false;
        QTest::newRow("press, existing staff") << true << existingStaffReply
            << u"Пользователь уже является сотрудником клуба. Основная роль, пароль и текущий Staff Key сохранятся — будет добавлен или обновлён только доступ пресс-службы к выбранным командам."_s
            << u"Сохранить пресс-доступ"_s << false;
        QTest::newRow("press, new user") << true << newUserReply
            << u"Пользователь не зарегистрирован. VELMORANDA создаст новый аккаунт, добавит его в пресс-службу и отправит временный пароль и Staff Key на почту."_s
            << u"Создать аккаунт и выдать пресс-доступ"_s << true;
        QTest::newRow("refused with message") << false << QByteArray(R"({"success":false,"message":"Нет прав на клуб"})")
            << u"Нет прав на клуб"_s << u"Создать аккаунт и отправить доступ"_s << false;
        QTest::newRow("refused without message") << false << QByteArray(R"({"success":false})")
            << u"Не удалось проверить адрес электронной почты."_s << u"Создать аккаунт и отправить доступ"_s << false;
    }

    void lookupOutcomes()
    {
        QFETCH(bool, pressMode);
        QFETCH(QByteArray, reply);
        open(options(pressMode));
        testing::typeInto(input(u"firstNameInput"_s), u"Набранное"_s);
        if (pressMode)
            testing::click(find(u"teamCheck_0"_s));
        check(u"  Anna@Club.RU "_s, reply);

        QCOMPARE(banner(), fetch<QString>("banner"));
        QCOMPARE(find<QPushButton>(u"submitButton"_s)->text(), fetch<QString>("submitLabel"));
        const testing::RecordedRequest request = m_server->lastRequest(lookupPath);
        QCOMPARE(testing::orderedBody(request).value(u"email"_s).toString(), u"anna@club.ru"_s);
        QCOMPARE(testing::orderedBody(request).value(u"actor_user_id"_s).toInteger(), 7);
        QFETCH(bool, passwordShown);
        QLineEdit *password = input(u"passwordInput"_s);
        if (passwordShown) {
            QCOMPARE(password->text().size(), 12);
            QCOMPARE(password->echoMode(), QLineEdit::Normal);
            QVERIFY(input(u"firstNameInput"_s)->text().isEmpty());
        }
        if (reply.contains("\"exists\":true,\"user\":{"))
            QCOMPARE(input(u"firstNameInput"_s)->text(), u"Анна"_s);
    }

    void existingStaffPreselectsTheKeysClubTeams()
    {
        open(options());
        check(u"anna@club.ru"_s, existingStaffReply);
        QVERIFY(!find<QCheckBox>(u"teamCheck_0"_s)->isChecked());
        QVERIFY(find<QCheckBox>(u"teamCheck_1"_s)->isChecked());
        QCOMPARE(find<QComboBox>(u"teamRole_1"_s)->currentData().toString(), u"doctor"_s);
        QCOMPARE(find<QLabel>(u"existingUserName"_s)->text(), u"Петрова Анна"_s);
        QCOMPARE(find<QLabel>(u"existingUserDetails"_s)->text(), u"anna@club.ru"_s);
        QVERIFY(!input(u"firstNameInput"_s)->isEnabled());
        QVERIFY(find(u"lockedPasswordNote"_s)->isVisible());
    }

    void checkRefusesBeforeSending_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("pressMode");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("banner");
        QTest::newRow("empty") << u"  "_s << false << true << u"Укажите действительный адрес электронной почты."_s;
        QTest::newRow("no dot in domain") << u"a@b"_s << false << true << u"Укажите действительный адрес электронной почты."_s;
        QTest::newRow("press without teams") << u"a@b.ru"_s << true << true << u"Выберите хотя бы одну команду для доступа пресс-службы."_s;
        QTest::newRow("no acting user") << u"a@b.ru"_s << false << false << u"Не найден аккаунт владельца клуба."_s;
    }

    void checkRefusesBeforeSending()
    {
        QFETCH(bool, pressMode);
        if (!fetch<bool>("signedIn"))
            PrefUtils::setUserId(0);
        open(options(pressMode));
        testing::typeInto(input(u"emailInput"_s), fetch<QString>("email"));
        testing::click(find(u"submitButton"_s));
        QCOMPARE(banner(), fetch<QString>("banner"));
        QCOMPARE(m_server->requestCount(lookupPath), 0);
        QVERIFY(find(u"submitButton"_s)->isEnabled());
    }

    void emailEditsKeepOrForgetTheCheck()
    {
        open(options());
        testing::typeInto(input(u"emailInput"_s), u"x@y.ru"_s);
        QVERIFY(find(u"uncheckedHint"_s)->isVisible());
        check(u"anna@club.ru"_s, existingStaffReply);

        QLineEdit *email = input(u"emailInput"_s);
        QTest::keyClicks(email, u"  "_s);
        QTest::keyClick(email, Qt::Key_Home);
        QTest::keyClick(email, Qt::Key_Space);
        QCOMPARE(email->text(), u" anna@club.ru  "_s);
        QVERIFY(!find(u"uncheckedHint"_s)->isVisible());
        QCOMPARE(input(u"firstNameInput"_s)->text(), u"Анна"_s);

        QTest::keyClick(email, Qt::Key_End);
        QTest::keyClick(email, Qt::Key_X);
        QVERIFY(find(u"uncheckedHint"_s)->isVisible());
        QVERIFY(input(u"firstNameInput"_s)->text().isEmpty());
        QVERIFY(!find<QCheckBox>(u"teamCheck_1"_s)->isChecked());
        QCOMPARE(banner(), QString());
        QCOMPARE(find<QComboBox>(u"roleSelector"_s)->currentData().toString(), u"main"_s);
    }

    void newUserFieldsAreCheckedBeforeSending_data()
    {
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("banner");
        QTest::newRow("no first name") << u"  "_s << u"Петрова"_s << u"12345678"_s << u"Укажите имя нового сотрудника."_s;
        QTest::newRow("no last name") << u"Анна"_s << u""_s << u"12345678"_s << u"Укажите фамилию нового сотрудника."_s;
        QTest::newRow("seven characters") << u"Анна"_s << u"Петрова"_s << u"1234567"_s
                                          << u"Временный пароль должен содержать не менее 8 символов."_s;
        QTest::newRow("no team chosen") << u"Анна"_s << u"Петрова"_s << u"abc12   "_s
                                        << u"Выберите хотя бы одну команду для назначения."_s;
    }

    void newUserFieldsAreCheckedBeforeSending()
    {
        open(options());
        check(u"new@club.ru"_s, newUserReply);
        testing::typeInto(input(u"firstNameInput"_s), fetch<QString>("firstName"));
        testing::typeInto(input(u"lastNameInput"_s), fetch<QString>("lastName"));
        testing::typeInto(input(u"passwordInput"_s), fetch<QString>("password"));
        testing::click(find(u"submitButton"_s));
        QTRY_COMPARE(banner(), fetch<QString>("banner"));
        QCOMPARE(m_server->requestCount(invitePath), 0);
        QVERIFY(find(u"submitButton"_s)->isEnabled());
    }

    void firstPressChecksThenStopsAtTheName()
    {
        open(options());
        m_server->on(lookupPath, json(newUserReply));
        testing::typeInto(input(u"firstNameInput"_s), u"Анна"_s);
        testing::typeInto(input(u"emailInput"_s), u"new@club.ru"_s);
        testing::click(find(u"submitButton"_s));
        QTRY_COMPARE(banner(), u"Укажите имя нового сотрудника."_s);
        QCOMPARE(input(u"passwordInput"_s)->text().size(), 12);
        QCOMPARE(m_server->requestCount(invitePath), 0);
    }

    void invitationIssuesCredentialsWithoutLoggingThem()
    {
        testing::LogCapture log(testing::LogCapture::Lines::Every);
        open(options());
        check(u"new@club.ru"_s, newUserReply);
        const QString generated = input(u"passwordInput"_s)->text();
        testing::typeInto(input(u"firstNameInput"_s), u" Анна "_s);
        testing::typeInto(input(u"lastNameInput"_s), u"Петрова"_s);
        testing::click(find(u"teamCheck_1"_s));
        find<QComboBox>(u"teamRole_1"_s)->activated(find<QComboBox>(u"teamRole_1"_s)->findData(u"goalkeeper"_s));
        testing::click(find(u"teamCheck_0"_s));
        m_server->on(invitePath, json(R"({"success":true,"mail_sent":true,"staff_key":" SK-Q7-LONGKEY "})"));
        submitAndWaitFor(invitePath);

        const QCborMap body = testing::orderedBody(m_server->lastRequest(invitePath));
        QCOMPARE(body.value(u"email"_s).toString(), u"new@club.ru"_s);
        QCOMPARE(body.value(u"first_name"_s).toString(), u"Анна"_s);
        QCOMPARE(body.value(u"last_name"_s).toString(), u"Петрова"_s);
        QCOMPARE(body.value(u"password"_s).toString(), generated);
        QCOMPARE(body.value(u"profile"_s).toString(), u"main"_s);
        QCOMPARE(body.value(u"team_ids"_s).toArray(), QCborArray({15, 12}));
        QCOMPARE(body.value(u"team_profiles"_s).toMap().value(u"15"_s).toString(), u"goalkeeper"_s);
        QCOMPARE(body.value(u"team_profiles"_s).toMap().value(u"12"_s).toString(), u"main"_s);

        QTRY_VERIFY(find(u"issuedView"_s) && find(u"issuedView"_s)->isVisible());
        QCOMPARE(find<QLabel>(u"issuedPasswordValue"_s)->text(), generated);
        QCOMPARE(find<QLabel>(u"issuedKeyValue"_s)->text(), u"SK-Q7-LONGKEY"_s);
        QCOMPARE(find<QLabel>(u"issuedNote"_s)->text(), u"Данные отправлены сотруднику на email. Скопировать их можно и здесь."_s);
        QTRY_COMPARE(snack(), u"Доступ сотрудника сохранён. Данные отправлены на почту."_s);
        QCOMPARE(m_changed, 1);
        QCOMPARE(m_closed, 0);

        testing::click(find(u"issuedKeyVisibility"_s));
        QCOMPARE(find<QLabel>(u"issuedKeyValue"_s)->text(), u"••••••••••••"_s);
        QCOMPARE(find<QToolButton>(u"issuedKeyVisibility"_s)->toolTip(), u"Показать"_s);
        testing::click(find(u"issuedKeyCopy"_s));
        QCOMPARE(m_clipboard->copied, QStringList{u"SK-Q7-LONGKEY"_s});
        QCOMPARE(snack(), u"Staff Key скопирован"_s);
        testing::click(find(u"issuedPasswordCopy"_s));
        QCOMPARE(m_clipboard->text(), generated);

        testing::click(find(u"doneButton"_s));
        QCOMPARE(m_closed, 1);
        for (const QString &line : log.lines()) {
            QVERIFY2(!line.contains(generated), qPrintable(line));
            QVERIFY2(!line.contains(u"SK-Q7-LONGKEY"_s), qPrintable(line));
        }
    }

    void issuedCredentialsFollowTheReply_data()
    {
        QTest::addColumn<QByteArray>("lookup");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("passwordNote");
        QTest::addColumn<QString>("snack");
        QTest::newRow("existing account, mail not sent") << existingUserReply << QByteArray(R"({"success":true,"mail_sent":false})")
            << u"Пароль существующего аккаунта не изменялся."_s
            << u"Доступ сохранён. Проверьте данные и передайте их сотруднику вручную."_s;
        QTest::newRow("new user, empty password returned") << newUserReply
            << QByteArray(R"({"success":true,"mail_sent":true,"temporary_password":"  "})")
            << u"Временный пароль не был возвращён сервером."_s << u"Доступ сотрудника сохранён. Данные отправлены на почту."_s;
    }

    void issuedCredentialsFollowTheReply()
    {
        QFETCH(QByteArray, lookup);
        open(options());
        check(u"anna@club.ru"_s, lookup);
        testing::typeInto(input(u"firstNameInput"_s), u"Анна"_s);
        testing::typeInto(input(u"lastNameInput"_s), u"Петрова"_s);
        testing::click(find(u"teamCheck_0"_s));
        m_server->on(invitePath, json(fetch<QByteArray>("reply")));
        submitAndWaitFor(invitePath);
        QTRY_VERIFY(find(u"issuedView"_s));
        QCOMPARE(find<QLabel>(u"issuedPasswordNote"_s)->text(), fetch<QString>("passwordNote"));
        QVERIFY(!m_panel->findChild<QLabel *>(u"issuedKeyValue"_s));
        QTRY_COMPARE(snack(), fetch<QString>("snack"));
        if (lookup == existingUserReply)
            QCOMPARE(testing::orderedBody(m_server->lastRequest(invitePath)).value(u"password"_s).toString(), QString());
    }

    void invitationFailuresShowTheirText_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("banner");
        QTest::newRow("no message") << QByteArray(R"({"success":false})") << u"Не удалось добавить сотрудника."_s;
        QTest::newRow("server message") << QByteArray(R"({"success":false,"message":"Лимит сотрудников"})") << u"Лимит сотрудников"_s;
        QTest::newRow("smtp") << QByteArray(R"({"success":false,"message":"SMTP Error: data not accepted"})")
                              << u"Не удалось доставить письмо. Проверьте адрес электронной почты."_s;
        QTest::newRow("recipient") << QByteArray(R"({"success":false,"message":"Invalid Recipient"})")
                                   << u"Не удалось доставить письмо. Проверьте адрес электронной почты."_s;
        QTest::newRow("mail server") << QByteArray(R"({"success":false,"message":"Mail server down"})")
                                     << u"Не удалось доставить письмо. Проверьте адрес электронной почты."_s;
    }

    void invitationFailuresShowTheirText()
    {
        open(options(false, {}));
        check(u"new@club.ru"_s, newUserReply);
        testing::typeInto(input(u"firstNameInput"_s), u"Анна"_s);
        testing::typeInto(input(u"lastNameInput"_s), u"Петрова"_s);
        m_server->on(invitePath, json(fetch<QByteArray>("reply")));
        submitAndWaitFor(invitePath);
        QTRY_COMPARE(banner(), fetch<QString>("banner"));
        QCOMPARE(testing::orderedBody(m_server->lastRequest(invitePath)).value(u"team_ids"_s).toArray(), QCborArray());
        QCOMPARE(input(u"firstNameInput"_s)->text(), u"Анна"_s);
        QVERIFY(find(u"submitButton"_s)->isEnabled());
        QCOMPARE(m_changed, 0);
    }

    void scopeUpdateKeepsTheKeysRole()
    {
        open(options());
        check(u"anna@club.ru"_s, existingStaffReply);
        find<QComboBox>(u"roleSelector"_s)->activated(find<QComboBox>(u"roleSelector"_s)->findData(u"manager"_s));
        testing::click(find(u"teamCheck_0"_s));
        m_server->on(scopePath, json(R"({"success":true})"));
        submitAndWaitFor(scopePath);
        const QCborMap body = testing::orderedBody(m_server->lastRequest(scopePath));
        QCOMPARE(body.value(u"profile"_s).toString(), u"goalkeeper"_s);
        QCOMPARE(body.value(u"user_id"_s).toInteger(), 41);
        QCOMPARE(body.value(u"team_ids"_s).toArray(), QCborArray({15, 12}));
        QCOMPARE(body.value(u"team_profiles"_s).toMap().value(u"15"_s).toString(), u"doctor"_s);
        QCOMPARE(body.value(u"team_profiles"_s).toMap().value(u"12"_s).toString(), u"manager"_s);
        QTRY_COMPARE(m_closed, 1);
        QCOMPARE(banner(), u"Роль и команды обновлены. Текущий Staff Key и пароль сохранены."_s);
        QCOMPARE(snack(), u"Назначения обновлены. Staff Key сохранён."_s);
        QCOMPARE(m_changed, 1);
        QCOMPARE(m_server->requestCount(invitePath), 0);
    }

    void scopeUpdateRefusals_data()
    {
        QTest::addColumn<QByteArray>("lookup");
        QTest::addColumn<bool>("clearTeams");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("banner");
        QTest::newRow("no team") << existingStaffReply << true << QByteArray()
            << u"Выберите команды. Для удаления всех назначений используйте «Доступы сотрудников»."_s;
        QTest::newRow("no user id") << QByteArray(R"({"success":true,"exists":true,"user":{"id":"x"},"staff_access":{}})")
            << false << QByteArray() << u"Не найден ID существующего сотрудника."_s;
        QTest::newRow("refused") << existingStaffReply << false << QByteArray(R"({"success":false})")
            << u"Не удалось сохранить назначения"_s;
    }

    void scopeUpdateRefusals()
    {
        QFETCH(QByteArray, reply);
        open(options());
        check(u"anna@club.ru"_s, fetch<QByteArray>("lookup"));
        if (fetch<bool>("clearTeams"))
            testing::click(find(u"teamCheck_1"_s));
        else if (!find<QCheckBox>(u"teamCheck_0"_s)->isChecked())
            testing::click(find(u"teamCheck_0"_s));
        if (!reply.isEmpty())
            m_server->on(scopePath, json(reply));
        testing::click(find(u"submitButton"_s));
        QTRY_COMPARE(banner(), fetch<QString>("banner"));
        QCOMPARE(m_server->requestCount(scopePath), reply.isEmpty() ? 0 : 1);
        QVERIFY(find(u"submitButton"_s)->isEnabled());
        QCOMPARE(m_closed, 0);
    }

    void pressAccessOfExistingStaff_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("banner");
        QTest::newRow("saved") << true << u"Пресс-доступ сохранён. Основная роль сотрудника и Staff Key не изменены."_s;
        QTest::newRow("refused") << false << u"Не удалось сохранить доступ пресс-службы."_s;
    }

    void pressAccessOfExistingStaff()
    {
        m_pressSaveAnswer = fetch<bool>("answer");
        open(options(true));
        testing::click(find(u"allTeamsButton"_s));
        check(u"anna@club.ru"_s, existingStaffReply);
        testing::click(find(u"submitButton"_s));
        QTRY_COMPARE(banner(), fetch<QString>("banner"));
        QCOMPARE(m_pressSaves.size(), 1);
        QCOMPARE(std::get<0>(m_pressSaves.first()), 41);
        QCOMPARE(std::get<1>(m_pressSaves.first()), (QList<qint64>{12, 15}));
        QCOMPARE(std::get<2>(m_pressSaves.first()), true);
        QCOMPARE(m_server->requestCount(invitePath) + m_server->requestCount(scopePath), 0);
        QTRY_COMPARE(m_closed, m_pressSaveAnswer ? 1 : 0);
        QCOMPARE(m_changed, m_pressSaveAnswer ? 1 : 0);
        if (m_pressSaveAnswer)
            QCOMPARE(snack(), u"Сотрудник добавлен в пресс-службу."_s);
    }

    void pressAccessWithoutCallbackFails()
    {
        ZadStaffAddRightPanel::Options o = options(true);
        o.onSaveExistingPress = nullptr;
        open(std::move(o));
        testing::click(find(u"teamCheck_0"_s));
        check(u"anna@club.ru"_s, existingStaffReply);
        testing::click(find(u"submitButton"_s));
        QTRY_COMPARE(banner(), u"Не удалось добавить пресс-доступ существующему сотруднику."_s);
    }

    void pressInvitationSendsThePressRole()
    {
        open(options(true));
        testing::click(find(u"teamCheck_1"_s));
        check(u"anna@club.ru"_s, existingUserReply);
        QVERIFY(!find(u"teamRole_1"_s)->isEnabled());
        m_server->on(invitePath, json(R"({"success":true,"mail_sent":true})"));
        submitAndWaitFor(invitePath);
        const QCborMap body = testing::orderedBody(m_server->lastRequest(invitePath));
        QCOMPARE(body.value(u"profile"_s).toString(), u"press_assistant"_s);
        QCOMPARE(body.value(u"team_profiles"_s).toMap().value(u"15"_s).toString(), u"press_assistant"_s);
        QTRY_COMPARE(snack(), u"Пресс-доступ сохранён. Данные отправлены на почту."_s);
    }

    void startingRoleChangeDropsBannerAndCredentialsOnly()
    {
        open(options());
        check(u"anna@club.ru"_s, existingUserReply);
        testing::click(find(u"teamCheck_0"_s));
        m_server->on(invitePath, json(R"({"success":true,"mail_sent":false})"));
        submitAndWaitFor(invitePath);
        QTRY_VERIFY(find(u"issuedView"_s));

        m_panel->setStartingRole(false, u"assistant"_s, true);
        QTRY_VERIFY(!m_panel->findChild<QWidget *>(u"issuedView"_s));
        QVERIFY(find(u"addRightForm"_s)->isVisible());
        QCOMPARE(banner(), QString());
        QVERIFY(find(u"existingUserCard"_s)->isVisible());
        QVERIFY(find<QCheckBox>(u"teamCheck_0"_s)->isChecked());
        QCOMPARE(find<QLabel>(u"lockedRoleTitle"_s)->text(), u"Ассистент"_s);
    }

    void passwordControlsForNewUser()
    {
        open(options());
        QVERIFY(!find(u"generatePasswordButton"_s)->isEnabled());
        check(u"new@club.ru"_s, newUserReply);
        const QString first = input(u"passwordInput"_s)->text();
        QCOMPARE(find<QToolButton>(u"passwordVisibilityButton"_s)->toolTip(), u"Скрыть пароль"_s);
        testing::click(find(u"passwordVisibilityButton"_s));
        QCOMPARE(input(u"passwordInput"_s)->echoMode(), QLineEdit::Password);
        testing::click(find(u"generatePasswordButton"_s));
        QVERIFY(input(u"passwordInput"_s)->text() != first);
        QCOMPARE(input(u"passwordInput"_s)->echoMode(), QLineEdit::Normal);
    }
};

VELMORANDA_TEST(ZadStaffAddRightPanelTest)

#include "zad_staff_add_right_panel_test.moc"
