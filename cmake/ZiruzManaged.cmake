# Managed assemblies, compiled by Mono's mcs into Data/Managed.
if(NOT ZIRUZ_BUILD_MANAGED)
  return()
endif()
find_program(MCS_EXECUTABLE mcs REQUIRED)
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

# ziruz_add_managed_test(<assembly> [SANITIZED] [SOURCES ...] [REFERENCES ...] [ARGS ...] [FOLDER <dir>]):
# an NUnit test assembly, run as one CTest test inside the managed test host, so its tests reach
# native code; ARGS go to the NUnit console. SANITIZED labels it "sanitized" too: the sanitizer build
# (build-sanitize/) runs it under AddressSanitizer and UndefinedBehaviorSanitizer. FOLDER runs it
# from a managed folder of its own (see ziruz_add_assembly).
function(ziruz_add_managed_test name)
  if(NOT ZIRUZ_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "SANITIZED" "FOLDER" "SOURCES;REFERENCES;SYSTEM_REFERENCES;ARGS" ${ARGN})
  set(folder ${ZIRUZ_MANAGED_DIR})
  set(folder_option)
  if(ARG_FOLDER)
    set(folder ${ARG_FOLDER})
    set(folder_option FOLDER ${ARG_FOLDER})
  endif()
  ziruz_add_assembly(${name} SOURCES ${ARG_SOURCES}
    REFERENCES ${ZIRUZ_NUNIT_FRAMEWORK} ${ARG_REFERENCES}
    SYSTEM_REFERENCES ${ARG_SYSTEM_REFERENCES} ${folder_option})
  add_dependencies(${name} ManagedTestHost)
  add_dependencies(ziruz_managed_tests ${name})
  add_test(NAME ${name}
    COMMAND ManagedTestHost ${folder}/${name}.dll ${ARG_ARGS}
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
