#pragma once

#include "engine/Bars.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

namespace veldtone
{

/** One drawn bar as a screen reader sees it: a button named by its note
    ("C4") that strikes the bar when pressed. It paints nothing and lets the
    mouse through, so the editor's own mouse play on the bars is unchanged.
*/
class BarButton : public juce::Component,
                  private juce::Timer
{
public:
    BarButton (juce::MidiKeyboardState& state, int barIndex);
    ~BarButton() override;

    /** Plays the bar's note and lets it go a moment later, as a quick mallet stroke would. */
    void strike();

    int getNote() const noexcept { return note; }
    bool isSounding() const noexcept { return sounding; }

    /** How long an accessible press holds its note. */
    static constexpr int strokeMilliseconds = 300;

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void timerCallback() override;
    void release();

    juce::MidiKeyboardState& keyboardState;
    const int note;
    bool sounding = false;

    JUCE_DECLARE_NON_COPYABLE (BarButton)
};

/** The thirteen bar buttons, made children of the editor and placed on the drawn bars. */
class BarButtons
{
public:
    explicit BarButtons (juce::MidiKeyboardState& state);

    void addTo (juce::Component& parent);
    void setBounds (const std::array<juce::Rectangle<float>, numBars>& barBounds);

    BarButton& operator[] (size_t index) noexcept { return *buttons[index]; }

private:
    std::array<std::unique_ptr<BarButton>, numBars> buttons;
};

} // namespace veldtone
