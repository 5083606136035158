#pragma once

#include <QDate>
#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace toolkit {

struct DatePickerOptions
{
    QDate initial;
    QDate minimum;
    QDate maximum;
    QString title = QStringLiteral("Выберите дату");
    QString confirmText = QStringLiteral("ОК");
    QString cancelText = QStringLiteral("Отмена");
};

// An awaited dialog over a month grid. Days outside minimum..maximum cannot be chosen; the
// initial day is moved into that range. The grid carries the object name "datePickerCalendar",
// the buttons "datePickerConfirm" and "datePickerCancel"; activating a day (double click or
// Enter) confirms it.
class DatePickerDialog
{
public:
    // The chosen day; nothing when the dialog was closed without one.
    static QCoro::Task<std::optional<QDate>> pick(QWidget *anchor, DatePickerOptions options);
};

} // namespace toolkit
