# Removes every file that `cmake --install` listed in its manifest, then the
# folders of the plug-in bundles that are left empty, then the folders the
# install made (listed with a trailing '/') once they are empty. Folders that
# were there before the install (bin, share/applications, ~/.vst3 ...) stay.
#   cmake -P <build>/uninstall.cmake          (what the uninstall target runs)
#   cmake -DVELDTONE_MANIFEST=<manifest> -P packaging/uninstall.cmake
# Without VELDTONE_MANIFEST, <build>/uninstall.cmake names the build folder
# and its prefixes, and the manifest is the one the installing user's install
# wrote: <build>/install_manifest.txt when that user may write the build
# folder, otherwise <prefix>/share/veldtone/install_manifest.txt.
if(NOT VELDTONE_MANIFEST AND VELDTONE_BUILD_DIR)
    set(prefix "${VELDTONE_CONFIGURED_PREFIX}")
    if(DEFINED ENV{HOME} AND NOT VELDTONE_PER_USER_PREFIX STREQUAL "" AND prefix STREQUAL VELDTONE_PER_USER_PREFIX)
        set(prefix "$ENV{HOME}/.local")
    endif()
    get_filename_component(prefix "${prefix}" ABSOLUTE)
    include("${CMAKE_CURRENT_LIST_DIR}/manifest-location.cmake")
    veldtone_manifest_location(VELDTONE_MANIFEST "${VELDTONE_BUILD_DIR}" "${prefix}")
    if(NOT VELDTONE_MANIFEST)
        set(VELDTONE_MANIFEST "${VELDTONE_BUILD_DIR}/install_manifest.txt")
    endif()
endif()
if(NOT VELDTONE_MANIFEST OR NOT EXISTS "${VELDTONE_MANIFEST}")
    message(FATAL_ERROR "No install manifest at '${VELDTONE_MANIFEST}': nothing was installed from this build.")
endif()

file(STRINGS "${VELDTONE_MANIFEST}" installed_files)
set(bundles "")
set(made_folders "")

foreach(installed IN LISTS installed_files)
    if(installed MATCHES "^(.+)/$")
        list(APPEND made_folders "${CMAKE_MATCH_1}")
        continue()
    endif()
    if(IS_SYMLINK "${installed}" OR EXISTS "${installed}")
        message(STATUS "Removing ${installed}")
        file(REMOVE "${installed}")
    endif()
    string(REGEX MATCH "^.*/Veldtone\\.(vst3|lv2)" bundle "${installed}")
    if(bundle)
        list(APPEND bundles "${bundle}")
    endif()
endforeach()

list(REMOVE_DUPLICATES bundles)
foreach(bundle IN LISTS bundles)
    # Only when nothing but empty folders is left in it.
    file(GLOB_RECURSE leftovers LIST_DIRECTORIES false "${bundle}/*")
    if(IS_DIRECTORY "${bundle}" AND NOT leftovers)
        message(STATUS "Removing ${bundle}")
        file(REMOVE_RECURSE "${bundle}")
    endif()
endforeach()

# Deepest first: a folder's path is longer than its parent's.
set(by_depth "")
foreach(folder IN LISTS made_folders)
    string(LENGTH "${folder}" length)
    math(EXPR key "100000 + ${length}")
    list(APPEND by_depth "${key}|${folder}")
endforeach()
list(SORT by_depth COMPARE NATURAL ORDER DESCENDING)
foreach(entry IN LISTS by_depth)
    string(REGEX REPLACE "^[0-9]+\\|" "" folder "${entry}")
    file(GLOB contents LIST_DIRECTORIES true "${folder}/*")
    if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}" AND NOT contents)
        message(STATUS "Removing ${folder}")
        file(REMOVE_RECURSE "${folder}")
    endif()
endforeach()
