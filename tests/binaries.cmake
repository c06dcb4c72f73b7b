# The plug-in binaries as a host loads them: a module that links can still
# fail to load when a symbol is left undefined, and hosts find the LV2 plug-in
# by the URI in its manifest.
set(VELDTONE_ARTEFACTS "${CMAKE_BINARY_DIR}/Veldtone_artefacts/$<CONFIG>")

add_test(NAME Binaries.Vst3HasNoUndefinedSymbols
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-undefined-symbols.sh"
            "${VELDTONE_ARTEFACTS}/VST3/Veldtone.vst3/Contents/x86_64-linux/Veldtone.so")
add_test(NAME Binaries.Lv2HasNoUndefinedSymbols
    COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/scripts/check-undefined-symbols.sh"
            "${VELDTONE_ARTEFACTS}/LV2/Veldtone.lv2/libVeldtone.so")
add_test(NAME Binaries.Lv2ManifestCarriesTheUri
    COMMAND grep -q "<${VELDTONE_LV2_URI}>"
            "${VELDTONE_ARTEFACTS}/LV2/Veldtone.lv2/manifest.ttl")
