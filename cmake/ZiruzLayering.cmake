# The layers as the build declares them, checked three ways by ziruz_check_layers():
# - the test IncludeCheck runs scripts/check-includes.py over layering/<target>.txt, which the
#   configure step writes: the files a target compiles and the targets whose headers it may include
#   (what it links, and what those pass on publicly);
# - the test LayerCheck runs scripts/check-layers.py over the same files and cmake/Layers.txt: no
#   target links one of a higher layer and the folders reach one another only where allowed; it
#   writes the page layers.md (layer, folders, targets) into the build folder; GameFolderCheck
#   holds the game's script folders to their order (game/FolderOrder.txt) likewise;
# - with ZIRUZ_CHECK_LINKS, every library is linked whole into a shared object that may leave no
#   symbol undefined, with only what the library declares, so an undeclared dependency fails the
#   build (one configuration of scripts/test.sh checks it).

# The libraries <target> names itself, public or private, into <out>.
function(ziruz_named_links target out)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(links ${target} LINK_LIBRARIES)
  endif()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# ziruz_walk_links(<target> <PUBLIC|ALL> <out>): every library <target> reaches from what it names
# itself, each once, in the order first reached, into <out>. Each project target passes on what it
# links publicly (PUBLIC: whose headers a dependant may include) or all it links (ALL: what a static
# link of it brings); imported targets and plain library names are listed but not followed.
function(ziruz_walk_links target follow out)
  set(seen)
  ziruz_named_links(${target} pending)
  while(pending)
    list(POP_FRONT pending dep)
    if(dep IN_LIST seen OR dep MATCHES "^\\$<")
      continue()
    endif()
    list(APPEND seen ${dep})
    if(NOT TARGET "${dep}")
      continue()
    endif()
    get_target_property(imported ${dep} IMPORTED)
    if(imported)
      continue()
    elseif(follow STREQUAL "ALL")
      ziruz_named_links(${dep} next)
    else()
      get_target_property(next ${dep} INTERFACE_LINK_LIBRARIES)
    endif()
    if(next)
      # Each dependency is queued once, not again for every target that passes it on.
      list(APPEND pending ${next})
      list(REMOVE_DUPLICATES pending)
      list(REMOVE_ITEM pending ${seen})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The project targets whose headers <target> may include, into <out>. A private dependency of a
# static library reaches its dependants only at link time.
function(ziruz_include_dependencies target out)
  ziruz_walk_links(${target} PUBLIC reached)
  set(deps)
  foreach(dep IN LISTS reached)
    if(TARGET "${dep}")
      get_target_property(imported ${dep} IMPORTED)
      if(NOT imported)
        list(APPEND deps ${dep})
      endif()
    endif()
  endforeach()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

function(ziruz_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    ziruz_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(ziruz_write_layering targets)
  set(layering ${CMAKE_BINARY_DIR}/layering)
  file(REMOVE_RECURSE ${layering})
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "LIBRARY|EXECUTABLE")
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    set(text "folder ${folder}\n")
    get_target_property(sources ${target} SOURCES)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(sources ${target} INTERFACE_SOURCES)
    endif()
    foreach(source IN LISTS sources)
      # Generated files and object lists are not ours to check.
      if(source MATCHES "^\\$<")
        continue()
      endif()
      if(NOT IS_ABSOLUTE ${source})
        set(source ${folder}/${source})
      endif()
      cmake_path(NORMAL_PATH source)
      cmake_path(IS_PREFIX PROJECT_SOURCE_DIR ${source} in_tree)
      cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${source} generated)
      if(in_tree AND NOT generated)
        string(APPEND text "source ${source}\n")
      endif()
    endforeach()
    ziruz_include_dependencies(${target} deps)
    foreach(dep IN LISTS deps)
      string(APPEND text "uses ${dep}\n")
    endforeach()
    # What the target itself names, public or private: the edges of the layers' graph.
    ziruz_named_links(${target} links)
    foreach(dep IN LISTS links)
      if(TARGET "${dep}" AND NOT dep MATCHES "::")
        string(APPEND text "links ${dep}\n")
      endif()
    endforeach()
    file(WRITE ${layering}/${target}.txt "${text}")
  endforeach()
endfunction()

function(ziruz_add_link_checks targets)
  foreach(library IN LISTS targets)
    get_target_property(type ${library} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    set(check ${library}LinkCheck)
    add_library(${check} SHARED ${PROJECT_SOURCE_DIR}/cmake/LinkCheck.cpp)
    target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
    target_link_options(${check} PRIVATE -Wl,--no-undefined)
    set_target_properties(${check} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/link-checks)
  endforeach()
endfunction()

function(ziruz_check_layers)
  ziruz_collect_targets(${PROJECT_SOURCE_DIR} targets)
  ziruz_write_layering("${targets}")
  # After the layering is written: the layers are what each target declares.
  if(ZIRUZ_SHARED_LIBRARIES)
    ziruz_link_shared_as_static(${targets})
  endif()
  if(NOT ZIRUZ_BUILD_TESTS OR NOT ZIRUZ_BUILD_CPP_TESTS)
    return()
  endif()
  add_test(NAME IncludeCheck
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-includes.py
                   ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  set_tests_properties(IncludeCheck PROPERTIES LABELS layering)
  add_test(NAME LayerCheck
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-layers.py
                   ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  set_tests_properties(LayerCheck PROPERTIES LABELS layering)
  add_test(NAME LayerCheckTests COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/tests/check_layers_tests.py)
  # scripts/check-docs.sh runs from scripts/test.sh over the built player; this is its own test.
  add_test(NAME DocsCheckTests COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/tests/check_docs_tests.py)
  # scripts/test.sh tells each failed test's reasons at its end through scripts/ctest-reasons.sh.
  add_test(NAME CtestReasonsTests COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/tests/ctest_reasons_tests.py)
  # The game's scripts are one assembly: their folders keep the game's order by this check alone.
  add_test(NAME GameFolderCheck
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check-game-folders.py ${PROJECT_SOURCE_DIR}/game)
  set_tests_properties(GameFolderCheck PROPERTIES LABELS layering)
  add_test(NAME GameFolderCheckTests
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/tests/check_game_folders_tests.py)
  if(ZIRUZ_CHECK_LINKS)
    ziruz_add_link_checks("${targets}")
  endif()
endfunction()
