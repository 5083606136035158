# Non-visual foundations: JSON records, the HTTP layer, endpoints, dates, the preferences store.
velmoranda_app_module(NAME core
  SOURCES
    core/result.h
    core/json/json_record.cpp core/json/json_record.h
    core/json/json_value.cpp core/json/json_value.h
    core/json/ordered_json.cpp core/json/ordered_json.h
    core/network/api_reply.cpp core/network/api_reply.h
    core/network/endpoints.cpp core/network/endpoints.h
    core/network/http_client.cpp core/network/http_client.h
    core/network/http_response.cpp core/network/http_response.h
    core/network/media_url.cpp core/network/media_url.h
    core/time/iso_date_time.cpp core/time/iso_date_time.h
    core/time/moscow_time.cpp core/time/moscow_time.h
    core/utils/pref_utils.cpp core/utils/pref_utils.h
  DEPENDS velmoranda_toolkit velmoranda_engine velmoranda_platform_api QCoro6::Network
  QT Network)
