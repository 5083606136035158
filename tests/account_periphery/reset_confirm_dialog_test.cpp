#include "core/utils/confirm_dialogs.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "tests/toolkit_overlays/awaited.h"
#include "toolkit/modal_layer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

class ResetConfirmDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWordEnablesReset_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("capitals with spaces around") << QStringLiteral("  СБРОСИТЬ ") << true;
        QTest::newRow("last letter missing") << QStringLiteral("сброси") << false;
        QTest::newRow("exclamation mark") << QStringLiteral("сбросить!") << false;
    }

    void theWordEnablesReset()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        auto window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        testing::Awaited<bool> answer(confirm_dialogs::showResetConfirmDialog(window.get()));
        QCOMPARE(testing::findByName<QLabel>(window.get(), QStringLiteral("phraseConfirmTitle"))->text(),
                 QStringLiteral("Сбросить оценки?"));
        auto *reset = testing::findByName<QPushButton>(window.get(), QStringLiteral("phraseConfirmAccept"));
        QCOMPARE(reset->text(), QStringLiteral("Сбросить"));
        testing::typeInto(testing::findByName<QLineEdit>(window.get(), QStringLiteral("phraseConfirmInput")), typed);
        QCOMPARE(reset->isEnabled(), enabled);
        // Cancel after typing gives false whatever was typed.
        testing::click(testing::findByName<QPushButton>(window.get(), QStringLiteral("phraseConfirmCancel")));
        QTRY_VERIFY(answer.isDone());
        QCOMPARE(answer.value(), false);
    }

    void confirmingGivesTrue()
    {
        auto window = std::make_unique<QWidget>();
        window->resize(800, 600);
        window->show();
        testing::Awaited<bool> answer(confirm_dialogs::showResetConfirmDialog(window.get()));
        testing::typeInto(testing::findByName<QLineEdit>(window.get(), QStringLiteral("phraseConfirmInput")),
                          QStringLiteral("сбросить"));
        testing::click(testing::findByName<QPushButton>(window.get(), QStringLiteral("phraseConfirmAccept")));
        QTRY_VERIFY(answer.isDone());
        QCOMPARE(answer.value(), true);
    }
};

VELMORANDA_TEST(ResetConfirmDialogTest)

#include "reset_confirm_dialog_test.moc"
