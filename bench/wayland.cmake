# Switching on headless Wayland compositors (sway, KWin, GNOME Shell), as a table:
# build/release/bench/orvane-bench-wayland, run as root (the compositors run
# as user 65534). It starts the test clients the end-to-end tests use.
include(${PROJECT_SOURCE_DIR}/tests/E2E/tools/tools.cmake)
add_executable(orvane-bench-wayland wayland/WaylandBench.cpp)
set_target_properties(orvane-bench-wayland PROPERTIES AUTOMOC ON)
target_include_directories(orvane-bench-wayland PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(orvane-bench-wayland PRIVATE orvane_app orvane_sway Qt6::DBus)
target_compile_definitions(orvane-bench-wayland PRIVATE ORVANE_BINARY="$<TARGET_FILE:orvane>"
                                                        ORVANE_WAYWIN="$<TARGET_FILE:orvane-waywin>"
                                                        ORVANE_VIRTUAL_KEYBOARD="$<TARGET_FILE:orvane-virtual-keyboard>"
                                                        ORVANE_GNOME_EXTENSIONS="${ORVANE_EXTENSIONS_DIR}"
                                                        ORVANE_GNOME_TEST_HELPER="${PROJECT_SOURCE_DIR}/tests/E2E/gnome")
add_dependencies(orvane-bench-wayland orvane orvane-waywin orvane-virtual-keyboard)
orvane_strict(orvane-bench-wayland)
