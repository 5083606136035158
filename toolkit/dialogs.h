#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

class QWidget;

namespace toolkit {

struct ConfirmOptions
{
    QString title;
    QString text;
    QString confirmText = QStringLiteral("OK");
    QString cancelText = QStringLiteral("Отмена");
    bool destructive = false;
};

// Window-modal dialogs that are awaited, never run in a nested event loop. Their buttons
// carry the object names "dialogConfirm" and "dialogCancel".
class Dialogs
{
public:
    // True when the user confirmed; false on cancel, closing the dialog or losing the parent.
    static QCoro::Task<bool> confirm(QWidget *parent, ConfirmOptions options);

    // A message with one button; completes when it is closed.
    static QCoro::Task<> inform(QWidget *parent, QString title, QString text,
                                QString buttonText = QStringLiteral("OK"));
};

} // namespace toolkit
