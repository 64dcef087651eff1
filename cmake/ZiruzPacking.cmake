# ziruz_pack_scene(<output> <description.json>): packs a description with the packer (tools/packer)
# when it or the packer changes. Any area's tests may pack their data folders with it.
function(ziruz_pack_scene output description)
  add_custom_command(OUTPUT ${output}
    COMMAND packer ${description} ${output}
    DEPENDS packer ${description}
    COMMENT "Packing ${description}")
endfunction()

# ziruz_pack_player(<target> <application folder> <descriptions folder>): a player's Data folder for
# managed tests, from mainData.json and sharedassets0.json in the descriptions folder, with the
# built-in resources and the build's Managed folder; <target> builds it.
function(ziruz_pack_player target application descriptions)
  set(data ${application}/Data)
  file(MAKE_DIRECTORY ${data})
  file(CREATE_LINK ${ZIRUZ_MANAGED_DIR} ${data}/Managed SYMBOLIC)
  set(files)
  foreach(pair "mainData.json;mainData" "sharedassets0.json;sharedassets0.assets")
    list(GET pair 0 description)
    list(GET pair 1 output)
    ziruz_pack_scene(${data}/${output} ${descriptions}/${description})
    list(APPEND files ${data}/${output})
  endforeach()
  ziruz_pack_scene("${data}/ziruz default resources"
                   "${PROJECT_SOURCE_DIR}/tools/packer/data/ziruz default resources.json")
  list(APPEND files "${data}/ziruz default resources")
  add_custom_target(${target} DEPENDS ${files})
endfunction()
