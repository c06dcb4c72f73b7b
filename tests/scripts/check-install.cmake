# Installs the build into a temporary home and a temporary system prefix,
# checks that every file lands where the README says and works from there,
# and that the uninstall step removes all of it, the folders it made
# included. Then another user (uid 65534 when run as root, else this user
# with the build folder made read-only) installs from a build folder it may
# not write and uninstalls again.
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
    # Twice: installing again over an install still removes cleanly.
    foreach(round IN ITEMS 1 2)
        execute_process(
            COMMAND "${CMAKE_COMMAND}" -E env "HOME=${work}/home"
                    "${CMAKE_COMMAND}" --install "${BUILD_DIR}" ${prefix_option}
            RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            fail("${name}: cmake --install failed: ${output}")
            set(failures "${failures}" PARENT_SCOPE)
            return()
        endif()
    endforeach()

    list_files("${work}" installed)
    set(installed_files "${installed}" PARENT_SCOPE)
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

    # Uninstall as the uninstall target does: nothing of ours is left, not
    # even the folders the install made (all of them, in this empty home).
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env "HOME=${work}/home" "${CMAKE_COMMAND}" -P "${BUILD_DIR}/uninstall.cmake"
        RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE output)
    file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${work}" "${work}/*")
    if(NOT result EQUAL 0 OR NOT left STREQUAL "home")
        fail("${name}: uninstalling left ${left} ${output}")
    endif()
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
    home/.local/${icon}
    home/.local/share/man/man1/Veldtone.1.gz
    home/.local/share/man/man1/veldtone-render.1.gz)
set(per_user_files "${installed_files}")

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
    usr/local/${icon}
    usr/local/share/man/man1/Veldtone.1.gz
    usr/local/share/man/man1/veldtone-render.1.gz)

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

# Another user than the one who built, from a build folder it may not write:
# a copy of what installing reads (the install scripts, with their paths
# changed to the copy's, the built programs and the packaging files), in a
# folder any user can reach, owned by this user and not writable by the
# other one.
function(check_other_user)
    execute_process(COMMAND mktemp -d -p /tmp OUTPUT_VARIABLE scratch OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(CHMOD "${scratch}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(build "${scratch}/build")
    set(home "${scratch}/home")
    file(MAKE_DIRECTORY "${build}" "${home}" "${scratch}/source")
    file(COPY "${SOURCE_DIR}/packaging" DESTINATION "${scratch}/source")
    file(GLOB_RECURSE scripts RELATIVE "${BUILD_DIR}" "${BUILD_DIR}/cmake_install.cmake" "${BUILD_DIR}/*/cmake_install.cmake")
    if(EXISTS "${BUILD_DIR}/uninstall.cmake")
        list(APPEND scripts uninstall.cmake)
    endif()
    foreach(script IN LISTS scripts)
        file(READ "${BUILD_DIR}/${script}" text)
        string(REPLACE "${BUILD_DIR}" "${build}" text "${text}")
        string(REPLACE "${SOURCE_DIR}" "${scratch}/source" text "${text}")
        file(WRITE "${build}/${script}" "${text}")
    endforeach()
    file(GLOB configurations LIST_DIRECTORIES true RELATIVE "${BUILD_DIR}/Veldtone_artefacts" "${BUILD_DIR}/Veldtone_artefacts/*")
    foreach(configuration IN LISTS configurations)
        foreach(format IN ITEMS Standalone VST3 LV2)
            if(IS_DIRECTORY "${BUILD_DIR}/Veldtone_artefacts/${configuration}/${format}")
                file(COPY "${BUILD_DIR}/Veldtone_artefacts/${configuration}/${format}"
                     DESTINATION "${build}/Veldtone_artefacts/${configuration}")
            endif()
        endforeach()
    endforeach()
    file(COPY "${BUILD_DIR}/veldtone-render" "${BUILD_DIR}/packaging" DESTINATION "${build}")
    # Readable by anyone whatever this user's umask, writable only by this user.
    execute_process(COMMAND chmod -R u+w,go-w,a+rX "${build}" "${scratch}/source")

    execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(uid STREQUAL "0")
        set(as_other setpriv --reuid=65534 --regid=65534 --clear-groups)
        execute_process(COMMAND chown -R 65534:65534 "${home}")
        set(who "uid 65534")
    else()
        set(as_other "")
        execute_process(COMMAND chmod -R a-w "${build}" "${scratch}/source")
        set(who "this user, on a read-only build folder")
    endif()
    set(env "${CMAKE_COMMAND}" -E env "HOME=${home}")
    file(GLOB_RECURSE build_before LIST_DIRECTORIES true "${scratch}/build/*" "${scratch}/source/*")

    # A destination this user may not write (here: the desktop entries'
    # folder, owned by someone else): the install stops before it puts
    # anything in place.
    if(uid STREQUAL "0")
        file(MAKE_DIRECTORY "${home}/.local/share/applications")
        execute_process(COMMAND chown 65534:65534 "${home}/.local" "${home}/.local/share")
        execute_process(COMMAND ${as_other} ${env} "${CMAKE_COMMAND}" --install "${build}"
                        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        file(GLOB_RECURSE placed LIST_DIRECTORIES true RELATIVE "${home}" "${home}/*")
        if(result EQUAL 0 OR NOT placed STREQUAL ".local;.local/share;.local/share/applications")
            fail("${who}, unwritable destination: the install gave ${result} and left ${placed}:\n${output}")
        endif()
        file(REMOVE_RECURSE "${home}/.local")
    endif()

    foreach(round IN ITEMS 1 2)
        execute_process(COMMAND ${as_other} ${env} "${CMAKE_COMMAND}" --install "${build}"
                        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            fail("${who}: cmake --install failed: ${output}")
        endif()
    endforeach()

    # The same files as the builder's own per-user install, and the list of
    # them kept in the installing user's prefix.
    file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${scratch}" "${home}/*")
    list(SORT installed)
    set(expected "${per_user_files};home/.local/share/veldtone/install_manifest.txt")
    list(SORT expected)
    if(NOT installed STREQUAL expected)
        fail("${who}: installed\n    ${installed}\n  not\n    ${expected}")
    endif()
    set(exec_line "")
    if(EXISTS "${home}/.local/share/applications/veldtone.desktop")
        file(STRINGS "${home}/.local/share/applications/veldtone.desktop" exec_line REGEX "^Exec=")
    endif()
    if(NOT exec_line STREQUAL "Exec=\"${home}/.local/bin/Veldtone\"")
        fail("${who}: the desktop entry says ${exec_line}")
    endif()
    execute_process(COMMAND ${as_other} "${home}/.local/bin/veldtone-render" --version
                    RESULT_VARIABLE result OUTPUT_VARIABLE version ERROR_VARIABLE version)
    if(NOT result EQUAL 0 OR NOT version STREQUAL "0.4.4\n")
        fail("${who}: the installed veldtone-render --version gave '${version}' (${result})")
    endif()
    file(GLOB_RECURSE build_after LIST_DIRECTORIES true "${scratch}/build/*" "${scratch}/source/*")
    if(NOT build_after STREQUAL build_before)
        fail("${who}: installing changed the build folder or the sources")
    endif()

    # The uninstall target's script, run by that user: the home is empty again.
    execute_process(COMMAND ${as_other} ${env} "${CMAKE_COMMAND}" -P "${build}/uninstall.cmake"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${home}" "${home}/*")
    if(NOT result EQUAL 0 OR left)
        fail("${who}: uninstalling gave ${result} and left ${left}: ${output}")
    endif()

    if(NOT uid STREQUAL "0")
        execute_process(COMMAND chmod -R u+w "${scratch}")
    endif()
    file(REMOVE_RECURSE "${scratch}")
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

if(per_user_prefix)
    check_other_user()
endif()

if(EXISTS "${saved_manifest}")
    file(RENAME "${saved_manifest}" "${manifest}")
endif()
file(REMOVE_RECURSE "${work}")

if(failures)
    message(FATAL_ERROR "Install check failed:${failures}")
endif()
message(STATUS "Per-user and system-wide installs land where the README says, and uninstall cleanly.")
