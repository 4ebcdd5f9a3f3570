# Writes the header that names the build (platform/ysdk/Build.h): the commit
# time and short hash of the source it is built from. From git when the
# source tree is a checkout of its own; else from the line that `git archive`
# fills in (build-stamp.txt, marked export-subst in .gitattributes); else the
# time 0 of a build that cannot name itself (Build.h). The header is
# rewritten only when it changes, so that only Build.cpp is compiled again
# for a new commit.
#
#   cmake -DSOURCE_DIR=<tree> -DSTAMP=<header> -DGIT=<git or empty> -P BuildStamp.cmake

set(time "")
set(commit "")
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse --show-toplevel
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
  # A tree without metadata of its own may lie inside another checkout.
  if(NOT failed AND EXISTS "${top}")
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${SOURCE_DIR}" tree)
    if(top STREQUAL tree)
      execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} log -1 --format=%ct%x20%h
                      OUTPUT_VARIABLE line OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
      if(NOT failed AND line MATCHES "^([0-9]+) ([0-9a-f]+)$")
        set(time ${CMAKE_MATCH_1})
        set(commit ${CMAKE_MATCH_2})
      endif()
    endif()
  endif()
endif()
if(NOT time)
  file(STRINGS ${SOURCE_DIR}/platform/ysdk/build-stamp.txt line REGEX "^[0-9]+ [0-9a-f]+$")
  if(line MATCHES "^([0-9]+) ([0-9a-f]+)$")
    set(time ${CMAKE_MATCH_1})
    set(commit ${CMAKE_MATCH_2})
  endif()
endif()
if(NOT time)
  set(time 0)
  set(commit "unknown")
endif()
set(text "// Written by platform/ysdk/BuildStamp.cmake: the build's commit time and commit.
#define YSDK_BUILD_TIME ${time}
#define YSDK_BUILD_COMMIT \"${commit}\"
")
set(old "")
if(EXISTS ${STAMP})
  file(READ ${STAMP} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${STAMP} "${text}")
endif()
