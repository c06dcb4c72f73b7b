# The artwork test draws every committed artwork file again and compares.
if(TARGET ArtworkTest AND TARGET VeldtoneArtwork)
    target_link_libraries(ArtworkTest PRIVATE VeldtoneArtwork)
endif()
