#include "toolkit/date_picker_dialog.h"

#include "toolkit/modal_layer.h"
#include "toolkit/picker_frame.h"

#include <QCalendarWidget>
#include <QLocale>

namespace toolkit {

QCoro::Task<std::optional<QDate>> DatePickerDialog::pick(QWidget *anchor, DatePickerOptions options)
{
    auto *calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    if (options.minimum.isValid())
        calendar->setMinimumDate(options.minimum);
    if (options.maximum.isValid())
        calendar->setMaximumDate(options.maximum);
    // QCalendarWidget clamps the selection into its range itself.
    calendar->setSelectedDate(options.initial.isValid() ? options.initial : QDate::currentDate());
    QObject::connect(calendar, &QCalendarWidget::activated, calendar,
                     [calendar](QDate day) { ModalLayer::finishFrom(calendar, day); });

    // Named before the co_await: GCC 12 does not keep a full expression's temporaries across it.
    PickerFrame frame{QStringLiteral("datePicker"), options.title, options.confirmText, options.cancelText, 380};
    std::function<QVariant()> selected = [calendar] { return QVariant(calendar->selectedDate()); };
    const QVariant chosen = co_await showPicker(anchor, std::move(frame), calendar, std::move(selected));
    if (!chosen.canConvert<QDate>() || !chosen.toDate().isValid())
        co_return std::nullopt;
    co_return chosen.toDate();
}

} // namespace toolkit
