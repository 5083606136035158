#pragma once

#include "core/result.h"

#include <QCborMap>
#include <QList>
#include <QStringList>

#include <functional>

#include <qcoro/qcorotask.h>

class QWidget;

// The callbacks that workspace pages hand on to the pages they open.
using WorkspaceAction = std::function<QCoro::Task<void>()>;
using WorkspaceFallibleAction = std::function<QCoro::Task<Status>()>;
using WorkspaceRecordAction = std::function<QCoro::Task<void>(QCborMap record)>;
using WorkspaceUploadAction = std::function<QCoro::Task<Status>(QStringList paths)>;
using WorkspaceCloseAction = std::function<void()>;

// Wraps `view` in a full white page and pushes it on the navigator that holds `origin`, fading
// in while it slides from the right; completes when the page is popped. Without a navigator
// the view is discarded and the task completes at once.
QCoro::Task<void> openWorkspacePage(QWidget *origin, QWidget *view, QString name = {});
// Leaves the page that holds `origin`: through `onClose` when the opener gave one, else by
// popping the navigator (never its last page).
void closeWorkspacePage(QWidget *origin, const WorkspaceCloseAction &onClose = {});
