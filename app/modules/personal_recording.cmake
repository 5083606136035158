# A player's own recording: the route and its movement figures, the Live's journal and
# outbox of measurements, and the recorder that runs a personal Live on the tracker server.
velmoranda_app_module(NAME personal_recording
  SOURCES
    presentation/personal_trainings/personal_training_formats.cpp presentation/personal_trainings/personal_training_formats.h
    presentation/personal_trainings/personal_movement_summary.cpp presentation/personal_trainings/personal_movement_summary.h
    presentation/personal_trainings/personal_route.cpp presentation/personal_trainings/personal_route.h
    presentation/personal_trainings/personal_live_figures.cpp presentation/personal_trainings/personal_live_figures.h
    presentation/personal_trainings/personal_live_journal.cpp presentation/personal_trainings/personal_live_journal.h
    presentation/personal_trainings/personal_live_outbox.cpp presentation/personal_trainings/personal_live_outbox.h
    presentation/personal_trainings/personal_live_recorder.cpp presentation/personal_trainings/personal_live_recorder.h
  DEPENDS app_tracker_clients app_tracker_live_models app_tracker_devices app_tracker_models app_core velmoranda_toolkit
  QT Network)
