# The artwork generator draws with helpers of its own and writes progressive
# JPEG through libjpeg directly.
if(TARGET generate-artwork)
    file(GLOB VELDTONE_ARTWORK_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tools/artwork/*.cpp")
    target_sources(generate-artwork PRIVATE ${VELDTONE_ARTWORK_SOURCES})
    target_link_libraries(generate-artwork PRIVATE PkgConfig::VELDTONE_SYSTEM_LIBS)
endif()
