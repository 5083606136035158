# Tracker records: the trackers' byte protocol, the tracker server's records, map tracks,
# the match line-up helpers and the GPS-to-pitch projection. Pure values and computations, no I/O.
velmoranda_app_module(NAME tracker_models
  SOURCES
    presentation/tracker/models/action_tracker_protocol.cpp presentation/tracker/models/action_tracker_protocol.h
    presentation/tracker/models/tracker_match_preflight.cpp presentation/tracker/models/tracker_match_preflight.h
    presentation/tracker/models/tracker_json_readers.cpp presentation/tracker/models/tracker_json_readers.h
    presentation/tracker/models/tracker_pitch_projection.cpp presentation/tracker/models/tracker_pitch_projection.h
    presentation/tracker/models/tracker_pro_models.cpp presentation/tracker/models/tracker_pro_models.h
  DEPENDS app_core
  QT Gui)
