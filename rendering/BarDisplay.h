#pragma once

// Pieces of the bar row that the editor's painting shares with the bar
// display: the lit state of a bar, and the still frame and rails the bars lie on.

#include "rendering/PlacedText.h"
#include "rendering/Skin.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_graphics/juce_graphics.h>

namespace veldtone
{

/** Bar index is lit from its note-on to its note-off on any MIDI channel. */
bool isBarLit (const juce::MidiKeyboardState& keyboard, int index);

/** The frame around the bar row and its two rails, in the style of skin;
    windowWidth sets how many stars the cosmic frame carries. */
void drawBarFrameAndRails (juce::Graphics& g, juce::Rectangle<float> barArea, Skin skin, int windowWidth);

/** What drawBarFrameAndRails can touch. */
juce::Rectangle<int> barFrameReach (juce::Rectangle<float> barArea);

/** How high the label at the foot of a bar of skin is. */
float barLabelHeight (juce::Rectangle<float> bar, Skin skin);

/** The note name at the foot of bar index, as a bar of skin shows it. */
PlacedText barLabel (juce::Rectangle<float> bar, int index, Skin skin);

} // namespace veldtone
