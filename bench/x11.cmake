# Switching on a real X server (bench/x11-switch-latency drives these).
add_executable(orvane-switch-probe x11/SwitchProbe.cpp ${PROJECT_SOURCE_DIR}/tests/E2E/X11TestClient.cpp)
target_include_directories(orvane-switch-probe PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(orvane-switch-probe PRIVATE Qt6::Core PkgConfig::XCB)
orvane_strict(orvane-switch-probe)

add_executable(orvane-bench-inside x11/InsideOrvane.cpp ${PROJECT_SOURCE_DIR}/tests/E2E/X11TestClient.cpp)
target_include_directories(orvane-bench-inside PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(orvane-bench-inside PRIVATE orvane_app PkgConfig::XCB)
orvane_strict(orvane-bench-inside)

# A flood of windows and a long run of activations (bench/x11-storm drives it).
add_executable(orvane-bench-storm x11/Storm.cpp ${PROJECT_SOURCE_DIR}/tests/E2E/X11TestClient.cpp)
target_include_directories(orvane-bench-storm PRIVATE ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(orvane-bench-storm PRIVATE Qt6::Core PkgConfig::XCB)
orvane_strict(orvane-bench-storm)
