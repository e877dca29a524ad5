# Clients for the end-to-end tests and benchmarks on Wayland compositors: a
# keyboard for a headless compositor (it has none of its own) and a Qt
# window with a chosen application id that reports the keys it receives.
# Included by tests/ and bench/, whichever is built, once.
if(TARGET orvane-waywin)
  return()
endif()
set(_tools ${CMAKE_CURRENT_LIST_DIR})
add_executable(orvane-virtual-keyboard ${_tools}/virtual-keyboard.cpp)
orvane_wayland_protocols(orvane-virtual-keyboard ${_tools}/protocol/virtual-keyboard-unstable-v1.xml)
target_link_libraries(orvane-virtual-keyboard PRIVATE PkgConfig::WAYLAND PkgConfig::XKBCOMMON)
orvane_strict(orvane-virtual-keyboard)
find_package(Qt6 6.4 REQUIRED COMPONENTS Gui)
add_executable(orvane-waywin ${_tools}/waywin.cpp)
target_link_libraries(orvane-waywin PRIVATE Qt6::Gui)
orvane_strict(orvane-waywin)
