// The standalone application's window under a real window manager (openbox,
// on the private display this program runs with): the window's limits and
// shape reach the window manager as its size hints, and whatever size the
// window is given from outside (here by xdotool, as a window manager's drag
// or another program would), the editor fills it or the window is set back
// to a size the editor takes.
//
// The message loop runs once per test program, so this is one test.

#include "support/EditorTestAccess.h"
#include "support/UiSettingsSandbox.h"

#include "editor/EditorLayout.h"

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace WindowManagerOnScreenTest
{
namespace
{

namespace
{
using Access = veldtone::testing::EditorProbe;

juce::String run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command))
        return {};
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (10000);
    return output;
}

bool haveProgram (const juce::String& name)
{
    return run ({ "sh", "-c", "command -v " + name }).trim().isNotEmpty();
}

/** "W by H" after a label in xprop's account of WM_NORMAL_HINTS, or empty. */
juce::Rectangle<int> hintSize (const juce::String& hints, const juce::String& label)
{
    const auto line = hints.fromFirstOccurrenceOf (label, false, false).upToFirstOccurrenceOf ("\n", false, false);
    if (line.isEmpty())
        return {};
    return { line.upToFirstOccurrenceOf (" by ", false, false).trim().getIntValue(),
             line.fromFirstOccurrenceOf (" by ", false, false).trim().getIntValue() };
}

/** A ratio "A/B" after a label, as a number (0 when absent). */
double hintRatio (const juce::String& hints, const juce::String& label)
{
    const auto line = hints.fromFirstOccurrenceOf (label, false, false).upToFirstOccurrenceOf ("\n", false, false).trim();
    const auto below = line.fromFirstOccurrenceOf ("/", false, false).getDoubleValue();
    return below > 0.0 ? line.upToFirstOccurrenceOf ("/", false, false).getDoubleValue() / below : 0.0;
}

/** Steps run one after another from the message loop: each does something,
    then waits (polling, with a generous wall-clock bound) until its condition
    holds, then checks what it measures. */
class Script : private juce::Timer
{
public:
    struct Step
    {
        juce::String what;
        std::function<void()> action;
        std::function<bool()> done;
        std::function<void()> check;
    };

    explicit Script (std::vector<Step> s) : steps (std::move (s)) {}

    void run()
    {
        begin();
        startTimer (50);
        juce::MessageManager::getInstance()->runDispatchLoop();
    }

private:
    void begin()
    {
        if (next >= steps.size())
        {
            stopTimer();
            juce::MessageManager::getInstance()->stopDispatchLoop();
            return;
        }
        deadline = juce::Time::getMillisecondCounter() + 120000;
        if (steps[next].action)
            steps[next].action();
    }

    void timerCallback() override
    {
        auto& step = steps[next];
        const bool timedOut = juce::Time::getMillisecondCounter() > deadline;

        // Done once the condition has held for a few polls in a row: the
        // window manager and the window may pass through a size on the way.
        quietPolls = step.done() ? quietPolls + 1 : 0;
        if (quietPolls < 4 && ! timedOut)
            return;
        quietPolls = 0;

        SCOPED_TRACE (step.what.toStdString());

        EXPECT_FALSE (timedOut) << "gave up waiting";
        if (step.check)
            step.check();
        ++next;
        begin();
    }

    std::vector<Step> steps;
    size_t next = 0;
    int quietPolls = 0;
    juce::uint32 deadline = 0;
};

class WindowManagerOnScreen : public veldtone::testing::UiSettingsSandbox
{
};

TEST_F (WindowManagerOnScreen, TheWindowKeepsToSizesTheEditorTakes)
{
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()) << "no display: run under Xvfb";
    for (const auto* program : { "openbox", "xdotool", "xprop" })
        ASSERT_TRUE (haveProgram (program)) << program << " is missing (scripts/install-deps.sh installs it)";

    juce::ChildProcess windowManager;
    ASSERT_TRUE (windowManager.start (juce::StringArray { "openbox", "--sm-disable" }, 0));
    const auto managed = [] { return run ({ "xprop", "-root", "_NET_SUPPORTING_WM_CHECK" }).contains ("window id"); };
    for (int i = 0; i < 200 && ! managed(); ++i)
        juce::Thread::sleep (50);
    ASSERT_TRUE (managed()) << "openbox did not start";

    veldtone::saveWindowSize (1280, 737);
    auto window = std::make_unique<juce::StandaloneFilterWindow> ("Veldtone", juce::Colours::black, nullptr, false);
    window->setVisible (true);

    auto* editor = dynamic_cast<VeldtoneAudioProcessorEditor*> (window->pluginHolder->processor->getActiveEditor());
    ASSERT_NE (editor, nullptr);
    const auto xWindow = juce::String ((juce::uint64) (juce::pointer_sized_uint) window->getWindowHandle());

    // What the window has around the editor: the frame and the title bar.
    const auto extras = [&] { return juce::Point<int> (window->getWidth() - editor->getWidth(), window->getHeight() - editor->getHeight()); };
    juce::Point<int> around;
    juce::String hints;

    // The window and the editor agree, and the X server says the same of the window.
    const auto xGeometry = [&]
    {
        const auto text = run ({ "xdotool", "getwindowgeometry", xWindow });
        const auto size = text.fromFirstOccurrenceOf ("Geometry:", false, false).trim();
        return juce::Point<int> (size.upToFirstOccurrenceOf ("x", false, false).getIntValue(),
                                 size.fromFirstOccurrenceOf ("x", false, false).getIntValue());
    };
    const auto fits = [&] (juce::Point<int> editorSize)
    {
        return editor->getWidth() == editorSize.x && editor->getHeight() == editorSize.y
            && window->getWidth() == editorSize.x + around.x && window->getHeight() == editorSize.y + around.y
            && xGeometry() == juce::Point<int> (window->getWidth(), window->getHeight());
    };
    const auto editorFillsTheWindow = [&]
    {
        const auto content = window->getContentComponentBorder().subtractedFrom (window->getLocalBounds());
        EXPECT_EQ (window->getLocalArea (editor->getParentComponent(), editor->getBounds()), content);
        EXPECT_EQ (xGeometry(), juce::Point<int> (window->getWidth(), window->getHeight()));
    };
    const auto resizeTo = [&] (int w, int h)
    {
        return [&, w, h] { run ({ "xdotool", "windowsize", xWindow, juce::String (w), juce::String (h) }); };
    };
    const auto readHints = [&] { hints = run ({ "xprop", "-id", xWindow, "WM_NORMAL_HINTS" }); };
    const auto hintsSay = [&] (veldtone::SkinWindowSizes sizes)
    {
        return [&, sizes]
        {
            EXPECT_EQ (hintSize (hints, "minimum size:"), juce::Rectangle<int> (sizes.minimum.width + around.x, sizes.minimum.height + around.y)) << hints;
            EXPECT_EQ (hintSize (hints, "maximum size:"), juce::Rectangle<int> (sizes.maximum.width + around.x, sizes.maximum.height + around.y)) << hints;
            EXPECT_EQ (hintSize (hints, "base size:"), juce::Rectangle<int> (around.x, around.y)) << hints;
            EXPECT_NEAR (hintRatio (hints, "minimum aspect ratio:"), sizes.aspectRatio, sizes.aspectRatio * 0.001) << hints;
            EXPECT_NEAR (hintRatio (hints, "maximum aspect ratio:"), sizes.aspectRatio, sizes.aspectRatio * 0.001) << hints;
        };
    };

    const auto cosmic = veldtone::windowSizesFor (Skins::cosmic);
    const auto wooden = veldtone::windowSizesFor (Skins::wooden);
    const juce::Point<int> cosmicMinimum { cosmic.minimum.width, cosmic.minimum.height };
    const juce::Point<int> cosmicMaximum { cosmic.maximum.width, cosmic.maximum.height };

    Script script ({
        // The window manager may nudge a new window's size a little (placing it, keeping its shape).
        { "the window opens at the saved size", {},
          [&] { return window->isShowing() && xGeometry() == juce::Point<int> (window->getWidth(), window->getHeight()); },
          [&]
          {
              around = extras();
              EXPECT_GT (around.y, 0) << "the title bar is part of the window";
              EXPECT_NEAR (editor->getWidth(), 1280, 8);
              EXPECT_NEAR (editor->getHeight(), editor->getWidth() / cosmic.aspectRatio, 0.5);
              editorFillsTheWindow();
          } },
        { "the window manager has the window's limits and shape", {},
          [&] { readHints(); return hints.contains ("minimum size"); },
          hintsSay (cosmic) },
        { "below the minimum", resizeTo (700, 400), [&] { return fits (cosmicMinimum); }, editorFillsTheWindow },
        { "below the minimum again, from the minimum", resizeTo (700, 400), [&] { return fits (cosmicMinimum); }, editorFillsTheWindow },
        { "above the maximum", resizeTo (1900, 1060), [&] { return fits (cosmicMaximum); }, editorFillsTheWindow },
        { "above the maximum again, from the maximum", resizeTo (1900, 1060), [&] { return fits (cosmicMaximum); }, editorFillsTheWindow },
        { "off the skin's shape", resizeTo (1000, 700),
          [&] { return fits ({ editor->getWidth(), cosmic.heightFor (editor->getWidth()) }) && editor->getWidth() != cosmicMaximum.x; },
          [&]
          {
              editorFillsTheWindow();
              EXPECT_NEAR (editor->getHeight(), editor->getWidth() / cosmic.aspectRatio, 0.5);
          } },
        { "a skin change keeps the width; the window follows the editor's new height",
          [&] { editor->selectSkin (Skins::wooden, false); },
          [&] { return fits ({ editor->getWidth(), wooden.heightFor (editor->getWidth()) }) && Access::skin (*editor) == Skins::wooden; },
          editorFillsTheWindow },
        { "the window manager has the wooden skin's limits and shape", {},
          [&] { readHints(); return hintSize (hints, "minimum size:").getWidth() == wooden.minimum.width + around.x; },
          hintsSay (wooden) },
        { "below the wooden minimum", resizeTo (500, 300),
          [&] { return fits ({ wooden.minimum.width, wooden.minimum.height }); }, editorFillsTheWindow },
    });
    script.run();

    window.reset();
    windowManager.kill();
}
} // namespace

} // namespace
} // namespace WindowManagerOnScreenTest
