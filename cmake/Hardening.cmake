# The shipped programs and plug-ins are built hardened as Debian builds its
# own packages: glibc's checked string and memory functions where the sizes
# are known (_FORTIFY_SOURCE=2, which needs an optimised build), and a
# relocation table made read-only after loading with every symbol bound at
# start (-z relro -z now). Neither changes the audio path's instruction
# count (bench/callgrind-processblock.sh); -fstack-protector-strong, which
# Debian also uses, would add to it and is left out. Sanitizer and fuzzer
# builds, which are not shipped and bring their own checks and runtime, are
# left as they are.
# VELDTONE_HARDENED tells the package test whether to expect it all.
set(VELDTONE_HARDENED OFF)
if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
        set(VELDTONE_HARDENED ON)
    endif()
    set(VELDTONE_HARDENED_COMPILING Veldtone VeldtoneRender)
    set(VELDTONE_HARDENED_LINKING Veldtone_Standalone Veldtone_VST3 Veldtone_LV2 veldtone-render)
    foreach(target IN LISTS VELDTONE_HARDENED_COMPILING VELDTONE_HARDENED_LINKING)
        # Any _FORTIFY_SOURCE the compiler or the environment set is replaced.
        target_compile_options(${target} PRIVATE
            "$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    endforeach()
    foreach(target IN LISTS VELDTONE_HARDENED_LINKING)
        target_link_options(${target} PRIVATE "LINKER:-z,relro,-z,now")
    endforeach()
endif()
