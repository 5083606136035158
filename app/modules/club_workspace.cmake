# The club cabinet and its staff panels.
velmoranda_app_module(NAME club_workspace
  SOURCES
    # staff add-right panel
    presentation/club_workspace/zad_staff_add_right_panel.cpp presentation/club_workspace/zad_staff_add_right_panel.h
  DEPENDS app_staff_access app_core velmoranda_toolkit velmoranda_engine velmoranda_platform_api
  QT Widgets Network)
