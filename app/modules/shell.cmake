# The application shell: start-up, the route table, localization and the placeholder pages.
velmoranda_app_module(NAME shell
  SOURCES
    my_app.cpp my_app.h
    core/utils/initial_bindings.cpp core/utils/initial_bindings.h
    core/utils/route_observer.cpp core/utils/route_observer.h
    localization/app_localization.cpp localization/app_localization.h
    localization/en_us/en_us_translations.cpp localization/en_us/en_us_translations.h
    routes/app_routes.cpp routes/app_routes.h
    routes/placeholder_page.cpp routes/placeholder_page.h
    routes/route_error_page.cpp routes/route_error_page.h
  DEPENDS app_core velmoranda_toolkit
  QT Widgets)
