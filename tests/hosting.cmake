# The built plug-ins as a host loads them: a program that does not link the
# Veldtone library but opens the VST3 and LV2 binaries through the framework's
# own plug-in hosting, plus a check of the LV2 bundle with Debian's lilv tools.
set(VELDTONE_HOSTED_ARTEFACTS "${CMAKE_BINARY_DIR}/Veldtone_artefacts/$<CONFIG>")
# The same folder for the test environment, which takes no generator expressions.
set(VELDTONE_HOSTED_DIR "${CMAKE_BINARY_DIR}/Veldtone_artefacts/${CMAKE_BUILD_TYPE}")

# Warnings for our own sources only: the framework's hosting code (lilv, the
# VST3 SDK) is compiled into these programs too and is not ours to fix.
set(VELDTONE_HOST_TEST_WARNINGS -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion)
if(VELDTONE_WERROR)
    list(APPEND VELDTONE_HOST_TEST_WARNINGS -Werror)
endif()

# What every hosting test program shares: finding, loading and playing the
# built binaries (tests/hosting/HostedInstances.h).
add_library(VeldtoneHostedInstances STATIC EXCLUDE_FROM_ALL
    "${CMAKE_CURRENT_SOURCE_DIR}/hosting/HostedInstances.cpp")
target_include_directories(VeldtoneHostedInstances PUBLIC "${CMAKE_CURRENT_SOURCE_DIR}")
veldtone_plugin_host(VeldtoneHostedInstances)
target_compile_definitions(VeldtoneHostedInstances PRIVATE
    VELDTONE_DEFAULT_PLUGIN_DIR="${VELDTONE_HOSTED_DIR}")
set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/hosting/HostedInstances.cpp"
    PROPERTIES COMPILE_OPTIONS "${VELDTONE_HOST_TEST_WARNINGS}")

juce_add_console_app(VeldtonePluginHost PRODUCT_NAME "VeldtonePluginHost")
target_sources(VeldtonePluginHost PRIVATE
    "${CMAKE_CURRENT_SOURCE_DIR}/hosting/PluginHostingTests.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/support/SignalAnalysis.cpp")
target_include_directories(VeldtonePluginHost PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
veldtone_plugin_host(VeldtonePluginHost)
target_link_libraries(VeldtonePluginHost PRIVATE VeldtoneHostedInstances GTest::gtest)
set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/hosting/PluginHostingTests.cpp"
    PROPERTIES COMPILE_OPTIONS "${VELDTONE_HOST_TEST_WARNINGS}")

# The editor tests need a display: every run gets a private Xvfb.
set_property(TARGET VeldtonePluginHost PROPERTY CROSSCOMPILING_EMULATOR
    sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/with-display.sh")
gtest_discover_tests(VeldtonePluginHost
    TEST_PREFIX "Hosted."
    DISCOVERY_TIMEOUT 60
    PROPERTIES
        ENVIRONMENT "VELDTONE_PLUGIN_DIR=${VELDTONE_HOSTED_DIR}"
        TIMEOUT 600
        COST 30) # long, much of it waiting for the plug-in: started early

# The framework's LV2 hosting writes a folder of LV2 bundles into the
# temporary directory and removes it only with its format, which this program
# keeps to the end: the program's own scratch folder (tests/support/
# ScratchFolder.h) takes it along at exit.
add_test(NAME Hosted.LeavesNothingInTheTemporaryDirectory
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-leaves-nothing.sh"
            sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/with-display.sh" "$<TARGET_FILE:VeldtonePluginHost>"
            "--gtest_filter=Formats/HostedPlugin.IsOneStereoInstrumentWithMidiInput/LV2")
set_tests_properties(Hosted.LeavesNothingInTheTemporaryDirectory PROPERTIES
    ENVIRONMENT "VELDTONE_PLUGIN_DIR=${VELDTONE_HOSTED_DIR}" TIMEOUT 300)

add_test(NAME Binaries.Lv2InfoDescribesTheInstrument
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-lv2info.sh"
            "${VELDTONE_HOSTED_ARTEFACTS}/LV2" "${VELDTONE_LV2_URI}")
