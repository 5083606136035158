#pragma once

#include "toolkit/modal_layer.h"

namespace toolkit {

struct ContentDialogOptions
{
    QString objectName = QStringLiteral("contentDialog");
    QString barrierLabel = QStringLiteral("Закрыть");
    // False: a press outside the dialog leaves it open (Escape still closes it without a result).
    bool barrierDismissible = true;
    int maxWidth = 440;
};

// A dialog drawn inside the window: the content on a white rounded card in the middle, fading
// in over a tinted barrier. The content closes it with ModalLayer::finishFrom(this, result).
class ContentDialog
{
public:
    static ModalLayer *open(QWidget *anchor, QWidget *content, ContentDialogOptions options = {});
    // Opens a dialog and completes with its result (null when it was closed without one).
    static QCoro::Task<QVariant> show(QWidget *anchor, QWidget *content, ContentDialogOptions options = {});
};

} // namespace toolkit
