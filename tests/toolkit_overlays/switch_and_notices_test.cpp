#include "tests/support/manual_clock.h"
#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "toolkit/snack_bar.h"
#include "toolkit/switch_button.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class SwitchAndNoticesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aSwitchTogglesOnClickAndSpace()
    {
        QWidget window;
        auto *button = new toolkit::SwitchButton(&window);
        window.show();
        QSignalSpy toggled(button, &QAbstractButton::toggled);
        testing::click(button);
        QVERIFY(button->isChecked());
        QTest::keyClick(button, Qt::Key_Space);
        QVERIFY(!button->isChecked());
        QCOMPARE(toggled.count(), 2);
        button->setEnabled(false);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->isChecked());
    }

    void noticesAndMessageBarsKeepTheirPlaceAndTime_data()
    {
        QTest::addColumn<bool>("messageBar");
        QTest::addColumn<int>("lifeMs");
        QTest::addColumn<bool>("atTop");
        QTest::newRow("notice: top, 3 s") << false << 3000 << true;
        QTest::newRow("message bar: bottom, 4 s") << true << 4000 << false;
    }

    void noticesAndMessageBarsKeepTheirPlaceAndTime()
    {
        QFETCH(bool, messageBar);
        QFETCH(int, lifeMs);
        QFETCH(bool, atTop);
        testing::ManualClock clock;
        QWidget window;
        window.resize(800, 600);
        window.show();
        QPointer<toolkit::SnackBar> bar = messageBar
            ? toolkit::SnackBar::messageBar(&window, QStringLiteral("Оценки сброшены"))
            : toolkit::SnackBar::notice(&window, QStringLiteral("Готово"), QStringLiteral("Кэш очищен"));
        QCOMPARE(bar->geometry().top() < 300, atTop);
        QCOMPARE(bar->title().isEmpty(), messageBar);
        clock.advance(std::chrono::milliseconds(lifeMs - 100));
        QVERIFY(bar);
        clock.advance(200ms);
        QTRY_VERIFY(bar.isNull());
    }
};

VELMORANDA_TEST(SwitchAndNoticesTest)

#include "switch_and_notices_test.moc"
