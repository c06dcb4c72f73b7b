# libFuzzer targets, one per tests/fuzz/*Fuzzer.cpp. Built only in a clang
# build dir configured with -DVELDTONE_BUILD_FUZZERS=ON and the sanitizers in
# its flags: the sanitized test suite's (scripts/sanitizer-builds.sh sets it
# up). The code they exercise (the library with the framework, the render
# tool's) then carries libFuzzer's coverage instrumentation as well, which
# the tests linking it ignore; the fuzzers alone link libFuzzer's driver.
option(VELDTONE_BUILD_FUZZERS "Build the libFuzzer targets (clang)" OFF)

if(VELDTONE_BUILD_FUZZERS)
    foreach(fuzzed IN ITEMS Veldtone VeldtoneRender)
        target_compile_options(${fuzzed} PRIVATE -fsanitize=fuzzer-no-link)
    endforeach()
    # No fuzzer reaches the framework's windows, drawing, devices or players,
    # so their modules (the largest) are left without coverage counters; the
    # sanitizers check them as everything else.
    foreach(module IN ITEMS juce_gui_basics juce_gui_extra juce_graphics juce_audio_devices juce_audio_utils)
        get_target_property(module_sources ${module} INTERFACE_SOURCES)
        list(FILTER module_sources INCLUDE REGEX "\\.cpp$")
        set_property(SOURCE ${module_sources} APPEND PROPERTY COMPILE_OPTIONS -fno-sanitize=fuzzer-no-link)
    endforeach()
    file(GLOB VELDTONE_FUZZERS CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/*Fuzzer.cpp")
    foreach(fuzzer_source IN LISTS VELDTONE_FUZZERS)
        get_filename_component(fuzzer_name "${fuzzer_source}" NAME_WE)
        add_executable(${fuzzer_name} "${fuzzer_source}")
        # (Not the framework's precompiled header: clang takes one only with
        # the same -fsanitize=fuzzer setting.)
        veldtone_link_library(${fuzzer_name})
        # The render tool's code, for the fuzzers of what it reads.
        target_link_libraries(${fuzzer_name} PRIVATE VeldtoneRender)
        target_compile_options(${fuzzer_name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${fuzzer_name} PRIVATE -fsanitize=fuzzer)
    endforeach()
endif()
