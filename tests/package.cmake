# The Debian package, built with cpack from this build folder, unpacked and
# checked (layout, fields, desktop entry, manual pages, lintian; the
# hardening only where the build is hardened, which sanitizer builds are not).
add_test(NAME Packaging.DebianPackage
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-deb.sh" "${CMAKE_BINARY_DIR}" "${PROJECT_VERSION}"
            "${VELDTONE_HARDENED}")
set_tests_properties(Packaging.DebianPackage PROPERTIES RESOURCE_LOCK install_manifest TIMEOUT 600 COST 100)
