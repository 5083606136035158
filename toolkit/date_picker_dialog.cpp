#include "toolkit/date_picker_dialog.h"

#include "toolkit/content_dialog.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace toolkit {

namespace {

QWidget *makePicker(const DatePickerOptions &options)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("datePicker"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(options.title, content);
    title->setObjectName(QStringLiteral("datePickerTitle"));
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);

    auto *calendar = new QCalendarWidget(content);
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
    layout->addWidget(calendar);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(options.cancelText, content);
    cancel->setObjectName(QStringLiteral("datePickerCancel"));
    auto *confirm = new QPushButton(options.confirmText, content);
    confirm->setObjectName(QStringLiteral("datePickerConfirm"));
    confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);

    QObject::connect(cancel, &QPushButton::clicked, content, [content] { ModalLayer::finishFrom(content, {}); });
    QObject::connect(confirm, &QPushButton::clicked, content,
                     [content, calendar] { ModalLayer::finishFrom(content, calendar->selectedDate()); });
    QObject::connect(calendar, &QCalendarWidget::activated, content,
                     [content](QDate day) { ModalLayer::finishFrom(content, day); });
    return content;
}

} // namespace

QCoro::Task<std::optional<QDate>> DatePickerDialog::pick(QWidget *anchor, DatePickerOptions options)
{
    ContentDialogOptions dialog;
    dialog.objectName = QStringLiteral("datePickerDialog");
    dialog.maxWidth = 380;
    const QVariant chosen = co_await ContentDialog::show(anchor, makePicker(options), dialog);
    if (!chosen.canConvert<QDate>() || !chosen.toDate().isValid())
        co_return std::nullopt;
    co_return chosen.toDate();
}

} // namespace toolkit
