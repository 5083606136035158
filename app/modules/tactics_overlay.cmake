# The annotation overlay that the video review, the live panel and the analytics suite lay
# over their views: its controller, gestures, painters, toolbar and object library, and
# their widgets.
velmoranda_app_module(NAME tactics_overlay
  SOURCES
    presentation/training_graphics/tg_analytics_assets.cpp presentation/training_graphics/tg_analytics_assets.h
    presentation/training_graphics/tg_analytics_object_library.cpp presentation/training_graphics/tg_analytics_object_library.h
    presentation/training_graphics/tg_analytics_overlay.cpp presentation/training_graphics/tg_analytics_overlay.h
    presentation/training_graphics/tg_analytics_overlay_input.cpp presentation/training_graphics/tg_analytics_overlay_input.h
    presentation/training_graphics/tg_analytics_painter.cpp presentation/training_graphics/tg_analytics_painter.h
    presentation/training_graphics/tg_analytics_toolbar.cpp presentation/training_graphics/tg_analytics_toolbar.h
    presentation/training_graphics/tg_analytics_icons.cpp presentation/training_graphics/tg_analytics_icons.h
    presentation/training_graphics/tg_analytics_modal_sheet.cpp presentation/training_graphics/tg_analytics_modal_sheet.h
    presentation/training_graphics/tg_analytics_object_library_panel.cpp presentation/training_graphics/tg_analytics_object_library_panel.h
    presentation/training_graphics/tg_analytics_overlay_view.cpp presentation/training_graphics/tg_analytics_overlay_view.h
    presentation/training_graphics/tg_analytics_stamp_picture.cpp presentation/training_graphics/tg_analytics_stamp_picture.h
    presentation/training_graphics/tg_analytics_text_entry_panel.cpp presentation/training_graphics/tg_analytics_text_entry_panel.h
    presentation/training_graphics/tg_analytics_toolbar_view.cpp presentation/training_graphics/tg_analytics_toolbar_view.h
  DEPENDS app_core app_tactics_model app_ui velmoranda_toolkit
  QT Gui Widgets Svg)
