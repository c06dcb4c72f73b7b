/*
 * Turns a screen reader's press into a short note. The accessibility action calls strike(), which
 * sends a note-on into the shared keyboard state and starts a timer; the timer's callback ends the
 * note through release(). The buttons keep only a reference to that state, so it must outlive
 * them.
 */
#include "editor/BarButtons.h"

namespace veldtone
{

namespace
{
    constexpr int barChannel = 1;
    constexpr float barVelocity = 0.92f;
} // namespace

BarButton::BarButton (juce::MidiKeyboardState& state, int barIndex)
    : keyboardState (state), note (barNotes[(size_t) barIndex])
{
    const juce::String name (barNoteNames[(size_t) barIndex]);
    setName (name);
    setTitle (name);
    setDescription ("Strikes the " + name + " bar");
    setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (false);
}

BarButton::~BarButton()
{
    // Deleting the button also ends its timer, so a note still sounding must get its note-off
    // here.
    release();
}

void BarButton::strike()
{
    // A press within the 300 ms ends the running note first, so note-ons and note-offs stay
    // paired.
    release();
    keyboardState.noteOn (barChannel, note, barVelocity);
    sounding = true;
    startTimer (strokeMilliseconds);
}

void BarButton::release()
{
    // A JUCE timer repeats until it is stopped.
    stopTimer();

    if (sounding)
        keyboardState.noteOff (barChannel, note, 0.0f);

    sounding = false;
}

void BarButton::timerCallback()
{
    release();
}

std::unique_ptr<juce::AccessibilityHandler> BarButton::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (
        *this, juce::AccessibilityRole::button, juce::AccessibilityActions().addAction (juce::AccessibilityActionType::press, [this]
                                                                                        { strike(); }));
}

//==============================================================================
BarButtons::BarButtons (juce::MidiKeyboardState& state)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i] = std::make_unique<BarButton> (state, (int) i);
}

void BarButtons::addTo (juce::Component& parent)
{
    for (auto& button : buttons)
        parent.addAndMakeVisible (*button);
}

void BarButtons::setBounds (const std::array<juce::Rectangle<float>, numBars>& barBounds)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (barBounds[i].getSmallestIntegerContainer());
}

} // namespace veldtone
