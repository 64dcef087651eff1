# ziruz_batch_sources(): called once every target is known. With ZIRUZ_UNITY_BUILD each library and
# program compiles its sources in batches; the benchmarks and fuzz targets, which CI builds once or
# not at all, a source at a time.
function(ziruz_batch_sources)
  if(NOT ZIRUZ_UNITY_BUILD)
    return()
  endif()
  ziruz_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    get_target_property(folder ${target} SOURCE_DIR)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
    string(REPLACE "/" ";" parts "${folder}")
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR imported
       OR "bench" IN_LIST parts OR "fuzz" IN_LIST parts)
      continue()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endforeach()
endfunction()
