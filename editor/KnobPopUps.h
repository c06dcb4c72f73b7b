#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace veldtone
{

/** Keeps each knob's value pop-up over the lower part of its own knob, where
    the pointer never turns, rather than above the knob, where its panel's
    title and the captions of the controls around it leave no room at small
    sizes. Watches the editor for the pop-ups the knobs open (the framework
    makes them children of the editor) and moves each one there whenever its
    slider places it. */
class KnobPopUps : private juce::ComponentListener
{
public:
    KnobPopUps (juce::Component& editor, std::vector<juce::Slider*> knobs);
    ~KnobPopUps() override;

    /** Where a pop-up of popUp's size goes for a knob with these bounds: its
        drawn plate (popUp less the framework's margin around it) centred
        across the knob, its bottom and its shadow's above the knob's rim. */
    static juce::Rectangle<int> placeFor (juce::Rectangle<int> knob, juce::Rectangle<int> popUp) noexcept;

    /** The margin the framework leaves around a pop-up's plate, and how far
        its drop shadow reaches out of the plate. */
    static constexpr int popUpMargin = 15, shadowReach = 6;

private:
    void componentChildrenChanged (juce::Component&) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component&) override;

    juce::Slider* knobShowing (const juce::Component& popUp) const noexcept;
    void place (juce::Component& popUp);

    juce::Component& editor;
    std::vector<juce::Slider*> knobs;
    std::vector<juce::Component*> watched;
    bool placing = false;

    JUCE_DECLARE_NON_COPYABLE (KnobPopUps)
};

} // namespace veldtone
