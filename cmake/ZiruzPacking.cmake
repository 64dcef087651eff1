# ziruz_pack_scene(<output> <description.json>): packs a description with the packer (tools/packer)
# when it or the packer changes. Any area's tests may pack their data folders with it.
function(ziruz_pack_scene output description)
  add_custom_command(OUTPUT ${output}
    COMMAND packer ${description} ${output}
    DEPENDS packer ${description}
    COMMENT "Packing ${description}")
endfunction()
