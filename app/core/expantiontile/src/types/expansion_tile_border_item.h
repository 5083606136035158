#pragma once

#include "core/expantiontile/src/types/expansion_tile_item.h"

// The tile as a bordered list entry (a question over its answer): the same values and the
// same tile.
struct ExpansionTileBorderItem : ExpansionTileItem
{
};
