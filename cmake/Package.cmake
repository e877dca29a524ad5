# The Debian package (scripts/package): what `cmake --install` puts in
# place, with the libraries' packages found by dpkg-shlibdeps and the rest of
# what the program loads at run time named by hand. Those names come from
# ORVANE_RUNTIME_PACKAGES in scripts/deps.sh, so that a run-time need is
# written down once; fonts are recommended, everything else required.

file(READ ${PROJECT_SOURCE_DIR}/scripts/deps.sh _deps_sh)
if(NOT _deps_sh MATCHES "ORVANE_RUNTIME_PACKAGES=\\(([^)]*)\\)")
  message(FATAL_ERROR "scripts/deps.sh has no ORVANE_RUNTIME_PACKAGES=( ... ) list")
endif()
string(REGEX REPLACE "[ \t\r\n]+" ";" _runtime "${CMAKE_MATCH_1}")
list(FILTER _runtime EXCLUDE REGEX "^$")
set(_depends ${_runtime})
list(FILTER _depends EXCLUDE REGEX "^fonts-")
set(_recommends ${_runtime})
list(FILTER _recommends INCLUDE REGEX "^fonts-")
list(JOIN _depends ", " _depends)
list(JOIN _recommends ", " _recommends)

set(ORVANE_PACKAGE_MAINTAINER "The Orvane developers <orvane@example.org>" CACHE STRING
    "The Debian package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Orvane developers")
set(CPACK_PACKAGE_CONTACT "${ORVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keyboard input source switcher for each application")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Orvane selects the keyboard input source automatically whenever another\n"
    "application comes to the front: English in a terminal, a native-language\n"
    "input method in a chat application, one particular layout elsewhere, or\n"
    "nothing at all.\n\n"
    "It follows a rule for each application, can remember the source last\n"
    "used in an application, leaves excluded applications alone, and learns a\n"
    "rule when the same source is picked by hand twice within two minutes. It\n"
    "works with XKB keyboard layouts, IBus and Fcitx5 on X11 desktops and\n"
    "lives in the system tray.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_depends}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${_recommends}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
