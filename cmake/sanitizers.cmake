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
