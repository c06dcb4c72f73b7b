# The reference renders live in the source tree; the test reads them there.
if(TARGET ReferenceRenderTest)
    target_compile_definitions(ReferenceRenderTest PRIVATE
        VELDTONE_REFERENCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/reference")
endif()
