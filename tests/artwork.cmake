# The artwork test draws every committed artwork file again and compares.
if(TARGET ArtworkTest AND TARGET VeldtoneArtwork)
    target_link_libraries(ArtworkTest PRIVATE VeldtoneArtwork)
endif()

# The bar label test measures the editor's painting where the artwork prints the labels.
if(TARGET BarLabelTest AND TARGET VeldtoneArtwork)
    target_link_libraries(BarLabelTest PRIVATE VeldtoneArtwork)
endif()
