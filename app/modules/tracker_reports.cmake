# Training reports of the tracker server: the report records with their JSON reading, and the
# report client (loading with fallbacks, merging of several recordings, personal reports).
velmoranda_app_module(NAME tracker_reports
  SOURCES
    presentation/tracker/reports/tracker_training_report_models.cpp presentation/tracker/reports/tracker_training_report_models.h
    presentation/tracker/reports/tracker_training_report_api.cpp presentation/tracker/reports/tracker_training_report_api.h
  DEPENDS app_tracker_clients app_tracker_models app_core
  QT Network)
