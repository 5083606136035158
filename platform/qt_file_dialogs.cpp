#include "platform/qt_file_dialogs.h"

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

// "PDF (*.pdf)"; empty when any file will do.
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

QString QtFileDialogs::withAllowedExtension(const QString &fileName, const QStringList &extensions)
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

PlatformStatus QtFileDialogs::writeWhole(const QString &path, const QByteArray &bytes)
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

QCoro::Task<std::optional<QString>> QtFileDialogs::pickFile(QWidget *parent, FilePickRequest request)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent ? parent->window() : nullptr, request.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!request.extensions.isEmpty())
        dialog->setNameFilter(nameFilter(request.extensions));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();

    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return std::nullopt;
    co_return dialog->selectedFiles().constFirst();
}

QCoro::Task<PlatformResult<QString>> QtFileDialogs::saveFile(QWidget *parent, SaveFileRequest request)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, request.title);
    dialog->setObjectName(QStringLiteral("platformSaveDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!request.allowedExtensions.isEmpty()) {
        dialog->setNameFilter(nameFilter(request.allowedExtensions));
        dialog->setDefaultSuffix(request.allowedExtensions.first());
    }
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog->selectFile(request.suggestedName);
    dialog->open();

    const int chosen = co_await qCoro(dialog.data(), &QFileDialog::finished);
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
