# The account's periphery: the innovation history with its client, achievements, and a coach's
# schools with their classes and pupils.
velmoranda_app_module(NAME account_periphery_history
  SOURCES
    data/innovation_api.cpp data/innovation_api.h
    presentation/innovation/innovation_entry_texts.cpp presentation/innovation/innovation_entry_texts.h
    presentation/innovation/innovation_history_list.cpp presentation/innovation/innovation_history_list.h
    presentation/innovation/innovation_detail_sheet.cpp presentation/innovation/innovation_detail_sheet.h
    presentation/innovation/innovation_history_screen.cpp presentation/innovation/innovation_history_screen.h
    presentation/achievements_screen/achievements_screen.cpp presentation/achievements_screen/achievements_screen.h
    core/services/api_service.cpp core/services/api_service.h
    presentation/my_schools_screen/schools_api.cpp presentation/my_schools_screen/schools_api.h
    presentation/my_schools_screen/class_choice.cpp presentation/my_schools_screen/class_choice.h
    presentation/my_schools_screen/my_schools_screen.cpp presentation/my_schools_screen/my_schools_screen.h
    presentation/add_school_screen/school_form.cpp presentation/add_school_screen/school_form.h
    presentation/add_school_screen/add_school_screen.cpp presentation/add_school_screen/add_school_screen.h
    presentation/edit_school_screen/edit_school_screen.cpp presentation/edit_school_screen/edit_school_screen.h
    presentation/add_class_screen/add_class_screen.cpp presentation/add_class_screen/add_class_screen.h
    presentation/add_student_screen/add_student_screen.cpp presentation/add_student_screen/add_student_screen.h
  DEPENDS app_core app_ui velmoranda_toolkit
  QT Widgets)
