# Our own code is built warning-free; third-party headers come in as SYSTEM
# through their imported targets, so -Werror only judges what we wrote.
function(orvane_strict target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# One static library per layer. Sources are globbed per folder so that a new
# file needs no edit here; subfolders are separate layers and are not included.
function(orvane_layer target folder)
  file(GLOB _srcs CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c ${folder}/*.h)
  add_library(${target} STATIC ${_srcs})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  orvane_strict(${target})
endfunction()

# A test executable built from every *_test.cpp of one folder of tests/.
function(orvane_test_folder target folder)
  file(GLOB _srcs CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_executable(${target} ${_srcs})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${target} PRIVATE -include ${PROJECT_SOURCE_DIR}/tests/Support/QtPrinters.h)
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
