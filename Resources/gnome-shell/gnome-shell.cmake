# Orvane's GNOME Shell extension in its two forms, one folder each as the
# Shell wants them: the script form for GNOME 42-44 and the module form for
# 45 and later, both generated from orvane-service.js. The Shell refuses a
# form not made for its version, so both can be installed side by side and
# Orvane enables the one that fits.
set(ORVANE_EXTENSION_VERSION 1)
set(ORVANE_EXTENSION_UUID_42 "orvane-gnome42@orvane.org")
set(ORVANE_EXTENSION_UUID_45 "orvane@orvane.org")
set(ORVANE_EXTENSIONS_DIR ${PROJECT_BINARY_DIR}/gnome-shell/extensions)

set(_ext_src ${CMAKE_CURRENT_LIST_DIR})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${_ext_src}/orvane-service.js ${_ext_src}/extension-42.js.in ${_ext_src}/extension-45.js.in
             ${_ext_src}/metadata-42.json.in ${_ext_src}/metadata-45.json.in)
file(READ ${_ext_src}/orvane-service.js ORVANE_SERVICE)
foreach(_form 42 45)
  set(ORVANE_UUID ${ORVANE_EXTENSION_UUID_${_form}})
  configure_file(${_ext_src}/extension-${_form}.js.in ${ORVANE_EXTENSIONS_DIR}/${ORVANE_UUID}/extension.js @ONLY)
  configure_file(${_ext_src}/metadata-${_form}.json.in ${ORVANE_EXTENSIONS_DIR}/${ORVANE_UUID}/metadata.json @ONLY)
endforeach()
unset(ORVANE_SERVICE)
