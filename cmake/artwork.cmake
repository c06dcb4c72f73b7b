# The artwork's drawing code is a library of its own: the generator writes the
# resource files from it, and the artwork test checks the committed files
# against it. It draws with helpers of its own and writes progressive JPEG
# through libjpeg directly.
file(GLOB VELDTONE_ARTWORK_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tools/artwork/*.cpp")
if(VELDTONE_ARTWORK_SOURCES)
    add_library(VeldtoneArtwork STATIC ${VELDTONE_ARTWORK_SOURCES})
    veldtone_link_library(VeldtoneArtwork)
    target_link_libraries(VeldtoneArtwork PUBLIC PkgConfig::VELDTONE_SYSTEM_LIBS)
endif()

if(TARGET generate-artwork AND TARGET VeldtoneArtwork)
    target_link_libraries(generate-artwork PRIVATE VeldtoneArtwork)
endif()
