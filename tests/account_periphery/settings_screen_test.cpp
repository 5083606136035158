#include "tests/account_periphery/periphery_fixture.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/modal_layer.h"
#include "toolkit/navigator.h"
#include "toolkit/switch_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using periphery_testing::RouteFixture;

namespace {

const QList<QPair<QString, bool>> &defaults()
{
    static const QList<QPair<QString, bool>> all = {
        {QStringLiteral("settingsPush"), true},         {QStringLiteral("settingsMessages"), true},
        {QStringLiteral("settingsTrainingReminders"), true}, {QStringLiteral("settingsFaceId"), false},
        {QStringLiteral("settingsAutoLock"), true},     {QStringLiteral("settingsDarkMode"), false},
        {QStringLiteral("settingsHaptics"), true},      {QStringLiteral("settingsSounds"), true},
        {QStringLiteral("settingsAutoplay"), true},     {QStringLiteral("settingsPreloadImages"), true},
        {QStringLiteral("settingsWifiOnlyUploads"), false},
    };
    return all;
}

void checkDefaults(const RouteFixture &fixture)
{
    for (const auto &[name, on] : defaults()) {
        auto *control = fixture.find<toolkit::SwitchButton>(name);
        QVERIFY2(control, qPrintable(name));
        QVERIFY2(control->isChecked() == on, qPrintable(name));
    }
    QCOMPARE(fixture.find<QPushButton>(QStringLiteral("settingsLanguage"))
                 ->findChild<QLabel *>(QStringLiteral("tileSubtitle"))
                 ->text(),
             QStringLiteral("Сейчас: Русский"));
}

QString languageSubtitle(const RouteFixture &fixture)
{
    return fixture.find<QPushButton>(QStringLiteral("settingsLanguage"))
        ->findChild<QLabel *>(QStringLiteral("tileSubtitle"))
        ->text();
}

} // namespace

class SettingsScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWithTheDefaults()
    {
        RouteFixture fixture;
        fixture.open(QStringLiteral("/settings_screen"));
        checkDefaults(fixture);
    }

    void eachSwitchFlipsOnlyItsOwnValue_data()
    {
        QTest::addColumn<QString>("name");
        for (const auto &entry : defaults())
            QTest::newRow(qPrintable(entry.first)) << entry.first;
    }

    void eachSwitchFlipsOnlyItsOwnValue()
    {
        QFETCH(QString, name);
        RouteFixture fixture;
        fixture.open(QStringLiteral("/settings_screen"));
        testing::click(fixture.find<toolkit::SwitchButton>(name));
        for (const auto &[other, on] : defaults())
            QVERIFY2(fixture.find<toolkit::SwitchButton>(other)->isChecked() == (other == name ? !on : on), qPrintable(other));
    }

    void reopeningStartsFromTheDefaults()
    {
        RouteFixture fixture;
        fixture.open(QStringLiteral("/app_navigation_screen"));
        fixture.navigator->pushNamed(QStringLiteral("/settings_screen"));
        testing::click(fixture.find<toolkit::SwitchButton>(QStringLiteral("settingsPush")));
        testing::click(fixture.find<toolkit::SwitchButton>(QStringLiteral("settingsFaceId")));
        QVERIFY(fixture.navigator->requestBack());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        fixture.navigator->pushNamed(QStringLiteral("/settings_screen"));
        checkDefaults(fixture);
    }

    void theDarkThemeSwitchSaysItIsAPlaceholder()
    {
        RouteFixture fixture;
        fixture.open(QStringLiteral("/settings_screen"));
        const QPalette before = fixture.window->palette();
        testing::click(fixture.find<toolkit::SwitchButton>(QStringLiteral("settingsDarkMode")));
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Заглушка"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Тему переключим глобально на следующем шаге"));
        QCOMPARE(fixture.window->palette(), before);
    }

    void theLanguageSheetStoresTheChoice()
    {
        RouteFixture fixture;
        fixture.open(QStringLiteral("/settings_screen"));
        testing::click(fixture.find<QPushButton>(QStringLiteral("settingsLanguage")));
        auto *sheet = fixture.find<toolkit::ModalLayer>(QStringLiteral("languageSheet"));
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QPushButton *>(QStringLiteral("languageOption:Русский"))->property("selected").toBool(), true);
        testing::click(sheet->findChild<QPushButton *>(QStringLiteral("languageOption:English")));
        QTRY_COMPARE(languageSubtitle(fixture), QStringLiteral("Сейчас: English"));
        QVERIFY(sheet->isDismissing());
        QCOMPARE(fixture.noticeTitle(), QStringLiteral("Готово"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Язык: English (пока заглушка)"));

        QTRY_VERIFY(!fixture.find<toolkit::ModalLayer>(QStringLiteral("languageSheet")));
        testing::click(fixture.find<QPushButton>(QStringLiteral("settingsLanguage")));
        sheet = fixture.find<toolkit::ModalLayer>(QStringLiteral("languageSheet"));
        QCOMPARE(sheet->findChild<QPushButton *>(QStringLiteral("languageOption:English"))->property("selected").toBool(), true);
        QCOMPARE(sheet->findChild<QPushButton *>(QStringLiteral("languageOption:Русский"))->property("selected").toBool(), false);
        // The close button changes nothing.
        testing::click(sheet->findChild<QToolButton *>(QStringLiteral("sheetClose")));
        QTRY_VERIFY(sheet->isDismissing());
        QCOMPARE(languageSubtitle(fixture), QStringLiteral("Сейчас: English"));
    }

    void clearingTheCacheAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("confirm") << QStringLiteral("clearCacheConfirm") << QStringLiteral("Кэш очищен (пока заглушка)");
        QTest::newRow("cancel") << QStringLiteral("clearCacheCancel") << QString();
        QTest::newRow("outside") << QString() << QString();
    }

    void clearingTheCacheAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        RouteFixture fixture;
        fixture.open(QStringLiteral("/settings_screen"));
        testing::click(fixture.find<QPushButton>(QStringLiteral("settingsClearCache")));
        auto *dialog = fixture.find<toolkit::ModalLayer>(QStringLiteral("clearCacheDialog"));
        QVERIFY(dialog);
        if (answer.isEmpty())
            QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(3, 3));
        else
            testing::click(dialog->findChild<QPushButton *>(answer));
        QTRY_VERIFY(dialog->isDismissing());
        QCoreApplication::processEvents();
        QCOMPARE(fixture.noticeMessage(), message);
    }

    void deletingTheAccountNeedsThePhrase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("capitals with spaces around") << QStringLiteral("  УДАЛИТЬ АККАУНТ ") << true;
        QTest::newRow("two spaces between the words") << QStringLiteral("удалить  аккаунт") << false;
        QTest::newRow("full stop at the end") << QStringLiteral("Удалить аккаунт.") << false;
    }

    void deletingTheAccountNeedsThePhrase()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        RouteFixture fixture;
        fixture.open(QStringLiteral("/settings_screen"));
        testing::click(fixture.find<QPushButton>(QStringLiteral("settingsDeleteAccount")));
        auto *input = fixture.find<QLineEdit>(QStringLiteral("phraseConfirmInput"));
        auto *remove = fixture.find<QPushButton>(QStringLiteral("phraseConfirmAccept"));
        QCOMPARE(input->placeholderText(), QStringLiteral("Введите: Удалить аккаунт"));
        testing::typeInto(input, typed);
        QCOMPARE(remove->isEnabled(), enabled);
        if (!enabled)
            return;
        testing::click(remove);
        QTRY_COMPARE(fixture.noticeTitle(), QStringLiteral("Заглушка"));
        QCOMPARE(fixture.noticeMessage(), QStringLiteral("Потом подключим API delete_account.php\nи удаление данных/сессий."));
    }

    void aboutRowsSayWhatWillCome_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("version") << QStringLiteral("settingsVersion") << QStringLiteral("Velmoranda")
                                 << QStringLiteral("Версия: 1.0.0 (stub)");
        QTest::newRow("privacy policy") << QStringLiteral("settingsPrivacyPolicy") << QStringLiteral("Заглушка")
                                        << QStringLiteral("Откроем WebView");
        QTest::newRow("support") << QStringLiteral("settingsSupport") << QStringLiteral("Заглушка")
                                 << QStringLiteral("Откроем поддержку");
    }

    void aboutRowsSayWhatWillCome()
    {
        QFETCH(QString, row);
        QFETCH(QString, title);
        QFETCH(QString, message);
        RouteFixture fixture;
        fixture.open(QStringLiteral("/settings_screen"));
        testing::click(fixture.find<QPushButton>(row));
        QCOMPARE(fixture.noticeTitle(), title);
        QCOMPARE(fixture.noticeMessage(), message);
        QCOMPARE(fixture.navigator->routeNames(), QStringList{QStringLiteral("/settings_screen")});
    }

    void cancellingTheDeleteDialogSaysNothing()
    {
        RouteFixture fixture;
        fixture.open(QStringLiteral("/settings_screen"));
        testing::click(fixture.find<QPushButton>(QStringLiteral("settingsDeleteAccount")));
        auto *input = fixture.find<QLineEdit>(QStringLiteral("phraseConfirmInput"));
        testing::typeInto(input, QStringLiteral("удалить аккаунт"));
        QVERIFY(fixture.find<QPushButton>(QStringLiteral("phraseConfirmAccept"))->isEnabled());
        // Erasing a letter of a matching text disables the button again.
        QTest::keyClick(input, Qt::Key_Backspace);
        QVERIFY(!fixture.find<QPushButton>(QStringLiteral("phraseConfirmAccept"))->isEnabled());
        QPointer<toolkit::ModalLayer> dialog = fixture.find<toolkit::ModalLayer>(QStringLiteral("phraseConfirmDialog"));
        QVERIFY(dialog);
        testing::click(fixture.find<QPushButton>(QStringLiteral("phraseConfirmCancel")));
        QTRY_VERIFY(!dialog || dialog->isDismissing());
        QCoreApplication::processEvents();
        QCOMPARE(fixture.noticeMessage(), QString());
    }

    void savingAnEmptyPasswordFormStillShowsThePlaceholder()
    {
        RouteFixture fixture;
        fixture.open(QStringLiteral("/settings_screen"));
        testing::click(fixture.find<QPushButton>(QStringLiteral("settingsChangePassword")));
        QCOMPARE(fixture.find<QLineEdit>(QStringLiteral("newPassword"))->echoMode(), QLineEdit::Password);
        testing::click(fixture.find<QPushButton>(QStringLiteral("changePasswordSave")));
        QTRY_COMPARE(fixture.noticeTitle(), QStringLiteral("Заглушка"));
        QCOMPARE(fixture.noticeMessage(),
                 QStringLiteral("Потом подключим API: change_password.php\nи валидацию + правила сложности."));
    }
};

VELMORANDA_TEST(SettingsScreenTest)

#include "settings_screen_test.moc"
