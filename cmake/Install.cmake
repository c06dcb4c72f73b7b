# Installing: `cmake --install <build>` puts the instrument where Linux hosts
# and desktops look for it.
#
# Per user (the default; the prefix is $HOME/.local unless one is given when
# configuring), into the home of whoever installs, worked out from HOME when
# installing:
#   ~/.vst3/Veldtone.vst3, ~/.lv2/Veldtone.lv2,
#   ~/.local/bin/Veldtone, ~/.local/bin/veldtone-render,
#   ~/.local/share/applications/veldtone.desktop,
#   ~/.local/share/icons/hicolor/256x256/apps/veldtone.png
# System-wide, with any other prefix (`cmake --install <build> --prefix /usr/local`):
#   <prefix>/lib/vst3, <prefix>/lib/lv2, <prefix>/bin,
#   <prefix>/share/applications, <prefix>/share/icons/hicolor/...
#
# The plug-in folders follow the prefix at install time: ~/.vst3 and ~/.lv2
# exactly when the prefix is $HOME/.local, <prefix>/lib/vst3 and
# <prefix>/lib/lv2 otherwise. VELDTONE_VST3_INSTALL_DIR and
# VELDTONE_LV2_INSTALL_DIR, when set, name the folders outright.
#
# Every installed file is listed in <build>/install_manifest.txt;
# `cmake --build <build> --target uninstall` removes them again.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Install prefix: $HOME/.local installs for this user" FORCE)
endif()

# The configuring user's $HOME/.local stands for "per user", whoever installs.
if(NOT VELDTONE_PER_USER_PREFIX AND DEFINED ENV{HOME} AND CMAKE_INSTALL_PREFIX STREQUAL "$ENV{HOME}/.local")
    set(VELDTONE_PER_USER_PREFIX "${CMAKE_INSTALL_PREFIX}" CACHE INTERNAL "The per-user install prefix as configured")
endif()

# A per-user install goes to the home of whoever installs, not of whoever
# configured the build: when no other prefix is given, the prefix is worked
# out again from HOME at install time. This runs before every other rule.
install(CODE "
    if(DEFINED ENV{HOME} AND \"\${CMAKE_INSTALL_PREFIX}\" STREQUAL \"${VELDTONE_PER_USER_PREFIX}\" AND NOT \"${VELDTONE_PER_USER_PREFIX}\" STREQUAL \"\")
        set(CMAKE_INSTALL_PREFIX \"\$ENV{HOME}/.local\")
    endif()
")

set(VELDTONE_VST3_INSTALL_DIR "" CACHE PATH "Where the VST3 bundle goes (empty: derived from the install prefix)")
set(VELDTONE_LV2_INSTALL_DIR "" CACHE PATH "Where the LV2 bundle goes (empty: derived from the install prefix)")

set(VELDTONE_INSTALL_ARTEFACTS "${CMAKE_BINARY_DIR}/Veldtone_artefacts/$<CONFIG>")
set(VELDTONE_ICON_DIR "share/icons/hicolor/256x256/apps")

# The plug-in bundles: their folders are decided when installing, from the
# prefix given then.
install(CODE "
    set(veldtone_vst3_dir \"${VELDTONE_VST3_INSTALL_DIR}\")
    set(veldtone_lv2_dir \"${VELDTONE_LV2_INSTALL_DIR}\")
    get_filename_component(veldtone_prefix \"\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
    get_filename_component(veldtone_user_prefix \"\$ENV{HOME}/.local\" ABSOLUTE)
    if(DEFINED ENV{HOME} AND veldtone_prefix STREQUAL veldtone_user_prefix)
        set(veldtone_default_vst3 \"\$ENV{HOME}/.vst3\")
        set(veldtone_default_lv2 \"\$ENV{HOME}/.lv2\")
    else()
        set(veldtone_default_vst3 \"\${veldtone_prefix}/lib/vst3\")
        set(veldtone_default_lv2 \"\${veldtone_prefix}/lib/lv2\")
    endif()
    if(NOT veldtone_vst3_dir)
        set(veldtone_vst3_dir \"\${veldtone_default_vst3}\")
    endif()
    if(NOT veldtone_lv2_dir)
        set(veldtone_lv2_dir \"\${veldtone_default_lv2}\")
    endif()
    file(INSTALL \"${VELDTONE_INSTALL_ARTEFACTS}/VST3/Veldtone.vst3\"
         DESTINATION \"\${veldtone_vst3_dir}\" USE_SOURCE_PERMISSIONS)
    file(INSTALL \"${VELDTONE_INSTALL_ARTEFACTS}/LV2/Veldtone.lv2\"
         DESTINATION \"\${veldtone_lv2_dir}\" USE_SOURCE_PERMISSIONS)
    # Stripped like the programs when asked to (cmake --install --strip, or
    # the package build).
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(veldtone_library IN ITEMS
                \"\${veldtone_vst3_dir}/Veldtone.vst3/Contents/x86_64-linux/Veldtone.so\"
                \"\${veldtone_lv2_dir}/Veldtone.lv2/libVeldtone.so\")
            if(IS_ABSOLUTE \"\${veldtone_library}\")
                set(veldtone_library \"\$ENV{DESTDIR}\${veldtone_library}\")
            endif()
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${veldtone_library}\")
        endforeach()
    endif()
")

install(TARGETS Veldtone_Standalone RUNTIME DESTINATION bin)
install(TARGETS veldtone-render RUNTIME DESTINATION bin)
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright" DESTINATION share/doc/veldtone)
# The change log, compressed as Debian keeps them (gzip -9n: no name or time
# stored, so every build writes the same bytes).
install(CODE "
    file(MAKE_DIRECTORY \"${CMAKE_BINARY_DIR}/packaging\")
    execute_process(COMMAND gzip -9n -c \"${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog\"
                    OUTPUT_FILE \"${CMAKE_BINARY_DIR}/packaging/changelog.gz\")
")
install(FILES "${CMAKE_BINARY_DIR}/packaging/changelog.gz" DESTINATION share/doc/veldtone)
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/packaging/veldtone.png" DESTINATION "${VELDTONE_ICON_DIR}")

# The desktop entry starts the standalone by its installed path.
install(CODE "
    set(VELDTONE_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_SOURCE_DIR}/packaging/veldtone.desktop.in\")
    set(VELDTONE_DESKTOP_FILE \"${CMAKE_BINARY_DIR}/packaging/veldtone.desktop\")
    include(\"${CMAKE_CURRENT_SOURCE_DIR}/packaging/install-desktop-entry.cmake\")
")

add_custom_target(uninstall
    COMMAND "${CMAKE_COMMAND}" -DVELDTONE_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
            -P "${CMAKE_CURRENT_SOURCE_DIR}/packaging/uninstall.cmake"
    COMMENT "Removing the files listed in install_manifest.txt"
    VERBATIM)
