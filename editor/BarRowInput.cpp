#include "editor/BarRowInput.h"

namespace veldtone
{
namespace
{
constexpr int mouseChannel = 1;
constexpr float mouseVelocity = 0.92f;

bool containsHalfOpen (const juce::Rectangle<float>& r, float x, float y) noexcept
{
    return r.getX() <= x && x < r.getRight() && r.getY() <= y && y < r.getBottom();
}
} // namespace

BarRowInput::BarRowInput (juce::Component& editor, juce::MidiKeyboardState& state, bool standalone)
    : keyboardState (state), keyboardPlay (state), barButtons (state)
{
    barButtons.addTo (editor);

    if (standalone)
        standaloneFocus = std::make_unique<StandaloneFocus> (editor);
}

BarRowInput::~BarRowInput()
{
    // The component may go while the mouse still holds a bar down; its note
    // must not be left sounding.
    release();
    keyboardPlay.releaseAll();
    standaloneFocus.reset();
}

void BarRowInput::place (const WindowLayout& layout)
{
    bars = layout.barBounds;
    barButtons.setBounds (bars);
}

int BarRowInput::noteAtPosition (juce::Point<int> position) const noexcept
{
    const auto fx = (float) position.x;
    const auto fy = (float) position.y;

    for (size_t i = 0; i < bars.size(); ++i)
        if (containsHalfOpen (bars[i], fx, fy))
            return barNotes[i];

    return -1;
}

void BarRowInput::press (juce::Point<int> position)
{
    const auto note = noteAtPosition (position);

    // A press that arrives while a note is still held (a second button)
    // must not leave the first one hanging.
    if (note >= 0)
        hold (note);
}

void BarRowInput::drag (juce::Point<int> position)
{
    const auto note = noteAtPosition (position);

    if (note == held)
        return;

    release();

    if (note >= 0)
        hold (note);
}

void BarRowInput::release()
{
    if (held >= 0)
        keyboardState.noteOff (mouseChannel, held, 0.0f);

    held = -1;
}

void BarRowInput::hold (int note)
{
    release();
    held = note;
    keyboardState.noteOn (mouseChannel, note, mouseVelocity);
}

BarLights BarRowInput::litNow() const
{
    BarLights lit {};
    for (size_t i = 0; i < lit.size(); ++i)
        lit[i] = keyboardState.isNoteOnForChannels (0xffff, barNotes[i]);
    return lit;
}

} // namespace veldtone
