# The shared empty views: the load-failure view with its retry, the empty-records view and
# the hint box.
velmoranda_app_module(NAME empty_states
  SOURCES
    widgets/empty_states/empty_state.cpp
    widgets/empty_states/empty_state.h
    widgets/empty_states/hint.cpp
    widgets/empty_states/hint.h
    widgets/empty_states/zad_empty_state.cpp
    widgets/empty_states/zad_empty_state.h
  DEPENDS app_ui
  QT Widgets)
