#pragma once

#include <QString>
#include <QVariant>

#include <functional>

#include <qcoro/qcorotask.h>

class QWidget;

namespace toolkit {

// What the awaited pickers share around their own field.
struct PickerFrame
{
    // The object names come from it: the content `<name>`, its title `<name>Title`, the
    // buttons `<name>Cancel` and `<name>Confirm`, the dialog `<name>Dialog`.
    QString name;
    QString title;
    QString confirmText;
    QString cancelText;
    int maxWidth = 380;
};

// Shows `field` in a content dialog under the frame's bold title, with Cancel and OK below.
// OK completes with what `chosen` reads from the field then; Cancel, a press outside and
// Escape complete with a null value. The field may close the dialog itself with
// ModalLayer::finishFrom.
QCoro::Task<QVariant> showPicker(QWidget *anchor, PickerFrame frame, QWidget *field, std::function<QVariant()> chosen);

} // namespace toolkit
