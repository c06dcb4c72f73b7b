/*
 * Lets a controller be bound to a slider from a pop-up menu and shows the state of that in the
 * sliders' tooltips and descriptions. A menu click opens the menu asynchronously, and the result
 * comes back through resultHandler to chosen, which arms, cancels or forgets in MidiLearn and then
 * refreshes the texts. showBindings compares change counts and rewrites the texts only when they
 * differ. The sliders, the parameter table and the bindings share one index, so their order must
 * agree.
 */
#include "editor/MidiLearnMenu.h"

#include <algorithm>

namespace veldtone
{

MidiLearnMenu::MidiLearnMenu (juce::Component& editorComponent, MidiLearn& midiLearn, juce::LookAndFeel& menuLookAndFeel,
                              Controls controlsToLearn)
    : editor (editorComponent), learn (midiLearn), lookAndFeel (menuLookAndFeel), controls (controlsToLearn)
{
    for (size_t i = 0; i < controls.size(); ++i)
    {
        // Saved before showBindings first adds to the descriptions, as writeTexts builds on these.
        plainDescriptions[i] = controls[i]->getDescription();
        // With false, events of the slider's own child components are not sent here, so
        // eventComponent is the slider itself.
        controls[i]->addMouseListener (this, false);
    }

    showBindings();
}

MidiLearnMenu::~MidiLearnMenu()
{
    tooltips.reset();

    // The sliders hold a plain pointer to this listener, so they must still exist at this point.
    for (auto* control : controls)
        control->removeMouseListener (this);

    // Only the window shows that a control waits for its controller: closed,
    // nothing would tell that the next controller moved is taken.
    if (learn.getArmedParameter().isNotEmpty())
        learn.cancel();
}

//==============================================================================
juce::PopupMenu MidiLearnMenu::createMenu (int control)
{
    const juce::String id (parameterTable[(size_t) control].id);
    const auto controller = learn.getController (id);

    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    // Ticked only for the control that is waiting; choosing a ticked item cancels in chosen.
    menu.addItem (learnItem, "Learn MIDI controller", true, learn.getArmedParameter() == id);

    if (controller != MidiLearn::noController)
        menu.addItem (forgetItem, "Forget CC " + juce::String (controller));

    return menu;
}

void MidiLearnMenu::show (int control, juce::Point<int> position)
{
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&editor)
                             .withTargetScreenArea (editor.localAreaToGlobal (juce::Rectangle<int> (position.x, position.y, 1, 1)));

    createMenu (control).showMenuAsync (options, resultHandler (control));
}

std::function<void (int)> MidiLearnMenu::resultHandler (int control)
{
    // The menu lives as long as the editor: while it exists, so does this.
    return [safe = juce::Component::SafePointer<juce::Component> (&editor), this, control] (int result)
    {
        if (safe != nullptr)
            chosen (control, result);
    };
}

void MidiLearnMenu::chosen (int control, int result)
{
    const juce::String id (parameterTable[(size_t) control].id);

    if (result == learnItem)
    {
        // Chosen again while it waits (the item is ticked), it stops waiting.
        if (learn.getArmedParameter() == id)
            learn.cancel();
        else
            learn.arm (id);
    }
    else if (result == forgetItem)
    {
        learn.forget (id);
    }

    // Shows the outcome without waiting for the next poll. After a dismissed menu (0) nothing was
    // changed here, so this usually returns early.
    showBindings();
}

bool MidiLearnMenu::keyPressed (const juce::KeyPress& key)
{
    // Unused unless something is waiting, so Escape still reaches whoever else handles it.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || learn.getArmedParameter().isEmpty())
        return false;

    learn.cancel();
    showBindings();
    return true;
}

//==============================================================================
void MidiLearnMenu::showBindings()
{
    const auto change = learn.getChangeCount();

    // The written flag is for the first call: a count still at 0 would equal the initial
    // shownChange, and the texts would not be written.
    if (written && change == shownChange)
        return;

    // The count is read first: a change made while the texts are written
    // counts again and is written at the next look.
    shownChange = change;
    written = true;
    writeTexts();
}

void MidiLearnMenu::writeTexts()
{
    const auto armed = learn.getArmedParameter();
    const auto bindings = learn.getBindings();
    const juce::Component* hovered = nullptr;

    for (size_t i = 0; i < controls.size(); ++i)
    {
        // A bound control that is learning again gets both parts, the waiting text first, joined
        // by "; ". With neither, the tooltip is empty and the plain description returns.
        juce::StringArray parts;

        if (armed == parameterTable[i].id)
            parts.add ("Waiting for a MIDI controller to move (Escape cancels)");

        if (bindings[i] != MidiLearn::noController)
            parts.add ("MIDI controller: CC " + juce::String (bindings[i]));

        const auto tooltip = parts.joinIntoString ("; ");
        auto& control = *controls[i];
        control.setTooltip (tooltip);
        // Built from the plain text each time, so an earlier binding is replaced, not added to.
        control.setDescription (tooltip.isEmpty() ? plainDescriptions[i] : plainDescriptions[i] + ". " + tooltip);

        if (control.isMouseOver())
            hovered = &control;
    }

    // The text can change under a resting mouse, with no enter or exit event to create or remove
    // the tooltip window.
    keepTooltipWindowFor (hovered);
}

//==============================================================================
int MidiLearnMenu::indexOf (const juce::Component* component) const noexcept
{
    const auto found = std::find (controls.begin(), controls.end(), component);
    return found != controls.end() ? (int) (found - controls.begin()) : -1;
}

void MidiLearnMenu::keepTooltipWindowFor (const juce::Component* hovered)
{
    const auto index = indexOf (hovered);
    const bool wanted = index >= 0 && controls[(size_t) index]->getTooltip().isNotEmpty();

    // A window that is already there is kept, so a rewrite of the texts does not restart it.
    if (! wanted)
        tooltips.reset();
    else if (tooltips == nullptr)
        tooltips = std::make_unique<juce::TooltipWindow> (&editor);
}

void MidiLearnMenu::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        return;

    // The click arrives in the slider's coordinates, while show expects the editor's and converts
    // them to the screen itself.
    if (const auto control = indexOf (e.eventComponent); control >= 0)
        show (control, e.getEventRelativeTo (&editor).getPosition());
}

void MidiLearnMenu::mouseEnter (const juce::MouseEvent& e)
{
    keepTooltipWindowFor (e.eventComponent);
}

void MidiLearnMenu::mouseExit (const juce::MouseEvent&)
{
    keepTooltipWindowFor (nullptr);
}

} // namespace veldtone
