# Checks that one floor of the game cannot see the floors above it: a source compiled with the
# floor's own include folders, definitions and options compiles with one of its own headers, and
# fails to find a header of each folder above it however it is spelled (from the game's folder or
# from the repository root).
#
# Run by CTest: cmake -DCXX=... -DFLAGS=.../flags.cmake -DSOURCE_DIR=... -DWORK_DIR=...
#   -DOWN=content,progress -DABOVE=src/flow,src/scenes,dev -P this

foreach(var CXX FLAGS SOURCE_DIR WORK_DIR OWN ABOVE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "GameIncludes.cmake: ${var} is not set")
  endif()
endforeach()
include(${FLAGS})
string(REPLACE "," ";" OWN "${OWN}")
string(REPLACE "," ";" ABOVE "${ABOVE}")

include(${CMAKE_CURRENT_LIST_DIR}/CompileChecks.cmake)
layer_compile_flags(FLOOR_INCLUDES FLOOR_DEFINITIONS FLOOR_OPTIONS)

# Any header of a folder will do; taking one that exists keeps the check true when headers move.
function(first_header folder out)
  file(GLOB headers RELATIVE ${SOURCE_DIR}/${folder} ${SOURCE_DIR}/${folder}/*.h)
  list(SORT headers)
  list(LENGTH headers count)
  if(count EQUAL 0)
    message(FATAL_ERROR "no header found in ${SOURCE_DIR}/${folder}")
  endif()
  list(GET headers 0 header)
  set(${out} ${header} PARENT_SCOPE)
endfunction()

# Without this the failures below could come from wrong flags rather than a missing folder.
set(own_text "")
foreach(folder ${OWN})
  first_header(src/${folder} header)
  string(APPEND own_text "#include \"${folder}/${header}\"\n")
endforeach()
compile(Own "${own_text}" result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the floor's own headers do not compile with its flags:\n${output}")
endif()

set(n 0)
foreach(folder ${ABOVE})
  first_header(${folder} header)
  get_filename_component(name ${folder} NAME)
  set(spellings "${name}/${header}" "${folder}/${header}")
  list(REMOVE_DUPLICATES spellings)
  foreach(spelling ${spellings})
    math(EXPR n "${n} + 1")
    # Alone in the source, so a failure stops at this include without reading anything else.
    compile(Above${n} "#include \"${spelling}\"\n" result output)
    expect_missing("${spelling}" "a source of this floor" "${result}" "${output}")
    message(STATUS "\"${spelling}\" is out of this floor's reach")
  endforeach()
endforeach()
