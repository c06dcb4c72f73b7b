# The standalone program as a user starts it: with no JACK server running it
# starts quietly; with one, it plays through it as before; libjack's other
# errors are reported in one line.
add_test(NAME Standalone.StartsQuietlyWithoutJack
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/with-display.sh"
            sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-quiet-start.sh" "$<TARGET_FILE:Veldtone_Standalone>")
set_tests_properties(Standalone.StartsQuietlyWithoutJack PROPERTIES TIMEOUT 120)
add_test(NAME Standalone.PlaysThroughARunningJackServer
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/with-display.sh"
            sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-jack-start.sh" "$<TARGET_FILE:Veldtone_Standalone>")
set_tests_properties(Standalone.PlaysThroughARunningJackServer PROPERTIES TIMEOUT 120)

if(VELDTONE_TEST_PROGRAM_QuietJackTest)
    target_sources(${VELDTONE_TEST_PROGRAM_QuietJackTest} PRIVATE "${CMAKE_SOURCE_DIR}/standalone/QuietJack.cpp")
    # The standalone's own source, compiled as it is there: by itself.
    set_source_files_properties("${CMAKE_SOURCE_DIR}/standalone/QuietJack.cpp" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endif()
