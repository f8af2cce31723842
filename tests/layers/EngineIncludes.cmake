# Checks that the engine cannot see the game: a source compiled with the engine's own include
# folders, definitions and options compiles with an engine header, and fails to find a game
# header however it is spelled (from the game's folder or from the repository root).
#
# Run by CTest: cmake -DCXX=... -DFLAGS=.../flags.cmake -DSOURCE_DIR=... -DWORK_DIR=... -P this

foreach(var CXX FLAGS SOURCE_DIR WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "EngineIncludes.cmake: ${var} is not set")
  endif()
endforeach()
include(${FLAGS})

include(${CMAKE_CURRENT_LIST_DIR}/CompileChecks.cmake)
layer_compile_flags(ENGINE_INCLUDES ENGINE_DEFINITIONS ENGINE_OPTIONS)

# Without this the failures below could come from wrong flags rather than the missing folder.
compile(EngineOnly "#include \"engine/Engine.h\"\n" result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "an engine-only source does not compile with the engine's flags:\n${output}")
endif()

# Any game header will do; taking one that exists keeps the check true when headers move.
file(GLOB_RECURSE game_headers RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h)
list(SORT game_headers)
list(LENGTH game_headers count)
if(count EQUAL 0)
  message(FATAL_ERROR "no game header found under ${SOURCE_DIR}/src")
endif()
list(GET game_headers 0 header)

set(n 0)
foreach(spelling "${header}" "src/${header}")
  math(EXPR n "${n} + 1")
  compile(EngineIncludesGame${n} "#include \"engine/Engine.h\"\n#include \"${spelling}\"\n" result
          output)
  expect_missing("${spelling}" "an engine source" "${result}" "${output}")
  message(STATUS "\"${spelling}\" is out of the engine's reach")
endforeach()
