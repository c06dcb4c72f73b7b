// Writes the seed inputs of the fuzzers: real state blocks as the processor
// saves them (fresh, after each factory program, after host-style edits) and
// UI settings files as the editor writes them, plus a few hand-made variants
// a user or an older version could leave behind.
// Usage: make_fuzz_corpus <output folder>  (creates state/ and ui-settings/ in it)
#include "processor/VeldtoneAudioProcessor.h"

#include <iostream>
#include <string>

namespace
{
void writeState (VeldtoneAudioProcessor& processor, const juce::File& folder, const juce::String& name)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    folder.getChildFile (name).replaceWithData (block.getData(), block.getSize());
}

void writeStateDocument (const juce::String& xmlText, const juce::File& folder, const juce::String& name)
{
    juce::MemoryBlock block;

    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);

    folder.getChildFile (name).replaceWithData (block.getData(), block.getSize());
}

void writeSettings (const juce::StringPairArray& attributes, const juce::String& tag,
                    const juce::File& folder, const juce::String& name)
{
    juce::XmlElement element (tag);

    for (const auto& key : attributes.getAllKeys())
        element.setAttribute (key, attributes[key]);

    folder.getChildFile (name).replaceWithText (element.toString());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: make_fuzz_corpus <output folder>\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto stateFolder = out.getChildFile ("state");
    const auto settingsFolder = out.getChildFile ("ui-settings");
    stateFolder.createDirectory();
    settingsFolder.createDirectory();

    {
        VeldtoneAudioProcessor processor;
        writeState (processor, stateFolder, "fresh.bin");

        for (int i = 0; i < VeldtoneAudioProcessor::getNumFactoryPresets(); ++i)
        {
            processor.applyFactoryPreset (i);
            writeState (processor, stateFolder, "program-" + juce::String (i) + ".bin");
        }

        VeldtoneAudioProcessor::setParameterValue (processor.parameterState, veldtone::ParameterIDs::delayTime, 750.0f);
        VeldtoneAudioProcessor::setParameterValue (processor.parameterState, veldtone::ParameterIDs::reverbMix, 0.0f);
        writeState (processor, stateFolder, "edited.bin");
    }

    writeStateDocument ("<VeldtoneState factoryPreset=\"12\"><PARAM id=\"delayTime\" value=\"318\"/></VeldtoneState>",
                        stateFolder, "one-param.bin");
    writeStateDocument ("<OtherRoot extra=\"kept\"><PARAM id=\"dynamics\"/><PARAM id=\"unknown\" value=\"3\"/></OtherRoot>",
                        stateFolder, "foreign-root.bin");
    writeStateDocument ("<VeldtoneState factoryPreset=\"-2147483649\"><PARAM id=\"stereoSpread\" value=\"1e30\"/>"
                        "<PARAM id=\"timbre\" value=\"nan\"/><PARAM id=\"brightness\" value=\"-inf\"/></VeldtoneState>",
                        stateFolder, "extreme-values.bin");

    // Inputs that once broke the reader (kept as seeds so the fuzzers start from them).
    writeStateDocument ("<VeldtoneState factoryPreset=\"2\" factoryPreset=\"4\"><PARAM id=\"dynamics\" value=\"0.25\" value=\"0.75\"/>"
                        "<PARAM id=\"timbre\" value=\"0.2e200000137090683\"/></VeldtoneState>",
                        stateFolder, "duplicate-attribute-long-exponent.bin");
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream stream (block, false);
        const std::string text = "<VeldtoneState factoryPreset=\"3\"><?x?>text<PARAM id=\"damping\" value=\"1\"/></VeldtoneState>";
        stream.writeInt (0x21324356);
        stream.writeInt ((int) text.size());
        stream.write (text.data(), text.size());
        stream.writeByte (0);
        stream.flush();
        stateFolder.getChildFile ("processing-instruction.bin").replaceWithData (block.getData(), block.getSize());
    }
    settingsFolder.getChildFile ("character-reference-at-end.xml").replaceWithText ("<VeldtoneUI defaultSkin=\"wooden\">&#x");
    settingsFolder.getChildFile ("entity-holding-markup.xml").replaceWithText ("<VeldtoneUI defaultSkin=\"wooden\">&<a>&#x4;</VeldtoneUI>");
    writeStateDocument ("<VeldtoneState factoryPreset=\"3\" note=\"a &amp; b &#10;&#x41;\"><PARAM id=\"damping\" value=\"1\"/></VeldtoneState>",
                        stateFolder, "escapes.bin");
    settingsFolder.getChildFile ("processing-instruction.xml").replaceWithText ("<VeldtoneUI defaultSkin=\"wooden\"><?x?>text</VeldtoneUI>");
    {
        const char invalid[] = "<?\xb9\xb9\xb9xml version=\"1.0\"\xff\xff' <VeldtoneUI windowWidth=\"1000\"/>";
        settingsFolder.getChildFile ("not-utf8.xml").replaceWithData (invalid, sizeof (invalid) - 1);
    }

    juce::StringPairArray full;
    full.set ("defaultSkin", "wooden");
    full.set ("windowWidth", "1440");
    full.set ("windowHeight", "900");
    writeSettings (full, "VeldtoneUI", settingsFolder, "wooden-resized.xml");

    juce::StringPairArray sizeOnly;
    sizeOnly.set ("windowWidth", "2000");
    sizeOnly.set ("windowHeight", "  -12px");
    writeSettings (sizeOnly, "veldtoneui", settingsFolder, "size-lower-case-root.xml");

    juce::StringPairArray skinOnly;
    skinOnly.set ("defaultSkin", "WOODEN");
    skinOnly.set ("unknownAttribute", "kept");
    writeSettings (skinOnly, "VeldtoneUI", settingsFolder, "skin-upper-case.xml");

    settingsFolder.getChildFile ("other-root.xml").replaceWithText ("<?xml version=\"1.0\"?>\n<Settings defaultSkin=\"wooden\"/>\n");
    return 0;
}
