# Checks that a floor of the game cannot see the libraries under the engine: a source compiled
# with the floor's own include folders, definitions and options fails on an SDL, SDL_mixer,
# Box2D, FFmpeg or libcurl header, for want of the file or on the fence's stand-in.
#
# Run by CTest: cmake -DCXX=... -DFLAGS=.../flags.cmake -DWORK_DIR=... -P this

foreach(var CXX FLAGS WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "ThirdPartyIncludes.cmake: ${var} is not set")
  endif()
endforeach()
include(${FLAGS})

include(${CMAKE_CURRENT_LIST_DIR}/CompileChecks.cmake)
layer_compile_flags(FLOOR_INCLUDES FLOOR_DEFINITIONS FLOOR_OPTIONS)

# Without this the failures below could come from wrong flags: the engine's public headers do
# compile, and they pull in none of the libraries.
compile(EngineHeaders "#include \"engine/Engine.h\"\n#include \"engine/physics/Physics2D.h\"\n#include \"engine/audio/MixerAudioBackend.h\"\n#include \"engine/render/WindowBackend.h\"\n" result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the engine's public headers do not compile with the floor's flags:\n${output}")
endif()

set(n 0)
foreach(header SDL.h SDL_mixer.h SDL2/SDL.h box2d/box2d.h libavcodec/avcodec.h
        libavformat/avformat.h libswscale/swscale.h curl/curl.h)
  math(EXPR n "${n} + 1")
  compile(ThirdParty${n} "#include <${header}>\n" result output)
  if(result EQUAL 0)
    message(FATAL_ERROR "a source of this floor can include <${header}>")
  endif()
  string(FIND "${output}" "${header}: No such file" gcc_missing)
  string(FIND "${output}" "'${header}' file not found" clang_missing)
  string(FIND "${output}" "belongs to the engine" fenced)
  if(gcc_missing EQUAL -1 AND clang_missing EQUAL -1 AND fenced EQUAL -1)
    message(FATAL_ERROR "including <${header}> failed, but not for want of it:\n${output}")
  endif()
  message(STATUS "<${header}> is out of this floor's reach")
endforeach()
