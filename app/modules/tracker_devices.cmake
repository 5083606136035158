# The tracker device layer: Bluetooth LE links to GPS trackers and heart-rate belts (through
# the platform's BLE central), the serial connection queue, the team tracker pool, and the
# import ledger and cardio windows of heart-rate memory recordings.
velmoranda_app_module(NAME tracker_devices
  SOURCES
    presentation/tracker/services/tracker_ble_async.h
    presentation/tracker/services/ble_connection_queue.cpp presentation/tracker/services/ble_connection_queue.h
    presentation/tracker/services/action_tracker_ble_service.cpp presentation/tracker/services/action_tracker_ble_service.h
    presentation/tracker/services/team_action_tracker_ble_pool.cpp presentation/tracker/services/team_action_tracker_ble_pool.h
    presentation/tracker/services/polar_heart_rate_ble_service.cpp presentation/tracker/services/polar_heart_rate_ble_service.h
    presentation/tracker/services/tracker_cardio_import_ledger.cpp presentation/tracker/services/tracker_cardio_import_ledger.h
    presentation/tracker/services/tracker_cardio_segment_store.cpp presentation/tracker/services/tracker_cardio_segment_store.h
    presentation/tracker/services/tracker_permissions.cpp presentation/tracker/services/tracker_permissions.h
  DEPENDS app_tracker_models app_core velmoranda_platform_api)
