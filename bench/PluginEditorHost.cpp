// A plain host window for measuring what the built VST3 or LV2 editor costs
// while it sits open: loads the plug-in binary through the framework's own
// plug-in hosting (the way a host built on it does), opens its editor at the
// size the plug-in's settings file asks for, in a window of its own, and runs
// until it is killed. bench/idle-cpu.sh starts it with --format.
//
// Usage: PluginEditorHost VST3|LV2 PLUGIN_FOLDER
//        (PLUGIN_FOLDER holds VST3/Veldtone.vst3 and LV2/Veldtone.lv2)
//        PluginEditorHost EMPTY WIDTHxHEIGHT
//        (the same window around an empty component: what the host alone costs)

#include "tests/support/WindowManagerAtoms.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <memory>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::AudioPluginFormatManager& formats, const juce::String& formatName,
                                                       const juce::File& folder, juce::String& error)
{
    juce::AudioPluginFormat* format = nullptr;
    for (int i = 0; i < formats.getNumFormats(); ++i)
        if (formats.getFormat (i)->getName() == formatName)
            format = formats.getFormat (i);

    if (format == nullptr)
    {
        error = "this host has no " + formatName + " support";
        return nullptr;
    }

    juce::OwnedArray<juce::PluginDescription> found;

    if (formatName == "VST3")
    {
        format->findAllTypesForFile (found, folder.getChildFile ("VST3/Veldtone.vst3").getFullPathName());
    }
    else
    {
        format->searchPathsForPlugins (juce::FileSearchPath (folder.getChildFile ("LV2").getFullPathName()), true, false);
        format->findAllTypesForFile (found, VELDTONE_LV2_URI);
    }

    if (found.size() != 1)
    {
        error = "no " + formatName + " plug-in found in " + folder.getFullPathName();
        return nullptr;
    }

    auto instance = formats.createPluginInstance (*found[0], 44100.0, 512, error);
    if (instance != nullptr)
    {
        instance->setPlayConfigDetails (0, 2, 44100.0, 512);
        instance->prepareToPlay (44100.0, 512);
    }

    return instance;
}

class HostWindow : public juce::DocumentWindow
{
public:
    HostWindow (const juce::String& title, juce::Component* editor)
        : DocumentWindow (title, juce::Colours::darkgrey, DocumentWindow::minimiseButton | DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (false);
        setContentOwned (editor, true);
        setResizable (true, false);
        setTopLeftPosition (60, 60);
        setVisible (true);
    }

    void closeButtonPressed() override { juce::MessageManager::getInstance()->stopDispatchLoop(); }
};
} // namespace

int main (int argc, char** argv)
{
    const juce::String format = argc == 3 ? argv[1] : "";

    if (format != "VST3" && format != "LV2" && format != "EMPTY")
    {
        std::fprintf (stderr, "usage: %s VST3|LV2 PLUGIN_FOLDER\n       %s EMPTY WIDTHxHEIGHT\n", argv[0], argv[0]);
        return 2;
    }

    if (! veldtone::testing::internWindowManagerAtoms())
    {
        std::fprintf (stderr, "no X display\n");
        return 1;
    }

    juce::ScopedJuceInitialiser_GUI gui;

    if (format == "EMPTY")
    {
        const auto size = juce::StringArray::fromTokens (argv[2], "x", "");
        auto* empty = new juce::Component();
        empty->setSize (juce::jlimit (100, 4000, size[0].getIntValue()), juce::jlimit (100, 4000, size[1].getIntValue()));
        HostWindow window ("Empty host window", empty);
        juce::MessageManager::getInstance()->runDispatchLoop();
        return 0;
    }

    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();

    juce::String error;
    auto instance = loadPlugin (formats, format, juce::File (argv[2]), error);

    if (instance == nullptr || ! instance->hasEditor())
    {
        std::fprintf (stderr, "cannot open the plug-in: %s\n", error.toRawUTF8());
        return 1;
    }

    {
        HostWindow window (instance->getName() + " (" + format + ")", instance->createEditor());
        std::printf ("editor open\n");
        std::fflush (stdout);
        juce::MessageManager::getInstance()->runDispatchLoop();
    }

    instance->releaseResources();
    return 0;
}
