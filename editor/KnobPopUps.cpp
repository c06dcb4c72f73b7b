/*
 * Finds the value pop-ups that open as children of the editor and moves them over their knobs. A
 * change in the editor's children leads to a search for pop-ups not yet watched; each is listened
 * to and placed at once, then placed again whenever it moves or changes size. The watched list
 * holds plain pointers, so a pop-up is dropped from it while being deleted.
 */
#include "editor/KnobPopUps.h"

#include <algorithm>

namespace veldtone
{

KnobPopUps::KnobPopUps (juce::Component& editorToWatch, std::vector<juce::Slider*> knobsToPlace)
    : editor (editorToWatch), knobs (std::move (knobsToPlace))
{
    editor.addComponentListener (this);
}

KnobPopUps::~KnobPopUps()
{
    for (auto* popUp : watched)
        popUp->removeComponentListener (this);
    editor.removeComponentListener (this);
}

juce::Rectangle<int> KnobPopUps::placeFor (juce::Rectangle<int> knob, juce::Rectangle<int> popUp) noexcept
{
    // A knob at (100, 100) sized 72 by 72 and a pop-up of 90 by 50 give a plate of 60 by 20 and a
    // rim of 3 + 6 = 9. The pop-up goes to (91, 128), so its plate ends at 163, 9 above the knob's
    // bottom.
    const auto plateWidth = popUp.getWidth() - 2 * popUpMargin, plateHeight = popUp.getHeight() - 2 * popUpMargin;
    // Above the rim, and the framework's drop shadow under the plate with it.
    const auto rim = juce::jmax (3, knob.getHeight() / 24) + shadowReach;
    return popUp.withPosition (knob.getCentreX() - plateWidth / 2 - popUpMargin, knob.getBottom() - rim - plateHeight - popUpMargin);
}

juce::Slider* KnobPopUps::knobShowing (const juce::Component& popUp) const noexcept
{
    for (auto* knob : knobs)
        if (knob->getCurrentPopupDisplay() == &popUp)
            return knob;
    return nullptr;
}

void KnobPopUps::place (juce::Component& popUp)
{
    // setBounds below reports the move back to this listener; without the guard, place would call
    // itself.
    if (placing)
        return;

    if (auto* knob = knobShowing (popUp))
    {
        const juce::ScopedValueSetter<bool> guard (placing, true);
        popUp.setBounds (placeFor (knob->getBounds(), popUp.getBounds()));
    }
}

void KnobPopUps::componentChildrenChanged (juce::Component& component)
{
    if (&component != &editor)
        return;

    for (auto* child : editor.getChildren())
    {
        if (knobShowing (*child) != nullptr && std::find (watched.begin(), watched.end(), child) == watched.end())
        {
            child->addComponentListener (this);
            watched.push_back (child);
            place (*child);
        }
    }
}

void KnobPopUps::componentMovedOrResized (juce::Component& component, bool, bool)
{
    if (&component != &editor)
        place (component);
}

void KnobPopUps::componentBeingDeleted (juce::Component& component)
{
    component.removeComponentListener (this);
    watched.erase (std::remove (watched.begin(), watched.end(), &component), watched.end());
}

} // namespace veldtone
