# What `cmake --install` puts where (GNUInstallDirs; configure with
# -DCMAKE_INSTALL_PREFIX=/usr for the paths a package uses). The QML views,
# the translations and the presets are compiled into the program, so the
# program, its desktop files, icons, manual and documentation are all there is.

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(_res ${PROJECT_SOURCE_DIR}/Resources)
set(_gen ${PROJECT_BINARY_DIR}/install)

install(TARGETS orvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry and what software centres show. Screenshots must be web
# addresses: set ORVANE_URL_SCREENSHOTS to where docs/pictures is published.
set(ORVANE_URL_SCREENSHOTS "https://orvane.example.org/screenshots" CACHE STRING
    "Web address of the folder holding the pictures of docs/pictures, for software centres")
set(ORVANE_URL_HOMEPAGE "https://orvane.example.org" CACHE STRING "Orvane's web page, for software centres")
# AppStream 1.0 (Debian 13) names the developer in a block of its own and
# calls the older tag deprecated; 0.16 (Debian 12) knows only the older tag.
# The metainfo follows the AppStream of the distribution it is built on.
set(ORVANE_METAINFO_DEVELOPER "<developer id=\"org.orvane\">\n    <name>The Orvane developers</name>\n  </developer>")
find_program(ORVANE_APPSTREAMCLI appstreamcli)
if(ORVANE_APPSTREAMCLI)
  execute_process(COMMAND ${ORVANE_APPSTREAMCLI} --version OUTPUT_VARIABLE _appstream ERROR_QUIET)
  if(_appstream MATCHES "([0-9]+\\.[0-9]+)" AND CMAKE_MATCH_1 VERSION_LESS 1.0)
    set(ORVANE_METAINFO_DEVELOPER "<developer_name>The Orvane developers</developer_name>")
  endif()
endif()
configure_file(${_res}/org.orvane.Orvane.metainfo.xml.in ${_gen}/org.orvane.Orvane.metainfo.xml @ONLY)
install(FILES ${_res}/org.orvane.Orvane.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_gen}/org.orvane.Orvane.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_res}/icons/org.orvane.Orvane.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${_res}/icons/org.orvane.Orvane-symbolic.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps)

# The GNOME Shell extension, both forms; the Shell finds them here and
# Orvane turns on the one for the running Shell.
install(DIRECTORY ${ORVANE_EXTENSIONS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/gnome-shell/extensions
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The manual page is written from the program's own --help, so it lists
# exactly the options it has. A sanitized build must not fail it on exit.
find_program(ORVANE_HELP2MAN help2man REQUIRED)
find_program(ORVANE_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${_gen}/orvane.1.gz
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${ORVANE_HELP2MAN} --no-info --version-string=${PROJECT_VERSION}
          "--name=select the keyboard input source for each application"
          --include=${_res}/orvane.h2m --output=${_gen}/orvane.1 $<TARGET_FILE:orvane>
  COMMAND ${ORVANE_GZIP} -9nf ${_gen}/orvane.1
  DEPENDS orvane ${_res}/orvane.h2m
  COMMENT "Manual page orvane(1)")
add_custom_command(
  OUTPUT ${_gen}/changelog.gz
  COMMAND ${ORVANE_GZIP} -9nc ${PROJECT_SOURCE_DIR}/CHANGELOG > ${_gen}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG
  COMMENT "Compressed changelog")
add_custom_target(orvane_install_files ALL DEPENDS ${_gen}/orvane.1.gz ${_gen}/changelog.gz)
install(FILES ${_gen}/orvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The documentation the About page's links open by default, with the
# pictures the README shows; the licence is the package's copyright file.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${_gen}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
