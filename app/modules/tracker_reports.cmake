# Training reports of the tracker server: the report records with their JSON reading, and the
# report client (loading with fallbacks, merging of several recordings, personal reports).
velmoranda_app_module(NAME tracker_reports
  SOURCES
    presentation/tracker/reports/tracker_training_report_models.cpp presentation/tracker/reports/tracker_training_report_models.h
    presentation/tracker/reports/tracker_report_failure.h
    presentation/tracker/reports/tracker_report_speed_validation.cpp presentation/tracker/reports/tracker_report_speed_validation.h
    presentation/tracker/reports/tracker_report_roster_identity.cpp presentation/tracker/reports/tracker_report_roster_identity.h
    presentation/tracker/reports/tracker_report_track_fit.cpp presentation/tracker/reports/tracker_report_track_fit.h
    presentation/tracker/reports/tracker_report_merge.cpp presentation/tracker/reports/tracker_report_merge.h
    presentation/tracker/reports/tracker_training_report_api.cpp presentation/tracker/reports/tracker_training_report_api.h
  DEPENDS app_tracker_clients app_tracker_models app_core
  QT Network)
