# The standalone program as a user starts it: with no JACK server running it
# starts quietly; libjack's errors are reported in one line each.
add_test(NAME Standalone.StartsQuietlyWithoutJack
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/with-display.sh"
            sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-quiet-start.sh" "$<TARGET_FILE:Veldtone_Standalone>")
set_tests_properties(Standalone.StartsQuietlyWithoutJack PROPERTIES TIMEOUT 120)

if(TARGET QuietJackTest)
    target_sources(QuietJackTest PRIVATE "${CMAKE_SOURCE_DIR}/standalone/QuietJack.cpp")
endif()
