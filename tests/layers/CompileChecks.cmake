# What the include checks share: compiling a small source with one library's own include folders,
# definitions and options, and telling a missing header from any other failure.
#
# layer_compile_flags(INCLUDES DEFINITIONS OPTIONS) sets `args`; compile(NAME TEXT RESULT OUTPUT)
# compiles TEXT in WORK_DIR; expect_missing(SPELLING WHO RESULT OUTPUT) fails unless that compile
# failed for want of the file SPELLING itself.

macro(layer_compile_flags includes definitions options)
  set(args ${${options}})
  # The compiler's own folders stay out, as in the build: naming them again breaks #include_next.
  set(_includes ${${includes}})
  list(REMOVE_DUPLICATES _includes)
  list(REMOVE_ITEM _includes ${IMPLICIT_INCLUDES})
  foreach(dir ${_includes})
    list(APPEND args -I${dir})
  endforeach()
  foreach(def ${${definitions}})
    list(APPEND args -D${def})
  endforeach()
  list(APPEND args -fsyntax-only)
  file(MAKE_DIRECTORY ${WORK_DIR})
endmacro()

function(compile name text out_result out_output)
  set(source ${WORK_DIR}/${name}.cpp)
  file(WRITE ${source} "${text}")
  execute_process(COMMAND ${CXX} ${args} ${source} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

function(expect_missing spelling who result output)
  if(result EQUAL 0)
    message(FATAL_ERROR "${who} can include \"${spelling}\"")
  endif()
  # The header itself must be missing (GCC, then Clang), not one it includes in turn.
  string(FIND "${output}" "${spelling}: No such file" gcc_missing)
  string(FIND "${output}" "'${spelling}' file not found" clang_missing)
  if(gcc_missing EQUAL -1 AND clang_missing EQUAL -1)
    message(FATAL_ERROR "including \"${spelling}\" failed, but not for want of the file:\n${output}")
  endif()
endfunction()
