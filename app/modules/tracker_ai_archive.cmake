# The AI analysis archive of trainings: asks the AI assistant for an analysis of a finished
# training recorded with trackers and keeps it as a note document in the club's workspace.
velmoranda_app_module(NAME tracker_ai_archive
  SOURCES
    presentation/tracker/services/tracker_workspace_ai_archive_service.cpp presentation/tracker/services/tracker_workspace_ai_archive_service.h
  DEPENDS app_tracker_reports app_tracker_clients app_tracker_models app_workspace_data app_core
  QT Network)
