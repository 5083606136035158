#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "tests/toolkit_overlays/awaited.h"
#include "toolkit/modal_layer.h"
#include "toolkit/phrase_confirm_dialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

toolkit::PhraseConfirmOptions deleteOptions()
{
    toolkit::PhraseConfirmOptions options;
    options.title = QStringLiteral("Удалить?");
    options.phrase = QStringLiteral("Удалить аккаунт");
    options.confirmText = QStringLiteral("Удалить");
    return options;
}

} // namespace

class PhraseConfirmDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedTextMatchesThePhrase_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("as written") << QStringLiteral("Удалить аккаунт") << true;
        QTest::newRow("capitals, spaces around") << QStringLiteral("  УДАЛИТЬ АККАУНТ  ") << true;
        QTest::newRow("tab and newline around") << QStringLiteral("\tудалить аккаунт\n") << true;
        QTest::newRow("two spaces inside") << QStringLiteral("удалить  аккаунт") << false;
        QTest::newRow("full stop") << QStringLiteral("удалить аккаунт.") << false;
        QTest::newRow("last letter missing") << QStringLiteral("удалить аккаун") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void typedTextMatchesThePhrase()
    {
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(toolkit::PhraseConfirmDialog::matches(typed, QStringLiteral("Удалить аккаунт")), matches);
    }

    void confirmFollowsTheTypedTextAndAnswersTrue()
    {
        auto window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        testing::Awaited<bool> answer(toolkit::PhraseConfirmDialog::ask(window.get(), deleteOptions()));
        auto *input = testing::findByName<QLineEdit>(window.get(), QStringLiteral("phraseConfirmInput"));
        auto *accept = testing::findByName<QPushButton>(window.get(), QStringLiteral("phraseConfirmAccept"));
        QVERIFY(!accept->isEnabled());
        testing::typeInto(input, QStringLiteral(" удалить аккаунт "));
        QVERIFY(accept->isEnabled());
        QTest::keyClick(input, Qt::Key_Backspace);
        QTest::keyClick(input, Qt::Key_Backspace);
        QVERIFY(!accept->isEnabled());
        testing::typeInto(input, QStringLiteral("удалить аккаунт"));
        testing::click(accept);
        QTRY_VERIFY(answer.isDone());
        QCOMPARE(answer.value(), true);
    }

    void cancelAfterTypingAnswersFalse()
    {
        auto window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        testing::Awaited<bool> answer(toolkit::PhraseConfirmDialog::ask(window.get(), deleteOptions()));
        testing::typeInto(testing::findByName<QLineEdit>(window.get(), QStringLiteral("phraseConfirmInput")),
                          QStringLiteral("удалить аккаунт"));
        testing::click(testing::findByName<QPushButton>(window.get(), QStringLiteral("phraseConfirmCancel")));
        QTRY_VERIFY(answer.isDone());
        QCOMPARE(answer.value(), false);
    }

    void aPressOutsideLeavesItOpen()
    {
        auto window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        testing::Awaited<bool> answer(toolkit::PhraseConfirmDialog::ask(window.get(), deleteOptions()));
        auto *layer = window->findChild<toolkit::ModalLayer *>(QStringLiteral("phraseConfirmDialog"));
        QVERIFY(layer);
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
        QVERIFY(!answer.isDone());
        QVERIFY(!layer->isDismissing());
    }
};

VELMORANDA_TEST(PhraseConfirmDialogTest)

#include "phrase_confirm_dialog_test.moc"
