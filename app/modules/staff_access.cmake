# Staff access and rights: the Staff Key record and role table, and the two clients of the
# staff access endpoints that the staff panels and the club cabinet's trainer mode call.
velmoranda_app_module(NAME staff_access
  SOURCES
    core/staff_access/staff_access_records.cpp core/staff_access/staff_access_records.h
    core/staff_access/staff_access_service.cpp core/staff_access/staff_access_service.h
    core/staff_access/staff_access_transport.cpp core/staff_access/staff_access_transport.h
    core/staff_access/staff_team_roles_api.cpp core/staff_access/staff_team_roles_api.h
    core/staff_access/temporary_password_generator.cpp core/staff_access/temporary_password_generator.h
  DEPENDS app_core QCoro6::Network
  QT Network)
