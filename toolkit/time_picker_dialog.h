#pragma once

#include <QString>
#include <QTime>

#include <optional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace toolkit {

struct TimePickerOptions
{
    QTime initial;
    QString title = QStringLiteral("Выберите время");
    QString confirmText = QStringLiteral("ОК");
    QString cancelText = QStringLiteral("Отмена");
};

// An awaited dialog for hours and minutes. The field carries the object name "timePickerEdit",
// the buttons "timePickerConfirm" and "timePickerCancel".
class TimePickerDialog
{
public:
    // The chosen time (seconds zero); nothing when the dialog was closed without one.
    static QCoro::Task<std::optional<QTime>> pick(QWidget *anchor, TimePickerOptions options);
};

} // namespace toolkit
