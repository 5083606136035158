# The document workspace's data layer: the node record, the workspace endpoint client, the
# change signal, entity identity, the plan-in-document codec, the personal files client and
# the bridges that present club records as workspace nodes.
velmoranda_app_module(NAME workspace_data
  SOURCES
    core/personal_workspace/personal_workspace_os_service.cpp core/personal_workspace/personal_workspace_os_service.h
    presentation/workspace_os/workspace_values.cpp presentation/workspace_os/workspace_values.h
    presentation/workspace_os/workspace_finder_node.cpp presentation/workspace_os/workspace_finder_node.h
    presentation/workspace_os/workspace_server_storage.cpp presentation/workspace_os/workspace_server_storage.h
    presentation/workspace_os/workspace_sync_signal.cpp presentation/workspace_os/workspace_sync_signal.h
    presentation/workspace_os/workspace_entity_identity.cpp presentation/workspace_os/workspace_entity_identity.h
    presentation/workspace_os/workspace_training_plan_codec.cpp presentation/workspace_os/workspace_training_plan_codec.h
    presentation/workspace_os/workspace_entity_move_bridge.cpp presentation/workspace_os/workspace_entity_move_bridge.h
    presentation/workspace_os/workspace_entity_data_bridge.cpp presentation/workspace_os/workspace_entity_data_bridge.h
    presentation/workspace_os/workspace_player_data_bridge.cpp presentation/workspace_os/workspace_player_data_bridge.h
    presentation/workspace_os/workspace_player_data_browser_bridge.cpp presentation/workspace_os/workspace_player_data_browser_bridge.h
    presentation/workspace_os/workspace_root_data_bridge.cpp presentation/workspace_os/workspace_root_data_bridge.h
  DEPENDS app_core velmoranda_toolkit QCoro6::Network
  QT Network)
