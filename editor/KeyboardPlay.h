#pragma once

#include "engine/Bars.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <vector>

namespace veldtone
{

/** Plays the thirteen bars from the computer keyboard: one row of a US layout,
    Q W E R T Y U I O P [ ] \ from left to right, gives the bars C4 to A5.

    A held key plays its note once: the repeats the system sends while a key
    stays down are swallowed. The note ends when its key comes up, or when all
    keys are let go at once (focus lost, editor closed). Notes go into the
    processor's keyboard state on channel 1 with the velocity of a mouse press.
*/
class KeyboardPlay
{
public:
    /** Whether the key with this key code is down right now. */
    using KeyIsDown = std::function<bool (int keyCode)>;

    explicit KeyboardPlay (juce::MidiKeyboardState& state, KeyIsDown keyIsDown = &juce::KeyPress::isKeyCurrentlyDown);
    ~KeyboardPlay();

    /** The thirteen keys, left to right (lower-case, unshifted). */
    static constexpr const char* keyRow = "qwertyuiop[]\\";

    /** The bar index (0 to 12) that a key plays, or -1. Shift gives the same
        bar; a key with Ctrl, Alt or Command is a shortcut and plays nothing. */
    static int barForKey (const juce::KeyPress& key) noexcept;

    /** The key codes of the Super (logo) keys, left and right, where the
        window system reports them as keys of their own (X11): the framework
        sets no modifier flag for them, so whether one is held comes from the
        key states. Empty elsewhere. */
    static std::vector<int> superKeyCodes();

    /** Starts the key's note unless the key is already held. Returns true for
        every key that plays a bar, repeats included (the key has been used).
        While a Super key is down a key is a shortcut, as with Ctrl or Alt. */
    bool keyPressed (const juce::KeyPress& key);

    /** Ends the notes of held keys that are no longer down. Returns true if any ended. */
    bool keyStateChanged();

    /** Ends every note started from the keyboard. */
    void releaseAll();

    /** Where the key states come from: the system's keyboard unless replaced. */
    void setKeyIsDown (KeyIsDown newKeyIsDown) { keyIsDown = std::move (newKeyIsDown); }

    /** The number of keys holding a note. */
    int numHeld() const noexcept;

    static constexpr int channel = 1;
    static constexpr float velocity = 0.92f;

private:
    struct HeldKey
    {
        int keyCode = 0;
        bool held = false;
    };

    juce::MidiKeyboardState& keyboardState;
    KeyIsDown keyIsDown;
    std::array<HeldKey, numBars> keys {}; // indexed by bar

    JUCE_DECLARE_NON_COPYABLE (KeyboardPlay)
};

/** Arrow keys and Page Up / Page Down on a focused slider: an arrow moves the
    value by a hundredth of its range (a thousandth with Shift), a page key by a
    tenth. Right and up increase, left and down decrease. On a slider with a
    step (the delay time's 1 ms) a move is a whole number of steps, at least
    one, so a value on the step grid stays on it and the opposite key brings
    it back. Keys with Ctrl, Alt or Command are left to others. Registered as
    a key listener on each slider, so it acts before the slider's own (much
    finer) arrow handling.
*/
class SliderKeys : public juce::KeyListener
{
public:
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    /** The change of value for a key on a slider with this range and step
        (0 for none), or 0 for a key it does not use. */
    static double stepFor (const juce::KeyPress& key, juce::Range<double> range, double interval = 0.0) noexcept;

    /** Called after a key has moved a slider. */
    std::function<void (juce::Slider&)> onMoved;
};

/** In the standalone window the window itself takes the keyboard focus when it
    is activated; this hands it on to the editor, so the keyboard plays at once
    without a click first. A focus that another of the window's components
    holds is left alone.
*/
class StandaloneFocus : private juce::FocusChangeListener
{
public:
    explicit StandaloneFocus (juce::Component& editor);
    ~StandaloneFocus() override;

private:
    void globalFocusChanged (juce::Component* focusedComponent) override;

    juce::Component& editor;

    JUCE_DECLARE_NON_COPYABLE (StandaloneFocus)
};

} // namespace veldtone
