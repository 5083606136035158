#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

// The shared helper that types into a field as a user does.
class WidgetHelpersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typeIntoReplacesTheTextAsTheUserTypes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("latin") << u"coach@club.ru"_s;
        QTest::newRow("cyrillic") << u"Иван Петров"_s;
        QTest::newRow("mixed with digits") << u"Ёж-12 № 3"_s;
        QTest::newRow("beyond 16 bits") << u"гол ⚽ 🥅"_s;
        QTest::newRow("empty") << QString();
    }
    void typeIntoReplacesTheTextAsTheUserTypes()
    {
        QFETCH(QString, text);
        QLineEdit edit(u"старый текст"_s);
        QSignalSpy edited(&edit, &QLineEdit::textEdited);
        testing::typeInto(&edit, text);
        QCOMPARE(edit.text(), text);
        QCOMPARE(edit.cursorPosition(), text.size());
        // Every key press is an edit of the user's, not a programmatic change.
        QCOMPARE(edited.size(), 1 + int(text.toUcs4().size()));
    }
};

VELMORANDA_TEST(WidgetHelpersTest)

#include "widget_helpers_test.moc"
