# The team and player project screens of the document workspace and the match player avatar.
velmoranda_app_module(NAME workspace_team_player
  SOURCES
    presentation/workspace_os/workspace_record_key.cpp presentation/workspace_os/workspace_record_key.h
    presentation/workspace_os/workspace_record_text.cpp presentation/workspace_os/workspace_record_text.h
    presentation/workspace_os/workspace_project_palette.h
    presentation/workspace_os/photo_initials_avatar.cpp presentation/workspace_os/photo_initials_avatar.h
    presentation/workspace_os/workspace_player_project_profile.cpp presentation/workspace_os/workspace_player_project_profile.h
    presentation/workspace_os/workspace_team_edit_dialog.cpp presentation/workspace_os/workspace_team_edit_dialog.h
    presentation/team_matches_screen/team_match_player_avatar.cpp presentation/team_matches_screen/team_match_player_avatar.h
  DEPENDS app_workspace_data app_ui velmoranda_toolkit
  QT Widgets)
