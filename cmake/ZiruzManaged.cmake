# Managed assemblies, compiled by Mono's mcs into Data/Managed.

# The runtime's code generation option that the engine starts it with (MonoRuntime.cpp) and that
# ahead-of-time images are compiled with: single-precision arithmetic rounds as the managed maths
# expects rather than staying float32.
set(ZIRUZ_MONO_OPTIMIZATION -O=-float32)

if(NOT ZIRUZ_BUILD_MANAGED)
  return()
endif()
find_program(MCS_EXECUTABLE mcs REQUIRED)
find_program(MONO_EXECUTABLE mono REQUIRED)
pkg_get_variable(MONO_PREFIX mono-2 prefix)
get_filename_component(ZIRUZ_MONO_GAC ${MONO_PREFIX}/lib/mono/gac REALPATH)

set(ZIRUZ_NUNIT_FRAMEWORK /usr/lib/cli/nunit.framework-2.6.3/nunit.framework.dll)
set(ZIRUZ_NUNIT_CONSOLE /usr/lib/nunit/nunit-console.exe)
# The managed declarations of the test host's own internal calls (tools/managed-test-host/
# ProbeCalls.txt), one file per area (PlayerProbe.cs ...), which test assemblies compile in.
set(ZIRUZ_PROBE_CALLS ${CMAKE_BINARY_DIR}/tools/managed-test-host/probe-calls)

# ziruz_add_assembly(<name> SOURCES ... [REFERENCES <assembly target or .dll path>...]
#                    [SYSTEM_REFERENCES System.Core ...] [UNSAFE] [FOLDER <dir>] [FILE_NAME <name>])
# Builds Data/Managed/<name>.dll and a target <name> for dependants. FOLDER builds it into a folder
# of its own instead, with a copy of each assembly target it references beside it, as the runtime
# loads them from one folder; FILE_NAME names the file when it is not the target's name.
function(ziruz_add_assembly name)
  cmake_parse_arguments(ARG "UNSAFE" "FOLDER;FILE_NAME" "SOURCES;REFERENCES;SYSTEM_REFERENCES" ${ARGN})
  set(folder ${ZIRUZ_MANAGED_DIR})
  if(ARG_FOLDER)
    set(folder ${ARG_FOLDER})
  endif()
  set(file_name ${name})
  if(ARG_FILE_NAME)
    set(file_name ${ARG_FILE_NAME})
  endif()
  set(out ${folder}/${file_name}.dll)
  set(sources)
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(abs ${src} ABSOLUTE)
    list(APPEND sources ${abs})
  endforeach()
  set(flags -nologo -target:library -debug -warnaserror+ -out:${out})
  if(ARG_UNSAFE)
    list(APPEND flags -unsafe)
  endif()
  set(deps)
  set(copies)
  set(copied)
  foreach(ref IN LISTS ARG_REFERENCES)
    if(TARGET ${ref})
      list(APPEND flags -r:${ZIRUZ_MANAGED_DIR}/${ref}.dll)
      list(APPEND deps ${ref} ${ZIRUZ_MANAGED_DIR}/${ref}.dll)
      if(ARG_FOLDER)
        list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy ${ZIRUZ_MANAGED_DIR}/${ref}.dll ${folder}/)
        list(APPEND copied ${folder}/${ref}.dll)
      endif()
    else()
      list(APPEND flags -r:${ref})
    endif()
  endforeach()
  foreach(ref IN LISTS ARG_SYSTEM_REFERENCES)
    list(APPEND flags -r:${ref}.dll)
  endforeach()
  add_custom_command(OUTPUT ${out}
    BYPRODUCTS ${copied}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    ${copies}
    COMMAND ${MCS_EXECUTABLE} ${flags} ${sources}
    DEPENDS ${sources} ${deps}
    COMMENT "Compiling ${file_name}.dll" VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${out})
endfunction()

# ziruz_compile_ahead_of_time(<target> ASSEMBLIES <assembly target>... LIBRARIES <class library>...)
# Ahead-of-time images (<name>.dll.so beside <name>.dll) of the assemblies the player loads, as the
# device runs its scripts compiled ahead of time: the runtime maps them in place of compiling each
# method on its first call, which was most of the script time of a level's first frame. The class
# libraries are copied from the runtime's assembly cache beside them with their own images, since the
# runtime looks for a library's image beside the file it loads. Each file lands whole under its name,
# as players and the packer may be loading from the folder meanwhile. The runtime passes over an image
# whose assembly or references have changed since, and compiles as before. Optimised builds only:
# debug builds keep the scripts to the JIT, which the managed tests run under.
function(ziruz_compile_ahead_of_time target)
  cmake_parse_arguments(ARG "" "" "ASSEMBLIES;LIBRARIES" ${ARGN})
  add_custom_target(${target} ALL)
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  set(assemblies)
  foreach(name IN LISTS ARG_ASSEMBLIES)
    list(APPEND assemblies ${ZIRUZ_MANAGED_DIR}/${name}.dll)
  endforeach()
  # The player's runtime stops its threads by signals (InitializeMono), so its code needs no polls
  # for the collector: compiled in the runtime's default mode, every method's entry and every loop
  # would test for one.
  set(aot_mode MONO_THREADS_SUSPEND=preemptive)
  set(images)
  foreach(name IN LISTS ARG_LIBRARIES)
    file(GLOB library ${ZIRUZ_MONO_GAC}/${name}/*/${name}.dll)
    list(LENGTH library found)
    if(NOT found EQUAL 1)
      message(FATAL_ERROR "The class library ${name} is not once in ${ZIRUZ_MONO_GAC}: ${library}")
    endif()
    set(out ${ZIRUZ_MANAGED_DIR}/${name})
    add_custom_command(OUTPUT ${out}.dll ${out}.dll.so
      COMMAND ${CMAKE_COMMAND} -E env ${aot_mode} ${MONO_EXECUTABLE} --aot=outfile=${out}.dll.so.part
              ${ZIRUZ_MONO_OPTIMIZATION} ${library} > /dev/null
      COMMAND ${CMAKE_COMMAND} -E copy ${library} ${out}.dll.part
      COMMAND ${CMAKE_COMMAND} -E rename ${out}.dll.part ${out}.dll
      COMMAND ${CMAKE_COMMAND} -E rename ${out}.dll.so.part ${out}.dll.so
      DEPENDS ${library}
      COMMENT "Compiling ${name}.dll ahead of time")
    list(APPEND images ${ZIRUZ_MANAGED_DIR}/${name}.dll.so)
  endforeach()
  # An image holds what it took from the assemblies it references, so each follows all of them. The
  # assemblies' own images keep their debug data, so that script stack traces still name source lines.
  foreach(name IN LISTS ARG_ASSEMBLIES)
    set(out ${ZIRUZ_MANAGED_DIR}/${name})
    add_custom_command(OUTPUT ${out}.dll.so
      COMMAND ${CMAKE_COMMAND} -E env ${aot_mode} MONO_PATH=${ZIRUZ_MANAGED_DIR} ${MONO_EXECUTABLE} --debug
              --aot=outfile=${out}.dll.so.part ${ZIRUZ_MONO_OPTIMIZATION} ${out}.dll > /dev/null
      COMMAND ${CMAKE_COMMAND} -E rename ${out}.dll.so.part ${out}.dll.so
      DEPENDS ${assemblies} ${ARG_ASSEMBLIES}
      COMMENT "Compiling ${name}.dll ahead of time")
    list(APPEND images ${ZIRUZ_MANAGED_DIR}/${name}.dll.so)
  endforeach()
  add_custom_target(${target}-images DEPENDS ${images})
  add_dependencies(${target} ${target}-images)
endfunction()

# ziruz_game_scripts(<source>...): sources of the game's scripts, Assembly-CSharp.dll, which
# game/CMakeLists.txt builds after every contributing folder.
function(ziruz_game_scripts)
  foreach(src IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY ZIRUZ_GAME_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
  endforeach()
endfunction()

# ziruz_firstpass_scripts(<source>...): sources of Assembly-CSharp-firstpass.dll, the plug-in code
# that the game's scripts are compiled against. The folders that contribute come before the one that
# builds it (services/bindings).
function(ziruz_firstpass_scripts)
  foreach(src IN LISTS ARGN)
    set_property(GLOBAL APPEND PROPERTY ZIRUZ_FIRSTPASS_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/${src})
  endforeach()
endfunction()

# Everything the managed tests run: their assemblies and the host (what scripts/test.sh builds in build/).
add_custom_target(ziruz_managed_tests)

# ziruz_add_managed_test(<assembly> [SANITIZED] [SOURCES ...] [REFERENCES ...] [ARGS ...] [FOLDER <dir>]
# [HOST <host>]): an NUnit test assembly, run as one CTest test inside the managed test host (or the
# host named, PublisherServicesTestHost for the real publisher services), so its tests reach
# native code; ARGS go to the NUnit console. SANITIZED labels it "sanitized" too: the sanitizer build
# (build-sanitize/) runs it under AddressSanitizer and UndefinedBehaviorSanitizer. FOLDER runs it
# from a managed folder of its own (see ziruz_add_assembly).
function(ziruz_add_managed_test name)
  if(NOT ZIRUZ_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "SANITIZED" "FOLDER;HOST" "SOURCES;REFERENCES;SYSTEM_REFERENCES;ARGS" ${ARGN})
  if(NOT ARG_HOST)
    set(ARG_HOST ManagedTestHost)
  endif()
  set(folder ${ZIRUZ_MANAGED_DIR})
  set(folder_option)
  if(ARG_FOLDER)
    set(folder ${ARG_FOLDER})
    set(folder_option FOLDER ${ARG_FOLDER})
  endif()
  ziruz_add_assembly(${name} SOURCES ${ARG_SOURCES}
    REFERENCES ${ZIRUZ_NUNIT_FRAMEWORK} ${ARG_REFERENCES}
    SYSTEM_REFERENCES ${ARG_SYSTEM_REFERENCES} ${folder_option})
  add_dependencies(${name} ${ARG_HOST})
  add_dependencies(ziruz_managed_tests ${name})
  add_test(NAME ${name}
    COMMAND ${ARG_HOST} ${folder}/${name}.dll ${ARG_ARGS}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES LABELS managed TIMEOUT 600)
  # The game's settings and save live in the user's data folder: each assembly gets one of its own,
  # away from the user's and from the assemblies running beside it.
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
               "XDG_DATA_HOME=set:${CMAKE_BINARY_DIR}/user-data/${name}")
  if(ARG_SANITIZED)
    set_property(TEST ${name} APPEND PROPERTY LABELS sanitized)
  endif()
  if(ZIRUZ_SANITIZE)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ZIRUZ_RUNTIME_SANITIZER_ENVIRONMENT}")
  endif()
endfunction()
