/*
 * Holds the shared interface colours as opaque inline constants in ARGB order, so all sources that
 * include this header use the same object for each colour. Painting code takes weaker or darker
 * tints from them with withAlpha and darker.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

/** The fixed interface colours shared by the look-and-feel and all painting. */
namespace Palette
{
inline const juce::Colour cyan      { 0xFF44E0FFu };
inline const juce::Colour starlight { 0xFFF0EFFFu };
inline const juce::Colour brass     { 0xFFCDAE70u };
inline const juce::Colour magenta   { 0xFFF63DE7u };
inline const juce::Colour violet    { 0xFF7E4BFFu };
inline const juce::Colour walnut    { 0xFF6F3C1Fu };
inline const juce::Colour indigo    { 0xFF170F3Fu };
inline const juce::Colour midnight  { 0xFF07091Fu };
inline const juce::Colour ebony     { 0xFF2F160Cu };
inline const juce::Colour white     { 0xFFFFFFFFu };
inline const juce::Colour black     { 0xFF000000u };
inline const juce::Colour amber     { 0xFFCD8946u };
inline const juce::Colour cream     { 0xFFECDEC3u };
} // namespace Palette
