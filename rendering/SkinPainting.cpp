#include "editor/VeldtoneAudioProcessorEditor.h"

#include "rendering/Palette.h"

void VeldtoneAudioProcessorEditor::paint (juce::Graphics& g)
{
    const auto& background = Skins::isCosmic (skin) ? cosmicBackground : woodenBackground;

    g.fillAll (Palette::black);

    if (background.isValid())
        g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}
