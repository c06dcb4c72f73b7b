# The render tests: RenderTest drives the renderer's library in-process,
# RenderCliTest runs the built veldtone-render program.
if(VELDTONE_TEST_PROGRAM_RenderTest)
    target_link_libraries(${VELDTONE_TEST_PROGRAM_RenderTest} PRIVATE VeldtoneRender)
endif()
if(VELDTONE_TEST_PROGRAM_RenderCliTest)
    add_dependencies(${VELDTONE_TEST_PROGRAM_RenderCliTest} veldtone-render)
endif()
