# Removes every file that `cmake --install` listed in its manifest, then the
# folders of the plug-in bundles that are left empty. Other folders (bin,
# share/applications, ~/.vst3 itself) are left in place.
#   cmake -DVELDTONE_MANIFEST=<build>/install_manifest.txt -P packaging/uninstall.cmake
if(NOT VELDTONE_MANIFEST OR NOT EXISTS "${VELDTONE_MANIFEST}")
    message(FATAL_ERROR "No install manifest at '${VELDTONE_MANIFEST}': nothing was installed from this build.")
endif()

file(STRINGS "${VELDTONE_MANIFEST}" installed_files)
set(bundles "")

foreach(installed IN LISTS installed_files)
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
