# Account and sign-in: login, sign-up, the home container with its bottom bar, the profile tab
# and its settings, logout and account deletion; the push service that a sign-in starts.
velmoranda_app_module(NAME account
  SOURCES
    core/services/push_service.cpp core/services/push_service.h
    presentation/account_widgets/account_widgets.cpp presentation/account_widgets/account_widgets.h
    presentation/login_screen/binding/login_binding.cpp presentation/login_screen/binding/login_binding.h
    presentation/login_screen/controller/login_controller.cpp presentation/login_screen/controller/login_controller.h
    presentation/login_screen/login_screen.cpp presentation/login_screen/login_screen.h
    presentation/sign_up_screen/binding/sign_up_binding.cpp presentation/sign_up_screen/binding/sign_up_binding.h
    presentation/sign_up_screen/controller/sign_up_controller.cpp presentation/sign_up_screen/controller/sign_up_controller.h
    presentation/sign_up_screen/sign_up_screen.cpp presentation/sign_up_screen/sign_up_screen.h
    presentation/sign_up_screen/widgets/sign_up_widgets.cpp presentation/sign_up_screen/widgets/sign_up_widgets.h
    presentation/home_container_screen/binding/home_container_binding.cpp presentation/home_container_screen/binding/home_container_binding.h
    presentation/home_container_screen/controller/home_container_controller.cpp presentation/home_container_screen/controller/home_container_controller.h
    presentation/home_container_screen/models/home_container_model.h
    presentation/home_container_screen/home_container_screen.cpp presentation/home_container_screen/home_container_screen.h
    presentation/home_screen/home_screen.cpp presentation/home_screen/home_screen.h
    presentation/profile_screen/binding/profile_binding.cpp presentation/profile_screen/binding/profile_binding.h
    presentation/profile_screen/controller/profile_controller.cpp presentation/profile_screen/controller/profile_controller.h
    presentation/profile_screen/models/profile_menu_item.h
    presentation/profile_screen/help_profile_screen.cpp presentation/profile_screen/help_profile_screen.h
    presentation/profile_screen/profile_screen.cpp presentation/profile_screen/profile_screen.h
    presentation/profile_screen/profile_screen_parts.cpp presentation/profile_screen/profile_screen_parts.h
    presentation/profile_screen/profile_screen_state.cpp presentation/profile_screen/profile_screen_state.h
    presentation/profile_screen/widgets/profile_glyphs.cpp presentation/profile_screen/widgets/profile_glyphs.h
    presentation/profile_screen/widgets/profile_palette.cpp presentation/profile_screen/widgets/profile_palette.h
    presentation/profile_screen/widgets/profile_widgets.cpp presentation/profile_screen/widgets/profile_widgets.h
  DEPENDS app_ui app_core app_account_periphery_history app_my_profile velmoranda_toolkit
  QT Widgets)
