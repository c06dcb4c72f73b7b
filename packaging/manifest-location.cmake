# Where an install from a build folder keeps the list of what it put in
# place, for the user running this: "" when that user may write
# <build>/install_manifest.txt (CMake writes it there), otherwise
# <prefix>/share/veldtone/install_manifest.txt. Used by installing and by
# uninstalling alike.
function(veldtone_manifest_location out build_dir prefix)
    execute_process(COMMAND test -w "${build_dir}" RESULT_VARIABLE refused)
    if(NOT refused AND EXISTS "${build_dir}/install_manifest.txt")
        execute_process(COMMAND test -w "${build_dir}/install_manifest.txt" RESULT_VARIABLE refused)
    endif()
    if(refused)
        set(${out} "${prefix}/share/veldtone/install_manifest.txt" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()
