# ziruz_pack_scene(<output> <description.json> [SCRIPTS <data folder> <assembly target>...] [DEPENDS
# <file>...]): packs a description with the packer (tools/packer) when it, a file it names (DEPENDS)
# or the packer changes. Any area's tests may pack their data folders with it. With SCRIPTS, script
# components carry the fields of their script classes, from the assemblies in the data folder's
# Managed folder.
function(ziruz_pack_scene output description)
  cmake_parse_arguments(ARG "" "" "SCRIPTS;DEPENDS" ${ARGN})
  set(options)
  set(assemblies)
  set(environment)
  if(ARG_SCRIPTS)
    list(POP_FRONT ARG_SCRIPTS folder)
    set(options --scripts ${folder})
    # The packer reads the script classes through the runtime.
    if(ZIRUZ_SANITIZE)
      set(environment ${CMAKE_COMMAND} -E env ${ZIRUZ_RUNTIME_SANITIZER_ENVIRONMENT})
    endif()
    foreach(assembly VarurIzorov ${ARG_SCRIPTS})
      list(APPEND assemblies ${assembly} ${ZIRUZ_MANAGED_DIR}/${assembly}.dll)
    endforeach()
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${environment} $<TARGET_FILE:packer> ${options} ${description} ${output}
    DEPENDS packer ${description} ${assemblies} ${ARG_DEPENDS}
    COMMENT "Packing ${description}")
endfunction()

# ziruz_rewrite_descriptions([-D<name>=<value>]... <operation> <argument>...): rewrites packer
# descriptions when the build is configured (tools/rewrite-descriptions tells the operations), and
# configures again when a file they are made from changes. A fault in a description stops the
# configuring with the tool's message, which names the file.
function(ziruz_rewrite_descriptions)
  set(tool ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tools/rewrite-descriptions/rewrite-descriptions.py)
  execute_process(COMMAND ${ZIRUZ_PYTHON3} ${tool} ${ARGN}
                  OUTPUT_VARIABLE sources RESULT_VARIABLE failed ERROR_VARIABLE error)
  if(failed)
    message(FATAL_ERROR "${error}")
  endif()
  string(REPLACE "\n" ";" sources "${sources}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tool} ${sources})
endfunction()

# ziruz_make_service_bundles(<Data folder> <stamp>): the publisher services' resource bundles in a
# player's Data folder, pictures drawn from their descriptions, pages and string tables as they are.
# The stamp, in the current binary folder, is the output to depend on.
function(ziruz_make_service_bundles data stamp)
  # The repository's bundles, also for a project that includes these rules from elsewhere.
  set(bundles ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../services/bundles)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${bundles}/*.bundle/*)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${stamp}
    COMMAND Python3::Interpreter ${bundles}/make-bundles.py ${bundles} ${data} ${CMAKE_CURRENT_BINARY_DIR}/${stamp}
    DEPENDS ${bundles}/make-bundles.py ${sources}
    COMMENT "Making the publisher services' bundles in ${data}")
endfunction()

# ziruz_make_sounds(<Data folder> <list> <variable>): the sounds of a list, made by sox in the data
# folder's Sounds folder, where the descriptions' audio clips find them: a line is a file name (.wav
# or .ogg) and the effects that make it from silence at 22,050 Hz, mono, 16 bits; lines starting with
# # are comments. The variable receives the sound files, to pack the descriptions after them.
function(ziruz_make_sounds data list variable)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
  file(STRINGS ${list} sound_lines)
  set(made)
  foreach(line IN LISTS sound_lines)
    if(line MATCHES "^[ \t]*(#|$)")
      continue()
    endif()
    separate_arguments(effects UNIX_COMMAND "${line}")
    list(POP_FRONT effects sound)
    if(NOT sound MATCHES "^[A-Za-z0-9_-]+\\.(wav|ogg)$" OR NOT effects)
      message(FATAL_ERROR "${list}: \"${line}\" is not a sound's file name (.wav or .ogg) and its effects")
    endif()
    add_custom_command(OUTPUT ${data}/Sounds/${sound}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${data}/Sounds
      COMMAND sox -R -n -r 22050 -c 1 -b 16 ${data}/Sounds/${sound} ${effects}
      DEPENDS ${list}
      COMMENT "Making the sound ${sound}" VERBATIM)
    list(APPEND made ${data}/Sounds/${sound})
  endforeach()
  set(${variable} ${made} PARENT_SCOPE)
endfunction()

# ziruz_pack_player_data(<target> <application folder> <descriptions folder> [SCRIPTS <assembly
# target>...] [DEPENDS <file>...] [SOUNDS <list>]): a data folder the player runs in tests: mainData
# and sharedassets0.assets from the folder's mainData.json and sharedassets0.json, each further
# levelN.json and sharedassetsN.json beside them, the house ads of a HouseAds.json there, the
# built-in resources, and the build's Managed folder; <target> packs it. With SCRIPTS, script
# components carry the fields of their classes in those assemblies; DEPENDS names the files the
# descriptions take text assets from. SOUNDS names a list of sounds made before the packing
# (ziruz_make_sounds).
function(ziruz_pack_player_data target app descriptions)
  cmake_parse_arguments(ARG "" "SOUNDS" "SCRIPTS;DEPENDS" ${ARGN})
  set(data ${app}/Data)
  set(scripts)
  if(ARG_SCRIPTS)
    set(scripts SCRIPTS ${data} ${ARG_SCRIPTS})
  endif()
  file(MAKE_DIRECTORY ${data})
  if(ARG_SOUNDS)
    ziruz_make_sounds(${data} ${ARG_SOUNDS} sounds)
    list(APPEND ARG_DEPENDS ${sounds})
  endif()
  file(CREATE_LINK ${ZIRUZ_MANAGED_DIR} ${data}/Managed SYMBOLIC)
  set(files)
  # A level added to the folder is packed by the next build, not only after configuring again.
  file(GLOB levels CONFIGURE_DEPENDS RELATIVE ${descriptions} ${descriptions}/level*.json
       ${descriptions}/sharedassets*.json)
  foreach(description mainData.json ${levels})
    string(REGEX REPLACE "\\.json$" "" output ${description})
    if(output MATCHES "^sharedassets")
      string(APPEND output ".assets")
    endif()
    ziruz_pack_scene(${data}/${output} ${descriptions}/${description} ${scripts} DEPENDS ${ARG_DEPENDS})
    list(APPEND files ${data}/${output})
  endforeach()
  # The application's house ads, when the folder describes some.
  if(EXISTS ${descriptions}/HouseAds.json)
    add_custom_command(OUTPUT ${data}/HouseAds.json
      COMMAND packer --house-ads ${descriptions}/HouseAds.json ${data}/HouseAds.json
      DEPENDS packer ${descriptions}/HouseAds.json
      COMMENT "Packing the house ads of ${descriptions}")
    list(APPEND files ${data}/HouseAds.json)
  endif()
  ziruz_pack_builtin_resources("${data}/ziruz default resources")
  list(APPEND files "${data}/ziruz default resources")
  ziruz_make_service_bundles(${data} ${target}-bundles.stamp)
  list(APPEND files ${CMAKE_CURRENT_BINARY_DIR}/${target}-bundles.stamp)
  add_custom_target(${target} DEPENDS ${files})
endfunction()

# ziruz_pack_bundle(<output> raw|lzma <name>=<description.json> ...): packs an asset bundle of the
# descriptions, each as the serialized file of that name inside it.
function(ziruz_pack_bundle output kind)
  set(descriptions)
  foreach(file IN LISTS ARGN)
    string(REGEX REPLACE "^[^=]*=" "" description "${file}")
    list(APPEND descriptions ${description})
  endforeach()
  add_custom_command(OUTPUT ${output}
    COMMAND packer --bundle ${kind} ${output} ${ARGN}
    DEPENDS packer ${descriptions}
    COMMENT "Packing the asset bundle ${output}")
endfunction()

# ziruz_pack_builtin_resources(<output>): packs the engine's built-in resources
# (tools/packer/data/ziruz default resources.json). With the assemblies built, the built-in skin (a
# GUISkin script object) carries its class's fields; without them its script component keeps only
# its own (name, enabled, script), from a copy of the description made at configure time.
function(ziruz_pack_builtin_resources output)
  set(source_folder ${PROJECT_SOURCE_DIR}/tools/packer/data)
  set(description "${source_folder}/ziruz default resources.json")
  file(GLOB shader_texts ${source_folder}/shaders/*.shader)
  if(ZIRUZ_BUILD_MANAGED)
    ziruz_pack_scene("${output}" "${description}" SCRIPTS ${ZIRUZ_DATA_DIR} DEPENDS ${shader_texts})
    return()
  endif()
  set(copy_folder ${CMAKE_BINARY_DIR}/builtin-resources)
  set(copy "${copy_folder}/ziruz default resources.json")
  get_property(made GLOBAL PROPERTY ZIRUZ_SCRIPTLESS_BUILTIN_RESOURCES)
  if(NOT made)
    set_property(GLOBAL PROPERTY ZIRUZ_SCRIPTLESS_BUILTIN_RESOURCES ON)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${description}")
    file(READ "${description}" text)
    string(JSON count LENGTH "${text}" objects)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON class GET "${text}" objects ${i} class)
      if(NOT class STREQUAL "MonoBehaviour")
        continue()
      endif()
      string(JSON fields GET "${text}" objects ${i} fields)
      set(own "{}")
      foreach(field m_Name m_Enabled m_Script)
        string(JSON value ERROR_VARIABLE missing GET "${fields}" ${field})
        if(missing)
          continue()
        endif()
        string(JSON type TYPE "${fields}" ${field})
        if(type STREQUAL "STRING")
          set(value "\"${value}\"")
        elseif(type STREQUAL "BOOLEAN")
          if(value)
            set(value true)
          else()
            set(value false)
          endif()
        endif()
        string(JSON own SET "${own}" ${field} "${value}")
      endforeach()
      string(JSON text SET "${text}" objects ${i} fields "${own}")
    endforeach()
    file(MAKE_DIRECTORY ${copy_folder})
    # The copy finds the shader texts it names beside it, as the original does.
    file(CREATE_LINK "${source_folder}/shaders" "${copy_folder}/shaders" SYMBOLIC)
    file(CONFIGURE OUTPUT "${copy}" CONTENT "${text}\n" @ONLY)
  endif()
  ziruz_pack_scene("${output}" "${copy}" DEPENDS ${shader_texts})
endfunction()
