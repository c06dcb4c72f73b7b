/*
 * Turns the computer keyboard into notes, moves sliders by key and passes the standalone window's
 * focus to the editor. For notes, a key press is mapped to a bar index, and that index selects
 * both the note and the slot that records the key as held. keyPressed fills a slot and starts its
 * note; keyStateChanged and releaseAll empty slots and end theirs, so each noteOn is paired with
 * one noteOff. The slider keys keep no state: a step is computed from the key, range and interval,
 * then applied as one gesture.
 */
#include "editor/KeyboardPlay.h"

#include <cmath>
#include <cstring>

namespace veldtone
{

KeyboardPlay::KeyboardPlay (juce::MidiKeyboardState& state, KeyIsDown isDown)
    : keyboardState (state), keyIsDown (std::move (isDown))
{
}

KeyboardPlay::~KeyboardPlay()
{
    // The keyboard state is only referenced here, so a note still held would go on sounding in it
    // after this object has gone.
    releaseAll();
}

int KeyboardPlay::barForKey (const juce::KeyPress& key) noexcept
{
    const auto mods = key.getModifiers();

    if (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return -1;

    auto code = key.getKeyCode();

    // With Shift the system reports the shifted character of the same key.
    switch (code)
    {
        case '{':
            code = '[';
            break;
        case '}':
            code = ']';
            break;
        case '|':
            code = '\\';
            break;
        default:
            break;
    }

    // Zero has to be turned away here: strchr would match it to the terminator of keyRow and give
    // 13, one past the last bar.
    if (code <= 0 || code > 0x7f)
        return -1;

    // With Caps Lock or Shift 'Q' arrives as a capital; lowered to 'q' it is found at index 0, and
    // ']' at 11.
    code = (int) juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code);
    const auto* found = std::strchr (keyRow, code);
    return found != nullptr ? (int) (found - keyRow) : -1;
}

std::vector<int> KeyboardPlay::superKeyCodes()
{
#if JUCE_LINUX || JUCE_BSD
    // The framework's code for a key without a character: the low byte of its
    // X keysym with the flag its function keys carry (F1 is keysym 0xffbe).
    const int extendedKey = juce::KeyPress::F1Key & ~0xff;
    return { extendedKey | 0xeb, extendedKey | 0xec }; // XK_Super_L, XK_Super_R
#else
    return {};
#endif
}

bool KeyboardPlay::keyPressed (const juce::KeyPress& key)
{
    const auto bar = barForKey (key);

    if (bar < 0)
        return false;

    // Checked before a slot is touched, so a shortcut leaves no key marked as held.
    for (const auto superKey : superKeyCodes())
        if (keyIsDown (superKey))
            return false;

    auto& held = keys[(size_t) bar];

    if (! held.held)
    {
        held.held = true;
        // Kept as reported, not as folded by barForKey, because keyStateChanged hands this code
        // back to keyIsDown.
        held.keyCode = key.getKeyCode();
        keyboardState.noteOn (channel, barNotes[(size_t) bar], velocity);
    }

    return true;
}

bool KeyboardPlay::keyStateChanged()
{
    bool released = false;

    // The callback does not say which key changed, so every held slot is checked; one call can end
    // several notes.
    for (size_t bar = 0; bar < keys.size(); ++bar)
    {
        auto& held = keys[bar];

        if (held.held && ! keyIsDown (held.keyCode))
        {
            held.held = false;
            keyboardState.noteOff (channel, barNotes[bar], 0.0f);
            released = true;
        }
    }

    return released;
}

void KeyboardPlay::releaseAll()
{
    // Does not ask keyIsDown: a key still physically down loses its note too, and its next
    // keyPressed counts as a new press.
    for (size_t bar = 0; bar < keys.size(); ++bar)
    {
        if (keys[bar].held)
        {
            keys[bar].held = false;
            keyboardState.noteOff (channel, barNotes[bar], 0.0f);
        }
    }
}

int KeyboardPlay::numHeld() const noexcept
{
    int count = 0;

    for (const auto& held : keys)
        count += held.held ? 1 : 0;

    return count;
}

//==============================================================================
double SliderKeys::stepFor (const juce::KeyPress& key, juce::Range<double> range, double interval) noexcept
{
    const auto mods = key.getModifiers();

    if (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return 0.0;

    const auto code = key.getKeyCode();
    const auto length = range.getLength();

    // For a range of length 100 an arrow gives 1, with Shift 0.1, and a page key 10. With a length
    // of 750 and an interval of 1, an arrow's 7.5 becomes 8 in both directions, since the rounding
    // works on the size and copysign restores the direction. A step below one interval is raised
    // to a whole one.
    double step = 0.0;
    if (code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey)
        step = length * (mods.isShiftDown() ? 0.001 : 0.01);
    else if (code == juce::KeyPress::leftKey || code == juce::KeyPress::downKey)
        step = -length * (mods.isShiftDown() ? 0.001 : 0.01);
    else if (code == juce::KeyPress::pageUpKey)
        step = length * 0.1;
    else if (code == juce::KeyPress::pageDownKey)
        step = -length * 0.1;

    // A whole number of the slider's steps: the slider would round the new
    // value to its grid, which turns 7.5 up one way and 7.5 down the other.
    if (step != 0.0 && interval > 0.0)
        step = std::copysign (juce::jmax (1.0, std::round (std::abs (step) / interval)) * interval, step);

    return step;
}

bool SliderKeys::keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent)
{
    auto* slider = dynamic_cast<juce::Slider*> (originatingComponent);

    if (slider == nullptr || ! slider->isEnabled())
        return false;

    const auto step = stepFor (key, slider->getRange(), slider->getInterval());

    if (step == 0.0)
        return false;

    {
        // One key press is one gesture, so that a host records it as one change.
        const juce::Slider::ScopedDragNotification gesture (*slider);
        // Sent synchronously so that listeners hear the change before the gesture closes. The
        // slider limits the value at the ends of its range, where the key still counts as used.
        slider->setValue (slider->getValue() + step, juce::sendNotificationSync);
    }

    if (onMoved)
        onMoved (*slider);
    return true;
}

//==============================================================================
StandaloneFocus::StandaloneFocus (juce::Component& editorToFocus)
    : editor (editorToFocus)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

StandaloneFocus::~StandaloneFocus()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void StandaloneFocus::globalFocusChanged (juce::Component* focusedComponent)
{
    auto* window = editor.getTopLevelComponent();

    // Only focus on the bare window is passed on. The grab causes another focus change, but that
    // one no longer names the window, so it does not repeat.
    if (focusedComponent != nullptr && focusedComponent == window && window != &editor && editor.isShowing())
        editor.grabKeyboardFocus();
}

} // namespace veldtone
