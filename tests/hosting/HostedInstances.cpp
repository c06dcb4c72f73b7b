// The X headers, for looking at the editor's window on the screen (through
// the framework's own Xlib, loaded at run time).
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "hosting/HostedInstances.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

namespace hosted
{
juce::File pluginFolder()
{
    // The environment variable wins over the folder compiled in, and it is read again on every
    // call.
    if (const auto* value = std::getenv ("VELDTONE_PLUGIN_DIR"))
        return juce::File (juce::String (value));

    return juce::File (juce::String (VELDTONE_DEFAULT_PLUGIN_DIR));
}

juce::File vst3Bundle() { return pluginFolder().getChildFile ("VST3/Veldtone.vst3"); }
juce::File lv2Bundle() { return pluginFolder().getChildFile ("LV2/Veldtone.lv2"); }

std::unique_ptr<juce::AudioPluginFormat> makeFormat (const juce::String& name)
{
    if (name == "VST3")
        return std::make_unique<juce::VST3PluginFormat>();

    if (name == "LV2")
        return std::make_unique<juce::LV2PluginFormat>();

    return nullptr;
}

std::unique_ptr<juce::PluginDescription> describe (juce::AudioPluginFormat& format, const juce::File& bundle)
{
    juce::OwnedArray<juce::PluginDescription> found;

    // An LV2 plug-in is looked up by its URI, not by a path, so the format must first have
    // searched the folder that holds the bundle. A VST3 bundle is named directly by its path.
    if (format.getName() == "LV2")
    {
        format.searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
        format.findAllTypesForFile (found, VELDTONE_LV2_URI);
    }
    else
    {
        format.findAllTypesForFile (found, bundle.getFullPathName());
    }

    // None found and several found both end in nullptr, so a caller never gets an arbitrary pick.
    // The array owns what it found, hence the copy handed back.
    if (found.size() != 1)
        return nullptr;

    return std::make_unique<juce::PluginDescription> (*found[0]);
}

std::unique_ptr<juce::AudioPluginInstance> instantiate (juce::AudioPluginFormat& format,
                                                        const juce::PluginDescription& description,
                                                        double sampleRate,
                                                        int blockSize)
{
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);

    // The error text is dropped here: a caller learns of a failure only from the nullptr.
    if (instance != nullptr)
    {
        // The layout of no inputs and two outputs is set before preparing, and matches the
        // two-channel blocks that render passes in.
        instance->setPlayConfigDetails (0, 2, sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
    }

    return instance;
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, int numSamples, int blockSize,
                                 const juce::MidiBuffer& firstBlockMidi)
{
    juce::AudioBuffer<float> output (2, numSamples);
    output.clear();
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    // The last block may be shorter: 9600 samples in blocks of 256 are 37 full blocks (9472
    // samples) and one of 128.
    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto n = juce::jmin (blockSize, numSamples - start);
        // The final true keeps the memory already allocated when the block shrinks. Old samples
        // are not kept, and the clear below silences the block.
        block.setSize (2, n, false, false, true);
        block.clear();
        midi.clear();

        if (start == 0)
            midi.addEvents (firstBlockMidi, 0, n, 0);

        instance.processBlock (block, midi);

        for (int channel = 0; channel < 2; ++channel)
            output.copyFrom (channel, start, block, channel, 0, n);
    }

    return output;
}

juce::AudioProcessorParameter* programParameter (juce::AudioPluginInstance& instance)
{
    // Matched by the name shown to the host, cut at 100 characters.
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == "Program")
            return parameter;

    return nullptr;
}

std::vector<juce::AudioProcessorParameter*> instrumentParameters (juce::AudioPluginInstance& instance)
{
    std::vector<juce::AudioProcessorParameter*> result;

    // The host's order is kept, which callers rely on when they pair these with values by index.
    // Without a program or bypass parameter the comparison is with nullptr and excludes nothing.
    for (auto* parameter : instance.getParameters())
        if (parameter != instance.getBypassParameter() && parameter != programParameter (instance)
            && parameter->isAutomatable())
            result.push_back (parameter);

    return result;
}

} // namespace hosted

namespace juce
{
// One step of the framework's message loop on Linux, which its own plug-in
// wrappers take from the message thread they run: handles what is pending,
// false when nothing was. The host programs are built without modal loops
// (so the framework they link is the instrument's own), and so without
// MessageManager::runDispatchLoopUntil, which is this step in a loop.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace hosted
{
void pumpMessages (int milliseconds)
{
    jassert (juce::MessageManager::getInstance()->isThisTheMessageThread());
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    // At least one step runs, even for 0 ms. The sleep comes only when the queue was empty, so
    // waiting messages are handled without pauses, and the clock is checked after each step.
    do
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    while (std::chrono::steady_clock::now() < end);
}

bool handleMessagesUntil (const std::function<bool()>& condition, std::chrono::milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;

    // A condition that already holds returns true without handling a message, and one that comes
    // true in the last round still counts, even if the bound passed meanwhile.
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        pumpMessages (5);
    }

    return true;
}

bool handleMessagesPostedSoFar (std::chrono::milliseconds bound)
{
    // The flag is shared with the message because, after a timeout, the message may still be
    // queued and run when this function has returned.
    auto handled = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([handled] { handled->store (true); });
    return handleMessagesUntil ([&handled] { return handled->load(); }, bound);
}

bool waitForMessagesPostedSoFar (std::chrono::milliseconds bound)
{
    auto handled = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([handled] { handled->store (true); });

    const auto deadline = std::chrono::steady_clock::now() + bound;
    // This thread only sleeps and handles no messages; called on the message thread, it would hold
    // up the very message it waits for until the bound passed.
    while (! handled->load())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    return true;
}

bool editorHasPainted (juce::AudioProcessorEditor& editor)
{
    auto* peer = editor.getPeer();
    auto* x11 = juce::X11Symbols::getInstance();
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();

    if (peer == nullptr || x11 == nullptr || display == nullptr)
        return false;

    const auto window = (::Window) peer->getNativeHandle();
    // Waits until the server has processed the requests sent so far, so the attributes read next
    // are current. False leaves queued events in place.
    x11->xSync (display, False);

    XWindowAttributes attributes {};
    // Reading the image of a window that is not viewable is an X error, so that case counts as not
    // painted yet.
    if (x11->xGetWindowAttributes (display, window, &attributes) == 0 || attributes.map_state != IsViewable
        || attributes.screen == nullptr)
        return false;

    // Only what is on the screen can be read (the editor opens at its top left).
    const auto width = juce::jmin (attributes.width, WidthOfScreen (attributes.screen) - attributes.x);
    // A window 800 high at y 100 on a screen 768 high leaves 668 rows to read.
    const auto height = juce::jmin (attributes.height, HeightOfScreen (attributes.screen) - attributes.y);

    if (width <= 0 || height <= 0)
        return false;

    // The image includes visible child windows, so what a plug-in draws in a window embedded in
    // this one is seen too.
    auto* image = x11->xGetImage (display, window, 0, 0, (unsigned int) width, (unsigned int) height, AllPlanes, ZPixmap);

    if (image == nullptr)
        return false;

    bool painted = false;

    // Every third pixel in both directions is enough, about a ninth of them, and the first
    // coloured one ends both loops.
    for (int y = 0; y < height && ! painted; y += 3)
    {
        for (int x = 0; x < width && ! painted; x += 3)
        {
            // The mask drops the bits above the 24 of colour, so 0xff000000 still counts as black.
            const auto pixel = XGetPixel (image, x, y) & 0xffffffu;
            painted = pixel != 0 && pixel != 0xffffffu;
        }
    }

    x11->xDestroyImage (image);
    return painted;
}
std::unique_ptr<juce::AudioProcessorEditor> showEditor (juce::AudioPluginInstance& instance)
{
    // The caller owns the editor and must destroy it before the instance.
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());

    if (editor != nullptr)
    {
        // This gives the editor the native window that editorHasPainted looks for.
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    return editor;
}
} // namespace hosted
