# ziruz_pack_scene(<output> <description.json>): packs a description with the packer (tools/packer)
# when it or the packer changes. Any area's tests may pack their data folders with it.
function(ziruz_pack_scene output description)
  add_custom_command(OUTPUT ${output}
    COMMAND packer ${description} ${output}
    DEPENDS packer ${description}
    COMMENT "Packing ${description}")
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
