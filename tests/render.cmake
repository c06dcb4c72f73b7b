# The render tests: RenderTest drives the renderer's library in-process,
# RenderCliTest runs the built veldtone-render program.
if(TARGET RenderTest)
    target_link_libraries(RenderTest PRIVATE VeldtoneRender)
endif()
if(TARGET RenderCliTest)
    add_dependencies(RenderCliTest veldtone-render)
endif()
