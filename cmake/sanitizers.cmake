# Sanitizer builds (scripts/sanitize.sh, scripts/fuzz.sh) instrument the
# plug-in modules too. Their sanitizer runtime comes from the program that
# loads them (the host tests, the LV2 manifest writer), so the modules must
# be allowed to leave those symbols undefined, overriding the framework's
# --no-undefined for them.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    foreach(plugin_module IN ITEMS Veldtone_VST3 Veldtone_LV2)
        if(TARGET ${plugin_module})
            target_link_options(${plugin_module} PRIVATE "-Wl,-z,undefs")
        endif()
    endforeach()
endif()

# The framework's window, widget, device and player modules are among its
# largest to compile and carry little of what the sanitized tests run (their
# drawing is done by juce_graphics, which keeps its flags): there they are
# compiled without optimisation, which the sanitizers' checks do not depend
# on.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
    foreach(module IN ITEMS juce_gui_basics juce_gui_extra juce_audio_devices juce_audio_utils)
        get_target_property(module_sources ${module} INTERFACE_SOURCES)
        list(FILTER module_sources INCLUDE REGEX "\\.cpp$")
        set_property(SOURCE ${module_sources} APPEND PROPERTY COMPILE_OPTIONS -O0)
    endforeach()
endif()
