# Programs that load the built VST3 and LV2 binaries the way a host does,
# through the framework's own plug-in hosting (the hosting tests, the idle
# measurement's host window). They do not link the Veldtone library.
#
# The framework with its hosting parts is compiled once, into
# VeldtoneHostFramework, and every host program links that: each compiling
# a copy of its own cost a sanitizer build several hundred compile-seconds.
# The modules it would compile as the library does, every one but
# juce_audio_processors, are not compiled again: it archives the library's
# objects of them (cmake/host-framework, a folder of its own because the
# properties of a source file are set per folder). It is built only for the
# programs that use it.
#
# A host's copy of the framework only drives the plug-in, whose binaries keep
# their own flags; optimising what it compiles itself costs compile time for
# nothing measured (gcc compiled juce_gui_basics, when it was compiled here,
# in 53 s at -O1 and in 33 s without). So it is built without optimisation,
# and so are the host programs' own sources.
set(VELDTONE_HOST_OPTIMISATION $<$<NOT:$<CONFIG:Debug>>:-O0>)
add_subdirectory("${CMAKE_CURRENT_SOURCE_DIR}/cmake/host-framework"
    "${CMAKE_CURRENT_BINARY_DIR}/host-framework")

function(veldtone_plugin_host target)
    target_link_libraries(${target} PRIVATE VeldtoneHostFramework)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:VeldtoneHostFramework,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:VeldtoneHostFramework,COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE ${VELDTONE_HOST_OPTIMISATION})
    add_dependencies(${target} Veldtone_VST3 Veldtone_LV2)
endfunction()
