#pragma once

#include "platform/save_dialog.h"

namespace platform {

// The save dialog over QFileDialog; the bytes go to a temporary sibling that replaces the
// chosen file only when every byte is written (QSaveFile).
class QtSaveDialog final : public SaveDialog
{
public:
    QCoro::Task<PlatformResult<QString>> saveFile(QWidget *parent, SaveFileRequest request) override;

    // Writes `bytes` to `path` whole or not at all; the failure says why.
    static PlatformStatus writeWhole(const QString &path, const QByteArray &bytes);
    // `fileName` with the first allowed extension added when it has none of them.
    static QString withAllowedExtension(const QString &fileName, const QStringList &extensions);
};

} // namespace platform
