#pragma once

#include "engine/Bars.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

/** The cosmic skin's per-bar colours: a bright face colour and a deep shade
    for each of the thirteen bars, in barNotes order. Shared by the painting and
    the artwork generator, so that both show the same crystals. */
namespace veldtone
{
inline const std::array<juce::Colour, numBars> brightCrystalColours {
    juce::Colour (0xFFFF5069u), juce::Colour (0xFFCA36F6u), juce::Colour (0xFF3DBAFFu), juce::Colour (0xFF4669FFu),
    juce::Colour (0xFFFF5F77u), juce::Colour (0xFFB83EFFu), juce::Colour (0xFF30CEFFu), juce::Colour (0xFFEA37EEu),
    juce::Colour (0xFFFF43A3u), juce::Colour (0xFF37ADFFu), juce::Colour (0xFF30D7FFu), juce::Colour (0xFF2895FFu),
    juce::Colour (0xFFFF704Bu)
};

inline const std::array<juce::Colour, numBars> deepCrystalColours {
    juce::Colour (0xFF430D66u), juce::Colour (0xFF280B5Bu), juce::Colour (0xFF0E2A6Cu), juce::Colour (0xFF2A0D68u),
    juce::Colour (0xFF500E51u), juce::Colour (0xFF201270u), juce::Colour (0xFF084872u), juce::Colour (0xFF440C6Eu),
    juce::Colour (0xFF4D0B63u), juce::Colour (0xFF0A3F75u), juce::Colour (0xFF095473u), juce::Colour (0xFF08306Bu),
    juce::Colour (0xFF57144Au)
};
} // namespace veldtone
