// The editor's keyboard handling and what it tells screen readers: focus order
// and Tab, the slider keys, keyboard play of the bars, and the names and
// descriptions of the controls, their read-outs and the bars.

#include "editor/VeldtoneAudioProcessorEditor.h"

#include "processor/Parameters.h"

namespace
{
/** What each of the nine controls does to the sound, in parameter order. */
constexpr std::array<const char*, veldtone::numParameters> controlDescriptions {
    "How much the strength of a note changes its loudness; at zero every note sounds equally loud",
    "The shape of the response to note strength, from a steep curve to a gentle one; also raises the output level",
    "Level of the upper partials above about 1.7 kHz, from subdued to ringing",
    "Corner of the low-pass filter after the bars, from dark (700 Hz) to open (17.5 kHz)",
    "Hardness of the mallet: harder strikes have a quicker attack and a brighter tone",
    "How quickly the bars stop ringing, and how soon a released note fades; also damps the reverb",
    "Amount of reverb mixed in with the dry sound",
    "Time of the stereo echo in milliseconds; zero turns the echo off",
    "Width of the stereo image, from mono through normal (1) to extra wide (2)",
};
} // namespace

std::array<juce::Component*, 10> VeldtoneAudioProcessorEditor::focusOrder() noexcept
{
    const auto sliders = parameterSliders();
    std::array<juce::Component*, 10> order {};
    order[0] = &presetBox;

    for (size_t i = 0; i < sliders.size(); ++i)
        order[i + 1] = sliders[i];

    return order;
}

void VeldtoneAudioProcessorEditor::setUpKeyboardAndScreenReader()
{
    // The editor takes the focus when clicked, so that the keyboard plays; Tab
    // stays among its own controls.
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    const auto order = focusOrder();

    for (size_t i = 0; i < order.size(); ++i)
    {
        order[i]->setWantsKeyboardFocus (true);
        order[i]->setExplicitFocusOrder ((int) i + 1);
    }

    presetBox.setDescription ("Factory program: choosing one sets all nine controls");

    const auto sliders = parameterSliders();

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        sliders[i]->setDescription (controlDescriptions[i]);
        sliders[i]->addKeyListener (&sliderKeys);
    }

    const auto knobs = rotaryKnobs();
    const auto labels = valueLabels();

    for (size_t i = 0; i < knobs.size(); ++i)
    {
        labels[i]->setTitle (knobs[i]->getTitle() + " value");
        labels[i]->setDescription ("Current value of " + knobs[i]->getTitle());
    }

    barButtons.addTo (*this);

    if (audioProcessor.wrapperType == juce::AudioProcessor::wrapperType_Standalone)
        standaloneFocus = std::make_unique<veldtone::StandaloneFocus> (*this);
}

juce::Component* VeldtoneAudioProcessorEditor::nextInFocusOrder (const juce::Component* focused, bool forwards) noexcept
{
    // From the editor itself (or from outside it) Tab enters at the program
    // box and Shift-Tab at the last slider; from the ends it wraps around.
    const auto order = focusOrder();
    const auto found = std::find (order.begin(), order.end(), focused);
    const auto count = (int) order.size();

    int next = forwards ? 0 : count - 1;

    if (found != order.end())
        next = ((int) (found - order.begin()) + (forwards ? 1 : count - 1)) % count;

    return order[(size_t) next];
}

void VeldtoneAudioProcessorEditor::moveFocus (bool forwards)
{
    nextInFocusOrder (juce::Component::getCurrentlyFocusedComponent(), forwards)->grabKeyboardFocus();
}

bool VeldtoneAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    if (key.getKeyCode() == juce::KeyPress::tabKey && ! (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown()))
    {
        moveFocus (! mods.isShiftDown());
        return true;
    }

    return keyboardPlay.keyPressed (key);
}

bool VeldtoneAudioProcessorEditor::keyStateChanged (bool)
{
    return keyboardPlay.keyStateChanged();
}

void VeldtoneAudioProcessorEditor::focusLost (FocusChangeType)
{
    if (! hasKeyboardFocus (true))
        keyboardPlay.releaseAll();
}

void VeldtoneAudioProcessorEditor::focusOfChildComponentChanged (FocusChangeType)
{
    if (! hasKeyboardFocus (true))
        keyboardPlay.releaseAll();

    // The focus outline moves from one control to another.
    repaint();
}
