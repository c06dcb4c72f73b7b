# The generators in tools/ answer --help with their usage and refuse an
# option they do not know, writing nothing either way.
add_test(NAME Tools.HelpAndUnknownOptions
    COMMAND "${CMAKE_COMMAND}"
            "-DTOOLS=$<TARGET_FILE:generate-artwork>;$<TARGET_FILE:generate-icon>;$<TARGET_FILE:generate-samples>;$<TARGET_FILE:make-reference-renders>;$<TARGET_FILE:make_fuzz_corpus>"
            -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/tool-options-check
            -P "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-tool-options.cmake")
