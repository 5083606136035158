# The tactics board editor's tools: pointer input and drawing, edits of the selection,
# moving and transforming gestures, and point editing of curves and waves.
velmoranda_app_module(NAME tactics_editor
  SOURCES
    presentation/training_graphics/tg_element_edit.cpp presentation/training_graphics/tg_element_edit.h
    presentation/training_graphics/training_graphics_state_edits.h
    presentation/training_graphics/training_graphics_state_gestures.cpp
    presentation/training_graphics/training_graphics_state_points.cpp
    presentation/training_graphics/training_graphics_state_selection_edits.cpp
    presentation/training_graphics/training_graphics_state_tools.cpp
  DEPENDS app_tactics_model app_core velmoranda_toolkit
  QT Gui)
