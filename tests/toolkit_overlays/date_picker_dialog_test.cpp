#include "tests/support/test_registry.h"
#include "tests/support/widget_helpers.h"
#include "tests/toolkit_overlays/awaited.h"
#include "toolkit/date_picker_dialog.h"
#include "toolkit/modal_layer.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

class DatePickerDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theGridKeepsToItsRange_data()
    {
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("shown");
        const QDate min(1950, 1, 1);
        const QDate max(2026, 1, 15);
        QTest::newRow("preset inside") << QDate(2010, 1, 1) << QDate(2010, 1, 1);
        QTest::newRow("preset before the first day") << QDate(1900, 5, 5) << min;
        QTest::newRow("preset after the last day") << QDate(2030, 1, 1) << max;
    }

    void theGridKeepsToItsRange()
    {
        QFETCH(QDate, initial);
        QFETCH(QDate, shown);
        auto window = std::make_unique<QWidget>();
        window->resize(800, 700);
        window->show();
        testing::Awaited<std::optional<QDate>> picked(
            toolkit::DatePickerDialog::pick(window.get(), {initial, QDate(1950, 1, 1), QDate(2026, 1, 15)}));
        auto *calendar = testing::findByName<QCalendarWidget>(window.get(), QStringLiteral("datePickerCalendar"));
        QVERIFY(calendar);
        QCOMPARE(calendar->selectedDate(), shown);
        QCOMPARE(calendar->minimumDate(), QDate(1950, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2026, 1, 15));
        // A day past the end cannot be chosen.
        calendar->setSelectedDate(QDate(2026, 2, 1));
        QCOMPARE(calendar->selectedDate(), QDate(2026, 1, 15));
        testing::click(testing::findByName<QPushButton>(window.get(), QStringLiteral("datePickerConfirm")));
        QTRY_VERIFY(picked.isDone());
        QCOMPARE(picked.value(), std::optional<QDate>(QDate(2026, 1, 15)));
    }

    void cancellingGivesNoDay()
    {
        auto window = std::make_unique<QWidget>();
        window->resize(800, 700);
        window->show();
        testing::Awaited<std::optional<QDate>> picked(
            toolkit::DatePickerDialog::pick(window.get(), {QDate(2010, 1, 1), QDate(1950, 1, 1), QDate(2026, 1, 15)}));
        testing::click(testing::findByName<QPushButton>(window.get(), QStringLiteral("datePickerCancel")));
        QTRY_VERIFY(picked.isDone());
        QVERIFY(!picked.value().has_value());
    }

    void activatingADayConfirmsIt()
    {
        auto window = std::make_unique<QWidget>();
        window->resize(800, 700);
        window->show();
        testing::Awaited<std::optional<QDate>> picked(
            toolkit::DatePickerDialog::pick(window.get(), {QDate(2010, 1, 1), QDate(1950, 1, 1), QDate(2026, 1, 15)}));
        auto *calendar = testing::findByName<QCalendarWidget>(window.get(), QStringLiteral("datePickerCalendar"));
        Q_EMIT calendar->activated(QDate(2011, 3, 4));
        QTRY_VERIFY(picked.isDone());
        QCOMPARE(picked.value(), std::optional<QDate>(QDate(2011, 3, 4)));
    }
};

VELMORANDA_TEST(DatePickerDialogTest)

#include "date_picker_dialog_test.moc"
