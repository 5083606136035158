#pragma once

#include "platform/platform_result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

class QWidget;

namespace platform {

// One file the application offers to save where the user chooses.
struct SaveFileRequest
{
    QString title;
    // Extensions without the dot ("pdf"); the dialog offers only these.
    QStringList allowedExtensions;
    QString suggestedName;
    QByteArray bytes;
};

// Asks the user for a place and writes a file there. The answer is the path written, an
// empty path when the user cancelled, or a failure (the file could not be written: the old
// file at that path, if any, is then left as it was).
class SaveDialog
{
public:
    static QString facilityName() { return QStringLiteral("velmoranda.platform.save_dialog"); }

    virtual ~SaveDialog() = default;

    // `parent` places the dialog over its window; it may be null.
    virtual QCoro::Task<PlatformResult<QString>> saveFile(QWidget *parent, SaveFileRequest request) = 0;
};

} // namespace platform
