#pragma once

// The per-sample loops of the audio path are built twice on x86-64: once for
// any x86-64 and once for processors with AVX2 and FMA, picked when the
// program loads. Nothing is built for the build machine alone, so the
// plug-in runs on every x86-64 and uses the wider registers where they exist.
//
// VELDTONE_HOT_LOOP builds a function both ways and lets the loader choose.
// Where the two builds need different source (eight lanes instead of four),
// VELDTONE_WIDE_TARGET marks the wide one and hasWideRegisters() says
// whether it may run.

#if defined(__x86_64__) && defined(__GNUC__) && defined(__linux__) && ! defined(__clang__)
 #define VELDTONE_HOT_LOOP __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
 #define VELDTONE_WIDE_TARGET __attribute__ ((target ("arch=x86-64-v3")))
 #define VELDTONE_HAS_WIDE_TARGET 1
#else
 #define VELDTONE_HOT_LOOP
 #define VELDTONE_WIDE_TARGET
 #define VELDTONE_HAS_WIDE_TARGET 0
#endif

#include <cstring>

namespace veldtone
{
/** Four floats side by side, for loops that take four samples (or four
    filters) a step; unaligned loads and stores through memcpy. */
using Float4 = float __attribute__ ((vector_size (16)));

inline Float4 load4 (const float* p) noexcept
{
    Float4 v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

inline void store4 (float* p, Float4 v) noexcept { std::memcpy (p, &v, sizeof (v)); }
inline Float4 splat (float x) noexcept { return Float4 { x, x, x, x }; }


/** True where the loops marked VELDTONE_WIDE_TARGET can run. */
inline bool hasWideRegisters() noexcept
{
#if VELDTONE_HAS_WIDE_TARGET
    return __builtin_cpu_supports ("x86-64-v3");
#else
    return false;
#endif
}
} // namespace veldtone
