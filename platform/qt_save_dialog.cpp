#include "platform/qt_save_dialog.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <qcoro/qcorosignal.h>

namespace platform {

namespace {

QString nameFilter(const QStringList &extensions)
{
    if (extensions.isEmpty())
        return {};
    QStringList patterns;
    for (const QString &extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    return extensions.join(u", ").toUpper() + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

} // namespace

QString QtSaveDialog::withAllowedExtension(const QString &fileName, const QStringList &extensions)
{
    if (extensions.isEmpty())
        return fileName;
    const QString suffix = QFileInfo(fileName).suffix();
    for (const QString &extension : extensions) {
        if (suffix.compare(extension, Qt::CaseInsensitive) == 0)
            return fileName;
    }
    return fileName + u'.' + extensions.first();
}

PlatformStatus QtSaveDialog::writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return PlatformStatus::failure(file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return PlatformStatus::failure(reason);
    }
    if (!file.commit())
        return PlatformStatus::failure(file.errorString());
    return PlatformStatus::success();
}

QCoro::Task<PlatformResult<QString>> QtSaveDialog::saveFile(QWidget *parent, SaveFileRequest request)
{
    // The dialog is awaited, never run in a nested loop; it goes with its parent window.
    QPointer<QFileDialog> dialog = new QFileDialog(parent, request.title);
    dialog->setObjectName(QStringLiteral("platformSaveDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(nameFilter(request.allowedExtensions));
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog->selectFile(request.suggestedName);
    if (!request.allowedExtensions.isEmpty())
        dialog->setDefaultSuffix(request.allowedExtensions.first());
    dialog->open();

    const auto chosen = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog || chosen != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return PlatformResult<QString>::success(QString());
    const QString path = withAllowedExtension(dialog->selectedFiles().constFirst(), request.allowedExtensions);

    const PlatformStatus written = writeWhole(path, request.bytes);
    if (!written.ok()) {
        qDebug().noquote() << "[SAVE_DIALOG] write failed:" << written.error();
        co_return PlatformResult<QString>::failure(written.error());
    }
    co_return PlatformResult<QString>::success(QDir::toNativeSeparators(path));
}

} // namespace platform
