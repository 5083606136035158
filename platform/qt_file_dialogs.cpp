#include "platform/qt_file_dialogs.h"

#include <QFileDialog>
#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace platform {

QCoro::Task<std::optional<QString>> QtFileDialogs::pickFile(QWidget *parent, FilePickRequest request)
{
    QStringList patterns;
    for (const QString &extension : std::as_const(request.extensions))
        patterns.append(QStringLiteral("*.") + extension);
    QPointer<QFileDialog> dialog = new QFileDialog(parent ? parent->window() : nullptr, request.title);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!patterns.isEmpty())
        dialog->setNameFilter(patterns.join(QLatin1Char(' ')));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog)
        co_return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted || files.isEmpty())
        co_return std::nullopt;
    co_return files.first();
}

} // namespace platform
