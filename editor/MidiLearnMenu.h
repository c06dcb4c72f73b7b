#pragma once

#include "processor/MidiLearn.h"
#include "processor/Parameters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace veldtone
{

/** MIDI learn from the nine controls: a right click on one opens a small
    menu, drawn with the editor's look-and-feel, with "Learn MIDI controller"
    (the next controller moved binds it; ticked while it waits, when choosing
    it again cancels) and, for a bound control, "Forget CC n". Escape cancels
    the learning too.

    Each control's tooltip and its description for screen readers tell its
    controller ("MIDI controller: CC 74") and that it waits for one. They are
    rewritten only when the processor's bindings or learning changed, which a
    poll finds from a count at the cost of one load. The tooltip window is
    made only while the mouse is over a control that has a tooltip, so that
    its timer and mouse watching cost nothing the rest of the time.

    It listens to the controls' mouse; the controls leave the right button to
    it (MenuClickSlider). Its choices arrive after the menu closes and do
    nothing once the editor has gone.
*/
class MidiLearnMenu : public juce::MouseListener
{
public:
    using Controls = std::array<juce::Slider*, numParameters>;

    enum ItemIDs
    {
        learnItem = 1,
        forgetItem = 2
    };

    /** The controls in parameter order; their descriptions as they are now
        are what the binding is added to. */
    MidiLearnMenu (juce::Component& editor, MidiLearn& learn, juce::LookAndFeel& lookAndFeel, Controls controls);
    ~MidiLearnMenu() override;

    /** The menu of the control with this index (parameter order) as it opens now. */
    juce::PopupMenu createMenu (int control);

    /** Opens the control's menu at a point in editor coordinates. */
    void show (int control, juce::Point<int> position);

    /** What the control's open menu calls with the chosen item's ID (0:
        dismissed). It holds a safe pointer to the editor and does nothing
        once that has gone. */
    std::function<void (int result)> resultHandler (int control);

    /** Escape while a control waits for its controller cancels the learning
        and is used (true); any other key, and Escape with nothing waiting,
        is left to others. */
    bool keyPressed (const juce::KeyPress& key);

    /** Brings the tooltips and descriptions up to date if the bindings or
        the learning changed since they were written. */
    void showBindings();

    /** The tooltip window, while there is one. */
    const juce::TooltipWindow* tooltipWindow() const noexcept { return tooltips.get(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

private:
    int indexOf (const juce::Component* component) const noexcept;
    void chosen (int control, int result);
    void writeTexts();
    void keepTooltipWindowFor (const juce::Component* hovered);

    juce::Component& editor;
    MidiLearn& learn;
    juce::LookAndFeel& lookAndFeel;
    Controls controls;
    std::array<juce::String, numParameters> plainDescriptions;

    // The learning's count of changes the texts were written at.
    unsigned int shownChange = 0;
    bool written = false;

    std::unique_ptr<juce::TooltipWindow> tooltips;

    JUCE_DECLARE_NON_COPYABLE (MidiLearnMenu)
};

} // namespace veldtone
