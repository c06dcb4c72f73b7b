#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace veldtone
{

/** A slider that leaves the pop-up menu click (the right button, or a
    Ctrl-click on macOS) to its mouse listeners: such a press neither moves
    the value nor begins a change gesture, and neither does the drag or the
    release that follows it. Every other click is the slider's own. */
class MenuClickSlider : public juce::Slider
{
public:
    using juce::Slider::Slider;

    void mouseDown (const juce::MouseEvent& e) override
    {
        menuClick = e.mods.isPopupMenu();

        if (! menuClick)
            juce::Slider::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! menuClick)
            juce::Slider::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! menuClick)
            juce::Slider::mouseUp (e);

        menuClick = false;
    }

    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        if (! e.mods.isPopupMenu())
            juce::Slider::mouseDoubleClick (e);
    }

private:
    bool menuClick = false; // the press that is down is a menu click
};

} // namespace veldtone
