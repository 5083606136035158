#pragma once

#include <QtCore/qnamespace.h>

class QLayout;
class QWidget;

// Small layout helpers shared by the kit controls.
class KitLayout
{
public:
    // Aligns `widget` inside the space its parent's layout gives it (searching nested
    // layouts); nothing when the widget is in no layout.
    static bool alignInParent(QWidget *widget, Qt::Alignment alignment);
};
