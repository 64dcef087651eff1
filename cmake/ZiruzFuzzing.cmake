# Fuzz targets are built by clang with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
# The usual build (g++) builds them in a nested clang build of this same tree (fuzz-build/, only the
# fuzz targets and what they link) and runs each one as a CTest test labelled "fuzz": briefly in
# scripts/test.sh, longer in scripts/fuzz.sh. The nested build runs a parallel build of its own, so
# it is not part of the outer build's default target: build ziruz_fuzz_build after the rest.
option(ZIRUZ_FUZZ "This build compiles the fuzz targets only, with clang and libFuzzer" OFF)
option(ZIRUZ_BUILD_FUZZERS "Build the fuzz targets in a nested clang build and run them as tests" ON)
set(ZIRUZ_FUZZ_SECONDS 10 CACHE STRING "Seconds each fuzz test runs")
# A fixed seed keeps a test's search the same from run to run, so a finding that comes only now and
# then never fails an unrelated change; 0 draws a new seed each run, as scripts/fuzz.sh does.
set(ZIRUZ_FUZZ_SEED 1 CACHE STRING "The fuzz tests' random seed (0: a new one each run)")
# The brief runs of scripts/test.sh pass -O0: it compiles the nested build in half the time, and
# -O2 runs about twice the inputs a second, which the long runs of scripts/fuzz.sh want.
set(ZIRUZ_FUZZ_OPTIMIZATION -O2 CACHE STRING "Optimization level of the fuzz targets and what they link")

if(ZIRUZ_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZIRUZ_FUZZ needs clang (libFuzzer)")
  endif()
  # Findings need files and lines only, as the sanitizers' reports do.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer ${ZIRUZ_FUZZ_OPTIMIZATION} -g1)
  add_link_options(-fsanitize=address,undefined)
  add_custom_target(ziruz_fuzzers)
elseif(ZIRUZ_BUILD_FUZZERS AND ZIRUZ_BUILD_TESTS AND ZIRUZ_BUILD_CPP_TESTS)
  find_program(ZIRUZ_CLANG_CXX NAMES clang++ clang++-14 REQUIRED)
  find_program(ZIRUZ_CLANG_C NAMES clang clang-14 REQUIRED)
  include(ExternalProject)
  ExternalProject_Add(ziruz_fuzz_build
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz-build
    CMAKE_GENERATOR Ninja
    CMAKE_ARGS -DCMAKE_C_COMPILER=${ZIRUZ_CLANG_C} -DCMAKE_CXX_COMPILER=${ZIRUZ_CLANG_CXX}
               -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZIRUZ_FUZZ=ON -DZIRUZ_SANITIZE=OFF
               -DZIRUZ_FUZZ_OPTIMIZATION=${ZIRUZ_FUZZ_OPTIMIZATION}
               -DZIRUZ_BUILD_TESTS=OFF -DZIRUZ_BUILD_MANAGED=OFF -DZIRUZ_BUILD_BENCHMARKS=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ziruz_fuzzers
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    EXCLUDE_FROM_ALL ON
    USES_TERMINAL_BUILD ON)
endif()

# ziruz_add_fuzzer(<name> SOURCES ... LIBS ... SEEDS <dir>... [DICTIONARY <file>] [MAX_LEN <bytes>]
# [ENVIRONMENT <NAME=value>...]): a libFuzzer target, run as a test for ZIRUZ_FUZZ_SECONDS from the
# seed folders, with inputs of up to MAX_LEN bytes when given (libFuzzer's own cap otherwise) and the
# environment's further variables. New inputs go to a corpus folder in the build, crashes beside it.
# Every input a target ever crashed on is kept in regressions/<name>/ beside its sources: the test
# runs them all with the seeds before it searches.
function(ziruz_add_fuzzer name)
  cmake_parse_arguments(ARG "" "DICTIONARY;MAX_LEN" "SOURCES;LIBS;SEEDS;ENVIRONMENT" ${ARGN})
  if(ZIRUZ_FUZZ)
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    add_dependencies(ziruz_fuzzers ${name})
  elseif(TARGET ziruz_fuzz_build)
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
    file(MAKE_DIRECTORY ${corpus})
    set(options -max_total_time=${ZIRUZ_FUZZ_SECONDS} -seed=${ZIRUZ_FUZZ_SEED} -timeout=10 -rss_limit_mb=2048
                -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/${name}-)
    set(regressions ${CMAKE_CURRENT_SOURCE_DIR}/regressions/${name})
    # Listed so that a regression input added later configures the test again.
    file(GLOB regression_inputs CONFIGURE_DEPENDS ${regressions}/*)
    if(regression_inputs)
      list(APPEND ARG_SEEDS ${regressions})
    endif()
    if(ARG_DICTIONARY)
      list(APPEND options -dict=${ARG_DICTIONARY})
    endif()
    if(ARG_MAX_LEN)
      list(APPEND options -max_len=${ARG_MAX_LEN})
    endif()
    add_test(NAME ${name}
             COMMAND ${CMAKE_BINARY_DIR}/fuzz-build/fuzz/${name} ${options} ${corpus} ${ARG_SEEDS})
    math(EXPR timeout "${ZIRUZ_FUZZ_SECONDS} + 120")
    set(environment "ASAN_OPTIONS=quarantine_size_mb=64:${ZIRUZ_LEAK_CHECK_ASAN_OPTIONS}" ${ARG_ENVIRONMENT})
    # Freed blocks wait in AddressSanitizer's quarantine, which the memory limit counts: a search that
    # frees large pictures over and over would reach the limit with almost nothing live.
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT ${timeout}
      ENVIRONMENT "${environment}")
  endif()
endfunction()
