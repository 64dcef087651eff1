# ziruz_pack_scene(<output> <description.json>): packs a description with the packer (tools/packer)
# when it or the packer changes. Any area's tests may pack their data folders with it.
function(ziruz_pack_scene output description)
  add_custom_command(OUTPUT ${output}
    COMMAND packer ${description} ${output}
    DEPENDS packer ${description}
    COMMENT "Packing ${description}")
endfunction()

# ziruz_pack_player_data(<target> <application folder> <descriptions folder>): a data folder the
# player runs in tests: mainData and sharedassets0.assets from the folder's mainData.json and
# sharedassets0.json, each further levelN.json and sharedassetsN.json beside them, the built-in
# resources, and the build's Managed folder; <target> packs it.
function(ziruz_pack_player_data target app descriptions)
  set(data ${app}/Data)
  file(MAKE_DIRECTORY ${data})
  file(CREATE_LINK ${ZIRUZ_MANAGED_DIR} ${data}/Managed SYMBOLIC)
  set(files)
  file(GLOB levels RELATIVE ${descriptions} ${descriptions}/level*.json ${descriptions}/sharedassets*.json)
  foreach(description mainData.json ${levels})
    string(REGEX REPLACE "\\.json$" "" output ${description})
    if(output MATCHES "^sharedassets")
      string(APPEND output ".assets")
    endif()
    ziruz_pack_scene(${data}/${output} ${descriptions}/${description})
    list(APPEND files ${data}/${output})
  endforeach()
  ziruz_pack_scene("${data}/ziruz default resources"
                   "${PROJECT_SOURCE_DIR}/tools/packer/data/ziruz default resources.json")
  list(APPEND files "${data}/ziruz default resources")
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
