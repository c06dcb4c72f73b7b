# Installs the build into a temporary home and a temporary system prefix,
# checks that every file lands where the README says and works from there,
# and that the uninstall step removes all of it.
#   cmake -DBUILD_DIR=<build> -DSOURCE_DIR=<source> -P check-install.cmake
cmake_minimum_required(VERSION 3.22)

set(work "${BUILD_DIR}/install-check")
set(manifest "${BUILD_DIR}/install_manifest.txt")
set(saved_manifest "${BUILD_DIR}/install_manifest.txt.before-install-check")
set(failures "")

file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/home")
file(READ "${SOURCE_DIR}/README.md" readme)

# The user's own manifest (from a real install out of this build) survives.
if(EXISTS "${manifest}")
    file(RENAME "${manifest}" "${saved_manifest}")
endif()

function(fail message)
    set(failures "${failures}\n  ${message}" PARENT_SCOPE)
endfunction()

function(list_files root out)
    file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
    list(SORT found)
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(validate_desktop_entry name entry)
    execute_process(COMMAND desktop-file-validate "${entry}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0 OR NOT output STREQUAL "")
        fail("${name}: desktop-file-validate ${entry}: ${output} (${result})")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# install_and_check(<name> <prefix> <readme-root> <files relative to work dir>...)
# <readme-root> is how the README writes the folder that stands for the
# work dir ("~" for the home, "/usr/local" for the system-wide prefix).
# With <prefix> given as "-", no prefix is named: the build's own (per user) applies.
function(install_and_check name prefix readme_root)
    set(expected ${ARGN})
    set(prefix_option --prefix "${prefix}")
    if(prefix STREQUAL "-")
        set(prefix "${work}/home/.local")
        set(prefix_option "")
    endif()
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env "HOME=${work}/home"
                "${CMAKE_COMMAND}" --install "${BUILD_DIR}" ${prefix_option}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        fail("${name}: cmake --install failed: ${output}")
        set(failures "${failures}" PARENT_SCOPE)
        return()
    endif()

    list_files("${work}" installed)
    foreach(file IN LISTS expected)
        list(FIND installed "${file}" found)
        if(found LESS 0)
            fail("${name}: ${file} was not installed")
        endif()
        # The README names each file, or the bundle it is part of.
        string(REGEX REPLACE "^(home|usr/local)" "${readme_root}" documented "${file}")
        string(REGEX REPLACE "(\\.vst3|\\.lv2)/.*$" "\\1" documented "${documented}")
        string(FIND "${readme}" "`${documented}`" mentioned)
        if(mentioned LESS 0)
            fail("${name}: the README does not say that ${documented} is installed")
        endif()
    endforeach()

    # Works from where it landed: the render tool runs, the desktop entry
    # starts the installed standalone and names the installed icon.
    execute_process(COMMAND "${prefix}/bin/veldtone-render" --version
                    RESULT_VARIABLE result OUTPUT_VARIABLE version)
    if(NOT result EQUAL 0 OR NOT version STREQUAL "0.4.4\n")
        fail("${name}: the installed veldtone-render --version gave '${version}' (${result})")
    endif()
    file(READ "${prefix}/share/applications/veldtone.desktop" desktop)
    if(NOT desktop MATCHES "\nExec=\"${prefix}/bin/Veldtone\"\n" OR NOT desktop MATCHES "\nIcon=veldtone\n")
        fail("${name}: the desktop entry does not start ${prefix}/bin/Veldtone with the icon veldtone:\n${desktop}")
    endif()
    validate_desktop_entry("${name}" "${prefix}/share/applications/veldtone.desktop")

    # Uninstall from the manifest: nothing of ours is left.
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -DVELDTONE_MANIFEST=${manifest} -P "${SOURCE_DIR}/packaging/uninstall.cmake"
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE output)
    list_files("${work}" left)
    if(NOT result EQUAL 0 OR left)
        fail("${name}: uninstalling left ${left} ${output}")
    endif()
    foreach(bundle IN ITEMS "${work}/home/.vst3/Veldtone.vst3" "${work}/home/.lv2/Veldtone.lv2"
                            "${prefix}/lib/vst3/Veldtone.vst3" "${prefix}/lib/lv2/Veldtone.lv2")
        if(EXISTS "${bundle}")
            fail("${name}: uninstalling left the folder ${bundle}")
        endif()
    endforeach()
    file(REMOVE "${manifest}")
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

set(icon "share/icons/hicolor/256x256/apps/veldtone.png")

install_and_check("per user" "${work}/home/.local" "~"
    home/.vst3/Veldtone.vst3/Contents/x86_64-linux/Veldtone.so
    home/.lv2/Veldtone.lv2/libVeldtone.so
    home/.lv2/Veldtone.lv2/manifest.ttl
    home/.local/bin/Veldtone
    home/.local/bin/veldtone-render
    home/.local/share/applications/veldtone.desktop
    home/.local/${icon})

# Configured by one user, installed by another: without a prefix, the files
# go to the installing user's home.
file(STRINGS "${BUILD_DIR}/CMakeCache.txt" per_user_prefix REGEX "^VELDTONE_PER_USER_PREFIX:")
if(per_user_prefix)
    install_and_check("per user, installed by another user than configured" "-" "~"
        home/.vst3/Veldtone.vst3/Contents/x86_64-linux/Veldtone.so
        home/.lv2/Veldtone.lv2/manifest.ttl
        home/.local/bin/Veldtone
        home/.local/bin/veldtone-render
        home/.local/share/applications/veldtone.desktop
        home/.local/${icon})
else()
    message(STATUS "The build was configured with a prefix of its own: the install-time per-user prefix is not checked.")
endif()

install_and_check("system-wide" "${work}/usr/local" "/usr/local"
    usr/local/lib/vst3/Veldtone.vst3/Contents/x86_64-linux/Veldtone.so
    usr/local/lib/lv2/Veldtone.lv2/libVeldtone.so
    usr/local/lib/lv2/Veldtone.lv2/manifest.ttl
    usr/local/bin/Veldtone
    usr/local/bin/veldtone-render
    usr/local/share/applications/veldtone.desktop
    usr/local/${icon})

# A prefix with a space, '%', '$' and '"' in it: the desktop entry's Exec
# line quotes and escapes the path as the desktop-entry format asks (written
# out here by hand), and the entry validates.
set(odd_prefix "${work}/odd prefix%1 $HOME \"q\"")
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env "HOME=${work}/home" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${odd_prefix}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    fail("odd prefix: cmake --install failed: ${output}")
else()
    file(STRINGS "${odd_prefix}/share/applications/veldtone.desktop" exec_line REGEX "^Exec=")
    set(expected_exec "Exec=\"${work}/odd prefix%%1 \\\\$HOME \\\\\"q\\\\\"/bin/Veldtone\"")
    if(NOT exec_line STREQUAL expected_exec)
        fail("odd prefix: the Exec line is\n  ${exec_line}\nnot\n  ${expected_exec}")
    endif()
    validate_desktop_entry("odd prefix" "${odd_prefix}/share/applications/veldtone.desktop")
    if(NOT EXISTS "${odd_prefix}/bin/Veldtone")
        fail("odd prefix: the standalone is not at ${odd_prefix}/bin/Veldtone")
    endif()
endif()
file(REMOVE "${manifest}")

if(EXISTS "${saved_manifest}")
    file(RENAME "${saved_manifest}" "${manifest}")
endif()
file(REMOVE_RECURSE "${work}")

if(failures)
    message(FATAL_ERROR "Install check failed:${failures}")
endif()
message(STATUS "Per-user and system-wide installs land where the README says, and uninstall cleanly.")
