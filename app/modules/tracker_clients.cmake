# Clients of the tracker server: data and analytics (with its reply cache), a player's own
# analytics, readiness and tactical reviews.
velmoranda_app_module(NAME tracker_clients
  SOURCES
    presentation/tracker/services/player_personal_analytics_api.cpp presentation/tracker/services/player_personal_analytics_api.h
    presentation/tracker/services/player_personal_tracker_api.cpp presentation/tracker/services/player_personal_tracker_api.h
    presentation/tracker/services/tracker_pro_api.cpp presentation/tracker/services/tracker_pro_api.h
    presentation/tracker/services/tracker_live_requests.cpp presentation/tracker/services/tracker_live_requests.h
    presentation/tracker/services/tracker_readiness_api.cpp presentation/tracker/services/tracker_readiness_api.h
    presentation/tracker/services/tracker_tactical_review_api.cpp presentation/tracker/services/tracker_tactical_review_api.h
  DEPENDS app_tracker_live_models app_tracker_devices app_tracker_models app_core
  QT Network)
