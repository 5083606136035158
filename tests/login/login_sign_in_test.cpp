#include "core/network/http_response.h"
#include "core/services/push_service.h"
#include "core/utils/pref_utils.h"
#include "engine/plugin_registry.h"
#include "platform/sqlite_key_value_store.h"
#include "presentation/login_screen/controller/login_controller.h"
#include "tests/support/manual_clock.h"
#include "tests/support/platform_doubles.h"
#include "tests/support/push_doubles.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_helpers.h"
#include "tests/support/test_registry.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QTest>

#include <qcoro/qcorotask.h>

using namespace std::chrono_literals;
using testing::RefusingStore;
using testing::ScriptedReply;

namespace {

const QString loginPath = QStringLiteral("/api/login.php");

QString key(QStringView name)
{
    return PrefUtils::prefixed(name);
}

// QCoro::waitFor needs a result it can default-construct.
QCoro::Task<std::optional<Result<qint64>>> attempt(QString identifier, QString password)
{
    co_return co_await LoginController::signIn(std::move(identifier), std::move(password));
}

Result<qint64> signIn(const QString &identifier, const QString &password)
{
    return *QCoro::waitFor(attempt(identifier, password));
}

QByteArray userReply(const QByteArray &idJson)
{
    return "{\"status\":\"success\",\"user\":{\"id\":" + idJson
        + ",\"role\":\"coach\",\"first_name\":\"Иван\",\"last_name\":\"Петров\",\"email\":\"i@club.ru\"}}";
}

// A session of someone who signed in before, and the device-level choices beside it.
void seedPreviousSession(testing::TemporaryPreferences &prefs)
{
    prefs.set(key(u"signIn"), true);
    prefs.set(key(u"userId"), QVariant::fromValue<qlonglong>(7));
    prefs.set(key(u"userRole"), QStringLiteral("player"));
    prefs.set(key(u"userFirstName"), QStringLiteral("Пётр"));
    prefs.set(key(u"teamId"), QVariant::fromValue<qlonglong>(3));
    prefs.set(key(u"userClubId"), QVariant::fromValue<qlonglong>(11));
    prefs.set(QStringLiteral("user_photo"), QStringLiteral("old.jpg"));
    prefs.set(key(u"agreedEula"), true);
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Preferences, a login server and push doubles for one test; the push service is made anew.
struct SignInFixture
{
    explicit SignInFixture(bool pushReady = true)
        : push(pushReady)
    {
        PushService::releaseInstance();
        endpoints.pointAt(server.baseUrl());
    }
    ~SignInFixture() { PushService::releaseInstance(); }

    testing::TemporaryPreferences prefs;
    testing::TemporaryEndpoints endpoints;
    testing::ScriptedHttpServer server;
    testing::PushDoubles push;
};

} // namespace

class LoginSignInTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendsTheTrimmedIdentifierUnderBothKeysInOrder()
    {
        SignInFixture fixture;
        fixture.server.on(loginPath, ScriptedReply::fromFile(QStringLiteral("login/success.json")));

        const Result<qint64> outcome = signIn(QStringLiteral("  Coach@Club.RU \t"), QStringLiteral("  p@ss word  "));

        QVERIFY2(outcome.ok(), qPrintable(outcome.error()));
        QCOMPARE(fixture.server.requestCount(loginPath), 1);
        const testing::RecordedRequest request = fixture.server.lastRequest(loginPath);
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // Same text under both keys, letter case as typed, in this key order.
        QCOMPARE(request.body, QByteArray("{\"identifier\":\"Coach@Club.RU\",\"email\":\"Coach@Club.RU\","
                                          "\"password\":\"p@ss word\"}"));
    }

    void storesTheNewSessionInPlaceOfTheOldOne()
    {
        SignInFixture fixture;
        seedPreviousSession(fixture.prefs);
        fixture.prefs.set(QStringLiteral("unread_chats_count"), QVariant::fromValue<qlonglong>(4));
        fixture.server.on(loginPath, ScriptedReply::fromFile(QStringLiteral("login/success.json")));

        const Result<qint64> outcome = signIn(QStringLiteral("ivan@club.ru"), QStringLiteral("secret"));

        QVERIFY2(outcome.ok(), qPrintable(outcome.error()));
        QCOMPARE(outcome.value(), 42);
        QCOMPARE(PrefUtils::getIsSignIn(), true);
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(42));
        QCOMPARE(PrefUtils::getRole(), QStringLiteral("coach")); // trimmed
        QCOMPARE(PrefUtils::getUserFirstName(), QStringLiteral("Иван"));
        QCOMPARE(PrefUtils::getUserLastName(), QString()); // null is stored as an empty text
        QCOMPARE(PrefUtils::getUserEmail(), QStringLiteral("ivan@club.ru"));
        // The previous user's team, club and avatar are gone; device-level choices stay.
        QCOMPARE(PrefUtils::getTeamId(), std::nullopt);
        QCOMPARE(PrefUtils::getUserClubId(), std::nullopt);
        QCOMPARE(PrefUtils::getUserPhoto(), std::nullopt);
        QCOMPARE(PrefUtils::getAgreedEula(), true);
        QCOMPARE(PrefUtils::getUnreadChatsCount(), std::optional<qint64>(4));
        // Written to the file, not only held in memory.
        fixture.prefs.reload();
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(42));
        QCOMPARE(PrefUtils::getUserEmail(), QStringLiteral("ivan@club.ru"));
    }

    void acceptsTheIdAsNumberOrText_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::newRow("number") << QByteArray("42");
        QTest::newRow("text") << QByteArray("\"42\"");
        QTest::newRow("text with blanks") << QByteArray("\" 42 \"");
    }

    void acceptsTheIdAsNumberOrText()
    {
        QFETCH(QByteArray, id);
        SignInFixture fixture;
        fixture.server.on(loginPath, ScriptedReply::raw(userReply(id)));
        const Result<qint64> outcome = signIn(QStringLiteral("coach"), QStringLiteral("pw"));
        QVERIFY2(outcome.ok(), qPrintable(outcome.error()));
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(42));
    }

    void namesAndEmailTakeTheTextFormOfAnyValue()
    {
        SignInFixture fixture;
        fixture.server.on(loginPath, ScriptedReply::raw("{\"status\":\"success\",\"user\":{\"id\":5,\"role\":7,"
                                                        "\"first_name\":\" Ann \",\"last_name\":2.0,"
                                                        "\"email\":true}}"));
        QVERIFY(signIn(QStringLiteral("ann"), QStringLiteral("pw")).ok());
        QCOMPARE(PrefUtils::getRole(), QStringLiteral("7"));
        QCOMPARE(PrefUtils::getUserFirstName(), QStringLiteral(" Ann ")); // names are not trimmed
        QCOMPARE(PrefUtils::getUserLastName(), QStringLiteral("2.0"));
        QCOMPARE(PrefUtils::getUserEmail(), QStringLiteral("true"));
    }

    void startsPushForTheUserAfterStoringTheSession()
    {
        SignInFixture fixture;
        fixture.server.on(loginPath, ScriptedReply::fromFile(QStringLiteral("login/success.json")));

        QVERIFY(signIn(QStringLiteral("ivan"), QStringLiteral("pw")).ok());

        const Result<PushService *> service = PushService::instance();
        QVERIFY(service.ok());
        QCOMPARE(service.value()->userId(), std::optional<qint64>(42));
        QCOMPARE(fixture.push.client->permissionRequests.size(), 1);
        QCOMPARE(fixture.push.notifications->initializeCalls, 1);
        QCOMPARE(fixture.push.client->foregroundListeners(), 1);
    }

    void aFailingPushStartStillSignsIn_data()
    {
        QTest::addColumn<bool>("clientReady");
        QTest::addColumn<QString>("launchError");
        QTest::addColumn<QString>("logged");
        QTest::newRow("client not initialised")
            << false << QString()
            << QStringLiteral("❌ PUSH INIT ERROR: the push messaging client has not been initialised for this application");
        QTest::newRow("launch message unavailable")
            << true << QStringLiteral("channel closed")
            << QStringLiteral("❌ PUSH INIT ERROR: launch message unavailable: channel closed");
    }

    void aFailingPushStartStillSignsIn()
    {
        QFETCH(bool, clientReady);
        QFETCH(QString, launchError);
        QFETCH(QString, logged);
        SignInFixture fixture(clientReady);
        fixture.push.client->initialMessageError = launchError;
        fixture.server.on(loginPath, ScriptedReply::fromFile(QStringLiteral("login/success.json")));

        QTest::ignoreMessage(QtDebugMsg, qPrintable(logged));
        const Result<qint64> outcome = signIn(QStringLiteral("ivan"), QStringLiteral("pw"));

        QVERIFY2(outcome.ok(), qPrintable(outcome.error()));
        QCOMPARE(PrefUtils::getIsSignIn(), true);
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(42));
        QCOMPARE(PrefUtils::getUserEmail(), QStringLiteral("ivan@club.ru"));
    }

    void failedRepliesLeaveTheStoreUntouched_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<QString>("message");

        const QString invalid = QStringLiteral("Неверный логин или пароль");
        const QString noId = QStringLiteral("Не удалось получить ID пользователя");
        // A reply of another shape and a body that is not JSON read alike to the user.
        const QString shape = QStringLiteral("Ошибка подключения: Сервер вернул некорректный ответ");
        const QString notJson = shape;

        QTest::newRow("status 500") << ScriptedReply::raw("oops", "text/plain", 500)
                                    << QStringLiteral("Ошибка сервера: 500");
        QTest::newRow("status 401 with a good body")
            << ScriptedReply::raw(userReply("42"), "application/json", 401) << QStringLiteral("Ошибка сервера: 401");
        QTest::newRow("status 201") << ScriptedReply::raw(userReply("42"), "application/json", 201)
                                    << QStringLiteral("Ошибка сервера: 201");
        QTest::newRow("refused with message")
            << ScriptedReply::raw("{\"status\":\"error\",\"message\":\"Неверный пароль\"}") << QStringLiteral("Неверный пароль");
        QTest::newRow("refused without message") << ScriptedReply::raw("{\"status\":\"error\"}") << invalid;
        QTest::newRow("refused with empty message")
            << ScriptedReply::raw("{\"status\":\"error\",\"message\":\"  \"}") << invalid;
        QTest::newRow("success flag without status")
            << ScriptedReply::raw("{\"success\":true,\"user\":{\"id\":42,\"role\":\"coach\"}}") << invalid;
        QTest::newRow("success flag without status, with message")
            << ScriptedReply::raw("{\"success\":true,\"message\":\"Аккаунт заблокирован\",\"user\":{\"id\":42}}")
            << QStringLiteral("Аккаунт заблокирован");
        QTest::newRow("status ok is not success") << ScriptedReply::raw("{\"status\":\"ok\",\"user\":{\"id\":42}}") << invalid;
        QTest::newRow("status in capitals") << ScriptedReply::raw("{\"status\":\"Success\",\"user\":{\"id\":42}}") << invalid;
        QTest::newRow("no user") << ScriptedReply::raw("{\"status\":\"success\"}") << invalid;
        QTest::newRow("null user") << ScriptedReply::raw("{\"status\":\"success\",\"user\":null}") << invalid;
        QTest::newRow("message not a text") << ScriptedReply::raw("{\"status\":\"error\",\"message\":5}") << shape;
        QTest::newRow("user not an object") << ScriptedReply::raw("{\"status\":\"success\",\"user\":\"42\"}") << shape;
        QTest::newRow("user a list") << ScriptedReply::raw("{\"status\":\"success\",\"user\":[42]}") << shape;
        QTest::newRow("missing id") << ScriptedReply::raw("{\"status\":\"success\",\"user\":{\"role\":\"coach\"}}") << noId;
        QTest::newRow("null id") << ScriptedReply::raw(userReply("null")) << noId;
        QTest::newRow("id 0") << ScriptedReply::raw(userReply("0")) << noId;
        QTest::newRow("id text 0") << ScriptedReply::raw(userReply("\"0\"")) << noId;
        QTest::newRow("id abc") << ScriptedReply::raw(userReply("\"abc\"")) << noId;
        QTest::newRow("id 42.5") << ScriptedReply::raw(userReply("42.5")) << noId;
        QTest::newRow("id 12.0 is a real") << ScriptedReply::raw(userReply("12.0")) << noId;
        QTest::newRow("id text 12.0") << ScriptedReply::raw(userReply("\"12.0\"")) << noId;
        QTest::newRow("negative id") << ScriptedReply::raw(userReply("-5")) << noId;
        QTest::newRow("id true") << ScriptedReply::raw(userReply("true")) << noId;
        QTest::newRow("id too large") << ScriptedReply::raw(userReply("99999999999999999999")) << noId;
        QTest::newRow("not json") << ScriptedReply::raw("Fatal error: Uncaught PDOException", "text/html") << notJson;
        QTest::newRow("html page") << ScriptedReply::html(200) << notJson;
        QTest::newRow("empty body") << ScriptedReply::raw("")
                                    << QStringLiteral("Ошибка подключения: Сервер вернул пустой ответ");
        QTest::newRow("json list") << ScriptedReply::json(QJsonArray{1, 2}) << shape;
        QTest::newRow("dropped connection")
            << ScriptedReply::drop() << QStringLiteral("Ошибка подключения: Ошибка сети. Проверьте подключение к интернету");
    }

    void failedRepliesLeaveTheStoreUntouched()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        SignInFixture fixture;
        seedPreviousSession(fixture.prefs);
        const QVariantMap before = testing::storeValues(fixture.prefs.store());
        fixture.server.on(loginPath, reply);

        const Result<qint64> outcome = signIn(QStringLiteral("coach"), QStringLiteral("pw"));

        QVERIFY(!outcome.ok());
        QCOMPARE(outcome.error(), message);
        // Qt's HTTP layer may send again once on a connection that closed without a word.
        if (reply.action != ScriptedReply::Action::Drop)
            QCOMPARE(fixture.server.requestCount(loginPath), 1);
        QCOMPARE(testing::storeValues(fixture.prefs.store()), before);
        QVERIFY(fixture.push.client->permissionRequests.isEmpty());
    }

    void aRefusedConnectionIsAConnectionError()
    {
        SignInFixture fixture;
        fixture.endpoints.pointAt(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        const QVariantMap before = testing::storeValues(fixture.prefs.store());

        const Result<qint64> outcome = signIn(QStringLiteral("coach"), QStringLiteral("pw"));

        QCOMPARE(outcome.error(), QStringLiteral("Ошибка подключения: Ошибка сети. Проверьте подключение к интернету"));
        QCOMPARE(testing::storeValues(fixture.prefs.store()), before);
    }

    // The endpoint settings only ever give an address the HTTP layer sends to, so the reader
    // is given the refusal itself.
    void anAddressTheClientWillNotSendIsAConnectionError()
    {
        HttpResponse refused;
        refused.error = HttpResponse::Error::Refused;
        const Result<UserSession> session = LoginController::readReply(refused);
        QCOMPARE(session.error(), QStringLiteral("Ошибка подключения: Адрес сервера указан неверно"));
    }

    void aSilentServerTimesOutAfterThirtySeconds()
    {
        testing::ManualClock clock;
        SignInFixture fixture;
        seedPreviousSession(fixture.prefs);
        const QVariantMap before = testing::storeValues(fixture.prefs.store());
        fixture.server.on(loginPath, ScriptedReply::stall());

        auto task = attempt(QStringLiteral("coach"), QStringLiteral("pw"));
        QTRY_COMPARE(fixture.server.requestCount(loginPath), 1);
        clock.advance(29999ms);
        QVERIFY(!task.isReady());
        clock.advance(1ms);
        QTRY_VERIFY(task.isReady());

        const Result<qint64> outcome = *QCoro::waitFor(task);
        QCOMPARE(outcome.error(), QStringLiteral("Ошибка подключения: Сервер не ответил вовремя. Попробуйте ещё раз"));
        QCOMPARE(testing::storeValues(fixture.prefs.store()), before);
    }

    void blankValuesSendNothing_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("password");
        QTest::newRow("identifier of blanks") << QStringLiteral("   ") << QStringLiteral("pw");
        QTest::newRow("password of blanks") << QStringLiteral("coach") << QStringLiteral("  \t ");
        QTest::newRow("both empty") << QString() << QString();
    }

    void blankValuesSendNothing()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, password);
        SignInFixture fixture;
        fixture.server.on(loginPath, ScriptedReply::fromFile(QStringLiteral("login/success.json")));

        const Result<qint64> outcome = signIn(identifier, password);

        QCOMPARE(outcome.error(), QStringLiteral("Пожалуйста, заполните все поля"));
        QCOMPARE(fixture.server.requestCount(loginPath), 0);
    }

    void aSessionTheStoreRefusesIsAFailureWithoutPush()
    {
        SignInFixture fixture;
        auto refusing = std::make_shared<RefusingStore>();
        refusing->setValue(key(u"userId"), QVariant::fromValue<qlonglong>(7));
        refusing->setValue(key(u"signIn"), true);
        engine::PluginRegistry::instance().publish<platform::KeyValueStore>(refusing);
        PrefUtils::releaseStore();
        fixture.server.on(loginPath, ScriptedReply::fromFile(QStringLiteral("login/success.json")));

        const Result<qint64> outcome = signIn(QStringLiteral("ivan"), QStringLiteral("pw"));

        QCOMPARE(outcome.error(), QStringLiteral("Ошибка подключения: не удалось сохранить данные входа"));
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(7));
        QVERIFY(fixture.push.client->permissionRequests.isEmpty());
    }

    void identifierRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString empty = QStringLiteral("Введите email или логин.");
        const QString badEmail = QStringLiteral("Введите корректный email.");
        const QString shortLogin = QStringLiteral("Логин должен содержать не менее 3 символов.");
        QTest::newRow("empty") << QString() << empty;
        QTest::newRow("blanks") << QStringLiteral("   ") << empty;
        QTest::newRow("two characters") << QStringLiteral("ab") << shortLogin;
        QTest::newRow("two characters with blanks") << QStringLiteral("  ab  ") << shortLogin;
        QTest::newRow("three characters") << QStringLiteral("abc") << QString();
        QTest::newRow("three Cyrillic letters") << QStringLiteral("Иван").left(3) << QString();
        QTest::newRow("e-mail") << QStringLiteral("coach@club.ru") << QString();
        QTest::newRow("e-mail with blanks") << QStringLiteral(" coach@club.ru ") << QString();
        QTest::newRow("at sign, no domain") << QStringLiteral("a@b") << badEmail;
        QTest::newRow("at sign alone") << QStringLiteral("@") << badEmail;
        QTest::newRow("two at signs") << QStringLiteral("a@@club.ru") << badEmail;
        QTest::newRow("short e-mail is still an e-mail") << QStringLiteral("a@") << badEmail;
        QTest::newRow("one-letter top domain") << QStringLiteral("coach@club.r") << badEmail;
    }

    void identifierRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QCOMPARE(LoginController::validateIdentifier(text), error);
    }

    void passwordRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << QString() << QStringLiteral("Введите пароль.");
        QTest::newRow("blanks pass the field check") << QStringLiteral("   ") << QString();
        QTest::newRow("one character") << QStringLiteral("x") << QString();
    }

    void passwordRules()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QCOMPARE(LoginController::validatePassword(text), error);
    }
};

VELMORANDA_TEST(LoginSignInTest)

#include "login_sign_in_test.moc"
