#pragma once

#include "theme/app_decoration.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QString>

#include <functional>

class ExpansionTileCustom;
class QWidget;

// The values of an expansion tile. The children are built each time the tile opens and
// dropped once it has closed, so `children` makes fresh controls on every call.
struct ExpansionTileItem
{
    QString title;
    std::function<QList<QWidget *>()> children;
    qreal borderRadius = 0; // corners of the header's tap area
    QMargins childrenPadding;
    BoxDecoration decoration; // drawn around the whole tile, which clips to its outline
    QColor iconColor;

    ExpansionTileCustom *build(QWidget *parent = nullptr) const;
};
