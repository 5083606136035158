# The kit's expansion tile: a header that opens a block of controls and remembers, per page,
# whether it was open.
velmoranda_app_module(NAME expansion_tile
  SOURCES
    core/expantiontile/src/core/expansion_tile_custom.cpp
    core/expantiontile/src/core/expansion_tile_custom.h
    core/expantiontile/src/types/expansion_tile_border_item.h
    core/expantiontile/src/types/expansion_tile_item.cpp
    core/expantiontile/src/types/expansion_tile_item.h
  DEPENDS app_ui velmoranda_toolkit
  QT Widgets)
