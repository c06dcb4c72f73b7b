#pragma once

// The few places where JUCE 7 and JUCE 8 differ in API. Everything else in
// Veldtone compiles unchanged on both.

#include <juce_graphics/juce_graphics.h>

namespace veldtone
{

/** The framework's default typeface at the given height and style
    (juce::Font::plain, bold, italic, or a combination). */
inline juce::Font makeFont (float height, int styleFlags = juce::Font::plain)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height, styleFlags));
#else
    return juce::Font (height, styleFlags);
#endif
}

} // namespace veldtone
