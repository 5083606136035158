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
# The player's own trainings screen over the recorder: its panels, the route and pulse
# painter, and the session list.
velmoranda_app_module(NAME personal_trainings_screen
  SOURCES
    presentation/personal_trainings/personal_session_rows.cpp presentation/personal_trainings/personal_session_rows.h
    presentation/personal_trainings/player_route_painter.cpp presentation/personal_trainings/player_route_painter.h
    presentation/personal_trainings/player_my_trainings_screen.cpp presentation/personal_trainings/player_my_trainings_screen.h
  DEPENDS app_personal_recording app_tracker_map app_ui app_core velmoranda_toolkit
  QT Widgets)
