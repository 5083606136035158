# The workspace hub that follows sign-in: the account's data and accesses, the cards that
# open each workspace, the staff key and parent key cards; the esports direction switch it
# reads; the labelled pages of the workspaces it opens that are not built yet.
velmoranda_app_module(NAME workspace_hub
  SOURCES
    presentation/esports_workspace/esports_direction_service.cpp presentation/esports_workspace/esports_direction_service.h
    presentation/esports_workspace/esports_workspace_screen.cpp presentation/esports_workspace/esports_workspace_screen.h
    presentation/club_workspace/club_workspace_screen.cpp presentation/club_workspace/club_workspace_screen.h
    presentation/club_workspace/zad_press_assistant_screen.cpp presentation/club_workspace/zad_press_assistant_screen.h
    presentation/player_screen/player_dashboard_screen.cpp presentation/player_screen/player_dashboard_screen.h
    presentation/parent_access/parent_family_screen.cpp presentation/parent_access/parent_family_screen.h
    presentation/workspace_hub/workspace_hub_values.cpp presentation/workspace_hub/workspace_hub_values.h
    presentation/workspace_hub/workspace_hub_role.cpp presentation/workspace_hub/workspace_hub_role.h
    presentation/workspace_hub/workspace_hub_staff_access.cpp presentation/workspace_hub/workspace_hub_staff_access.h
    presentation/workspace_hub/workspace_hub_data.h
    presentation/workspace_hub/workspace_hub_loader.cpp presentation/workspace_hub/workspace_hub_loader.h
    presentation/workspace_hub/workspace_hub_model.cpp presentation/workspace_hub/workspace_hub_model.h
    presentation/workspace_hub/workspace_hub_launcher.cpp presentation/workspace_hub/workspace_hub_launcher.h
    presentation/workspace_hub/workspace_hub_texts.cpp presentation/workspace_hub/workspace_hub_texts.h
    presentation/workspace_hub/workspace_hub_widgets.cpp presentation/workspace_hub/workspace_hub_widgets.h
    presentation/workspace_hub/workspace_hub_card.cpp presentation/workspace_hub/workspace_hub_card.h
    presentation/workspace_hub/workspace_access_gate_card.cpp presentation/workspace_hub/workspace_access_gate_card.h
    presentation/workspace_hub/workspace_parent_access_card.cpp presentation/workspace_hub/workspace_parent_access_card.h
    presentation/workspace_hub/workspace_hub_screen.cpp presentation/workspace_hub/workspace_hub_screen.h
  DEPENDS app_ui app_core app_my_profile velmoranda_toolkit QCoro6::Network
  QT Widgets Network)
