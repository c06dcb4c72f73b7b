# Part of the install step, run after everything is in place (see
# install-begin.cmake for the variables). The folders the install made go
# into its manifest with a trailing '/', so that uninstalling removes them
# again once they are empty. When the installing user may not write the
# build folder, the manifest is written to veldtone_manifest (listing itself)
# and the caller ends the install there, before CMake's own attempt to write
# <build>/install_manifest.txt.

if(NOT veldtone_staged)
    foreach(veldtone_folder IN LISTS veldtone_made_folders)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${veldtone_folder}/")
    endforeach()
    if(veldtone_manifest)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${veldtone_manifest}")
        string(REPLACE ";" "\n" veldtone_manifest_text "${CMAKE_INSTALL_MANIFEST_FILES}")
        file(WRITE "${veldtone_manifest}" "${veldtone_manifest_text}\n")
        message(STATUS "This user may not write the build folder: the installed files are listed in ${veldtone_manifest}")
    endif()
endif()
