#pragma once

#include "platform/file_dialogs.h"

namespace platform {

// The file dialogs over QFileDialog. A saved file's bytes go to a temporary sibling that
// replaces the chosen file only when every byte is written (QSaveFile).
class QtFileDialogs final : public FileDialogs
{
public:
    QCoro::Task<std::optional<QString>> pickFile(QWidget *parent, FilePickRequest request) override;
    QCoro::Task<PlatformResult<QString>> saveFile(QWidget *parent, SaveFileRequest request) override;

    // Writes `bytes` to `path` whole or not at all; the failure says why.
    static PlatformStatus writeWhole(const QString &path, const QByteArray &bytes);
    // `fileName` with the first allowed extension added when it has none of them.
    static QString withAllowedExtension(const QString &fileName, const QStringList &extensions);
};

} // namespace platform
