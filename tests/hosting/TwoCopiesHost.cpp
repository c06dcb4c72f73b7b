// Two copies of the instrument in one host process, as hosts allow: the VST3
// beside the LV2, or one format twice from two folders (an installed copy
// and a user's own). Each copy is loaded, plays, saves its state and
// restores it into a second instance; then the copies are unloaded in the
// order asked for and the program exits, with status 0 only when all of it
// went right. The exit itself is part of the check: the framework's copies
// in the two binaries tear down their own statics then.
//
// Usage: VeldtoneTwoCopiesHost <copy> <copy> first-loaded-first|last-loaded-first [first-in-global-scope]
// where a copy is vst3 or lv2 (the build's own), vst3-elsewhere or
// lv2-elsewhere (the build's bundle copied to a folder of its own), or
// vst3:BUNDLE or lv2:BUNDLE (a bundle of another build). With
// first-in-global-scope the first copy's binary is loaded into the process's
// global scope before the host loads it, as some hosts load plug-ins: what
// it exports is then found by everything loaded after it.
#include "hosting/HostedInstances.h"
#include "support/ScratchFolder.h"
#include "support/WindowManagerAtoms.h"

#include <juce_events/juce_events.h>

#include <dlfcn.h>

#include <iostream>
#include <memory>
#include <vector>

namespace
{
struct Copy
{
    juce::String name;
    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::PluginDescription> description;
    std::unique_ptr<juce::AudioPluginInstance> playing, restored;
};

bool fail (const juce::String& message)
{
    std::cerr << "VeldtoneTwoCopiesHost: " << message << std::endl;
    return false;
}

/** The bundle a copy loads from; "-elsewhere" copies the build's bundle
    into a new folder below the given one. */
juce::File bundleFor (const juce::String& name, const juce::File& elsewhere)
{
    if (name.contains (":"))
        return juce::File (name.fromFirstOccurrenceOf (":", false, false));

    const auto original = name.startsWith ("vst3") ? hosted::vst3Bundle() : hosted::lv2Bundle();

    if (! name.endsWith ("-elsewhere"))
        return original;

    const auto copy = elsewhere.getChildFile (name).getChildFile (original.getFileName());
    (void) copy.getParentDirectory().createDirectory();
    return original.copyDirectoryTo (copy) ? copy : juce::File();
}

/** The shared object inside a bundle. */
juce::File binaryOf (const juce::File& bundle)
{
    if (bundle.getFileExtension() == ".vst3")
        return bundle.getChildFile ("Contents/x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");

    return bundle.getChildFile ("libVeldtone.so");
}

bool load (Copy& copy, const juce::File& elsewhere, bool intoGlobalScope)
{
    copy.format = hosted::makeFormat (copy.name.initialSectionContainingOnly ("abcdefghijklmnopqrstuvwxyz0123456789").toUpperCase());
    if (copy.format == nullptr)
        return fail ("unknown copy " + copy.name);

    const auto bundle = bundleFor (copy.name, elsewhere);

    // Never closed: the host below loads it again, and keeps it.
    if (intoGlobalScope && dlopen (binaryOf (bundle).getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_GLOBAL) == nullptr)
        return fail (copy.name + ": " + juce::String (dlerror()));
    copy.description = hosted::describe (*copy.format, bundle);
    if (copy.description == nullptr)
        return fail (copy.name + ": no instrument in " + bundle.getFullPathName());

    if (copy.name.endsWith ("-elsewhere") && ! juce::File (copy.description->fileOrIdentifier).isAChildOf (elsewhere)
        && copy.format->getName() == "VST3")
        return fail (copy.name + ": loaded from " + copy.description->fileOrIdentifier);

    copy.playing = hosted::instantiate (*copy.format, *copy.description, 48000.0, 256);
    return copy.playing != nullptr || fail (copy.name + ": does not load");
}

bool playSaveAndRestore (Copy& copy)
{
    auto parameters = hosted::instrumentParameters (*copy.playing);
    if (parameters.size() != 9)
        return fail (copy.name + ": " + juce::String ((int) parameters.size()) + " parameters");

    parameters[6]->setValueNotifyingHost (0.0f); // no reverb tail to wait for
    parameters[0]->setValueNotifyingHost (0.4f);

    juce::MidiBuffer notes;
    notes.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 100), 0);
    const auto sound = hosted::render (*copy.playing, 24000, 256, notes);
    if (sound.getRMSLevel (0, 0, sound.getNumSamples()) < 1.0e-3f)
        return fail (copy.name + ": the note is not heard");

    // The editor open for a while, as a user (or a validator) does: once
    // it has painted, a change it follows, and the messages handled for a
    // while longer (the framework's X embedding has to answer a late move of
    // the plug-in's window while it is still there: see PluginHostingTests.cpp).
    if (std::unique_ptr<juce::AudioProcessorEditor> editor { copy.playing->createEditorIfNeeded() })
    {
        editor->addToDesktop (0);
        editor->setVisible (true);
        if (! hosted::handleMessagesUntil ([&] { return hosted::editorHasPainted (*editor); }))
            return fail (copy.name + ": the editor never painted");
        hosted::pumpMessages (300);
        parameters[1]->setValueNotifyingHost (0.3f);
        hosted::pumpMessages (300);
    }

    hosted::pumpMessages (50);
    juce::MemoryBlock state;
    copy.playing->getStateInformation (state);

    copy.restored = hosted::instantiate (*copy.format, *copy.description, 44100.0, 512);
    if (copy.restored == nullptr)
        return fail (copy.name + ": a second instance does not load");

    copy.restored->setStateInformation (state.getData(), (int) state.getSize());
    hosted::render (*copy.restored, 2048, 512);

    const auto restoredParameters = hosted::instrumentParameters (*copy.restored);
    const auto cameBack = [&] { return restoredParameters.size() == 9 && std::abs (restoredParameters[0]->getValue() - 0.4f) <= 1.0e-3f; };
    if (! hosted::handleMessagesUntil ([&] { hosted::render (*copy.restored, 512, 512); return cameBack(); }))
        return fail (copy.name + ": the state does not come back");

    // The least time in which the restored value must not change back.
    hosted::render (*copy.restored, 512, 512);
    hosted::pumpMessages (50);
    if (! cameBack())
        return fail (copy.name + ": the restored state does not stay");

    return true;
}

void unload (Copy& copy)
{
    for (auto* instance : { copy.playing.get(), copy.restored.get() })
        if (instance != nullptr)
            instance->releaseResources();

    copy.restored.reset();
    copy.playing.reset();
    hosted::pumpMessages (50);
    copy.description.reset();
    copy.format.reset();
    hosted::pumpMessages (50);
}

bool run (const juce::StringArray& arguments)
{
    if (arguments.size() < 3 || arguments.size() > 4
        || (arguments[2] != "first-loaded-first" && arguments[2] != "last-loaded-first")
        || (arguments.size() == 4 && arguments[3] != "first-in-global-scope"))
        return fail ("usage: VeldtoneTwoCopiesHost <copy> <copy> first-loaded-first|last-loaded-first [first-in-global-scope]");

    const juce::TemporaryFile elsewhereFolder;
    const auto elsewhere = elsewhereFolder.getFile();
    std::vector<Copy> copies (2);
    copies[0].name = arguments[0];
    copies[1].name = arguments[1];

    bool ok = load (copies[0], elsewhere, arguments.size() == 4) && load (copies[1], elsewhere, false);

    for (auto& copy : copies)
        ok = ok && playSaveAndRestore (copy);

    if (arguments[2] == "first-loaded-first")
    {
        unload (copies[0]);
        unload (copies[1]);
    }
    else
    {
        unload (copies[1]);
        unload (copies[0]);
    }

    (void) elsewhere.deleteRecursively();
    return ok;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (argv[i]);

    // HOME and TMPDIR of its own, removed at exit, as every test program's.
    const veldtone::testing::ScratchFolder scratch;
    if (! scratch.isReady())
        return 2;

    veldtone::testing::internWindowManagerAtoms();
    bool ok = false;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        ok = run (arguments);
    }

    if (ok)
        std::cout << "both copies loaded, played, saved, restored and unloaded" << std::endl;

    return ok ? 0 : 1;
}
