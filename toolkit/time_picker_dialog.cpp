#include "toolkit/time_picker_dialog.h"

#include "toolkit/picker_frame.h"

#include <QTimeEdit>

namespace toolkit {

QCoro::Task<std::optional<QTime>> TimePickerDialog::pick(QWidget *anchor, TimePickerOptions options)
{
    auto *edit = new QTimeEdit;
    edit->setObjectName(QStringLiteral("timePickerEdit"));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    const QTime initial = options.initial.isValid() ? options.initial : QTime::currentTime();
    edit->setTime(QTime(initial.hour(), initial.minute()));

    // Named before the co_await: GCC 12 does not keep a full expression's temporaries across it.
    PickerFrame frame{QStringLiteral("timePicker"), options.title, options.confirmText, options.cancelText, 320};
    std::function<QVariant()> minute = [edit] {
        const QTime time = edit->time();
        return QVariant(QTime(time.hour(), time.minute()));
    };
    const QVariant chosen = co_await showPicker(anchor, std::move(frame), edit, std::move(minute));
    if (!chosen.canConvert<QTime>() || !chosen.toTime().isValid())
        co_return std::nullopt;
    co_return chosen.toTime();
}

} // namespace toolkit
