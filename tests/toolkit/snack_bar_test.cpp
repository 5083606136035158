#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "toolkit/snack_bar.h"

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
};

VELMORANDA_TEST(SnackBarTest)

#include "snack_bar_test.moc"
