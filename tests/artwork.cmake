# The artwork test draws every committed artwork file again and compares.
if(VELDTONE_TEST_PROGRAM_ArtworkTest AND TARGET VeldtoneArtwork)
    target_link_libraries(${VELDTONE_TEST_PROGRAM_ArtworkTest} PRIVATE VeldtoneArtwork)
endif()

# The bar label test measures the editor's painting where the artwork prints the labels.
if(VELDTONE_TEST_PROGRAM_BarLabelTest AND TARGET VeldtoneArtwork)
    target_link_libraries(${VELDTONE_TEST_PROGRAM_BarLabelTest} PRIVATE VeldtoneArtwork)
endif()
