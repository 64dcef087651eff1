# With ZIRUZ_SHARED_LIBRARIES every static engine library is built as a shared one instead: the
# sanitizer build's test programs each linked the whole engine, which made most of its link time and
# of its size on disk. Test support libraries stay static, as they link GoogleTest, whose one copy
# must live in the program. With ZIRUZ_CHECK_LINKS a shared library may leave no symbol undefined:
# linked with what a static link of it brings (ziruz_link_shared_as_static), it is the library's
# link check.
if(NOT ZIRUZ_SHARED_LIBRARIES)
  return()
endif()

function(add_library name)
  set(arguments ${ARGN})
  set(type STATIC)
  list(LENGTH arguments count)
  if(count GREATER 0)
    list(GET arguments 0 first)
    # A library of no type named is a static one.
    if(first MATCHES "^(STATIC|SHARED|MODULE|OBJECT|INTERFACE|UNKNOWN|ALIAS)$")
      set(type ${first})
      list(POP_FRONT arguments)
    endif()
  endif()
  cmake_path(RELATIVE_PATH CMAKE_CURRENT_SOURCE_DIR BASE_DIRECTORY ${PROJECT_SOURCE_DIR}
             OUTPUT_VARIABLE folder)
  string(REPLACE "/" ";" parts "${folder}")
  if(NOT type STREQUAL "STATIC" OR "IMPORTED" IN_LIST arguments OR "TestSupport" IN_LIST parts
     OR "tests" IN_LIST parts OR "bench" IN_LIST parts OR "fuzz" IN_LIST parts)
    _add_library(${name} ${ARGN})
    return()
  endif()
  # Compiled as the static library would be: no export macro.
  _add_library(${name} SHARED ${arguments})
  set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
  if(ZIRUZ_CHECK_LINKS)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# ziruz_link_shared_as_static(<target>...): links each shared library with what a static link of it
# would bring, the libraries its own libraries link privately included, so that it leaves undefined
# exactly what its link check would. Called once every target is known.
function(ziruz_link_shared_as_static)
  foreach(library IN LISTS ARGN)
    get_target_property(type ${library} TYPE)
    if(NOT type STREQUAL "SHARED_LIBRARY")
      continue()
    endif()
    ziruz_walk_links(${library} ALL reached)
    set(extra)
    foreach(dep IN LISTS reached)
      if(TARGET ${dep})
        get_target_property(dep_type ${dep} TYPE)
        # An object library's objects would be linked in again.
        if(dep_type STREQUAL "OBJECT_LIBRARY")
          continue()
        endif()
      elseif(dep MATCHES "::")
        # A package target found in a folder of its own is out of reach here.
        continue()
      endif()
      list(APPEND extra ${dep})
    endforeach()
    # Link only: the library compiles with what it declares.
    list(TRANSFORM extra REPLACE "^(.+)$" "$<LINK_ONLY:\\1>")
    if(extra)
      target_link_libraries(${library} PRIVATE ${extra})
    endif()
  endforeach()
endfunction()
