# Installing: `cmake --install <build>` puts the instrument where Linux hosts
# and desktops look for it.
#
# Per user (the default; the prefix is $HOME/.local unless one is given when
# configuring), into the home of whoever installs, worked out from HOME when
# installing:
#   ~/.vst3/Veldtone.vst3, ~/.lv2/Veldtone.lv2,
#   ~/.local/bin/Veldtone, ~/.local/bin/veldtone-render,
#   ~/.local/share/applications/veldtone.desktop,
#   ~/.local/share/icons/hicolor/256x256/apps/veldtone.png,
#   ~/.local/share/man/man1/Veldtone.1.gz, ~/.local/share/man/man1/veldtone-render.1.gz
# System-wide, with any other prefix (`cmake --install <build> --prefix /usr/local`):
#   <prefix>/lib/vst3, <prefix>/lib/lv2, <prefix>/bin,
#   <prefix>/share/applications, <prefix>/share/icons/hicolor/...,
#   <prefix>/share/man/man1
#
# The plug-in folders follow the prefix at install time: ~/.vst3 and ~/.lv2
# exactly when the prefix is $HOME/.local, <prefix>/lib/vst3 and
# <prefix>/lib/lv2 otherwise. VELDTONE_VST3_INSTALL_DIR and
# VELDTONE_LV2_INSTALL_DIR, when set, name the folders outright.
#
# Every installed file, and every folder the install made, is listed in
# <build>/install_manifest.txt (or, when the installing user may not write
# the build folder, in <prefix>/share/veldtone/install_manifest.txt);
# `cmake --build <build> --target uninstall`, or `cmake -P
# <build>/uninstall.cmake` by a user who may not write the build folder,
# removes them again.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Install prefix: $HOME/.local installs for this user" FORCE)
endif()

# The configuring user's $HOME/.local stands for "per user", whoever installs.
if(NOT VELDTONE_PER_USER_PREFIX AND DEFINED ENV{HOME} AND CMAKE_INSTALL_PREFIX STREQUAL "$ENV{HOME}/.local")
    set(VELDTONE_PER_USER_PREFIX "${CMAKE_INSTALL_PREFIX}" CACHE INTERNAL "The per-user install prefix as configured")
endif()

set(VELDTONE_VST3_INSTALL_DIR "" CACHE PATH "Where the VST3 bundle goes (empty: derived from the install prefix)")
set(VELDTONE_LV2_INSTALL_DIR "" CACHE PATH "Where the LV2 bundle goes (empty: derived from the install prefix)")

set(VELDTONE_INSTALL_ARTEFACTS "${CMAKE_BINARY_DIR}/Veldtone_artefacts/$<CONFIG>")
set(VELDTONE_ICON_DIR "share/icons/hicolor/256x256/apps")
# Every folder below the prefix that the rules below install into.
set(VELDTONE_PREFIX_FOLDERS bin share/doc/veldtone share/man/man1 share/applications "${VELDTONE_ICON_DIR}")

# Before anything else: the prefix of whoever installs, the plug-in folders,
# a check that every destination can be written (an install that cannot
# finish stops before it puts anything in place) and the folders about to be
# made. Installing writes nothing into the build folder, so a user who may
# only read it can install from it.
install(CODE "
    set(veldtone_per_user_prefix \"${VELDTONE_PER_USER_PREFIX}\")
    set(veldtone_vst3_dir \"${VELDTONE_VST3_INSTALL_DIR}\")
    set(veldtone_lv2_dir \"${VELDTONE_LV2_INSTALL_DIR}\")
    set(veldtone_prefix_folders \"${VELDTONE_PREFIX_FOLDERS}\")
    set(veldtone_build_dir \"${CMAKE_BINARY_DIR}\")
    include(\"${CMAKE_CURRENT_SOURCE_DIR}/packaging/install-begin.cmake\")
")

# The plug-in bundles, into the folders worked out above.
install(CODE "
    file(INSTALL \"${VELDTONE_INSTALL_ARTEFACTS}/VST3/Veldtone.vst3\"
         DESTINATION \"\${veldtone_vst3_dir}\" USE_SOURCE_PERMISSIONS)
    file(INSTALL \"${VELDTONE_INSTALL_ARTEFACTS}/LV2/Veldtone.lv2\"
         DESTINATION \"\${veldtone_lv2_dir}\" USE_SOURCE_PERMISSIONS)
    # Stripped like the programs when asked to (cmake --install --strip, or
    # the package build), of the compiler's notes too, as Debian strips.
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(veldtone_library IN ITEMS
                \"\${veldtone_vst3_dir}/Veldtone.vst3/Contents/x86_64-linux/Veldtone.so\"
                \"\${veldtone_lv2_dir}/Veldtone.lv2/libVeldtone.so\")
            if(IS_ABSOLUTE \"\${veldtone_library}\")
                set(veldtone_library \"\$ENV{DESTDIR}\${veldtone_library}\")
            endif()
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment --remove-section=.note
                                    \"\${veldtone_library}\")
        endforeach()
    endif()
")

install(TARGETS Veldtone_Standalone RUNTIME DESTINATION bin)
install(TARGETS veldtone-render RUNTIME DESTINATION bin)
# Stripped by the rules above when asked to; the compiler's notes go too.
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(veldtone_program IN ITEMS Veldtone veldtone-render)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                                    \"\$ENV{DESTDIR}\${veldtone_prefix}/bin/\${veldtone_program}\")
        endforeach()
    endif()
")
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright" DESTINATION share/doc/veldtone)
# Compressed as Debian keeps change logs and manual pages (gzip -9n: no name
# or time stored, so every build writes the same bytes), when building, so
# that installing only copies the result.
set(VELDTONE_COMPRESSED "")
function(veldtone_install_compressed source destination)
    get_filename_component(name "${source}" NAME)
    set(compressed "${CMAKE_BINARY_DIR}/packaging/${name}.gz")
    add_custom_command(
        OUTPUT "${compressed}"
        COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh "${source}" "${compressed}"
        DEPENDS "${source}"
        COMMENT "Compressing ${name}"
        VERBATIM)
    install(FILES "${compressed}" DESTINATION "${destination}")
    set(VELDTONE_COMPRESSED ${VELDTONE_COMPRESSED} "${compressed}" PARENT_SCOPE)
endfunction()

veldtone_install_compressed("${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog" share/doc/veldtone)

# The manual pages, Veldtone(1) and veldtone-render(1), with the version and
# the date of the change log's latest entry.
file(STRINGS "${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog" VELDTONE_RELEASE_LINE REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "[0-9]+ [A-Z][a-z][a-z] [0-9][0-9][0-9][0-9]" VELDTONE_RELEASE_DATE "${VELDTONE_RELEASE_LINE}")
set(VELDTONE_VERSION "${PROJECT_VERSION}")
foreach(page IN ITEMS Veldtone.1 veldtone-render.1)
    configure_file("${CMAKE_CURRENT_SOURCE_DIR}/packaging/man/${page}.in" "${CMAKE_BINARY_DIR}/packaging/man/${page}" @ONLY)
    veldtone_install_compressed("${CMAKE_BINARY_DIR}/packaging/man/${page}" share/man/man1)
endforeach()
add_custom_target(VeldtoneCompressedDocs ALL DEPENDS ${VELDTONE_COMPRESSED})
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/packaging/veldtone.png" DESTINATION "${VELDTONE_ICON_DIR}")

# The desktop entry starts the standalone by its installed path.
install(CODE "
    set(VELDTONE_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_SOURCE_DIR}/packaging/veldtone.desktop.in\")
    include(\"${CMAKE_CURRENT_SOURCE_DIR}/packaging/install-desktop-entry.cmake\")
")

# After everything else in the build (deferred to the end of the top-level
# folder, so that no later rule is left out): the made folders go into the
# manifest; and when the installing user may not write the build folder, the
# manifest is written below the prefix and the install ends here, before
# CMake's own attempt to write <build>/install_manifest.txt.
function(veldtone_install_end)
    install(CODE "
        include(\"${CMAKE_CURRENT_SOURCE_DIR}/packaging/install-end.cmake\")
        if(veldtone_manifest)
            return()
        endif()
    ")
endfunction()
cmake_language(DEFER CALL veldtone_install_end)

# Removes what the last install from this build folder put in place; any
# user may run it as `cmake -P <build>/uninstall.cmake`, also one who may
# only read the build folder.
file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/uninstall.cmake" CONTENT [[
# Removes what `cmake --install` put in place from this build folder.
set(VELDTONE_BUILD_DIR "@CMAKE_BINARY_DIR@")
set(VELDTONE_CONFIGURED_PREFIX "@CMAKE_INSTALL_PREFIX@")
set(VELDTONE_PER_USER_PREFIX "@VELDTONE_PER_USER_PREFIX@")
include("@CMAKE_CURRENT_SOURCE_DIR@/packaging/uninstall.cmake")
]] @ONLY)
add_custom_target(uninstall
    COMMAND "${CMAKE_COMMAND}" -P "${CMAKE_BINARY_DIR}/uninstall.cmake"
    COMMENT "Removing what the last install from this build folder put in place"
    VERBATIM)
