#pragma once

// The per-sample loops of the audio path are built twice on x86-64: once for
// any x86-64 and once for processors with AVX2 and FMA, picked when the
// program loads. Nothing is built for the build machine alone, so the
// plug-in runs on every x86-64 and uses the wider registers where they exist.

#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__) && ! defined(__clang__)
 #define VELDTONE_HOT_LOOP __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
#else
 #define VELDTONE_HOT_LOOP
#endif
