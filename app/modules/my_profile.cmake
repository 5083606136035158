# The personal cabinet page, opened both by the home tab and by the workspace hub.
velmoranda_app_module(NAME my_profile
  SOURCES
    presentation/my_profile_screen/my_profile_screen.cpp presentation/my_profile_screen/my_profile_screen.h
  DEPENDS app_ui app_core
  QT Widgets)
