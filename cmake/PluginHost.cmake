# Programs that load the built VST3 and LV2 binaries the way a host does,
# through the framework's own plug-in hosting (the hosting tests, the idle
# measurement's host window). They do not link the Veldtone library.
#
# The framework with its hosting parts is compiled once, into
# VeldtoneHostFramework, and every host program links that: each compiling
# a copy of its own cost a sanitizer build several hundred compile-seconds.
# It is built only for the programs that use it.
add_library(VeldtoneHostFramework STATIC EXCLUDE_FROM_ALL)
target_compile_definitions(VeldtoneHostFramework PUBLIC
    JUCE_STANDALONE_APPLICATION=1
    JUCE_MODAL_LOOPS_PERMITTED=0
    JUCE_PLUGINHOST_VST3=1
    JUCE_PLUGINHOST_LV2=1
    JUCE_PLUGINHOST_VST=0
    JUCE_PLUGINHOST_LADSPA=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_WEB_BROWSER=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    VELDTONE_LV2_URI="${VELDTONE_LV2_URI}")
# The modules' sources are compiled into this library (linked privately, so
# that no program linking it compiles them again); their include paths and
# definitions reach the programs through veldtone_plugin_host below.
target_link_libraries(VeldtoneHostFramework
    PRIVATE
        juce::juce_audio_utils
        juce::juce_audio_processors
        juce::juce_gui_extra
    PUBLIC
        PkgConfig::VELDTONE_SYSTEM_LIBS)
target_compile_features(VeldtoneHostFramework PUBLIC cxx_std_17)
# A host's copy of the framework only drives the plug-in, whose binaries keep
# their own flags; optimising it costs a third of a build's compile time for
# nothing measured (gcc compiled its juce_gui_basics in 53 s at -O1, in 33 s
# without). So it is built without optimisation, and so are the host
# programs' own sources.
set(VELDTONE_HOST_OPTIMISATION $<$<NOT:$<CONFIG:Debug>>:-O0>)
target_compile_options(VeldtoneHostFramework PRIVATE ${VELDTONE_HOST_OPTIMISATION})

function(veldtone_plugin_host target)
    target_link_libraries(${target} PRIVATE VeldtoneHostFramework)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:VeldtoneHostFramework,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:VeldtoneHostFramework,COMPILE_DEFINITIONS>)
    target_compile_options(${target} PRIVATE ${VELDTONE_HOST_OPTIMISATION})
    add_dependencies(${target} Veldtone_VST3 Veldtone_LV2)
endfunction()
