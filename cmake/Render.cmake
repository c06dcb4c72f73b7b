# veldtone-render's own code lives in tools/render/, as a small library that
# the command-line program and the render tests share.
file(GLOB VELDTONE_RENDER_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tools/render/*.cpp")
add_library(VeldtoneRender STATIC ${VELDTONE_RENDER_SOURCES})
veldtone_link_library(VeldtoneRender)
target_link_libraries(veldtone-render PRIVATE VeldtoneRender)

if(VELDTONE_WERROR)
    target_compile_options(VeldtoneRender PRIVATE -Werror)
    target_compile_options(veldtone-render PRIVATE -Werror)
endif()
