# The trainer, team and player project screens of the document workspace, the pieces they
# share (property rows, workspace icons, the workspace page) and the record pages they open.
velmoranda_app_module(NAME workspace_projects
  SOURCES
    presentation/workspace_os/trainer_documents_mirror.cpp
    presentation/workspace_os/trainer_documents_mirror.h
    presentation/workspace_os/trainer_project_records.cpp
    presentation/workspace_os/trainer_project_records.h
    presentation/workspace_os/trainer_section_folder_browser.cpp
    presentation/workspace_os/trainer_section_folder_browser.h
    presentation/workspace_os/velmoranda_trainer_project_screen.cpp
    presentation/workspace_os/velmoranda_trainer_project_screen.h
    presentation/workspace_os/velmoranda_workspace_folder_icon.cpp
    presentation/workspace_os/velmoranda_workspace_folder_icon.h
    presentation/workspace_os/velmoranda_workspace_icon.cpp
    presentation/workspace_os/velmoranda_workspace_icon.h
    presentation/workspace_os/workspace_entity_property.cpp
    presentation/workspace_os/workspace_entity_property.h
    presentation/workspace_os/workspace_entity_record_browser.cpp
    presentation/workspace_os/workspace_entity_record_browser.h
    presentation/workspace_os/workspace_entity_record_document.cpp
    presentation/workspace_os/workspace_entity_record_document.h
    presentation/workspace_os/workspace_page.cpp
    presentation/workspace_os/workspace_page.h
    presentation/workspace_os/workspace_player_section.h
    presentation/workspace_os/workspace_player_section_browser.h
    presentation/workspace_os/workspace_player_section_document.h
    presentation/workspace_os/workspace_player_section_pages.cpp
    presentation/workspace_os/workspace_record_key.cpp
    presentation/workspace_os/workspace_record_key.h
    presentation/workspace_os/workspace_record_text.cpp
    presentation/workspace_os/workspace_record_text.h
    presentation/workspace_os/workspace_project_palette.h
    presentation/workspace_os/photo_initials_avatar.cpp
    presentation/workspace_os/photo_initials_avatar.h
    presentation/workspace_os/workspace_team_sections.cpp
    presentation/workspace_os/workspace_team_sections.h
    presentation/workspace_os/workspace_team_edit_dialog.cpp
    presentation/workspace_os/workspace_team_edit_dialog.h
    presentation/workspace_os/workspace_player_project_profile.cpp
    presentation/workspace_os/workspace_player_project_profile.h
    presentation/workspace_os/workspace_project_marks.cpp
    presentation/workspace_os/workspace_project_marks.h
    presentation/workspace_os/workspace_team_project_screen.cpp
    presentation/workspace_os/workspace_team_project_screen.h
    presentation/workspace_os/workspace_player_project_screen.cpp
    presentation/workspace_os/workspace_player_project_screen.h
    presentation/team_matches_screen/team_match_player_avatar.cpp
    presentation/team_matches_screen/team_match_player_avatar.h
    presentation/workspace_os/workspace_serial_queue.cpp
    presentation/workspace_os/workspace_serial_queue.h
  DEPENDS app_workspace_data app_ui app_core velmoranda_toolkit
  QT Widgets)
