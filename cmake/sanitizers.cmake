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

# The resources' source (tools/embed-resources.cmake) is data the assembler
# reads in, a pointer per resource and a lookup by name, and is compiled
# without the sanitizers: they would guard next to nothing (the data, defined
# in assembly, has no red zones either way), and they name the source in
# what they add to the object (the description of its globals, the places
# of its checks) by the path it was compiled from. ccache passes every other
# source by a path relative to the clone, but it will not cache a source with
# .incbin, which then reaches the compiler by its absolute path: the build
# folder's path would end up in the AddressSanitizer build's objects.
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=" AND TARGET VeldtoneResources)
    target_compile_options(VeldtoneResources PRIVATE -fno-sanitize=all)
endif()
