# The reference renders live in the source tree; the test reads them there.
if(VELDTONE_TEST_PROGRAM_ReferenceRenderTest)
    target_compile_definitions(${VELDTONE_TEST_PROGRAM_ReferenceRenderTest} PRIVATE
        VELDTONE_REFERENCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/reference")
endif()
