# The manual pages list the options that --help lists.
add_test(NAME ManualPages.VeldtoneMatchesHelp
    COMMAND "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:Veldtone_Standalone>
            -DPAGE=${CMAKE_SOURCE_DIR}/packaging/man/Veldtone.1.in
            -P "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-manpage.cmake")
add_test(NAME ManualPages.RenderMatchesHelp
    COMMAND "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:veldtone-render>
            -DPAGE=${CMAKE_SOURCE_DIR}/packaging/man/veldtone-render.1.in
            -P "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-manpage.cmake")
