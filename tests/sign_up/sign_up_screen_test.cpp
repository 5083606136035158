#include "core/services/push_service.h"
#include "core/utils/pref_utils.h"
#include "engine/plugin_registry.h"
#include "platform/url_opener.h"
#include "presentation/sign_up_screen/controller/sign_up_controller.h"
#include "presentation/sign_up_screen/sign_up_screen.h"
#include "tests/sign_up/sign_up_fixture.h"
#include "tests/support/manual_clock.h"
#include "tests/support/platform_doubles.h"
#include "tests/support/test_registry.h"
#include "toolkit/navigator.h"
#include "toolkit/snack_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;
using sign_up_testing::registerClubPath;
using sign_up_testing::registerPath;
using sign_up_testing::SignUpFixture;
using testing::RecordingUrlOpener;
using testing::ScriptedReply;

namespace {

QLineEdit *edit(const SignUpFixture &fixture, const QString &name)
{
    return fixture.find<QLineEdit>(name);
}

QString errorUnder(const SignUpFixture &fixture, const QString &fieldName)
{
    auto *label = fixture.find<QLabel>(fieldName + QStringLiteral("Error"));
    return label && !label->isHidden() ? label->text() : QString();
}

// The tool button that shows a line edit's action.
QToolButton *buttonOf(QLineEdit *edit, QAction *action)
{
    for (auto *button : edit->findChildren<QToolButton *>()) {
        if (button->defaultAction() == action)
            return button;
    }
    return nullptr;
}

// Replaces the text of an input by typing, Cyrillic included (QTest's key clicks take ASCII only).
void typeText(QWidget *input, const QString &text)
{
    QVERIFY(input);
    input->setFocus();
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(input, Qt::Key_Backspace);
    for (const QChar character : text)
        QTest::sendKeyEvent(QTest::Click, input, Qt::Key_unknown, QString(character), Qt::NoModifier);
}

void fillRegistrationForm(const SignUpFixture &fixture)
{
    typeText(edit(fixture, QStringLiteral("signUpFirstNameField")), QStringLiteral(" Иван "));
    typeText(edit(fixture, QStringLiteral("signUpLastNameField")), QStringLiteral("Петров"));
    typeText(edit(fixture, QStringLiteral("signUpEmailField")), QStringLiteral("ivan@club.ru"));
    typeText(edit(fixture, QStringLiteral("signUpPasswordField")), QStringLiteral("secret1"));
}

void openClubDialog(const SignUpFixture &fixture)
{
    testing::click(fixture.find<QWidget>(QStringLiteral("signUpClubBanner")));
    QVERIFY(fixture.screen()->clubApplicationSheet());
}

void fillClubForm(const SignUpFixture &fixture)
{
    typeText(edit(fixture, QStringLiteral("clubNameField")), QStringLiteral("ФК Ромашка"));
    typeText(fixture.find<QPlainTextEdit>(QStringLiteral("clubDescriptionField")), QStringLiteral("Детский клуб"));
    typeText(edit(fixture, QStringLiteral("clubAddressField")), QStringLiteral("Москва"));
    typeText(edit(fixture, QStringLiteral("clubEmailField")), QStringLiteral("club@romashka.ru"));
    typeText(edit(fixture, QStringLiteral("clubPasswordField")), QStringLiteral("secret1"));
}

} // namespace

class SignUpScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        engine::PluginRegistry::instance().publish<platform::UrlOpener>(std::shared_ptr<platform::UrlOpener>());
    }

    void registersThroughTheRealWidgets()
    {
        SignUpFixture fixture;
        fixture.server.on(registerPath, ScriptedReply::fromFile(QStringLiteral("sign_up/register_success.json")));
        fillRegistrationForm(fixture);
        auto *roles = fixture.find<QComboBox>(QStringLiteral("signUpRoleDropdown"));
        roles->setFocus();
        QTest::keyClick(roles, Qt::Key_Down);
        QTest::keyClick(roles, Qt::Key_Down);
        QCOMPARE(roles->currentText(), QStringLiteral("Игрок"));
        testing::click(fixture.find<QCheckBox>(QStringLiteral("signUpConsentCheck")));
        testing::click(fixture.find<QPushButton>(QStringLiteral("signUpRegisterButton")));

        QTRY_VERIFY(!fixture.routes->opened.isEmpty());
        QCOMPARE(fixture.routes->opened.first().name, QStringLiteral("/home_container_screen"));
        QCOMPARE(fixture.routes->opened.first().stack, QStringList{QStringLiteral("/home_container_screen")});
        const QJsonObject body = fixture.server.lastRequest(registerPath).jsonBody();
        QCOMPARE(body.value(u"first_name").toString(), QStringLiteral("Иван"));
        QCOMPARE(body.value(u"email").toString(), QStringLiteral("ivan@club.ru"));
        QCOMPARE(body.value(u"password").toString(), QStringLiteral("secret1"));
        QCOMPARE(body.value(u"role").toString(), QStringLiteral("player"));
        QCOMPARE(PrefUtils::getUserId(), std::optional<qint64>(42));
        QCOMPARE(PrefUtils::getIsSignIn(), true);
    }

    void theRoleStartsAsCoachAndTheParentNoteFollowsIt()
    {
        SignUpFixture fixture;
        SignUpController *controller = fixture.controller();
        auto *roles = fixture.find<QComboBox>(QStringLiteral("signUpRoleDropdown"));
        auto *note = fixture.find<QWidget>(QStringLiteral("signUpParentHint"));
        QCOMPARE(controller->selectedRole()->value(), QStringLiteral("coach"));
        QCOMPARE(roles->currentText(), QStringLiteral("Тренер"));
        QStringList labels;
        for (int i = 0; i < roles->count(); ++i)
            labels.append(roles->itemText(i));
        QCOMPARE(labels, (QStringList{QStringLiteral("Тренер"), QStringLiteral("Пользователь"), QStringLiteral("Игрок"),
                                      QStringLiteral("Родитель")}));
        QVERIFY(!note->isVisible());

        roles->setFocus();
        QTest::keyClick(roles, Qt::Key_End);
        QCOMPARE(controller->selectedRole()->value(), QStringLiteral("parent"));
        QVERIFY(note->isVisible());
        QTest::keyClick(roles, Qt::Key_Up);
        QCOMPARE(controller->selectedRole()->value(), QStringLiteral("player"));
        QVERIFY(!note->isVisible());

        // A role the form does not offer shows the first label.
        controller->selectedRole()->set(QStringLiteral("club"));
        QCOMPARE(roles->currentText(), QStringLiteral("Тренер"));
    }

    void withoutConsentOnlyTheConsentNoticeShows()
    {
        SignUpFixture fixture;
        fixture.server.on(registerPath, ScriptedReply::fromFile(QStringLiteral("sign_up/register_success.json")));
        testing::click(fixture.find<QPushButton>(QStringLiteral("signUpRegisterButton")));

        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Требуется согласие"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Вы должны подтвердить Условия и Политику, чтобы продолжить"));
        QVERIFY(fixture.noticeAtBottom());
        QCOMPARE(errorUnder(fixture, QStringLiteral("signUpFirstNameField")), QString());
        QCOMPARE(errorUnder(fixture, QStringLiteral("signUpPasswordField")), QString());
        QCOMPARE(fixture.server.requestCount(registerPath), 0);
    }

    void fieldChecksShowTheirMessageAndSendNothing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("first name of blanks") << QStringLiteral("signUpFirstNameField") << QStringLiteral("   ")
                                              << QStringLiteral("Введите имя");
        QTest::newRow("last name empty") << QStringLiteral("signUpLastNameField") << QString()
                                         << QStringLiteral("Введите фамилию");
        QTest::newRow("e-mail with a leading blank") << QStringLiteral("signUpEmailField")
                                                     << QStringLiteral(" ivan@club.ru")
                                                     << QStringLiteral("Введите корректный email");
        QTest::newRow("e-mail with a one-letter domain") << QStringLiteral("signUpEmailField")
                                                         << QStringLiteral("ivan@club.r")
                                                         << QStringLiteral("Введите корректный email");
        QTest::newRow("five-character password") << QStringLiteral("signUpPasswordField") << QStringLiteral("12345")
                                                 << QStringLiteral("Пароль должен быть минимум 6 символов");
    }

    void fieldChecksShowTheirMessageAndSendNothing()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        SignUpFixture fixture;
        fixture.server.on(registerPath, ScriptedReply::fromFile(QStringLiteral("sign_up/register_success.json")));
        fillRegistrationForm(fixture);
        typeText(edit(fixture, field), typed);
        testing::click(fixture.find<QCheckBox>(QStringLiteral("signUpConsentCheck")));
        testing::click(fixture.find<QPushButton>(QStringLiteral("signUpRegisterButton")));

        QCOMPARE(errorUnder(fixture, field), message);
        QCOMPARE(edit(fixture, field)->property("error").toBool(), true);
        for (const QString &other : {QStringLiteral("signUpFirstNameField"), QStringLiteral("signUpLastNameField"),
                                     QStringLiteral("signUpEmailField"), QStringLiteral("signUpPasswordField")}) {
            if (other != field)
                QCOMPARE(errorUnder(fixture, other), QString());
        }
        QCOMPARE(fixture.noticeTitle(), QString());
        QCOMPARE(fixture.server.requestCount(registerPath), 0);

        // Corrected, the message goes at the next try.
        typeText(edit(fixture, field), field == u"signUpPasswordField" ? QStringLiteral("123456")
                                                : field == u"signUpEmailField" ? QStringLiteral("ivan@club.ru")
                                                                               : QStringLiteral("Анна"));
        testing::click(fixture.find<QPushButton>(QStringLiteral("signUpRegisterButton")));
        QCOMPARE(errorUnder(fixture, field), QString());
        QTRY_COMPARE(fixture.server.requestCount(registerPath), 1);
    }

    void theEyeButtonShowsAndHidesThePassword()
    {
        SignUpFixture fixture;
        QLineEdit *password = edit(fixture, QStringLiteral("signUpPasswordField"));
        auto *eye = password->findChild<QAction *>(QStringLiteral("signUpPasswordFieldToggle"));
        QVERIFY(eye);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        testing::click(buttonOf(password, eye));
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        QCOMPARE(fixture.controller()->isPasswordHidden()->value(), false);
        testing::click(buttonOf(password, eye));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
    }

    void aSecondClickWhileLoadingSendsNothing()
    {
        testing::ManualClock clock;
        SignUpFixture fixture;
        fixture.server.on(registerPath, ScriptedReply::stall());
        fillRegistrationForm(fixture);
        testing::click(fixture.find<QCheckBox>(QStringLiteral("signUpConsentCheck")));
        auto *button = fixture.find<QPushButton>(QStringLiteral("signUpRegisterButton"));
        testing::click(button);
        QTRY_COMPARE(fixture.server.requestCount(registerPath), 1);

        QSignalSpy arrivals(&fixture.server, &testing::ScriptedHttpServer::requestReceived);
        testing::click(button); // never disabled; the controller ignores it
        QVERIFY(!arrivals.wait(300));
        QCOMPARE(fixture.server.requestCount(registerPath), 1);
        QCOMPARE(fixture.noticeTitle(), QString());

        clock.advance(SignUpController::requestTimeout);
        QTRY_COMPARE(fixture.noticeMessage(), QStringLiteral("Сервер не ответил вовремя. Попробуйте ещё раз"));
        QCOMPARE(fixture.controller()->isLoading()->value(), false);
    }

    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("cardHeight"); // fixed in the wide layouts, the least in the single column
        using L = SignUpScreen::Layout;
        QTest::newRow("980: large") << QSize(980, 900) << int(L::WideLarge) << 900 - 48;
        QTest::newRow("979: medium") << QSize(979, 900) << int(L::WideMedium) << 900 - 32;
        QTest::newRow("700: medium") << QSize(700, 900) << int(L::WideMedium) << 900 - 32;
        QTest::newRow("699: single column") << QSize(699, 900) << int(L::SingleColumn) << 900 - 36;
        QTest::newRow("low large window") << QSize(1300, 600) << int(L::WideLarge) << 720;
        QTest::newRow("low medium window") << QSize(800, 600) << int(L::WideMedium) << 680;
    }

    void layoutFollowsTheWidth()
    {
        QFETCH(QSize, size);
        QFETCH(int, layout);
        QFETCH(int, cardHeight);
        SignUpFixture fixture(size);
        SignUpScreen *screen = fixture.screen();
        QCOMPARE(screen->width(), size.width());
        QCOMPARE(int(screen->currentLayout()), layout);
        const bool wide = layout != int(SignUpScreen::Layout::SingleColumn);
        auto *card = fixture.find<QWidget>(QStringLiteral("signUpCard"));
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("signUpIntroPane")) != nullptr, wide);
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("signUpRoleNote")) != nullptr, !wide);
        if (wide) {
            QCOMPARE(card->maximumHeight(), cardHeight);
            QCOMPARE(card->minimumHeight(), cardHeight);
            const bool large = layout == int(SignUpScreen::Layout::WideLarge);
            QCOMPARE(card->maximumWidth(), large ? 1180 : 900);
            QCOMPARE(fixture.find<QWidget>(QStringLiteral("signUpIntroPane"))->width(), large ? 360 : 300);
        } else {
            QCOMPARE(card->minimumHeight(), cardHeight);
            QCOMPARE(card->maximumWidth(), 520);
        }
    }

    void typedTextAndMessagesSurviveALayoutChange()
    {
        SignUpFixture fixture(QSize(1200, 800));
        typeText(edit(fixture, QStringLiteral("signUpFirstNameField")), QStringLiteral("Иван"));
        typeText(edit(fixture, QStringLiteral("signUpPasswordField")), QStringLiteral("123"));
        testing::click(fixture.find<QCheckBox>(QStringLiteral("signUpConsentCheck")));
        testing::click(fixture.find<QPushButton>(QStringLiteral("signUpRegisterButton")));
        QCOMPARE(errorUnder(fixture, QStringLiteral("signUpPasswordField")),
                 QStringLiteral("Пароль должен быть минимум 6 символов"));

        fixture.window->resize(600, 800);
        QTRY_COMPARE(fixture.screen()->currentLayout(), SignUpScreen::Layout::SingleColumn);
        QCOMPARE(edit(fixture, QStringLiteral("signUpFirstNameField"))->text(), QStringLiteral("Иван"));
        QVERIFY(edit(fixture, QStringLiteral("signUpFirstNameField"))->isVisible());
        QCOMPARE(errorUnder(fixture, QStringLiteral("signUpPasswordField")),
                 QStringLiteral("Пароль должен быть минимум 6 символов"));
        QVERIFY(fixture.find<QCheckBox>(QStringLiteral("signUpConsentCheck"))->isChecked());
    }

    void legalLinksOpenTheSitePagesWithoutTogglingTheBox()
    {
        SignUpFixture fixture;
        auto opener = std::make_shared<RecordingUrlOpener>();
        engine::PluginRegistry::instance().publish<platform::UrlOpener>(opener);
        auto *text = fixture.find<QLabel>(QStringLiteral("signUpConsentText"));
        auto *box = fixture.find<QCheckBox>(QStringLiteral("signUpConsentCheck"));

        Q_EMIT text->linkActivated(QStringLiteral("privacy"));
        Q_EMIT text->linkActivated(QStringLiteral("terms"));
        QCOMPARE(opener->opened, (QList<QUrl>{QUrl(fixture.server.baseUrl() + QStringLiteral("/privacy")),
                                             QUrl(fixture.server.baseUrl() + QStringLiteral("/terms"))}));
        QVERIFY(!box->isChecked());
        QCOMPARE(fixture.noticeTitle(), QString());

        opener->succeeds = false;
        Q_EMIT text->linkActivated(QStringLiteral("privacy"));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Ошибка"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Не удалось открыть ссылку"));

        // A click on the plain words of the row ticks the box, and again clears it.
        QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QVERIFY(box->isChecked());
        QVERIFY(fixture.screen()->termsAccepted().value());
        QTest::mouseClick(text, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QVERIFY(!box->isChecked());
    }

    void theLoginLinkGoesBack()
    {
        SignUpFixture fixture;
        testing::click(fixture.find<QPushButton>(QStringLiteral("signUpLoginLink")));
        QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/login_screen")});
    }

    void theClubDialogFollowsTheWindowWidth_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QSize>("cardSize");
        QTest::newRow("699: compact") << QSize(699, 900) << QStringLiteral("compact") << QSize(540, 760);
        QTest::newRow("700: wide") << QSize(700, 900) << QStringLiteral("wide") << QSize(700 - 28, 720);
        QTest::newRow("large window: wide at its most") << QSize(1400, 1000) << QStringLiteral("wide")
                                                        << QSize(920, 720);
        QTest::newRow("low window") << QSize(1400, 500) << QStringLiteral("wide") << QSize(920, 500 - 36);
    }

    void theClubDialogFollowsTheWindowWidth()
    {
        QFETCH(QSize, size);
        QFETCH(QString, variant);
        QFETCH(QSize, cardSize);
        SignUpFixture fixture(size);
        openClubDialog(fixture);
        auto *card = fixture.find<QWidget>(QStringLiteral("clubDialogCard"));
        QCOMPARE(card->property("variant").toString(), variant);
        QCOMPARE(card->size(), cardSize);
        QCOMPARE(card->findChild<QWidget *>(QStringLiteral("clubInfoPane")) != nullptr, variant == u"wide");
        // One close button in either variant.
        QCOMPARE(card->findChildren<QToolButton *>(QStringLiteral("clubDialogClose")).size(), 1);
    }

    void theClubDialogChangesVariantWithTheWindowAndKeepsItsInput()
    {
        SignUpFixture fixture(QSize(1200, 800));
        openClubDialog(fixture);
        typeText(edit(fixture, QStringLiteral("clubNameField")), QStringLiteral("ФК Ромашка"));
        fixture.window->resize(650, 800);
        QTRY_COMPARE(fixture.find<QWidget>(QStringLiteral("clubDialogCard"))->property("variant").toString(),
                     QStringLiteral("compact"));
        QCOMPARE(edit(fixture, QStringLiteral("clubNameField"))->text(), QStringLiteral("ФК Ромашка"));
    }

    void reopeningTheClubDialogEmptiesItButNotTheRegistration()
    {
        SignUpFixture fixture;
        typeText(edit(fixture, QStringLiteral("signUpFirstNameField")), QStringLiteral("Иван"));
        openClubDialog(fixture);
        fillClubForm(fixture);
        testing::click(fixture.find<QCheckBox>(QStringLiteral("clubConsentCheck")));
        QLineEdit *password = edit(fixture, QStringLiteral("clubPasswordField"));
        testing::click(buttonOf(password, password->findChild<QAction *>(QStringLiteral("clubPasswordFieldToggle"))));
        QCOMPARE(password->echoMode(), QLineEdit::Normal);

        testing::click(fixture.find<QToolButton>(QStringLiteral("clubDialogClose")));
        QTRY_VERIFY(!fixture.screen()->clubApplicationSheet());
        openClubDialog(fixture);

        for (const QString &name : {QStringLiteral("clubNameField"), QStringLiteral("clubAddressField"),
                                    QStringLiteral("clubEmailField"), QStringLiteral("clubPasswordField")}) {
            QCOMPARE(edit(fixture, name)->text(), QString());
        }
        QCOMPARE(fixture.find<QPlainTextEdit>(QStringLiteral("clubDescriptionField"))->toPlainText(), QString());
        QVERIFY(!fixture.find<QCheckBox>(QStringLiteral("clubConsentCheck"))->isChecked());
        QCOMPARE(edit(fixture, QStringLiteral("clubPasswordField"))->echoMode(), QLineEdit::Password);
        QCOMPARE(edit(fixture, QStringLiteral("signUpFirstNameField"))->text(), QStringLiteral("Иван"));
    }

    void theBarrierAndEscapeCloseTheClubDialog()
    {
        SignUpFixture fixture(QSize(1200, 900));
        openClubDialog(fixture);
        QWidget *sheet = fixture.screen()->clubApplicationSheet();
        // A click on the card itself keeps the dialog.
        auto *card = fixture.find<QWidget>(QStringLiteral("clubDialogCard"));
        QTest::mouseClick(sheet, Qt::LeftButton, Qt::NoModifier, card->geometry().center());
        QVERIFY(fixture.screen()->clubApplicationSheet());
        QTest::mouseClick(sheet, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QTRY_VERIFY(!fixture.screen()->clubApplicationSheet());

        openClubDialog(fixture);
        QTest::keyClick(fixture.screen()->clubApplicationSheet(), Qt::Key_Escape);
        QTRY_VERIFY(!fixture.screen()->clubApplicationSheet());
    }

    void appliesForAClubThroughTheRealWidgets()
    {
        testing::ManualClock clock;
        SignUpFixture fixture;
        fixture.server.on(registerClubPath,
                          ScriptedReply::fromFile(QStringLiteral("sign_up/register_club_success.json")));
        openClubDialog(fixture);
        fillClubForm(fixture);
        testing::click(fixture.find<QCheckBox>(QStringLiteral("clubConsentCheck")));
        testing::click(fixture.find<QPushButton>(QStringLiteral("clubSubmitButton")));

        QTRY_COMPARE(fixture.server.requestCount(registerClubPath), 1);
        QTRY_VERIFY(!fixture.screen()->clubApplicationSheet());
        clock.advance(300ms);
        QTRY_COMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/my_profile_screen")});
        const QJsonObject body = fixture.server.lastRequest(registerClubPath).jsonBody();
        QCOMPARE(body.value(u"club_description").toString(), QStringLiteral("Детский клуб"));
        QCOMPARE(body.value(u"role").toString(), QStringLiteral("club"));
        QCOMPARE(PrefUtils::getUserFirstName(), QStringLiteral("ФК Ромашка"));
        QCOMPARE(PushService::instance().value()->userId(), std::optional<qint64>(77));
    }

    void theClubFormChecksConsentThenItsInputs()
    {
        SignUpFixture fixture;
        fixture.server.on(registerClubPath,
                          ScriptedReply::fromFile(QStringLiteral("sign_up/register_club_success.json")));
        openClubDialog(fixture);
        auto *submit = fixture.find<QPushButton>(QStringLiteral("clubSubmitButton"));

        testing::click(submit);
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Требуется согласие"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Подтвердите Условия и Политику, чтобы продолжить"));
        QVERIFY(fixture.noticeAtBottom());
        QCOMPARE(errorUnder(fixture, QStringLiteral("clubNameField")), QString());

        testing::click(fixture.find<QCheckBox>(QStringLiteral("clubConsentCheck")));
        typeText(edit(fixture, QStringLiteral("clubEmailField")), QStringLiteral("club@romashka"));
        typeText(edit(fixture, QStringLiteral("clubPasswordField")), QStringLiteral("12345"));
        testing::click(submit);
        QCOMPARE(errorUnder(fixture, QStringLiteral("clubNameField")), QStringLiteral("Введите наименование"));
        QCOMPARE(errorUnder(fixture, QStringLiteral("clubDescriptionField")), QStringLiteral("Введите описание"));
        QCOMPARE(errorUnder(fixture, QStringLiteral("clubAddressField")), QStringLiteral("Введите адрес"));
        QCOMPARE(errorUnder(fixture, QStringLiteral("clubEmailField")), QStringLiteral("Введите корректный email"));
        QCOMPARE(errorUnder(fixture, QStringLiteral("clubPasswordField")),
                 QStringLiteral("Пароль должен быть минимум 6 символов"));
        QCOMPARE(fixture.server.requestCount(registerClubPath), 0);
    }

    void aFailedClubApplicationKeepsTheDialogAndItsInput()
    {
        SignUpFixture fixture;
        fixture.server.on(registerClubPath,
                          ScriptedReply::raw("{\"message\":\"Сервис недоступен\"}", "application/json", 503));
        openClubDialog(fixture);
        fillClubForm(fixture);
        testing::click(fixture.find<QCheckBox>(QStringLiteral("clubConsentCheck")));
        testing::click(fixture.find<QPushButton>(QStringLiteral("clubSubmitButton")));

        QTRY_COMPARE(fixture.noticeMessage(), QStringLiteral("HTTP 503: Сервис недоступен"));
        QVERIFY(fixture.noticeAtBottom());
        QVERIFY(fixture.screen()->clubApplicationSheet());
        QCOMPARE(edit(fixture, QStringLiteral("clubNameField"))->text(), QStringLiteral("ФК Ромашка"));
        QVERIFY(fixture.find<QCheckBox>(QStringLiteral("clubConsentCheck"))->isChecked());
        QCOMPARE(PrefUtils::getIsSignIn(), false);
        QCOMPARE(fixture.navigator->currentRouteName(), QStringLiteral("/sign_up_screen"));
    }
};

VELMORANDA_TEST(SignUpScreenTest)

#include "sign_up_screen_test.moc"
