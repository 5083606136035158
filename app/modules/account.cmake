# Account and sign-in: the login screen, with the push service that a sign-in starts.
velmoranda_app_module(NAME account
  SOURCES
    core/services/push_service.cpp core/services/push_service.h
    presentation/login_screen/binding/login_binding.cpp presentation/login_screen/binding/login_binding.h
    presentation/login_screen/controller/login_controller.cpp presentation/login_screen/controller/login_controller.h
    presentation/login_screen/login_screen.cpp presentation/login_screen/login_screen.h
  DEPENDS app_ui app_core velmoranda_toolkit
  QT Widgets)
