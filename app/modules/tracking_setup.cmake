# Tracking set-up: the set-up screens' BLE service and device records, the mode and device
# set-up screens with their server loads, the Polar H10 memory channel client with its record
# store and memory sheet, and the tracker workspace's start roster dialog, full-screen host
# and status notice.
velmoranda_app_module(NAME tracking_setup
  SOURCES
    presentation/tracking_setup/tracking_models.cpp presentation/tracking_setup/tracking_models.h
    presentation/tracking_setup/tracking_ble_service.cpp presentation/tracking_setup/tracking_ble_service.h
    presentation/tracking_setup/velmoranda_polar_native.cpp presentation/tracking_setup/velmoranda_polar_native.h
    presentation/tracking_setup/polar_h10_record_store.cpp presentation/tracking_setup/polar_h10_record_store.h
    presentation/tracking_setup/tracking_setup_api.cpp presentation/tracking_setup/tracking_setup_api.h
    presentation/tracking_setup/tracking_device_setup_screen.cpp presentation/tracking_setup/tracking_device_setup_screen.h
    presentation/tracking_setup/tracking_mode_screen.cpp presentation/tracking_setup/tracking_mode_screen.h
    presentation/tracking_setup/tracker_polar_memory_sheet.cpp presentation/tracking_setup/tracker_polar_memory_sheet.h
    presentation/tracker/workspace/tracker_start_roster_dialog.cpp presentation/tracker/workspace/tracker_start_roster_dialog.h
    presentation/tracker/workspace/tracker_fullscreen_host.cpp presentation/tracker/workspace/tracker_fullscreen_host.h
    presentation/tracker/workspace/tracker_status_notice.cpp presentation/tracker/workspace/tracker_status_notice.h
  DEPENDS app_core app_ui velmoranda_toolkit velmoranda_platform_api velmoranda_engine QCoro6::Network
  QT Widgets Network)
