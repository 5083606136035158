#pragma once

#include "platform/platform_result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace platform {

// What the user is asked to pick.
struct FilePickRequest
{
    QString title;
    // Extensions without the dot ("json"); empty allows any file.
    QStringList extensions;
};

// One file the application offers to save where the user chooses.
struct SaveFileRequest
{
    QString title;
    // Extensions without the dot ("pdf"); the dialog offers only these.
    QStringList allowedExtensions;
    QString suggestedName;
    QByteArray bytes;
};

// The system's file dialogs. Each call is awaited, never run in a nested event loop;
// `parent` places the dialog over its window and may be null.
class FileDialogs
{
public:
    static QString facilityName() { return QStringLiteral("velmoranda.platform.file_dialogs"); }

    virtual ~FileDialogs() = default;

    // The path of one picked file; nothing when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> pickFile(QWidget *parent, FilePickRequest request) = 0;

    // Asks for a place and writes the file there. The answer is the path written, an empty
    // path when the user cancelled, or a failure (the file could not be written: the old
    // file at that path, if any, is then left as it was).
    virtual QCoro::Task<PlatformResult<QString>> saveFile(QWidget *parent, SaveFileRequest request) = 0;
};

} // namespace platform
