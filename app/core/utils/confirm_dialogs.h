#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace confirm_dialogs {

// Asks for the word "сбросить" before a training's ratings are reset; true only when it was
// typed and confirmed. A press outside the dialog leaves it open.
QCoro::Task<bool> showResetConfirmDialog(QWidget *context);

} // namespace confirm_dialogs
