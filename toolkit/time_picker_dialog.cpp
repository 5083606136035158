#include "toolkit/time_picker_dialog.h"

#include "toolkit/content_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace toolkit {

namespace {

QWidget *makePicker(const TimePickerOptions &options)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("timePicker"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(options.title, content);
    title->setObjectName(QStringLiteral("timePickerTitle"));
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);

    auto *edit = new QTimeEdit(content);
    edit->setObjectName(QStringLiteral("timePickerEdit"));
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    const QTime initial = options.initial.isValid() ? options.initial : QTime::currentTime();
    edit->setTime(QTime(initial.hour(), initial.minute()));
    layout->addWidget(edit);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(options.cancelText, content);
    cancel->setObjectName(QStringLiteral("timePickerCancel"));
    auto *confirm = new QPushButton(options.confirmText, content);
    confirm->setObjectName(QStringLiteral("timePickerConfirm"));
    confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);

    QObject::connect(cancel, &QPushButton::clicked, content, [content] { ModalLayer::finishFrom(content, {}); });
    QObject::connect(confirm, &QPushButton::clicked, content, [content, edit] {
        const QTime time = edit->time();
        ModalLayer::finishFrom(content, QTime(time.hour(), time.minute()));
    });
    return content;
}

} // namespace

QCoro::Task<std::optional<QTime>> TimePickerDialog::pick(QWidget *anchor, TimePickerOptions options)
{
    ContentDialogOptions dialog;
    dialog.objectName = QStringLiteral("timePickerDialog");
    dialog.maxWidth = 320;
    const QVariant chosen = co_await ContentDialog::show(anchor, makePicker(options), dialog);
    if (!chosen.canConvert<QTime>() || !chosen.toTime().isValid())
        co_return std::nullopt;
    co_return chosen.toTime();
}

} // namespace toolkit
