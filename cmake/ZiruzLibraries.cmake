# With ZIRUZ_SHARED_LIBRARIES every static engine library is built as a shared one instead: the
# sanitizer build's test programs each linked the whole engine, which made most of its link time and
# of its size on disk. Test support libraries stay static, as they link GoogleTest, whose one copy
# must live in the program. With ZIRUZ_CHECK_LINKS a shared library may leave no symbol undefined:
# linked with only what it declares, it is the link check of that library.
if(NOT ZIRUZ_SHARED_LIBRARIES)
  return()
endif()

function(add_library name)
  set(arguments ${ARGN})
  list(LENGTH arguments count)
  if(count GREATER 0)
    list(GET arguments 0 type)
  endif()
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE folder)
  string(REPLACE "/" ";" parts "${folder}")
  if(NOT type STREQUAL "STATIC" OR "IMPORTED" IN_LIST arguments OR "TestSupport" IN_LIST parts OR "tests" IN_LIST parts
     OR "bench" IN_LIST parts OR "fuzz" IN_LIST parts)
    _add_library(${name} ${ARGN})
    return()
  endif()
  list(POP_FRONT arguments)
  _add_library(${name} SHARED ${arguments})
  if(ZIRUZ_CHECK_LINKS)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
