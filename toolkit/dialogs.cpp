#include "toolkit/dialogs.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

namespace toolkit {

namespace {

QDialog *makeDialog(QWidget *parent, const QString &title, const QString &text)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("dialog"));
    // Not deleted on close: the answer arrives through a queued call on the dialog itself,
    // which a deletion queued before it would swallow. The awaiting side deletes it.
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(dialog);
    if (!title.isEmpty()) {
        auto *heading = new QLabel(title, dialog);
        heading->setObjectName(QStringLiteral("dialogTitle"));
        QFont font = heading->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.15);
        heading->setFont(font);
        layout->addWidget(heading);
    }
    auto *body = new QLabel(text, dialog);
    body->setObjectName(QStringLiteral("dialogText"));
    body->setWordWrap(true);
    layout->addWidget(body);
    return dialog;
}

QPushButton *addButton(QDialogButtonBox *box, const QString &text, QDialogButtonBox::ButtonRole role,
                       const QString &objectName)
{
    auto *button = box->addButton(text, role);
    button->setObjectName(objectName);
    return button;
}

} // namespace

QCoro::Task<bool> Dialogs::confirm(QWidget *parent, ConfirmOptions options)
{
    QPointer<QDialog> dialog = makeDialog(parent, options.title, options.text);
    auto *buttons = new QDialogButtonBox(dialog);
    addButton(buttons, options.cancelText, QDialogButtonBox::RejectRole, QStringLiteral("dialogCancel"));
    auto *confirmButton = addButton(buttons, options.confirmText, QDialogButtonBox::AcceptRole,
                                    QStringLiteral("dialogConfirm"));
    if (options.destructive)
        confirmButton->setStyleSheet(QStringLiteral("color: #D32F2F;"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    dialog->layout()->addWidget(buttons);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

QCoro::Task<> Dialogs::inform(QWidget *parent, QString title, QString text, QString buttonText)
{
    QPointer<QDialog> dialog = makeDialog(parent, title, text);
    auto *buttons = new QDialogButtonBox(dialog);
    addButton(buttons, buttonText, QDialogButtonBox::AcceptRole, QStringLiteral("dialogConfirm"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    dialog->layout()->addWidget(buttons);
    dialog->open();
    co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
}

} // namespace toolkit
