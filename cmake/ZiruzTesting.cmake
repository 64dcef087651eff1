# Test and benchmark programs of an area.
if(ZIRUZ_BUILD_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  # The threaded test programs, which the ThreadSanitizer build (build-tsan/) builds alone.
  add_custom_target(ziruz_threaded_tests)
endif()
if(ZIRUZ_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# AddressSanitizer's options of every test that checks leaks. The leak check follows no thread-local
# block that the runtime hands out to a library opened at run time: the runtime's reading of one
# that the allocator placed 16 bytes past a page's start takes the allocator's own header for a
# block's bounds, and the check's scan of that range crashes ("Tracer caught signal 11") at the
# exit. Such a block is a heap block that the thread's own block table holds, so the check still
# reaches it. The fuzz targets' leak checks (cmake/ZiruzFuzzing.cmake) take the same option.
set(ZIRUZ_LEAK_CHECK_ASAN_OPTIONS "intercept_tls_get_addr=0")
set(ZIRUZ_ASAN_OPTIONS "detect_leaks=1:abort_on_error=1:${ZIRUZ_LEAK_CHECK_ASAN_OPTIONS}")
# The sanitizers' settings of a test that starts the GL driver, the player or fontconfig, whose leaks
# cmake/leaks.supp suppresses and whose driver's own races cmake/tsan.supp.
set(ZIRUZ_UBSAN_SUPPRESSIONS "${CMAKE_CURRENT_LIST_DIR}/ubsan.supp")
set(ZIRUZ_SUPPRESSING_SANITIZER_ENVIRONMENT
    "UBSAN_OPTIONS=print_stacktrace=1;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/leaks.supp:print_suppressions=0;TSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/tsan.supp")
# The environment of a program that embeds the script runtime, a test's or a build step's (the list
# suits CTest's ENVIRONMENT and `cmake -E env` alike): the runtime turns null dereferences into
# exceptions through SIGSEGV, which AddressSanitizer must leave to it.
set(ZIRUZ_RUNTIME_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=${ZIRUZ_ASAN_OPTIONS}:handle_segv=0;${ZIRUZ_SUPPRESSING_SANITIZER_ENVIRONMENT}")

# ziruz_add_gtest(<name> [OBJECT_MODEL] [THREADED] [GL] [SYSTEM_FONTS] [XVFB] SOURCES ... LIBS ...): one GoogleTest
# program, run as one CTest test; its own output names every failing case. OBJECT_MODEL gives it the
# shared main that starts the object model once, with the program's own classes. THREADED labels it
# "threads", so it also runs under ThreadSanitizer. GL says it starts the GL driver and SYSTEM_FONTS
# that it looks up the system's fonts with fontconfig: the leaks of both are suppressed. XVFB runs it
# on a virtual X server of its own (Debian's xvfb), for what needs a display (the web view); the
# leaks of GTK and WebKit are not the program's and go unchecked, nor the type check that
# cmake/ubsan.supp names.
function(ziruz_add_gtest name)
  if(NOT ZIRUZ_BUILD_TESTS OR NOT ZIRUZ_BUILD_CPP_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "OBJECT_MODEL;THREADED;GL;SYSTEM_FONTS;XVFB" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_OBJECT_MODEL)
    set(main ZiruzObjectModelTestMain)
  else()
    set(main GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock ${main})
  set_property(GLOBAL APPEND PROPERTY ZIRUZ_GTEST_PROGRAMS ${name})
  if(ARG_XVFB)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/with-xvfb.py $<TARGET_FILE:${name}>)
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  # Every run takes the cases in a new order (the seed is printed), so a case that leans on the one
  # before it fails.
  if(ARG_XVFB)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
      "GTEST_SHUFFLE=1;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:suppressions=${ZIRUZ_UBSAN_SUPPRESSIONS}")
  elseif(ARG_GL OR ARG_SYSTEM_FONTS)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT
      "GTEST_SHUFFLE=1;ASAN_OPTIONS=${ZIRUZ_ASAN_OPTIONS};${ZIRUZ_SUPPRESSING_SANITIZER_ENVIRONMENT}")
  else()
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "GTEST_SHUFFLE=1;ASAN_OPTIONS=${ZIRUZ_ASAN_OPTIONS};UBSAN_OPTIONS=print_stacktrace=1")
  endif()
  if(ARG_THREADED)
    set_tests_properties(${name} PROPERTIES LABELS threads)
    add_dependencies(ziruz_threaded_tests ${name})
  endif()
endfunction()

# ziruz_add_benchmark(<name> SOURCES ... LIBS ...): a Google Benchmark program, built only on request.
function(ziruz_add_benchmark name)
  if(NOT ZIRUZ_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# ziruz_add_managed_benchmark(name SOURCES ... MANAGED_SOURCES ... REFERENCES ... [SYSTEM_REFERENCES ...]
#   [DATA descriptions [SOUNDS list] [SCRIPTS ...] [DATA_DEPENDS ...] | APP_OF benchmark] [LIBS ...]): a
# benchmark with its managed assembly <name>Managed, whose folder the program is told. With DATA it
# runs in the player on the application folder <name>-player packed from the descriptions by
# <name>-data; with APP_OF, on that of another benchmark of the same folder. A build without the
# managed assemblies only compiles the program, as a check.
function(ziruz_add_managed_benchmark name)
  if(NOT ZIRUZ_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DATA;SOUNDS;APP_OF"
    "SOURCES;MANAGED_SOURCES;REFERENCES;SYSTEM_REFERENCES;SCRIPTS;DATA_DEPENDS;LIBS" ${ARGN})
  set(owner ${name})
  if(ARG_APP_OF)
    set(owner ${ARG_APP_OF})
  endif()
  set(app ${CMAKE_CURRENT_BINARY_DIR}/${owner}-player)
  set(data ${owner}-data)
  if(ZIRUZ_BUILD_MANAGED)
    ziruz_add_assembly(${name}Managed SOURCES ${ARG_MANAGED_SOURCES} REFERENCES ${ARG_REFERENCES}
      SYSTEM_REFERENCES ${ARG_SYSTEM_REFERENCES})
    if(ARG_DATA)
      set(packing)
      if(ARG_SOUNDS)
        list(APPEND packing SOUNDS ${ARG_SOUNDS})
      endif()
      if(ARG_SCRIPTS)
        list(APPEND packing SCRIPTS ${ARG_SCRIPTS})
      endif()
      if(ARG_DATA_DEPENDS)
        list(APPEND packing DEPENDS ${ARG_DATA_DEPENDS})
      endif()
      ziruz_pack_player_data(${data} ${app} ${ARG_DATA} ${packing})
    endif()
  endif()
  set(libs ${ARG_LIBS})
  set(definitions ZIRUZ_MANAGED_DIR="${ZIRUZ_MANAGED_DIR}")
  set(depends ${name}Managed)
  if(ARG_DATA OR ARG_APP_OF)
    set(libs ZiruzPlayerBench ${ARG_LIBS})
    list(APPEND definitions ZIRUZ_BENCH_APP="${app}")
    list(APPEND depends ${data})
  endif()
  ziruz_add_benchmark(${name} SOURCES ${ARG_SOURCES} LIBS ${libs})
  target_compile_definitions(${name} PRIVATE ${definitions})
  if(TARGET ${name}Managed)
    add_dependencies(${name} ${depends})
  endif()
endfunction()

# ziruz_share_test_headers(): every test program compiles the test framework's headers, which took
# about a third of a test source's compile, from one precompiled header made once per build folder.
# The header is valid only with the options it was made with: a program that sets compile options
# of its own, or links a library that passes some on, compiles the headers itself. Called once every
# test program is known.
function(ziruz_share_test_headers)
  get_property(programs GLOBAL PROPERTY ZIRUZ_GTEST_PROGRAMS)
  if(NOT programs)
    return()
  endif()
  add_executable(ZiruzTestHeaders ${PROJECT_SOURCE_DIR}/cmake/TestHeaders.cpp)
  get_target_property(shared_options ZiruzTestHeaders COMPILE_OPTIONS)
  target_link_libraries(ZiruzTestHeaders PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_precompile_headers(ZiruzTestHeaders PRIVATE <gtest/gtest.h> <gmock/gmock.h> ${ZIRUZ_ENGINE_HEADERS})
  # The C library's headers ask whether _REENTRANT is defined, as the programs that link SDL2 have it
  # (it changes nothing in today's C library): every program defines it, so that one header fits all.
  target_compile_definitions(ZiruzTestHeaders PRIVATE _REENTRANT)
  set_target_properties(ZiruzTestHeaders PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-headers)
  # Built by clang, the header keeps the header files' times out, or the compiler cache could not
  # keep the compiles that use it.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_compile_options(ZiruzTestHeaders PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  foreach(program IN LISTS programs)
    ziruz_fits_shared_header(${program} "${shared_options}" fits)
    if(fits)
      target_precompile_headers(${program} REUSE_FROM ZiruzTestHeaders)
      target_compile_definitions(${program} PRIVATE _REENTRANT)
    endif()
  endforeach()
endfunction()
