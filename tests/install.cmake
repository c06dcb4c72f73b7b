# Installing into a temporary home and prefix, and the committed desktop icon
# against its generator.
add_test(NAME Install.PerUserAndSystemWide
    COMMAND "${CMAKE_COMMAND}" -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
            -P "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-install.cmake")
set_tests_properties(Install.PerUserAndSystemWide PROPERTIES RESOURCE_LOCK install_manifest TIMEOUT 300)

add_test(NAME Packaging.IconMatchesItsGenerator
    COMMAND generate-icon --check "${CMAKE_SOURCE_DIR}/packaging/veldtone.png")
