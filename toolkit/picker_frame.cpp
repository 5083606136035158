#include "toolkit/picker_frame.h"

#include "toolkit/content_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace toolkit {

QCoro::Task<QVariant> showPicker(QWidget *anchor, PickerFrame frame, QWidget *field, std::function<QVariant()> chosen)
{
    auto *content = new QWidget;
    content->setObjectName(frame.name);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(frame.title, content);
    title->setObjectName(frame.name + QStringLiteral("Title"));
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addWidget(field);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(frame.cancelText, content);
    cancel->setObjectName(frame.name + QStringLiteral("Cancel"));
    auto *confirm = new QPushButton(frame.confirmText, content);
    confirm->setObjectName(frame.name + QStringLiteral("Confirm"));
    confirm->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);

    QObject::connect(cancel, &QPushButton::clicked, content, [content] { ModalLayer::finishFrom(content, {}); });
    QObject::connect(confirm, &QPushButton::clicked, content,
                     [content, chosen = std::move(chosen)] { ModalLayer::finishFrom(content, chosen()); });

    ContentDialogOptions dialog;
    dialog.objectName = frame.name + QStringLiteral("Dialog");
    dialog.maxWidth = frame.maxWidth;
    co_return co_await ContentDialog::show(anchor, content, dialog);
}

} // namespace toolkit
