# The club cabinet's panels: the staff access panel with its scope and issue editors, and the
# staff add-right panel, and the staff access admin panel.
velmoranda_app_module(NAME club_workspace
  SOURCES
    presentation/club_workspace/zad_staff_access_admin_panel.cpp presentation/club_workspace/zad_staff_access_admin_panel.h
    presentation/club_workspace/zad_staff_admin_roster.cpp presentation/club_workspace/zad_staff_admin_roster.h
    presentation/club_workspace/zad_staff_access_clipboard.cpp presentation/club_workspace/zad_staff_access_clipboard.h
    presentation/club_workspace/zad_staff_access_draft.cpp presentation/club_workspace/zad_staff_access_draft.h
    presentation/club_workspace/zad_staff_access_panel.cpp presentation/club_workspace/zad_staff_access_panel.h
    presentation/club_workspace/zad_staff_access_panel_editors.cpp
    presentation/club_workspace/zad_staff_access_widgets.cpp presentation/club_workspace/zad_staff_access_widgets.h
    presentation/club_workspace/zad_staff_glyphs.cpp presentation/club_workspace/zad_staff_glyphs.h
    presentation/club_workspace/zad_staff_add_right_panel.cpp presentation/club_workspace/zad_staff_add_right_panel.h
    presentation/club_workspace/zad_staff_temporary_password_dialog.cpp presentation/club_workspace/zad_staff_temporary_password_dialog.h
  DEPENDS app_staff_access app_ui app_core velmoranda_toolkit velmoranda_engine velmoranda_platform_api
  QT Widgets Network)
