# Part of the install step, run before anything is put in place; included by
# it, so what it sets is seen by the rules that follow. It
# - sends a per-user install to the home of whoever installs: when the prefix
#   is the one a per-user build was configured with, it becomes $HOME/.local
#   of the installing user;
# - works out the plug-in folders from that prefix;
# - checks that every destination folder can be made and written by the
#   installing user, so that an install that cannot finish stops before it
#   has put anything in place;
# - notes the folders the install is about to make, so that uninstalling
#   removes them again once they are empty;
# - decides where the list of installed files goes: into the build folder as
#   usual when the installing user may write it, otherwise into
#   <prefix>/share/veldtone/install_manifest.txt (see install-end.cmake).
# Nothing is written into the build folder or the source tree.
#
# Set by the caller:
#   veldtone_per_user_prefix   the prefix standing for "per user" ("" for none)
#   veldtone_vst3_dir, veldtone_lv2_dir   configured plug-in folders, or ""
#   veldtone_prefix_folders    the other destination folders, relative to the prefix
#   veldtone_build_dir         the build folder
# Sets: CMAKE_INSTALL_PREFIX, veldtone_prefix, veldtone_vst3_dir,
# veldtone_lv2_dir, veldtone_staged, veldtone_made_folders, veldtone_manifest.

if(DEFINED ENV{HOME} AND NOT veldtone_per_user_prefix STREQUAL "" AND CMAKE_INSTALL_PREFIX STREQUAL veldtone_per_user_prefix)
    set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local")
endif()

get_filename_component(veldtone_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
get_filename_component(veldtone_user_prefix "$ENV{HOME}/.local" ABSOLUTE)
if(DEFINED ENV{HOME} AND veldtone_prefix STREQUAL veldtone_user_prefix)
    set(veldtone_default_vst3 "$ENV{HOME}/.vst3")
    set(veldtone_default_lv2 "$ENV{HOME}/.lv2")
else()
    set(veldtone_default_vst3 "${veldtone_prefix}/lib/vst3")
    set(veldtone_default_lv2 "${veldtone_prefix}/lib/lv2")
endif()
if(NOT veldtone_vst3_dir)
    set(veldtone_vst3_dir "${veldtone_default_vst3}")
endif()
if(NOT veldtone_lv2_dir)
    set(veldtone_lv2_dir "${veldtone_default_lv2}")
endif()

# A staged install (DESTDIR, as the package build makes) is packed by
# another tool: no folders are noted and the manifest stays where CMake
# writes it.
set(veldtone_staged FALSE)
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    set(veldtone_staged TRUE)
endif()

set(veldtone_destinations "${veldtone_vst3_dir}" "${veldtone_lv2_dir}")
foreach(veldtone_folder IN LISTS veldtone_prefix_folders)
    list(APPEND veldtone_destinations "${veldtone_prefix}/${veldtone_folder}")
endforeach()

set(veldtone_manifest "")
set(veldtone_previous_manifest "${veldtone_build_dir}/install_manifest.txt")
if(NOT veldtone_staged)
    include("${CMAKE_CURRENT_LIST_DIR}/manifest-location.cmake")
    veldtone_manifest_location(veldtone_manifest "${veldtone_build_dir}" "${veldtone_prefix}")
    if(veldtone_manifest)
        set(veldtone_previous_manifest "${veldtone_manifest}")
        list(APPEND veldtone_destinations "${veldtone_prefix}/share/veldtone")
    endif()
endif()

set(veldtone_made_folders "")
foreach(veldtone_destination IN LISTS veldtone_destinations)
    get_filename_component(veldtone_folder "$ENV{DESTDIR}${veldtone_destination}" ABSOLUTE)
    set(veldtone_missing "")
    # EXISTS is false for what this user may not read; a folder counts as
    # there when it is one at all.
    while(NOT IS_DIRECTORY "${veldtone_folder}" AND NOT IS_SYMLINK "${veldtone_folder}" AND NOT EXISTS "${veldtone_folder}")
        list(APPEND veldtone_missing "${veldtone_folder}")
        get_filename_component(veldtone_parent "${veldtone_folder}" DIRECTORY)
        if(veldtone_parent STREQUAL veldtone_folder)
            break()
        endif()
        set(veldtone_folder "${veldtone_parent}")
    endwhile()
    execute_process(COMMAND test -d "${veldtone_folder}" -a -w "${veldtone_folder}" RESULT_VARIABLE veldtone_refused)
    if(veldtone_refused)
        message(FATAL_ERROR
            "Cannot install into ${veldtone_destination}: ${veldtone_folder} is not a folder this user may write to. "
            "Nothing was installed. (A system-wide prefix is installed with sudo.)")
    endif()
    list(APPEND veldtone_made_folders ${veldtone_missing})
endforeach()

# Installed again over an earlier install: the folders that one made (and
# noted in its manifest) still count as made.
if(NOT veldtone_staged AND EXISTS "${veldtone_previous_manifest}")
    file(STRINGS "${veldtone_previous_manifest}" veldtone_previous_entries)
    foreach(veldtone_entry IN LISTS veldtone_previous_entries)
        if(veldtone_entry MATCHES "^(.+)/$")
            set(veldtone_folder "${CMAKE_MATCH_1}")
            if(IS_DIRECTORY "${veldtone_folder}")
                list(APPEND veldtone_made_folders "${veldtone_folder}")
            endif()
        endif()
    endforeach()
endif()
list(REMOVE_DUPLICATES veldtone_made_folders)
if(veldtone_staged)
    set(veldtone_made_folders "")
endif()
