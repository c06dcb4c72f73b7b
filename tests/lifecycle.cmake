# Instances' lives in a host (tests/hosting/LifecycleHostingTests.cpp): a
# program of its own that loads the built plug-ins through the framework's
# plug-in hosting, runnable by hand as well as through ctest, for instance
# under ThreadSanitizer.
juce_add_console_app(VeldtoneLifecycleHost PRODUCT_NAME "VeldtoneLifecycleHost")
target_sources(VeldtoneLifecycleHost PRIVATE
    "${CMAKE_CURRENT_SOURCE_DIR}/hosting/LifecycleHostingTests.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/hosting/HostedInstances.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp")
target_include_directories(VeldtoneLifecycleHost PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
veldtone_plugin_host(VeldtoneLifecycleHost)
target_compile_definitions(VeldtoneLifecycleHost PRIVATE
    JUCE_MODAL_LOOPS_PERMITTED=1
    VELDTONE_DEFAULT_PLUGIN_DIR="${VELDTONE_HOSTED_DIR}")
target_link_libraries(VeldtoneLifecycleHost PRIVATE juce::juce_audio_utils GTest::gtest)
set_source_files_properties(
        "${CMAKE_CURRENT_SOURCE_DIR}/hosting/LifecycleHostingTests.cpp"
        "${CMAKE_CURRENT_SOURCE_DIR}/hosting/HostedInstances.cpp"
    PROPERTIES COMPILE_OPTIONS "${VELDTONE_HOST_TEST_WARNINGS}")

set_property(TARGET VeldtoneLifecycleHost PROPERTY CROSSCOMPILING_EMULATOR
    sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/with-display.sh")
gtest_discover_tests(VeldtoneLifecycleHost
    TEST_PREFIX "Hosted."
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 900)

