#include "core/expantiontile/src/types/expansion_tile_item.h"

#include "core/expantiontile/src/core/expansion_tile_custom.h"

ExpansionTileCustom *ExpansionTileItem::build(QWidget *parent) const
{
    return new ExpansionTileCustom(*this, parent);
}
