#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "toolkit/snack_bar.h"

#include <QLabel>
#include <QTest>

using namespace std::chrono_literals;

class SnackBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsForItsTimeThenGoes()
    {
        testing::ManualClock clock;
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto *bar = toolkit::SnackBar::show(&window, QStringLiteral("Ошибка"), QStringLiteral("Ошибка сети"));
        QPointer<toolkit::SnackBar> guard(bar);
        QCOMPARE(toolkit::SnackBar::current(&window), bar);
        QCOMPARE(bar->title(), QStringLiteral("Ошибка"));
        QCOMPARE(bar->message(), QStringLiteral("Ошибка сети"));
        QVERIFY(bar->geometry().top() < 100);
        clock.advance(2900ms);
        QVERIFY(guard);
        clock.advance(200ms);
        QTRY_VERIFY(guard.isNull());
    }

    void aNewerNoticeReplacesTheOld()
    {
        testing::ManualClock clock;
        QWidget window;
        window.resize(800, 600);
        window.show();
        QPointer<toolkit::SnackBar> first = toolkit::SnackBar::show(&window, QStringLiteral("1"), QString());
        auto *second = toolkit::SnackBar::show(&window, QStringLiteral("2"), QString());
        QCOMPARE(toolkit::SnackBar::current(&window), second);
        QTRY_VERIFY(first.isNull());
    }

    void showsOutsideTextAsWritten_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("markup in the title")
            << QStringLiteral("snackBarTitle") << QStringLiteral("<b>Ошибка</b> <img src=\"x.png\">") << QStringLiteral("ok");
        QTest::newRow("markup in the message")
            << QStringLiteral("snackBarMessage") << QStringLiteral("Ошибка")
            << QStringLiteral("<html><a href=\"http://127.0.0.1/\">Войти</a> &amp; <i>всё</i></html>");
    }

    void showsOutsideTextAsWritten()
    {
        QFETCH(QString, label);
        QFETCH(QString, title);
        QFETCH(QString, message);
        testing::ManualClock clock;
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto *bar = toolkit::SnackBar::show(&window, title, message);
        auto *shown = bar->findChild<QLabel *>(label);
        QVERIFY(shown);
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        QCOMPARE(shown->text(), label == QStringLiteral("snackBarTitle") ? title : message);
        QCOMPARE(bar->title(), title);
        QCOMPARE(bar->message(), message);
    }
};

VELMORANDA_TEST(SnackBarTest)

#include "snack_bar_test.moc"
