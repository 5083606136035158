# Shared CMake helpers: warnings, precompiled Qt headers, application modules and tests.

set(VELMORANDA_PCH_HEADERS
  <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QList> <QtCore/QHash>
  <QtCore/QMap> <QtCore/QVariant> <QtCore/QDateTime> <QtCore/QJsonObject> <QtCore/QJsonArray>
  <QtCore/QJsonDocument> <QtCore/QJsonValue> <QtCore/QPointer> <QtCore/QDebug>
  <memory> <optional> <functional> <vector>)

function(velmoranda_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS
    QT_NO_CAST_FROM_BYTEARRAY QT_NO_URL_CAST_FROM_STRING)
  target_precompile_headers(${target} PRIVATE ${VELMORANDA_PCH_HEADERS})
endfunction()

# An application module: a static, position-independent part of libApp with its own
# sources. Tests link the modules they exercise; libApp links them all.
#   velmoranda_app_module(NAME tracker_devices SOURCES a.cpp b.cpp ... DEPENDS app_core QT Bluetooth)
function(velmoranda_app_module)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS;QT" ${ARGN})
  set(target app_${ARG_NAME})
  list(TRANSFORM ARG_SOURCES PREPEND ${VELMORANDA_APP_DIR}/)
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${VELMORANDA_APP_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} QCoro6::Core Qt6::Core)
  foreach(component IN LISTS ARG_QT)
    target_link_libraries(${target} PUBLIC Qt6::${component})
  endforeach()
  velmoranda_target_defaults(${target})
  set_property(GLOBAL APPEND PROPERTY VELMORANDA_APP_MODULES ${target})
endfunction()

# One Qt Test program per feature folder:
#   velmoranda_add_test(NAME http SOURCES http_test.cpp LIBS app_core)
# SECOND_ZONE runs the program once more in a zone far from Moscow (UTC+10), for the suites
# that deal in local or Moscow time, so a date that silently follows the machine's zone fails.
function(velmoranda_add_test)
  cmake_parse_arguments(ARG "SECOND_ZONE" "NAME" "SOURCES;LIBS" ${ARGN})
  set(target test_${ARG_NAME})
  add_executable(${target} ${ARG_SOURCES} $<TARGET_OBJECTS:velmoranda_test_main>)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} velmoranda_test_support Qt6::Test)
  velmoranda_target_defaults(${target})
  target_compile_definitions(${target} PRIVATE
    VELMORANDA_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  set(environment "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_LOGGING_RULES=qt.qpa.*=false")
  if(VELMORANDA_SANITIZE)
    # Chromium inside Qt WebEngine frees some objects with a size that differs from the one
    # it allocated; that mismatch is Chromium's own, not ours, and cannot be told apart by a
    # suppression file, so the check is off for the whole sanitizer run.
    list(APPEND environment
      "ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0:abort_on_error=1"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
  add_test(NAME ${ARG_NAME} COMMAND ${target})
  set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "${environment};TZ=UTC" TIMEOUT 300)
  if(ARG_SECOND_ZONE)
    add_test(NAME ${ARG_NAME}_vladivostok COMMAND ${target})
    set_tests_properties(${ARG_NAME}_vladivostok PROPERTIES
      ENVIRONMENT "${environment};TZ=Asia/Vladivostok" TIMEOUT 300)
  endif()
endfunction()
