#include "core/services/push_service.h"
#include "core/utils/pref_utils.h"
#include "engine/plugin_registry.h"
#include "platform/url_opener.h"
#include "presentation/login_screen/controller/login_controller.h"
#include "presentation/login_screen/login_screen.h"
#include "routes/app_routes.h"
#include "tests/support/manual_clock.h"
#include "tests/support/platform_doubles.h"
#include "tests/support/push_doubles.h"
#include "tests/support/scripted_http_server.h"
#include "tests/support/temporary_endpoints.h"
#include "tests/support/temporary_preferences.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/dependency_registry.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;
using testing::RecordingUrlOpener;
using testing::ScriptedReply;

namespace {

const QString loginPath = QStringLiteral("/api/login.php");

// The login route in a shown window, over fresh preferences, a login server and push doubles.
struct ScreenFixture
{
    explicit ScreenFixture(QSize size = QSize(1200, 800), bool pushReady = true,
                           std::function<void(testing::TemporaryPreferences &)> prepare = {})
        : push(pushReady)
    {
        PushService::releaseInstance();
        toolkit::DependencyRegistry::instance().remove<LoginController>();
        endpoints.pointAt(server.baseUrl());
        if (prepare)
            prepare(prefs);
        navigator = new toolkit::Navigator(AppRoutes::pages());
        navigator->setAnimationsEnabled(false);
        navigator->offAllNamed(QStringLiteral("/login_screen"));
        window = testing::showInWindow(navigator, size);
    }

    ~ScreenFixture()
    {
        delete window;
        PushService::releaseInstance();
    }

    LoginScreen *screen() const { return qobject_cast<LoginScreen *>(navigator->currentPage()); }
    template <class T>
    T *find(const QString &name) const
    {
        return testing::findByName<T>(window, name);
    }
    QLineEdit *identifier() const { return find<QLineEdit>(QStringLiteral("loginIdentifierField")); }
    QLineEdit *password() const { return find<QLineEdit>(QStringLiteral("loginPasswordField")); }
    QCheckBox *agreeBox() const { return find<QCheckBox>(QStringLiteral("loginAgreeCheck")); }
    QAbstractButton *loginButton() const { return find<QAbstractButton>(QStringLiteral("loginButton")); }
    QString noticeTitle() const
    {
        auto *bar = toolkit::SnackBar::current(window);
        return bar ? bar->title() : QString();
    }
    QString noticeMessage() const
    {
        auto *bar = toolkit::SnackBar::current(window);
        return bar ? bar->message() : QString();
    }

    testing::TemporaryPreferences prefs;
    testing::TemporaryEndpoints endpoints;
    testing::ScriptedHttpServer server;
    testing::PushDoubles push;
    toolkit::Navigator *navigator = nullptr;
    QWidget *window = nullptr;
};

} // namespace

class LoginScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        engine::PluginRegistry::instance().publish<platform::UrlOpener>(std::shared_ptr<platform::UrlOpener>());
    }

    void signsInThroughTheRealWidgets()
    {
        ScreenFixture fixture;
        fixture.server.on(loginPath, ScriptedReply::fromFile(QStringLiteral("login/success.json")));
        QVERIFY(fixture.screen());
        QVERIFY(!fixture.agreeBox()->isChecked());

        testing::typeInto(fixture.identifier(), QStringLiteral("  Coach@Club.RU "));
        testing::typeInto(fixture.password(), QStringLiteral(" secret "));
        testing::click(fixture.agreeBox());
        QVERIFY(fixture.agreeBox()->isChecked());
        testing::click(fixture.loginButton());

        QTRY_COMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/workspace_hub_screen"));
        QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/workspace_hub_screen")});
        const QJsonObject body = fixture.server.lastRequest(loginPath).jsonBody();
        QCOMPARE(body.value(u"identifier").toString(), QStringLiteral("Coach@Club.RU"));
        QCOMPARE(body.value(u"email").toString(), QStringLiteral("Coach@Club.RU"));
        QCOMPARE(body.value(u"password").toString(), QStringLiteral("secret"));
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(42));
        QCOMPARE(PrefUtils::getIsSignIn(), true);
        QCOMPARE(PrefUtils::getAgreedEula(), true);
        QCOMPARE(PushService::instance().value()->userId(), std::optional<qint64>(42));
        // The page's controller went with the route.
        QVERIFY(!toolkit::DependencyRegistry::instance().isRegistered<LoginController>());
    }

    void aFailingPushStartStillEndsOnTheHub()
    {
        ScreenFixture fixture(QSize(1200, 800), false);
        fixture.server.on(loginPath, ScriptedReply::fromFile(QStringLiteral("login/success.json")));
        testing::typeInto(fixture.identifier(), QStringLiteral("coach"));
        testing::typeInto(fixture.password(), QStringLiteral("secret"));
        testing::click(fixture.agreeBox());
        testing::click(fixture.loginButton());

        QTRY_COMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/workspace_hub_screen"));
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(42));
        QVERIFY(!PushService::instance().ok());
    }

    void agreementRules_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("clickBox");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("storedAfter");

        QTest::newRow("nothing stored, box left empty")
            << false << false << QStringLiteral("coach") << false << QStringLiteral("Требуется согласие")
            << QStringLiteral("Подтвердите Условия и Политику, чтобы продолжить") << false;
        QTest::newRow("stored, box cleared by the user")
            << true << true << QStringLiteral("coach") << true << QStringLiteral("Ошибка")
            << QStringLiteral("Ошибка сервера: 500") << true;
        QTest::newRow("ticked, identifier fails its check")
            << false << true << QStringLiteral("ab") << false << QString() << QString() << false;
        QTest::newRow("ticked, request fails")
            << false << true << QStringLiteral("coach") << true << QStringLiteral("Ошибка")
            << QStringLiteral("Ошибка сервера: 500") << true;
    }

    void agreementRules()
    {
        QFETCH(bool, stored);
        QFETCH(bool, clickBox);
        QFETCH(QString, identifier);
        QFETCH(bool, sent);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, storedAfter);
        ScreenFixture fixture(QSize(1200, 800), true, [stored](testing::TemporaryPreferences &prefs) {
            if (stored)
                prefs.set(PrefUtils::prefixed(u"agreedEula"), true);
        });
        fixture.server.on(loginPath, ScriptedReply::raw("oops", "text/plain", 500));
        QCOMPARE(fixture.agreeBox()->isChecked(), stored);

        testing::typeInto(fixture.identifier(), identifier);
        testing::typeInto(fixture.password(), QStringLiteral("secret"));
        if (clickBox) {
            testing::click(fixture.agreeBox());
            QCOMPARE(fixture.agreeBox()->isChecked(), !stored);
        }
        testing::click(fixture.loginButton());

        if (sent)
            QTRY_COMPARE(fixture.server.requestCount(loginPath), 1);
        QTRY_VERIFY(!fixture.screen()->isLoading());
        QCOMPARE(fixture.noticeTitle(), title);
        QCOMPARE(fixture.noticeMessage(), message);
        QCOMPARE(fixture.server.requestCount(loginPath), sent ? 1 : 0);
        QCOMPARE(PrefUtils::getAgreedEula(), storedAfter);
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/login_screen"));
        if (identifier == u"ab") {
            QCOMPARE(fixture.find<QLabel>(QStringLiteral("loginIdentifierFieldError"))->text(),
                     QStringLiteral("Логин должен содержать не менее 3 символов."));
        }
    }

    void aSecondClickWhileLoadingSendsNothing()
    {
        testing::ManualClock clock;
        ScreenFixture fixture;
        fixture.server.on(loginPath, ScriptedReply::stall());
        testing::typeInto(fixture.identifier(), QStringLiteral("coach"));
        testing::typeInto(fixture.password(), QStringLiteral("secret"));
        testing::click(fixture.agreeBox());
        testing::click(fixture.loginButton());
        QTRY_COMPARE(fixture.server.requestCount(loginPath), 1);

        QVERIFY(fixture.screen()->isLoading());
        QVERIFY(!fixture.loginButton()->isEnabled());
        QTest::mouseClick(fixture.loginButton(), Qt::LeftButton);
        fixture.password()->setFocus();
        QTest::keyClick(fixture.password(), Qt::Key_Return);
        // The agreement and the way to registration are inert as well.
        QTest::mouseClick(fixture.agreeBox(), Qt::LeftButton);
        QTest::mouseClick(fixture.find<QLabel>(QStringLiteral("loginSignUpLink")), Qt::LeftButton);
        clock.advance(10ms);
        QCOMPARE(fixture.server.requestCount(loginPath), 1);
        QVERIFY(fixture.agreeBox()->isChecked());
        QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/login_screen")});

        // The stalled request ends at its time limit and the screen is idle again.
        clock.advance(LoginController::requestTimeout);
        QTRY_VERIFY(!fixture.screen()->isLoading());
        QVERIFY(fixture.loginButton()->isEnabled());
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Ошибка подключения: Сервер не ответил вовремя. Попробуйте ещё раз"));
        clock.advance(10ms);
        QCOMPARE(fixture.server.requestCount(loginPath), 1);
    }

    void aRefusedLoginShowsTheServersWordsAndKeepsTheFields()
    {
        ScreenFixture fixture;
        fixture.server.on(loginPath, ScriptedReply::raw("{\"status\":\"error\",\"message\":\"Неверный пароль\"}"));
        testing::typeInto(fixture.identifier(), QStringLiteral("coach"));
        testing::typeInto(fixture.password(), QStringLiteral("wrong"));
        testing::click(fixture.agreeBox());
        fixture.password()->setFocus();
        QTest::keyClick(fixture.password(), Qt::Key_Return); // the password field submits too

        QTRY_COMPARE(fixture.noticeMessage(), QStringLiteral("Неверный пароль"));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.identifier()->text(), QStringLiteral("coach"));
        QCOMPARE(fixture.password()->text(), QStringLiteral("wrong"));
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/login_screen"));
        QCOMPARE(PrefUtils::getIsSignIn(), false);
        QVERIFY(fixture.loginButton()->isEnabled());
    }

    void theEyeButtonShowsAndHidesThePassword()
    {
        ScreenFixture fixture;
        QLineEdit *password = fixture.password();
        auto *eye = password->findChild<QAction *>(QStringLiteral("loginPasswordToggle"));
        QVERIFY(eye);
        QToolButton *eyeButton = nullptr;
        for (auto *button : password->findChildren<QToolButton *>()) {
            if (button->defaultAction() == eye)
                eyeButton = button;
        }
        QVERIFY(eyeButton);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QCOMPARE(eye->toolTip(), QStringLiteral("Показать пароль"));

        testing::click(eyeButton);
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QCOMPARE(eye->toolTip(), QStringLiteral("Скрыть пароль"));
        testing::click(eyeButton);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
    }

    void legalLinksOpenTheSitePagesWithoutTogglingTheBox()
    {
        ScreenFixture fixture;
        auto opener = std::make_shared<RecordingUrlOpener>();
        engine::PluginRegistry::instance().publish<platform::UrlOpener>(opener);
        auto *text = fixture.find<QLabel>(QStringLiteral("loginAgreementText"));

        Q_EMIT text->linkActivated(QStringLiteral("terms"));
        Q_EMIT text->linkActivated(QStringLiteral("privacy"));
        QCOMPARE(opener->opened, (QList<QUrl>{QUrl(fixture.server.baseUrl() + QStringLiteral("/terms")),
                                             QUrl(fixture.server.baseUrl() + QStringLiteral("/privacy"))}));
        QVERIFY(!fixture.agreeBox()->isChecked());
        QCOMPARE(fixture.noticeTitle(), QString());

        opener->succeeds = false;
        Q_EMIT text->linkActivated(QStringLiteral("terms"));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Не удалось открыть ссылку"));

        // A click on the plain words of the row ticks the box.
        QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QVERIFY(fixture.agreeBox()->isChecked());
    }

    void theRegistrationLinkOpensOnTop()
    {
        ScreenFixture fixture;
        testing::click(fixture.find<QLabel>(QStringLiteral("loginSignUpLink")));
        QCOMPARE(fixture.navigator->routeNames(),
                 (QStringList{QStringLiteral("/login_screen"), QStringLiteral("/sign_up_screen")}));
    }

    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("cardMinimumHeight");
        using L = LoginScreen::Layout;
        QTest::newRow("699: mobile") << QSize(699, 800) << int(L::Mobile) << 800 - 36;
        QTest::newRow("700: tablet") << QSize(700, 800) << int(L::Tablet) << 800 - 32;
        QTest::newRow("979: tablet") << QSize(979, 800) << int(L::Tablet) << 800 - 32;
        QTest::newRow("980: desktop") << QSize(980, 800) << int(L::Desktop) << 800 - 48;
        QTest::newRow("low tablet window") << QSize(800, 500) << int(L::Tablet) << 620;
        QTest::newRow("low desktop window") << QSize(1200, 500) << int(L::Desktop) << 650;
    }

    void layoutFollowsTheWidth()
    {
        QFETCH(QSize, size);
        QFETCH(int, layout);
        QFETCH(int, cardMinimumHeight);
        ScreenFixture fixture(size);
        LoginScreen *screen = fixture.screen();
        QCOMPARE(screen->width(), size.width());
        QCOMPARE(int(screen->currentLayout()), layout);
        const bool twoPanes = layout != int(LoginScreen::Layout::Mobile);
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("loginInfoPane")) != nullptr, twoPanes);
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("loginMobileBenefits")) != nullptr, !twoPanes);
        auto *card = fixture.find<QWidget>(QStringLiteral("loginCard"));
        QCOMPARE(card->minimumHeight(), cardMinimumHeight);
        if (size.height() < cardMinimumHeight)
            QTRY_VERIFY(fixture.find<QScrollArea>(QStringLiteral("loginScroll"))->verticalScrollBar()->maximum() > 0);
    }

    void typedTextSurvivesALayoutChange()
    {
        ScreenFixture fixture(QSize(1200, 800));
        testing::typeInto(fixture.identifier(), QStringLiteral("coach"));
        testing::typeInto(fixture.password(), QStringLiteral("secret"));
        fixture.window->resize(600, 800);
        QTRY_COMPARE(fixture.screen()->currentLayout(), LoginScreen::Layout::Mobile);
        QCOMPARE(fixture.identifier()->text(), QStringLiteral("coach"));
        QCOMPARE(fixture.password()->text(), QStringLiteral("secret"));
        QVERIFY(fixture.identifier()->isVisible());
        QCOMPARE(fixture.screen()->controller()->identifierController()->value(), QStringLiteral("coach"));
    }
};

VELMORANDA_TEST(LoginScreenTest)

#include "login_screen_test.moc"
