# Writes the build's identity (the commit it was built from) into a header,
# on every build, and only touches the header when it changes, so that an
# unchanged tree does not relink. Run with -DSOURCE_DIR= -DOUTPUT= -DVERSION=.
set(_build "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} describe --always --dirty --abbrev=10
                  OUTPUT_VARIABLE _described OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _status ERROR_QUIET)
  if(_status EQUAL 0 AND _described)
    set(_build "${_described}")
  endif()
endif()
set(_text "#pragma once\n#define ORVANE_VERSION \"${VERSION}\"\n#define ORVANE_BUILD \"${_build}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} _old)
endif()
if(NOT "${_old}" STREQUAL "${_text}")
  file(WRITE ${OUTPUT} "${_text}")
endif()
