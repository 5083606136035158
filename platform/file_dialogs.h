#pragma once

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

// The system's file pickers. Each call is awaited, never run in a nested event loop.
class FileDialogs
{
public:
    static QString facilityName() { return QStringLiteral("velmoranda.platform.file_dialogs"); }

    virtual ~FileDialogs() = default;

    // The path of one picked file; nothing when the user cancelled.
    virtual QCoro::Task<std::optional<QString>> pickFile(QWidget *parent, FilePickRequest request) = 0;
};

} // namespace platform
