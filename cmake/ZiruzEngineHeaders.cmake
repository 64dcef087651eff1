# The standard library's headers took about half of an engine source's compile (its own code and
# the engine's headers the other half): every C++ library compiles them from one precompiled header
# made once per build folder. Every engine source includes what it uses all the same; the header
# only spares the compiler reading the standard's again.
set(ZIRUZ_ENGINE_HEADERS <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <cstdarg>
    <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <fstream> <functional> <iterator> <limits>
    <list> <map> <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string> <thread>
    <unordered_map> <unordered_set> <utility> <vector>)

# ziruz_share_engine_headers(): called once every library is known. As with the test programs'
# header, the header is valid only with the options it was made with: a library that sets compile
# options or a symbol visibility of its own, is passed options by what it links or compiles C
# compiles the headers itself, and so does a source with options of its own.
function(ziruz_share_engine_headers)
  ziruz_collect_targets(${PROJECT_SOURCE_DIR} targets)
  add_library(ZiruzEngineHeaders STATIC ${PROJECT_SOURCE_DIR}/cmake/EngineHeaders.cpp)
  target_precompile_headers(ZiruzEngineHeaders PRIVATE ${ZIRUZ_ENGINE_HEADERS})
  get_target_property(shared_options ZiruzEngineHeaders COMPILE_OPTIONS)
  # The libraries that use threads compile with -pthread, which the header must match (clang refuses
  # it otherwise, and the C library's headers ask for the _REENTRANT it defines): every library that
  # shares the header compiles with it; it changes nothing else in today's C library.
  target_compile_options(ZiruzEngineHeaders PRIVATE -pthread)
  # Built by clang, the header keeps the header files' times out, or the compiler cache could not
  # keep the compiles that use it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(ZiruzEngineHeaders PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(NOT type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$" OR imported)
      continue()
    endif()
    ziruz_fits_shared_header(${target} "${shared_options}" fits)
    get_target_property(sources ${target} SOURCES)
    set(cxx_sources ${sources})
    list(FILTER cxx_sources INCLUDE REGEX "\\.(cpp|cc)$")
    if(NOT fits OR NOT cxx_sources)
      continue()
    endif()
    target_precompile_headers(${target} REUSE_FROM ZiruzEngineHeaders)
    target_compile_options(${target} PRIVATE -pthread)
    get_target_property(folder ${target} SOURCE_DIR)
    foreach(source IN LISTS cxx_sources)
      get_source_file_property(source_options ${source} DIRECTORY ${folder} COMPILE_OPTIONS)
      if(source_options)
        set_source_files_properties(${source} DIRECTORY ${folder} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
  endforeach()
endfunction()

# ziruz_fits_shared_header(<target> <options> <out>): whether the target may compile with a shared
# precompiled header made with <options>: it has no header of its own, sets no compile options,
# flags or symbol visibility of its own, is passed no options by what it links, and compiles no C.
function(ziruz_fits_shared_header target shared_options out)
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  get_target_property(options ${target} COMPILE_OPTIONS)
  get_target_property(flags ${target} COMPILE_FLAGS)
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  # Options a linked library passes on count as the target's own.
  ziruz_include_dependencies(${target} libraries)
  foreach(library IN LISTS libraries)
    get_target_property(passed ${library} INTERFACE_COMPILE_OPTIONS)
    if(passed)
      set(flags ${passed})
    endif()
  endforeach()
  get_target_property(c_sources ${target} SOURCES)
  list(FILTER c_sources INCLUDE REGEX "\\.c$")
  if(own OR reused OR flags OR visibility OR c_sources OR NOT "${options}" STREQUAL "${shared_options}")
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()
