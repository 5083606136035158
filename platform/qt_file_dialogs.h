#pragma once

#include "platform/file_dialogs.h"

namespace platform {

// File pickers over QFileDialog, opened window-modal on the caller's window.
class QtFileDialogs final : public FileDialogs
{
public:
    QCoro::Task<std::optional<QString>> pickFile(QWidget *parent, FilePickRequest request) override;
};

} // namespace platform
