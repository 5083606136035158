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
