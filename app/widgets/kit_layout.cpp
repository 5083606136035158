#include "widgets/kit_layout.h"

#include <QLayout>
#include <QWidget>

namespace {

bool alignIn(QLayout *layout, QWidget *widget, Qt::Alignment alignment)
{
    if (!layout)
        return false;
    if (layout->indexOf(widget) >= 0)
        return layout->setAlignment(widget, alignment);
    for (int i = 0; i < layout->count(); ++i) {
        if (alignIn(layout->itemAt(i)->layout(), widget, alignment))
            return true;
    }
    return false;
}

} // namespace

bool KitLayout::alignInParent(QWidget *widget, Qt::Alignment alignment)
{
    if (!widget || !widget->parentWidget())
        return false;
    return alignIn(widget->parentWidget()->layout(), widget, alignment);
}
