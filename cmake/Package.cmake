# A Debian package of the instrument: `cpack -G DEB` in the build folder
# writes veldtone_<version>_amd64.deb, holding what a system-wide install to
# /usr puts in place (the plug-ins in /usr/lib/vst3 and /usr/lib/lv2, the
# standalone and veldtone-render in /usr/bin, the desktop entry and the
# icon), with its dependencies worked out from the binaries.

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "veldtone")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Farrowlight")
set(CPACK_PACKAGE_CONTACT "Veldtone developer <dev@farrowlight.example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mallet instrument of thirteen recorded tuned bars")
set(CPACK_PACKAGE_DESCRIPTION
    "Veldtone plays thirteen recorded tuned bars from MIDI or the mouse, shaped\n"
    "by nine controls and an effects chain of tone, delay, reverb and stereo\n"
    "width, with seven factory programs. This package holds the VST3 and LV2\n"
    "plug-ins, the standalone program and veldtone-render, which plays a MIDI\n"
    "file through the instrument into a WAV file.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_INSTALL_PREFIX "/usr")
# Installed with the prefix /usr below a staging folder, so that the desktop
# entry names /usr/bin/Veldtone and the plug-ins go to /usr/lib/vst3 and lv2.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
# Everything is in the one default component; naming it makes the package's
# install keep a manifest of its own (install_manifest_Unspecified.txt), so
# that the build folder's install_manifest.txt, which the uninstall target
# reads, still lists the last real install.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "sound")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://farrowlight.example.invalid/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
