# Programs that load the built VST3 and LV2 binaries the way a host does,
# through the framework's own plug-in hosting (the hosting tests, the idle
# measurement's host window). They do not link the Veldtone library.
function(veldtone_plugin_host target)
    target_compile_definitions(${target} PRIVATE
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
    target_link_libraries(${target} PRIVATE
        juce::juce_audio_processors
        juce::juce_gui_extra
        PkgConfig::VELDTONE_SYSTEM_LIBS)
    add_dependencies(${target} Veldtone_VST3 Veldtone_LV2)
    # A host compiles the framework once more (with its hosting parts) only
    # to drive the plug-in, whose binaries keep their own flags; optimising
    # that copy costs a third of a build's compile time for nothing measured.
    # Without optimisation under the sanitizers (whose checks do not depend
    # on it), lightly elsewhere.
    if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
        target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O0>)
    else()
        target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
    endif()
endfunction()
