# A plug-in binary shows a host its entry points and nothing else. Two copies
# of the instrument can share a host process (the VST3 beside the LV2, or an
# installed copy beside a user's own, from different builds); a symbol one
# copy exported could stand in for the other's own once either is in the
# process's global scope (a host that loads plug-ins there, or a preload):
# the second copy would play the first one's recordings and draw its
# artwork, with its own idea of their sizes.
#
# Each binary also stays loaded until the process ends: the framework's copy
# inside it installs process-wide hooks (the X error handlers, each passing
# on to the one found before it), which two copies taken out in another
# order than they came could leave pointing into an unloaded one.
set(VELDTONE_EXPORT_MAPS "${CMAKE_BINARY_DIR}/plugin-exports")
file(WRITE "${VELDTONE_EXPORT_MAPS}/vst3.map"
    "{\n  global: GetPluginFactory; ModuleEntry; ModuleExit;\n  local: *;\n};\n")
file(WRITE "${VELDTONE_EXPORT_MAPS}/lv2.map"
    "{\n  global: lv2_descriptor; lv2ui_descriptor;\n  local: *;\n};\n")

foreach(format IN ITEMS VST3 LV2)
    if(TARGET Veldtone_${format})
        string(TOLOWER "${format}" map)
        target_link_options(Veldtone_${format} PRIVATE
            "-Wl,--version-script=${VELDTONE_EXPORT_MAPS}/${map}.map"
            "-Wl,-z,nodelete")
        set_property(TARGET Veldtone_${format} APPEND PROPERTY LINK_DEPENDS "${VELDTONE_EXPORT_MAPS}/${map}.map")
    endif()
endforeach()
