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

set(args ${ENGINE_OPTIONS})
# The compiler's own folders stay out, as in the build: naming them again breaks #include_next.
list(REMOVE_DUPLICATES ENGINE_INCLUDES)
list(REMOVE_ITEM ENGINE_INCLUDES ${IMPLICIT_INCLUDES})
foreach(dir ${ENGINE_INCLUDES})
  list(APPEND args -I${dir})
endforeach()
foreach(def ${ENGINE_DEFINITIONS})
  list(APPEND args -D${def})
endforeach()
list(APPEND args -fsyntax-only)

file(MAKE_DIRECTORY ${WORK_DIR})

function(compile name text out_result out_output)
  set(source ${WORK_DIR}/${name}.cpp)
  file(WRITE ${source} "${text}")
  execute_process(COMMAND ${CXX} ${args} ${source} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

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
  if(result EQUAL 0)
    message(FATAL_ERROR "an engine source can include the game header \"${spelling}\"")
  endif()
  # The header itself must be missing (GCC, then Clang), not one it includes in turn.
  string(FIND "${output}" "${spelling}: No such file" gcc_missing)
  string(FIND "${output}" "'${spelling}' file not found" clang_missing)
  if(gcc_missing EQUAL -1 AND clang_missing EQUAL -1)
    message(FATAL_ERROR "including \"${spelling}\" failed, but not for want of the file:\n${output}")
  endif()
  message(STATUS "\"${spelling}\" is out of the engine's reach")
endforeach()
