# Build helpers shared by every folder.
include_guard(GLOBAL)

set(TP_ROOT ${CMAKE_SOURCE_DIR})
set(TP_CONTENT_DIR ${CMAKE_SOURCE_DIR}/content)

add_library(tp_options INTERFACE)
target_include_directories(tp_options INTERFACE ${CMAKE_SOURCE_DIR})
target_compile_options(tp_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
include(GNUInstallDirs)
# The product's version: every executable's --version and the package's.
set(TP_VERSION 1.0.0)
target_compile_definitions(tp_options INTERFACE TP_VERSION="${TP_VERSION}")
target_compile_definitions(tp_options INTERFACE TP_SOURCE_DIR="${CMAKE_SOURCE_DIR}" TP_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                                TP_INSTALL_CONTENT_DIR="${CMAKE_INSTALL_FULL_DATADIR}/trickpuzzle/content")
if(TP_WARNINGS_AS_ERRORS)
  target_compile_options(tp_options INTERFACE -Werror)
endif()
if(TP_TSAN)
  target_compile_options(tp_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(tp_options INTERFACE -fsanitize=thread)
endif()
if(TP_SANITIZE)
  target_compile_options(tp_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(tp_options INTERFACE -fsanitize=address,undefined)
endif()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
macro(tp_add_child_dirs)
  file(GLOB _tp_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _tp_children)
  foreach(_tp_child IN LISTS _tp_children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_tp_child}
       AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_tp_child}/CMakeLists.txt)
      add_subdirectory(${_tp_child})
    endif()
  endforeach()
endmacro()

# tp_library(NAME SOURCES a.cpp b.cpp DEPS lib1 lib2)
function(tp_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC tp_options ${ARG_DEPS})
endfunction()

# tp_executable(NAME SOURCES ... DEPS ...)
function(tp_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tp_options ${ARG_DEPS})
endfunction()

# tp_test(NAME LABEL layer SOURCES ... DEPS ... [TIMEOUT seconds])
# Every test carries a ctest label naming its layer.
function(tp_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT TP_BUILD_TESTS)
    return()
  endif()
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "tp_test(${name}) needs a LABEL")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tp_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${name}."
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  # gtest_discover_tests splits list-valued properties into separate arguments, so labels and
  # environment are set by a script that ctest includes after the discovered tests.
  set(_labels ${ARG_LABEL} ${ARG_LABELS})
  set(_props_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  file(WRITE ${_props_file}
    "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
    "    LABELS \"${_labels}\" TIMEOUT ${ARG_TIMEOUT}\n"
    "    ENVIRONMENT \"SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;TP_BUILD_DIR=${CMAKE_BINARY_DIR}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_props_file})
endfunction()
