# Our own code is built warning-free; third-party headers come in as SYSTEM
# through their imported targets, so -Werror only judges what we wrote.
function(orvane_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# Precompiled headers: most of a translation unit's compile time is Qt's
# and the standard library's headers, the same in every file, and
# compiling them takes as long as a large source file. So they are compiled
# once per set of flags that changes their meaning and shared: one set for
# the layers, one for the layers that turn Qt's keywords off (GLib's
# headers use `signals` as a name), one for the views, one for the tests.
# ccache still caches the files that use them (sloppiness set in the
# top-level CMakeLists.txt).
option(ORVANE_PRECOMPILED_HEADERS "Precompile the common Qt and standard headers" ON)
set(ORVANE_PCH_CORE
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QJsonArray>
  <QJsonDocument> <QJsonObject> <QList> <QObject> <QSet> <QString> <QStringList> <QTimer> <QVariant>
  <algorithm> <cstdint> <cstring> <functional> <map> <memory> <optional> <string> <utility> <vector>)
set(ORVANE_PCH_QUICK <QGuiApplication> <QQmlEngine> <QQuickItem> <QQuickWindow>)
set(ORVANE_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h> ${PROJECT_SOURCE_DIR}/tests/Support/QtPrinters.h)

# Files that include GLib first keep their own order, without the
# precompiled Qt headers in front; C files go without.
function(_orvane_pch_skip_glib target)
  get_target_property(_sources ${target} SOURCES)
  foreach(_source IN LISTS _sources)
    # C files (Wayland protocol glue) include no Qt.
    if(_source MATCHES "\\.c$")
      set_source_files_properties(${_source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
    if(_source MATCHES "\\.cpp$" AND EXISTS ${_source})
      file(STRINGS ${_source} _glib REGEX "^#include <(gio|glib)")
      if(_glib)
        set_source_files_properties(${_source} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
endfunction()

# `target` precompiles the core set and the extra headers given, for
# itself and for the targets that share its headers.
function(orvane_precompile target)
  if(ORVANE_PRECOMPILED_HEADERS)
    set(_headers ${ORVANE_PCH_CORE} ${ARGN})
    target_precompile_headers(${target} PRIVATE ${_headers})
    _orvane_pch_skip_glib(${target})
  endif()
endfunction()

# `target` uses the headers `owner` precompiled. The flags must agree in
# what changes the headers' meaning; -Winvalid-pch with -Werror says so
# when they do not.
function(orvane_share_precompiled target owner)
  if(ORVANE_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} REUSE_FROM ${owner})
    _orvane_pch_skip_glib(${target})
  endif()
endfunction()

# The owners of the shared sets: targets of their own with only what the
# headers need, since a precompiled header is refused where a macro it was
# made with is missing (QT_GUI_LIB, say). Extra macros in a user are fine.
function(orvane_pch_owner name)
  set(_empty ${CMAKE_BINARY_DIR}/orvane_pch_owner.cpp)
  if(NOT EXISTS ${_empty})
    file(WRITE ${_empty} "// Only here to make the precompiled headers it owns.\n")
  endif()
  add_library(${name} OBJECT ${_empty})
  target_link_libraries(${name} PRIVATE Qt6::Core ${ARGN})
  orvane_strict(${name})
endfunction()
if(ORVANE_PRECOMPILED_HEADERS)
  orvane_pch_owner(orvane_pch_core)
  orvane_precompile(orvane_pch_core)
  orvane_pch_owner(orvane_pch_core_nokeywords)
  target_compile_definitions(orvane_pch_core_nokeywords PRIVATE QT_NO_KEYWORDS)
  orvane_precompile(orvane_pch_core_nokeywords)
endif()

# Chosen once the folder's CMakeLists.txt is done, when each layer's
# definitions are known.
function(_orvane_layer_pch target)
  get_target_property(_definitions ${target} COMPILE_DEFINITIONS)
  if("QT_NO_KEYWORDS" IN_LIST _definitions)
    orvane_share_precompiled(${target} orvane_pch_core_nokeywords)
  else()
    orvane_share_precompiled(${target} orvane_pch_core)
  endif()
endfunction()
function(_orvane_test_pch_unless_own target)
  get_target_property(_own ${target} PRECOMPILE_HEADERS)
  if(_own)
    return()
  endif()
  get_target_property(_definitions ${target} COMPILE_DEFINITIONS)
  if("QT_NO_KEYWORDS" IN_LIST _definitions)
    orvane_precompile(${target} ${ORVANE_PCH_TESTS})
  else()
    if(NOT TARGET orvane_pch_tests)
      orvane_pch_owner(orvane_pch_tests GTest::gtest GTest::gmock)
      orvane_precompile(orvane_pch_tests ${ORVANE_PCH_TESTS})
    endif()
    orvane_share_precompiled(${target} orvane_pch_tests)
  endif()
endfunction()

# One static library per layer. Sources are globbed per folder so that a new
# file needs no edit here; subfolders are separate layers and are not included.
function(orvane_layer target folder)
  file(GLOB _srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c ${folder}/*.h)
  add_library(${target} STATIC ${_srcs})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  orvane_strict(${target})
  # (A deferred call reads variables when it runs: the name goes in now.)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _orvane_layer_pch [[${target}]])")
endfunction()

# A test executable built from every *.cpp of one folder of tests/, or of
# each folder of a list: fewer programs to link.
function(orvane_test_folder target folders)
  set(_patterns ${folders})
  list(TRANSFORM _patterns APPEND "/*.cpp")
  file(GLOB _srcs CONFIGURE_DEPENDS ${_patterns})
  add_executable(${target} ${_srcs})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # Readable Qt values in failure messages, in every test file: a forced
  # include, or one of the precompiled headers. A test program that sets
  # precompiled headers of its own before its folder's CMakeLists.txt ends
  # keeps them.
  if(ORVANE_PRECOMPILED_HEADERS)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _orvane_test_pch_unless_own [[${target}]])")
  else()
    target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/Support/QtPrinters.h)
  endif()
  orvane_strict(${target})
  # ORVANE_TEST_PROPERTIES adds test properties for the folders set up while
  # it is set (RUN_SERIAL for tests that start servers of their own).
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ${ORVANE_TEST_PROPERTIES})
endfunction()

# Client code for Wayland protocols kept in the tree as XML: wayland-scanner
# writes each one's header and glue into the build folder of `target`.
function(orvane_wayland_protocols target)
  pkg_get_variable(_scanner wayland-scanner wayland_scanner)
  if(NOT _scanner)
    message(FATAL_ERROR "wayland-scanner not found (package libwayland-bin)")
  endif()
  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-protocols)
  file(MAKE_DIRECTORY ${_dir})
  foreach(xml ${ARGN})
    get_filename_component(_name ${xml} NAME_WE)
    add_custom_command(
      OUTPUT ${_dir}/${_name}-client-protocol.h ${_dir}/${_name}-protocol.c
      COMMAND ${_scanner} client-header ${xml} ${_dir}/${_name}-client-protocol.h
      COMMAND ${_scanner} private-code ${xml} ${_dir}/${_name}-protocol.c
      DEPENDS ${xml} VERBATIM)
    target_sources(${target} PRIVATE ${_dir}/${_name}-client-protocol.h ${_dir}/${_name}-protocol.c)
  endforeach()
  target_include_directories(${target} PRIVATE ${_dir})
endfunction()
