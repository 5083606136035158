# The tactics board's model: the element family with its geometry, hit tests and model
# encoding, and the editor state with its scene document, scene settings, layers and presets.
velmoranda_app_module(NAME tactics_model
  SOURCES
    presentation/training_graphics/tg_element_json_p.h
    presentation/training_graphics/tg_json_values.cpp presentation/training_graphics/tg_json_values.h
    presentation/training_graphics/tg_models.cpp presentation/training_graphics/tg_models.h
    presentation/training_graphics/tg_models_geometry.cpp
    presentation/training_graphics/tg_models_json.cpp
    presentation/training_graphics/training_graphics_state.cpp presentation/training_graphics/training_graphics_state.h
    presentation/training_graphics/training_graphics_state_document.cpp
    presentation/training_graphics/training_graphics_state_layers.cpp
    presentation/training_graphics/training_graphics_state_presets.cpp
    presentation/training_graphics/training_graphics_state_settings.cpp
  DEPENDS app_core velmoranda_toolkit
  QT Gui)
