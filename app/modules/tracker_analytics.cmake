# Tracker analytics: pure computations over GPS tracks and heart-rate data (validation,
# movement events, heat maps, playback, telemetry, replay journal) and their result records.
velmoranda_app_module(NAME tracker_analytics
  SOURCES
    presentation/tracker/widgets/tracker_activity_radar.cpp presentation/tracker/widgets/tracker_activity_radar.h
    presentation/tracker/widgets/tracker_analytics_bundle.cpp presentation/tracker/widgets/tracker_analytics_bundle.h
    presentation/tracker/widgets/tracker_analytics_geometry_p.h
    presentation/tracker/widgets/tracker_analytics_icons.h
    presentation/tracker/widgets/tracker_analytics_pitch.cpp presentation/tracker/widgets/tracker_analytics_pitch.h
    presentation/tracker/widgets/tracker_analytics_pitch_p.h
    presentation/tracker/widgets/tracker_analytics_selection_p.h
    presentation/tracker/widgets/tracker_analytics_series_p.h
    presentation/tracker/widgets/tracker_analytics_text_p.h
    presentation/tracker/widgets/tracker_analytics_thresholds.h
    presentation/tracker/widgets/tracker_heart_rate_analytics.cpp presentation/tracker/widgets/tracker_heart_rate_analytics.h
    presentation/tracker/widgets/tracker_heatmap.cpp presentation/tracker/widgets/tracker_heatmap.h
    presentation/tracker/widgets/tracker_movement_events.cpp presentation/tracker/widgets/tracker_movement_events.h
    presentation/tracker/widgets/tracker_movement_playback.cpp presentation/tracker/widgets/tracker_movement_playback.h
    presentation/tracker/widgets/tracker_movement_selection.cpp presentation/tracker/widgets/tracker_movement_selection.h
    presentation/tracker/widgets/tracker_movement_series.cpp presentation/tracker/widgets/tracker_movement_series.h
    presentation/tracker/widgets/tracker_player_load_rows.cpp presentation/tracker/widgets/tracker_player_load_rows.h
    presentation/tracker/widgets/tracker_replay_journal.cpp presentation/tracker/widgets/tracker_replay_journal.h
    presentation/tracker/widgets/tracker_session_grouping.cpp presentation/tracker/widgets/tracker_session_grouping.h
    presentation/tracker/widgets/tracker_telemetry.cpp presentation/tracker/widgets/tracker_telemetry.h
    presentation/tracker/widgets/tracker_telemetry_records.cpp presentation/tracker/widgets/tracker_telemetry_records.h
    presentation/tracker/widgets/tracker_track_validation.cpp presentation/tracker/widgets/tracker_track_validation.h
  DEPENDS app_tracker_models app_core
  QT Gui)
