# The account's periphery: the splash, the interface kit index, the settings page, the coach's
# programs and the typed-word reset confirmation.
velmoranda_app_module(NAME account_periphery
  SOURCES
    core/utils/confirm_dialogs.cpp
    core/utils/confirm_dialogs.h
    presentation/app_navigation_screen/app_navigation_screen.cpp
    presentation/app_navigation_screen/app_navigation_screen.h
    presentation/app_navigation_screen/binding/app_navigation_binding.cpp
    presentation/app_navigation_screen/binding/app_navigation_binding.h
    presentation/app_navigation_screen/controller/app_navigation_controller.h
    presentation/app_navigation_screen/models/app_navigation_model.h
    presentation/my_programs_screen/my_programs_screen.cpp
    presentation/my_programs_screen/my_programs_screen.h
    presentation/settings_screen/binding/settings_binding.cpp
    presentation/settings_screen/binding/settings_binding.h
    presentation/settings_screen/controller/settings_controller.cpp
    presentation/settings_screen/controller/settings_controller.h
    presentation/settings_screen/settings_screen.cpp
    presentation/settings_screen/settings_screen.h
    presentation/settings_screen/widgets/settings_widgets.cpp
    presentation/settings_screen/widgets/settings_widgets.h
    presentation/splash_screen/binding/splash_binding.cpp
    presentation/splash_screen/binding/splash_binding.h
    presentation/splash_screen/controller/splash_controller.cpp
    presentation/splash_screen/controller/splash_controller.h
    presentation/splash_screen/models/splash_model.h
    presentation/splash_screen/splash_screen.cpp
    presentation/splash_screen/splash_screen.h
  DEPENDS app_empty_states app_ui app_core velmoranda_toolkit QCoro6::Network
  QT Widgets Network)
