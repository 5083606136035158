# The team Live: its records (live-state rows, journal events, the uploaded point) and the
# presence of personal Lives, then the Live's client of the tracker server.
velmoranda_app_module(NAME tracker_live_models
  SOURCES
    presentation/tracker/live/team_tracker_binding.h
    presentation/tracker/live/tracker_live_models.cpp presentation/tracker/live/tracker_live_models.h
    presentation/tracker/live/personal_live_presence.cpp presentation/tracker/live/personal_live_presence.h
  DEPENDS app_tracker_devices app_tracker_models app_core)
velmoranda_app_module(NAME tracker_live
  SOURCES
    presentation/tracker/live/tracker_live_api.cpp
    presentation/tracker/live/tracker_live_api.h
  DEPENDS app_tracker_live_models app_tracker_clients app_tracker_devices app_tracker_models app_core
  QT Network)
# The team Live coordinator and its collaborators: the position filter and watchdog rules, local
# session ids, the per-tracker upload queue, the saved run, and the offline recovery.
velmoranda_app_module(NAME tracker_live_coordinator
  SOURCES
    presentation/tracker/live/team_tracker_live_types.cpp
    presentation/tracker/live/team_tracker_live_types.h
    presentation/tracker/live/live_point_filter.cpp
    presentation/tracker/live/live_point_filter.h
    presentation/tracker/live/live_ble_watchdog.cpp
    presentation/tracker/live/live_ble_watchdog.h
    presentation/tracker/live/local_live_session_ids.cpp
    presentation/tracker/live/local_live_session_ids.h
    presentation/tracker/live/live_api_background.h
    presentation/tracker/live/live_upload_queue.cpp
    presentation/tracker/live/live_upload_queue.h
    presentation/tracker/live/team_live_run_store.cpp
    presentation/tracker/live/team_live_run_store.h
    presentation/tracker/live/offline_record_matcher.cpp
    presentation/tracker/live/offline_record_matcher.h
    presentation/tracker/live/offline_gps_recovery.cpp
    presentation/tracker/live/offline_gps_recovery.h
    presentation/tracker/live/team_tracker_live_coordinator_p.h
    presentation/tracker/live/team_tracker_live_coordinator.cpp
    presentation/tracker/live/team_tracker_live_coordinator.h
    presentation/tracker/live/team_tracker_live_stop.cpp
    presentation/tracker/live/team_tracker_live_substitution.cpp
  DEPENDS app_tracker_live app_tracker_live_models app_tracker_devices app_tracker_models app_core)
