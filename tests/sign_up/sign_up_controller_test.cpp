#include "core/services/push_service.h"
#include "core/utils/pref_utils.h"
#include "engine/plugin_registry.h"
#include "platform/key_value_store.h"
#include "presentation/sign_up_screen/controller/sign_up_controller.h"
#include "presentation/sign_up_screen/sign_up_screen.h"
#include "tests/sign_up/sign_up_fixture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/platform_doubles.h"
#include "tests/support/test_registry.h"
#include "toolkit/dependency_registry.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"

#include <QJsonArray>
#include <QTest>

#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;
using sign_up_testing::registerClubPath;
using sign_up_testing::registerPath;
using sign_up_testing::SignUpFixture;
using testing::RefusingStore;
using testing::ScriptedReply;

namespace {

QString key(QStringView name)
{
    return PrefUtils::prefixed(name);
}

QByteArray personReply(const QByteArray &userJson)
{
    return "{\"status\":\"success\",\"user\":" + userJson + "}";
}

// Publishes a refusing store; the addresses still point the client at the test server.
std::shared_ptr<RefusingStore> installRefusingStore()
{
    auto refusing = std::make_shared<RefusingStore>();
    refusing->setValue(key(u"userId"), QVariant::fromValue<qlonglong>(7));
    refusing->setValue(key(u"signIn"), true);
    engine::PluginRegistry::instance().publish<platform::KeyValueStore>(refusing);
    PrefUtils::releaseStore();
    return refusing;
}

bool pushStarted(const SignUpFixture &fixture)
{
    return !fixture.push.client->permissionRequests.isEmpty() || fixture.push.notifications->initializeCalls > 0;
}

} // namespace

class SignUpControllerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void registrationSendsTheTrimmedFormAndOpensTheHomeTab()
    {
        SignUpFixture fixture;
        fixture.seedPreviousSession();
        fixture.server.on(registerPath, ScriptedReply::fromFile(QStringLiteral("sign_up/register_success.json")));
        fixture.fillRegistration(QStringLiteral("  Иван "), QStringLiteral("\tПетров"), QStringLiteral(" Ivan@Club.RU "),
                                 QStringLiteral("  secret1  "));
        fixture.controller()->selectedRole()->set(QStringLiteral("player"));

        QVERIFY(QCoro::waitFor(fixture.controller()->registerUser()));

        QCOMPARE(fixture.server.requestCount(registerPath), 1);
        const testing::RecordedRequest request = fixture.server.lastRequest(registerPath);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        // Every text trimmed, the password included; keys in the server's order.
        QCOMPARE(request.body, QByteArray("{\"first_name\":\"Иван\",\"last_name\":\"Петров\","
                                          "\"email\":\"Ivan@Club.RU\",\"password\":\"secret1\",\"role\":\"player\"}"));

        QCOMPARE(PrefUtils::getIsSignIn(), true);
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(42));
        QCOMPARE(PrefUtils::getRole(), QStringLiteral("player"));
        QCOMPARE(PrefUtils::getUserFirstName(), QStringLiteral("Иван"));
        QCOMPARE(PrefUtils::getUserLastName(), QStringLiteral("Петров"));
        QCOMPARE(PrefUtils::getUserEmail(), QStringLiteral("ivan@club.ru"));
        // The previous user's team and club went with the old session; the agreement stays.
        QCOMPARE(PrefUtils::getTeamId(), std::nullopt);
        QCOMPARE(PrefUtils::getUserClubId(), std::nullopt);
        QCOMPARE(PrefUtils::getAgreedEula(), true);
        fixture.prefs.reload();
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(42));

        QVERIFY(!fixture.routes->opened.isEmpty());
        const sign_up_testing::OpenedRoute home = fixture.routes->opened.first();
        QCOMPARE(home.name, QStringLiteral("/home_container_screen"));
        QCOMPARE(home.arguments.toMap(), (QVariantMap{{QStringLiteral("tab"), 0}}));
        QCOMPARE(home.stack, QStringList{QStringLiteral("/home_container_screen")});
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Успех"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Регистрация прошла успешно"));
        // A person's registration leaves push messaging alone.
        QVERIFY(!pushStarted(fixture));
        // The page's controller went with its route.
        QVERIFY(!toolkit::DependencyRegistry::instance().isRegistered<SignUpController>());
    }

    void registrationStoresWhatTheReplyGives_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("chosenRole");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("email");

        QTest::newRow("only an id, as text") << QByteArray("{\"id\":\"17\"}") << QStringLiteral("parent") << qint64(17)
                                             << QStringLiteral("parent") << QString() << QString();
        QTest::newRow("id with blanks") << QByteArray("{\"id\":\" 17 \",\"role\":\"coach\"}") << QStringLiteral("user")
                                        << qint64(17) << QStringLiteral("coach") << QString() << QString();
        QTest::newRow("null role takes the chosen one")
            << QByteArray("{\"id\":5,\"role\":null,\"first_name\":\"Анна\",\"email\":null}") << QStringLiteral("user")
            << qint64(5) << QStringLiteral("user") << QStringLiteral("Анна") << QString();
        QTest::newRow("values of other kinds by their text")
            << QByteArray("{\"id\":5,\"role\":\"player\",\"first_name\":7,\"email\":true}") << QStringLiteral("coach")
            << qint64(5) << QStringLiteral("player") << QStringLiteral("7") << QStringLiteral("true");
    }

    void registrationStoresWhatTheReplyGives()
    {
        QFETCH(QByteArray, user);
        QFETCH(QString, chosenRole);
        QFETCH(qint64, id);
        QFETCH(QString, role);
        QFETCH(QString, firstName);
        QFETCH(QString, email);
        SignUpFixture fixture;
        fixture.server.on(registerPath, ScriptedReply::raw(personReply(user)));
        fixture.fillRegistration(QStringLiteral("Анна"), QStringLiteral("Ким"), QStringLiteral("anna@club.ru"),
                                 QStringLiteral("secret1"));
        fixture.controller()->selectedRole()->set(chosenRole);

        QVERIFY(QCoro::waitFor(fixture.controller()->registerUser()));

        QCOMPARE(fixture.server.lastRequest(registerPath).jsonBody().value(u"role").toString(), chosenRole);
        QCOMPARE(PrefUtils::getIsSignIn(), true);
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(id));
        QCOMPARE(PrefUtils::getRole(), role);
        QCOMPARE(PrefUtils::getUserFirstName(), firstName);
        QCOMPARE(PrefUtils::getUserLastName(), QString());
        QCOMPARE(PrefUtils::getUserEmail(), email);
    }

    void failedRegistrationsLeaveTheStoreAndTheFormAlone_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");

        const QString failed = QStringLiteral("Ошибка регистрации");
        const QString error = QStringLiteral("Ошибка");
        const QString unknown = QStringLiteral("Неизвестная ошибка");
        const QString noId = QStringLiteral("Аккаунт создан, но сервер не вернул user_id. Войдите с e-mail и паролем.");
        const QByteArray good = personReply("{\"id\":42}");

        QTest::newRow("500 with a message")
            << ScriptedReply::raw("{\"status\":\"error\",\"message\":\"База недоступна\"}", "application/json", 500)
            << failed << QStringLiteral("HTTP 500: База недоступна");
        QTest::newRow("500 with an HTML page") << ScriptedReply::html(500) << failed
                                               << QStringLiteral("HTTP 500: Ошибка сервера");
        QTest::newRow("201 is not 200, whatever the body says")
            << ScriptedReply::raw(good, "application/json", 201) << failed << QStringLiteral("HTTP 201: Ошибка сервера");
        QTest::newRow("refused with a message")
            << ScriptedReply::raw("{\"status\":\"error\",\"message\":\"Email уже занят\"}") << error
            << QStringLiteral("Email уже занят");
        QTest::newRow("refused without a message") << ScriptedReply::raw("{\"status\":\"error\"}") << error << unknown;
        QTest::newRow("status in capitals") << ScriptedReply::raw("{\"status\":\"Success\",\"user\":{\"id\":42}}")
                                            << error << unknown;
        QTest::newRow("success flag without status") << ScriptedReply::raw("{\"success\":true,\"user\":{\"id\":42}}")
                                                     << error << unknown;
        QTest::newRow("200 with an HTML page") << ScriptedReply::html(200) << error << unknown;
        QTest::newRow("200 with a JSON list") << ScriptedReply::json(QJsonArray{1, 2}) << error << unknown;
        QTest::newRow("200 that is not JSON") << ScriptedReply::raw("OK", "text/plain") << error << unknown;
        QTest::newRow("200 with an empty body") << ScriptedReply::raw("") << error << unknown;
        QTest::newRow("accepted without a user") << ScriptedReply::raw("{\"status\":\"success\"}") << failed << noId;
        QTest::newRow("accepted with id 0") << ScriptedReply::raw(personReply("{\"id\":0}")) << failed << noId;
        QTest::newRow("accepted with id abc") << ScriptedReply::raw(personReply("{\"id\":\"abc\"}")) << failed << noId;
        QTest::newRow("accepted with a real id") << ScriptedReply::raw(personReply("{\"id\":42.0}")) << failed << noId;
        QTest::newRow("accepted with a negative id") << ScriptedReply::raw(personReply("{\"id\":-3}")) << failed << noId;
        QTest::newRow("dropped connection")
            << ScriptedReply::drop() << failed << QStringLiteral("Ошибка сети. Проверьте подключение к интернету");
    }

    void failedRegistrationsLeaveTheStoreAndTheFormAlone()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, title);
        QFETCH(QString, message);
        testing::ManualClock clock;
        SignUpFixture fixture;
        fixture.seedPreviousSession();
        const QVariantMap before = fixture.storeSnapshot();
        fixture.server.on(registerPath, reply);
        fixture.fillRegistration(QStringLiteral("Иван"), QStringLiteral("Петров"), QStringLiteral("ivan@club.ru"),
                                 QStringLiteral("secret1"));
        SignUpController *controller = fixture.controller();

        QVERIFY(!QCoro::waitFor(controller->registerUser()));

        QCOMPARE(fixture.noticeTitle(), title);
        QCOMPARE(fixture.noticeMessage(), message);
        QCOMPARE(fixture.storeSnapshot(), before);
        QVERIFY(fixture.routes->opened.isEmpty());
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/sign_up_screen"));
        QCOMPARE(controller->isLoading()->value(), false);
        QCOMPARE(controller->emailController()->value(), QStringLiteral("ivan@club.ru"));
        QCOMPARE(controller->passwordController()->value(), QStringLiteral("secret1"));
        QVERIFY(!pushStarted(fixture));
        // A failure of the exchange stays up for 5 s, the server's refusal for 3 s.
        const auto shown = title == u"Ошибка регистрации" ? 5000ms : 3000ms;
        clock.advance(shown - 1ms);
        QVERIFY(fixture.notice());
        clock.advance(1ms);
        QTRY_VERIFY(!fixture.notice());
    }

    void aSilentServerFailsTheRegistrationAfterTwentySeconds()
    {
        testing::ManualClock clock;
        SignUpFixture fixture;
        fixture.server.on(registerPath, ScriptedReply::stall());
        fixture.fillRegistration(QStringLiteral("Иван"), QStringLiteral("Петров"), QStringLiteral("ivan@club.ru"),
                                 QStringLiteral("secret1"));

        auto task = fixture.controller()->registerUser();
        QTRY_COMPARE(fixture.server.requestCount(registerPath), 1);
        QVERIFY(fixture.controller()->isLoading()->value());
        clock.advance(19999ms);
        QVERIFY(!task.isReady());
        clock.advance(1ms);
        QTRY_VERIFY(task.isReady());

        QVERIFY(!QCoro::waitFor(task));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка регистрации"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Сервер не ответил вовремя. Попробуйте ещё раз"));
        QCOMPARE(fixture.controller()->isLoading()->value(), false);
        QCOMPARE(PrefUtils::getIsSignIn(), false);
    }

    void aSecondSubmissionWhileOneIsOutSendsNothing()
    {
        testing::ManualClock clock;
        SignUpFixture fixture;
        fixture.server.on(registerPath, ScriptedReply::stall());
        fixture.server.on(registerClubPath, ScriptedReply::stall());
        fixture.fillRegistration(QStringLiteral("Иван"), QStringLiteral("Петров"), QStringLiteral("ivan@club.ru"),
                                 QStringLiteral("secret1"));
        fixture.fillClub(QStringLiteral("ФК Ромашка"), QStringLiteral("Детский клуб"), QStringLiteral("Москва"),
                         QStringLiteral("club@club.ru"), QStringLiteral("secret1"));
        SignUpController *controller = fixture.controller();

        auto first = controller->registerUser();
        QTRY_COMPARE(fixture.server.requestCount(registerPath), 1);

        // Both submissions return at once, without a word, while the first is out.
        auto again = controller->registerUser();
        auto club = controller->submitClubApplication();
        QVERIFY(again.isReady());
        QVERIFY(club.isReady());
        QVERIFY(!QCoro::waitFor(again));
        QVERIFY(!QCoro::waitFor(club));
        clock.advance(10ms);
        QCOMPARE(fixture.server.requestCount(registerPath), 1);
        QCOMPARE(fixture.server.requestCount(registerClubPath), 0);
        QCOMPARE(fixture.noticeTitle(), QString());

        clock.advance(SignUpController::requestTimeout);
        QTRY_VERIFY(first.isReady());
        QCOMPARE(controller->isLoading()->value(), false);
    }

    void registrationChecksComeBeforeAnyRequest_data()
    {
        QTest::addColumn<QStringList>("form");
        QTest::addColumn<QString>("message");
        const QString fill = QStringLiteral("Заполните все поля");
        const QString email = QStringLiteral("Введите корректный e-mail");
        const QString shortPassword = QStringLiteral("Пароль должен быть минимум 6 символов");
        const QString name = QStringLiteral("Иван");
        const QString last = QStringLiteral("Петров");
        const QString mail = QStringLiteral("ivan@club.ru");

        QTest::newRow("first name empty") << QStringList{QString(), last, mail, QStringLiteral("secret1")} << fill;
        QTest::newRow("last name of blanks") << QStringList{name, QStringLiteral("   "), mail, QStringLiteral("secret1")}
                                             << fill;
        QTest::newRow("password of six blanks")
            << QStringList{name, last, mail, QStringLiteral("      ")} << fill;
        QTest::newRow("e-mail without a domain") << QStringList{name, last, QStringLiteral("ivan@club"),
                                                                QStringLiteral("secret1")}
                                                 << email;
        QTest::newRow("e-mail with a blank inside") << QStringList{name, last, QStringLiteral("iv an@club.ru"),
                                                                   QStringLiteral("secret1")}
                                                    << email;
        QTest::newRow("five characters") << QStringList{name, last, mail, QStringLiteral("12345")} << shortPassword;
        QTest::newRow("five characters once trimmed")
            << QStringList{name, last, mail, QStringLiteral("  12345  ")} << shortPassword;
    }

    void registrationChecksComeBeforeAnyRequest()
    {
        QFETCH(QStringList, form);
        QFETCH(QString, message);
        SignUpFixture fixture;
        fixture.server.on(registerPath, ScriptedReply::fromFile(QStringLiteral("sign_up/register_success.json")));
        fixture.fillRegistration(form.at(0), form.at(1), form.at(2), form.at(3));

        QVERIFY(!QCoro::waitFor(fixture.controller()->registerUser()));

        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.noticeMessage(), message);
        QCOMPARE(fixture.server.requestCount(registerPath), 0);
        QCOMPARE(fixture.controller()->isLoading()->value(), false);
    }

    void aSessionTheStoreRefusesIsAFailure()
    {
        SignUpFixture fixture;
        fixture.server.on(registerPath, ScriptedReply::fromFile(QStringLiteral("sign_up/register_success.json")));
        fixture.fillRegistration(QStringLiteral("Иван"), QStringLiteral("Петров"), QStringLiteral("ivan@club.ru"),
                                 QStringLiteral("secret1"));
        const auto refusing = installRefusingStore();
        const QVariantMap before = refusing->values();

        QVERIFY(!QCoro::waitFor(fixture.controller()->registerUser()));

        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка регистрации"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Не удалось сохранить данные входа"));
        QCOMPARE(refusing->values(), before);
        QVERIFY(fixture.routes->opened.isEmpty());
    }

    void clubRegistrationStoresAClubSessionAndOpensTheCabinet()
    {
        testing::ManualClock clock;
        SignUpFixture fixture;
        fixture.seedPreviousSession();
        fixture.server.on(registerClubPath,
                          ScriptedReply::fromFile(QStringLiteral("sign_up/register_club_success.json")));
        testing::click(fixture.find<QWidget>(QStringLiteral("signUpClubBanner")));
        QWidget *dialog = fixture.screen()->clubApplicationSheet();
        QVERIFY(dialog);
        fixture.fillClub(QStringLiteral(" ФК Ромашка "), QStringLiteral(" Детский клуб \n"),
                         QStringLiteral(" Москва, ул. Лесная, 1 "), QStringLiteral(" Club@Romashka.ru "),
                         QStringLiteral(" secret1 "));

        auto task = fixture.controller()->submitClubApplication();
        QTRY_VERIFY(!fixture.screen() || !fixture.screen()->clubApplicationSheet());
        // The dialog closes first; the cabinet follows once it is gone.
        QVERIFY(fixture.routes->opened.isEmpty());
        QVERIFY(!task.isReady());
        clock.advance(300ms);
        QTRY_VERIFY(task.isReady());
        QVERIFY(QCoro::waitFor(task));

        const testing::RecordedRequest request = fixture.server.lastRequest(registerClubPath);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json; charset=UTF-8"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.body, QByteArray("{\"club_name\":\"ФК Ромашка\",\"club_description\":\"Детский клуб\","
                                          "\"club_address\":\"Москва, ул. Лесная, 1\",\"email\":\"Club@Romashka.ru\","
                                          "\"password\":\"secret1\",\"role\":\"club\"}"));

        QCOMPARE(PrefUtils::getIsSignIn(), true);
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(77));
        QCOMPARE(PrefUtils::getRole(), QStringLiteral("club"));
        QCOMPARE(PrefUtils::getUserFirstName(), QStringLiteral("ФК Ромашка"));
        QCOMPARE(PrefUtils::getUserLastName(), QString());
        QCOMPARE(PrefUtils::getUserEmail(), QStringLiteral("Club@Romashka.ru"));
        QCOMPARE(PrefUtils::getTeamId(), std::nullopt);
        QCOMPARE(PrefUtils::getAgreedEula(), true);

        QCOMPARE(PushService::instance().value()->userId(), std::optional<qint64>(77));
        QCOMPARE(fixture.push.client->permissionRequests.size(), 1);

        QCOMPARE(fixture.routes->opened.size(), 1);
        QCOMPARE(fixture.routes->opened.first().name, QStringLiteral("/my_profile_screen"));
        QCOMPARE(fixture.routes->opened.first().stack, QStringList{QStringLiteral("/my_profile_screen")});
        QVERIFY(!fixture.routes->opened.first().arguments.isValid());
        QVERIFY(!toolkit::DependencyRegistry::instance().isRegistered<SignUpController>());
    }

    void clubReplyVariants_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<qint64>("id");       // above 0: the registration succeeds with it
        QTest::addColumn<QString>("message"); // otherwise the notice
        QTest::addColumn<bool>("atBottom");

        const QString noId = QStringLiteral("Клуб создан, но сервер не вернул user_id");
        const QString refused = QStringLiteral("Не удалось создать заявку клуба");
        const auto ok = [](const QByteArray &json) { return ScriptedReply::raw(json); };

        QTest::newRow("user record") << ok("{\"status\":\"success\",\"user\":{\"id\":42}}") << qint64(42) << QString()
                                     << false;
        QTest::newRow("user_id as text") << ok("{\"status\":\"success\",\"user_id\":\"77\"}") << qint64(77) << QString()
                                         << false;
        QTest::newRow("top-level id") << ok("{\"status\":\"success\",\"id\":5}") << qint64(5) << QString() << false;
        QTest::newRow("null user_id gives way to id") << ok("{\"status\":\"success\",\"user_id\":null,\"id\":5}")
                                                      << qint64(5) << QString() << false;
        QTest::newRow("user id 0 gives way to the top level")
            << ok("{\"status\":\"success\",\"user\":{\"id\":0},\"id\":42}") << qint64(42) << QString() << false;
        QTest::newRow("user id abc gives way to user_id")
            << ok("{\"status\":\"success\",\"user\":{\"id\":\"abc\"},\"user_id\":9}") << qint64(9) << QString() << false;
        QTest::newRow("user_id 0 hides id 5") << ok("{\"status\":\"success\",\"user_id\":0,\"id\":5}") << qint64(0)
                                              << noId << true;
        QTest::newRow("no id at all") << ok("{\"status\":\"success\"}") << qint64(0) << noId << true;
        QTest::newRow("a real id") << ok("{\"status\":\"success\",\"user_id\":12.0}") << qint64(0) << noId << true;
        QTest::newRow("refused with a message")
            << ok("{\"status\":\"error\",\"message\":\"Клуб уже зарегистрирован\"}") << qint64(0)
            << QStringLiteral("Клуб уже зарегистрирован") << false;
        QTest::newRow("refused without a message") << ok("{\"status\":\"error\"}") << qint64(0) << refused << false;
        QTest::newRow("200 that is not JSON") << ScriptedReply::raw("OK", "text/plain") << qint64(0) << refused
                                              << false;
        QTest::newRow("500 with a message")
            << ScriptedReply::raw("{\"message\":\"Exception: db down\"}", "application/json", 500) << qint64(0)
            << QStringLiteral("HTTP 500: Exception: db down") << true;
        QTest::newRow("404 page") << ScriptedReply::html(404) << qint64(0) << QStringLiteral("HTTP 404: Ошибка сервера")
                                  << true;
        QTest::newRow("dropped connection") << ScriptedReply::drop() << qint64(0)
                                            << QStringLiteral("Ошибка сети. Проверьте подключение к интернету") << true;
    }

    void clubReplyVariants()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(qint64, id);
        QFETCH(QString, message);
        QFETCH(bool, atBottom);
        testing::ManualClock clock;
        SignUpFixture fixture;
        fixture.seedPreviousSession();
        const QVariantMap before = fixture.storeSnapshot();
        fixture.server.on(registerClubPath, reply);
        testing::click(fixture.find<QWidget>(QStringLiteral("signUpClubBanner")));
        fixture.fillClub(QStringLiteral("ФК Ромашка"), QStringLiteral("Детский клуб"), QStringLiteral("Москва"),
                         QStringLiteral("club@club.ru"), QStringLiteral("secret1"));
        SignUpController *controller = fixture.controller();

        auto task = controller->submitClubApplication();
        if (id > 0) {
            QTRY_VERIFY(!fixture.screen() || !fixture.screen()->clubApplicationSheet());
            clock.advance(300ms);
            QTRY_VERIFY(task.isReady());
            QVERIFY(QCoro::waitFor(task));
            QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(id));
            QCOMPARE(PrefUtils::getRole(), QStringLiteral("club"));
            QCOMPARE(fixture.navigator->routeNames().first(), QStringLiteral("/my_profile_screen"));
            return;
        }

        QTRY_VERIFY(task.isReady());
        QVERIFY(!QCoro::waitFor(task));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.noticeMessage(), message);
        QCOMPARE(fixture.noticeAtBottom(), atBottom);
        QCOMPARE(fixture.storeSnapshot(), before);
        QVERIFY(!pushStarted(fixture));
        QVERIFY(fixture.routes->opened.isEmpty());
        // The dialog stays open with its input.
        QVERIFY(fixture.screen()->clubApplicationSheet());
        QCOMPARE(controller->clubNameController()->value(), QStringLiteral("ФК Ромашка"));
        QCOMPARE(controller->isLoading()->value(), false);
        // A failure of the exchange stays up for 5 s, the server's refusal for 3 s.
        clock.advance((atBottom ? 5000ms : 3000ms) - 1ms);
        QVERIFY(fixture.notice());
        clock.advance(1ms);
        QTRY_VERIFY(!fixture.notice());
    }

    void aFailingPushStartStillOpensTheCabinet()
    {
        SignUpFixture fixture(QSize(1200, 800), false);
        fixture.server.on(registerClubPath,
                          ScriptedReply::fromFile(QStringLiteral("sign_up/register_club_success.json")));
        fixture.fillClub(QStringLiteral("ФК Ромашка"), QStringLiteral("Детский клуб"), QStringLiteral("Москва"),
                         QStringLiteral("club@club.ru"), QStringLiteral("secret1"));

        // Without a dialog open there is nothing to wait for.
        QVERIFY(QCoro::waitFor(fixture.controller()->submitClubApplication()));

        QVERIFY(!PushService::instance().ok());
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(77));
        QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/my_profile_screen")});
    }

    void aClubSessionTheStoreRefusesKeepsTheDialog()
    {
        testing::ManualClock clock;
        SignUpFixture fixture;
        fixture.server.on(registerClubPath,
                          ScriptedReply::fromFile(QStringLiteral("sign_up/register_club_success.json")));
        testing::click(fixture.find<QWidget>(QStringLiteral("signUpClubBanner")));
        fixture.fillClub(QStringLiteral("ФК Ромашка"), QStringLiteral("Детский клуб"), QStringLiteral("Москва"),
                         QStringLiteral("club@club.ru"), QStringLiteral("secret1"));
        const auto refusing = installRefusingStore();
        const QVariantMap before = refusing->values();

        QVERIFY(!QCoro::waitFor(fixture.controller()->submitClubApplication()));

        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Не удалось сохранить данные входа"));
        QVERIFY(fixture.noticeAtBottom());
        QCOMPARE(refusing->values(), before);
        QVERIFY(fixture.screen()->clubApplicationSheet());
        QVERIFY(!pushStarted(fixture));
        QVERIFY(fixture.routes->opened.isEmpty());
    }

    void clubChecksComeBeforeAnyRequest_data()
    {
        QTest::addColumn<QStringList>("form");
        QTest::addColumn<bool>("consent");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        const QString error = QStringLiteral("Ошибка");
        const QString fill = QStringLiteral("Заполните все поля заявки");
        const QStringList good{QStringLiteral("ФК Ромашка"), QStringLiteral("Детский клуб"), QStringLiteral("Москва"),
                               QStringLiteral("club@club.ru"), QStringLiteral("secret1")};
        const auto with = [&good](int index, const QString &value) {
            QStringList form = good;
            form[index] = value;
            return form;
        };

        QTest::newRow("name of blanks") << with(0, QStringLiteral("  ")) << true << error << fill;
        QTest::newRow("description empty") << with(1, QString()) << true << error << fill;
        QTest::newRow("address empty") << with(2, QString()) << true << error << fill;
        QTest::newRow("password of six blanks") << with(4, QStringLiteral("      ")) << true << error << fill;
        QTest::newRow("e-mail without at sign") << with(3, QStringLiteral("club.ru")) << true << error
                                                << QStringLiteral("Введите корректный e-mail");
        QTest::newRow("five characters") << with(4, QStringLiteral("12345")) << true << error
                                         << QStringLiteral("Пароль должен быть минимум 6 символов");
        QTest::newRow("no consent") << good << false << QStringLiteral("Требуется согласие")
                                    << QStringLiteral("Подтвердите Условия и Политику");
        QTest::newRow("empty fields go before the consent") << with(0, QString()) << false << error << fill;
    }

    void clubChecksComeBeforeAnyRequest()
    {
        QFETCH(QStringList, form);
        QFETCH(bool, consent);
        QFETCH(QString, title);
        QFETCH(QString, message);
        SignUpFixture fixture;
        fixture.server.on(registerClubPath,
                          ScriptedReply::fromFile(QStringLiteral("sign_up/register_club_success.json")));
        fixture.fillClub(form.at(0), form.at(1), form.at(2), form.at(3), form.at(4), consent);

        QVERIFY(!QCoro::waitFor(fixture.controller()->submitClubApplication()));

        QCOMPARE(fixture.noticeTitle(), title);
        QCOMPARE(fixture.noticeMessage(), message);
        QCOMPARE(fixture.server.requestCount(registerClubPath), 0);
        QCOMPARE(PrefUtils::getIsSignIn(), false);
    }

    void roleCodes_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("code");
        QTest::newRow("code in capitals with blanks") << QStringLiteral("  PLAYER ") << QStringLiteral("player");
        QTest::newRow("code parent") << QStringLiteral("Parent") << QStringLiteral("parent");
        QTest::newRow("code user") << QStringLiteral("user") << QStringLiteral("user");
        QTest::newRow("code club") << QStringLiteral("CLUB") << QStringLiteral("club");
        QTest::newRow("label Игрок") << QStringLiteral("Игрок") << QStringLiteral("player");
        QTest::newRow("label with blanks") << QStringLiteral(" Родитель ") << QStringLiteral("parent");
        QTest::newRow("label Пользователь") << QStringLiteral("Пользователь") << QStringLiteral("user");
        QTest::newRow("label Клуб") << QStringLiteral("Клуб") << QStringLiteral("club");
        QTest::newRow("label Тренер") << QStringLiteral("Тренер") << QStringLiteral("coach");
        QTest::newRow("label in lower case") << QStringLiteral("игрок") << QStringLiteral("coach");
        QTest::newRow("empty") << QString() << QStringLiteral("coach");
        QTest::newRow("unknown") << QStringLiteral("admin") << QStringLiteral("coach");
    }

    void roleCodes()
    {
        QFETCH(QString, label);
        QFETCH(QString, code);
        QCOMPARE(SignUpController::getApiRole(label), code);
    }
};

VELMORANDA_TEST(SignUpControllerTest)

#include "sign_up_controller_test.moc"
