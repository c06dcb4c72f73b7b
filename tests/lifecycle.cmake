# Instances' lives in a host (tests/hosting/LifecycleHostingTests.cpp): a
# program of its own that loads the built plug-ins through the framework's
# plug-in hosting, runnable by hand as well as through ctest, for instance
# under ThreadSanitizer.
juce_add_console_app(VeldtoneLifecycleHost PRODUCT_NAME "VeldtoneLifecycleHost")
target_sources(VeldtoneLifecycleHost PRIVATE
    "${CMAKE_CURRENT_SOURCE_DIR}/hosting/LifecycleHostingTests.cpp"
    "${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp")
target_include_directories(VeldtoneLifecycleHost PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
veldtone_plugin_host(VeldtoneLifecycleHost)
target_link_libraries(VeldtoneLifecycleHost PRIVATE VeldtoneHostedInstances GTest::gtest)
set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/hosting/LifecycleHostingTests.cpp"
    PROPERTIES COMPILE_OPTIONS "${VELDTONE_HOST_TEST_WARNINGS}")

set_property(TARGET VeldtoneLifecycleHost PROPERTY CROSSCOMPILING_EMULATOR
    sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/with-display.sh")
gtest_discover_tests(VeldtoneLifecycleHost
    TEST_PREFIX "Hosted."
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 900 COST 30)


# Two copies of the instrument in one process, unloaded in both orders; the
# program's exit status is the verdict, so each case is a process of its own.
juce_add_console_app(VeldtoneTwoCopiesHost PRODUCT_NAME "VeldtoneTwoCopiesHost")
target_sources(VeldtoneTwoCopiesHost PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/hosting/TwoCopiesHost.cpp")
target_include_directories(VeldtoneTwoCopiesHost PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}")
veldtone_plugin_host(VeldtoneTwoCopiesHost)
target_link_libraries(VeldtoneTwoCopiesHost PRIVATE VeldtoneHostedInstances)
set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/hosting/TwoCopiesHost.cpp"
    PROPERTIES COMPILE_OPTIONS "${VELDTONE_HOST_TEST_WARNINGS}")

foreach(pair IN ITEMS "vst3 lv2" "vst3 vst3-elsewhere" "lv2 lv2-elsewhere")
    separate_arguments(copies UNIX_COMMAND "${pair}")
    list(JOIN copies "And" case)
    foreach(order IN ITEMS first-loaded-first last-loaded-first)
        foreach(scope IN ITEMS "" first-in-global-scope)
            set(name "Hosted.TwoCopies.${case}.${order}")
            if(scope)
                string(APPEND name ".${scope}")
            endif()
            add_test(NAME "${name}"
                COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/with-display.sh"
                        "$<TARGET_FILE:VeldtoneTwoCopiesHost>" ${copies} ${order} ${scope})
            set_tests_properties("${name}" PROPERTIES TIMEOUT 300)
        endforeach()
    endforeach()
endforeach()

add_test(NAME Binaries.Vst3ExportsOnlyItsEntryPoints
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-exports.sh"
            "${VELDTONE_HOSTED_ARTEFACTS}/VST3/Veldtone.vst3/Contents/x86_64-linux/Veldtone.so"
            GetPluginFactory ModuleEntry ModuleExit)
add_test(NAME Binaries.Lv2ExportsOnlyItsEntryPoints
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-exports.sh"
            "${VELDTONE_HOSTED_ARTEFACTS}/LV2/Veldtone.lv2/libVeldtone.so"
            lv2_descriptor lv2ui_descriptor)
