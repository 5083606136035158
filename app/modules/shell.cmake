# The application shell: start-up and the route table.
velmoranda_app_module(NAME shell
  SOURCES
    my_app.cpp my_app.h
    core/utils/initial_bindings.cpp core/utils/initial_bindings.h
    core/utils/route_observer.cpp core/utils/route_observer.h
    routes/app_routes.cpp routes/app_routes.h
    routes/route_error_page.cpp routes/route_error_page.h
  DEPENDS app_core app_ui app_account app_account_periphery app_workspace_hub velmoranda_toolkit
  QT Widgets)
