# The build's id (the log's run header shows it): -DSALVO_BUILD_ID=... when the packager gives
# one, else the git commit of the source tree (with "-dirty" for uncommitted changes), else
# "unknown" (a source tree without git, such as a tarball). It lives in one generated source
# that is rewritten only when the id changes, so a new commit recompiles that file alone.
#
# Included from CMakeLists.txt: salvo_add_build_id(TARGET) adds the source to TARGET and a step
# that refreshes it before every build. Run as a script (cmake -P) it writes the source.

function(salvo_build_id_write source_dir given out)
  set(id "${given}")
  if(id STREQUAL "")
    find_package(Git QUIET)
    if(GIT_FOUND)
      execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${source_dir}" describe --always --dirty
                              --abbrev=12 --exclude=*
                      OUTPUT_VARIABLE id RESULT_VARIABLE rc ERROR_QUIET
                      OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(NOT rc EQUAL 0)
        set(id "")
      endif()
    endif()
  endif()
  # It goes into a string literal: letters, digits and . _ + - alone.
  string(REGEX REPLACE "[^A-Za-z0-9._+-]" "" id "${id}")
  if(id STREQUAL "")
    set(id "unknown")
  endif()
  set(text [=[// Made by cmake/BuildId.cmake; do not edit.
namespace engine {
extern const char* const kBuildId;
const char* const kBuildId = "@id@";
}  // namespace engine
]=])
  string(CONFIGURE "${text}" text @ONLY)
  if(EXISTS "${out}")
    file(READ "${out}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${out}" "${text}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  salvo_build_id_write("${SOURCE_DIR}" "${BUILD_ID}" "${OUT}")
  return()
endif()

set(SALVO_BUILD_ID "" CACHE STRING "The build's id in the log (default: the git commit)")

function(salvo_add_build_id target)
  set(out "${CMAKE_BINARY_DIR}/generated/BuildId.cpp")
  salvo_build_id_write("${CMAKE_SOURCE_DIR}" "${SALVO_BUILD_ID}" "${out}")
  add_custom_target(salvo_build_id
                    COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}"
                            "-DBUILD_ID=${SALVO_BUILD_ID}" "-DOUT=${out}"
                            -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
                    BYPRODUCTS "${out}"
                    COMMENT "" VERBATIM)
  target_sources(${target} PRIVATE "${out}")
  add_dependencies(${target} salvo_build_id)
endfunction()
