# The standalone program's own entry point (standalone/): it answers --help
# and --version, makes libjack quiet before the first look for a JACK server,
# and then runs the framework's standalone application.
file(GLOB VELDTONE_STANDALONE_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/standalone/*.cpp")
target_sources(Veldtone_Standalone PRIVATE ${VELDTONE_STANDALONE_SOURCES})
target_compile_definitions(Veldtone_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_ENTRYPOINT=1)
if(VELDTONE_WERROR)
    set_source_files_properties(${VELDTONE_STANDALONE_SOURCES} PROPERTIES COMPILE_OPTIONS "-Werror")
endif()
