// Damaged state blocks as a host might hand them back: truncated, random,
// huge, not valid UTF-8 or with values out of range. None of it may crash,
// leave a parameter outside its range or silence the instrument, and none of
// it touches the UI settings file.
#include "support/BrokenUtf8.h"
#include "support/DeepXml.h"
#include "support/UiSettingsSandbox.h"

#include "editor/UiSettings.h"
#include "processor/VeldtoneAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using veldtone::parameterTable;

float valueOf (const VeldtoneAudioProcessor& processor, const char* id)
{
    return VeldtoneAudioProcessor::getParameterValue (processor.parameterState, id);
}

std::vector<float> allValues (const VeldtoneAudioProcessor& processor)
{
    std::vector<float> values;
    for (const auto& info : parameterTable)
        values.push_back (valueOf (processor, info.id));
    return values;
}

std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data.isEmpty() ? std::string() : std::string (static_cast<const char*> (data.getData()), data.getSize());
}

/** A state block around any text, with the header the framework writes. */
juce::MemoryBlock wrappedText (const std::string& text, juce::uint32 lengthField)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt ((int) 0x21324356);
    out.writeInt ((int) lengthField);
    out.write (text.data(), text.size());
    out.writeByte (0);
    out.flush();
    return block;
}

juce::MemoryBlock wrappedText (const std::string& text)
{
    return wrappedText (text, (juce::uint32) text.size());
}

/** A processor on a program other than the defaults, prepared and rendering. */
struct PlayingProcessor
{
    PlayingProcessor()
    {
        processor.setPlayConfigDetails (0, 2, 44100.0, 256);
        processor.prepareToPlay (44100.0, 256);
        processor.applyFactoryPreset (5);
    }

    /** Renders a block with a note in it; false when any sample is not finite. */
    bool rendersFiniteAudio()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 69, (juce::uint8) 110), 0);

        for (int block = 0; block < 8; ++block)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            midi.clear();

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        return false;
        }

        return true;
    }

    void expectEveryParameterInRange() const
    {
        for (const auto& info : parameterTable)
        {
            const auto value = valueOf (processor, info.id);
            EXPECT_TRUE (std::isfinite (value)) << info.id;
            EXPECT_GE (value, info.minimum) << info.id;
            EXPECT_LE (value, info.maximum) << info.id;
        }
    }

    VeldtoneAudioProcessor processor;
};

struct BadBlock
{
    const char* what;
    juce::MemoryBlock block;
};

/** Blocks that must be ignored as a whole: parameters and program index stay. */
std::vector<BadBlock> unreadableBlocks()
{
    std::vector<BadBlock> cases;

    VeldtoneAudioProcessor source;
    source.applyFactoryPreset (2);
    juce::MemoryBlock real;
    source.getStateInformation (real);

    // Cut off before the root element begins, so no element survives.
    for (size_t length : { (size_t) 0, (size_t) 1, (size_t) 4, (size_t) 8, (size_t) 9, (size_t) 30 })
        cases.push_back ({ "truncated", juce::MemoryBlock (real.getData(), length) });

    juce::Random random (20240611);
    for (int length : { 9, 17, 100, 4096, 1 << 20 })
    {
        juce::MemoryBlock noise ((size_t) length);
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        cases.push_back ({ "random bytes", noise });

        // Random bytes behind a correct header.
        auto headed = wrappedText (std::string (static_cast<const char*> (noise.getData()), noise.getSize()));
        cases.push_back ({ "random bytes behind the header", headed });
    }

    cases.push_back ({ "negative length", wrappedText ("<VeldtoneState factoryPreset=\"3\"/>", 0x80000000u) });
    cases.push_back ({ "zero length", wrappedText ("<VeldtoneState factoryPreset=\"3\"/>", 0) });
    // Found by fuzzing: text that is not valid UTF-8 made the framework's XML
    // reader run past the end of its buffer.
    cases.push_back ({ "not valid UTF-8",
                       wrappedText ("<?\xb9\xb9\xb9\xb9xml version=\"1.0\"\xff\xff\xff' <VeldtoneState factoryPreset=\"3\"\xff?>") });
    // Found by fuzzing: a processing instruction followed by text inside an
    // element made the framework's XML reader loop forever.
    cases.push_back ({ "processing instruction inside the root",
                       wrappedText ("<VeldtoneState factoryPreset=\"3\"><?x?>text<PARAM id=\"damping\" value=\"1\"/></VeldtoneState>") });
    cases.push_back ({ "character reference cut off by the end",
                       wrappedText ("<VeldtoneState factoryPreset=\"3\"><PARAM id=\"damping\" value=\"1\"/>&#x4") });
    // Found by fuzzing the settings reader: an unknown entity is parsed as
    // XML of its own, where a cut-off character reference overran the reader.
    cases.push_back ({ "an entity holding markup",
                       wrappedText ("<VeldtoneState factoryPreset=\"3\"><PARAM id=\"damping\" value=\"1\"/>&<a>&#x4;</VeldtoneState>") });
    // Text the framework's own check takes for UTF-8, though taking part of a
    // String that holds it overflows the heap; and references to what is
    // not a character, which the reader would put into its text as it is.
    // Everything else about these documents is readable.
    const std::string readable = "<VeldtoneState factoryPreset=\"3\"><PARAM id=\"damping\" value=\"1\"/></VeldtoneState>";
    const auto withNote = [] (const std::string& note)
    { return "<VeldtoneState factoryPreset=\"3\" note=\"" + note + "\"><PARAM id=\"damping\" value=\"1\"/></VeldtoneState>"; };

    for (const auto& bad : veldtone::testing::brokenUtf8())
        cases.push_back ({ bad.name, wrappedText (bad.atEnd ? readable + bad.bytes : withNote ("a" + bad.bytes + "z")) });

    for (const auto* reference : { "&#xD800;", "&#xdfff;", "&#57343;", "&#x110000;", "&#1114112;", "&#0;", "&#x0000;", "&#4294967361;" })
        cases.push_back ({ reference, wrappedText (withNote (reference)) });

    // The scale found by fuzzing, in the tuning a state carries.
    cases.push_back ({ "a tuning with overlong forms",
                       wrappedText ("<VeldtoneState factoryPreset=\"3\"><PARAM id=\"damping\" value=\"1\"/><Tuning scale=\""
                                    + veldtone::testing::scaleWithOverlongForms() + "\" scaleFile=\"found.scl\"/></VeldtoneState>") });
    cases.push_back ({ "a tuning file name with an overlong form",
                       wrappedText ("<VeldtoneState factoryPreset=\"3\"><PARAM id=\"damping\" value=\"1\"/><Tuning scale=\"x&#10;1&#10;2/1\" "
                                    "scaleFile=\"\xe0\x91\x9a.scl\"/></VeldtoneState>") });

    cases.push_back ({ "unterminated comment", wrappedText ("<!-- <VeldtoneState factoryPreset=\"3\"/>") });
    cases.push_back ({ "unterminated declaration", wrappedText ("<?xml version=\"1.0\" <VeldtoneState/>") });

    // A few ten thousand levels ran the framework's reader out of stack.
    for (const auto& deep : veldtone::testing::deepDocuments ("<VeldtoneState factoryPreset=\"3\"><PARAM id=\"damping\" value=\"1\"/>",
                                                              "</VeldtoneState>",
                                                              veldtone::maximumXmlNestingDepth))
        cases.push_back ({ deep.what, wrappedText (deep.text) });

    return cases;
}

class UnreadableStateBlock : public testing::TestWithParam<size_t> {};
} // namespace

TEST_P (UnreadableStateBlock, ChangesNothingAndTheInstrumentPlaysOn)
{
    static const auto cases = unreadableBlocks();
    const auto& bad = cases[GetParam()];
    SCOPED_TRACE (bad.what);

    PlayingProcessor playing;
    const auto before = allValues (playing.processor);

    playing.processor.setStateInformation (bad.block.getData(), (int) bad.block.getSize());

    EXPECT_EQ (allValues (playing.processor), before);
    EXPECT_EQ (playing.processor.currentPresetIndex.load(), 5);
    EXPECT_TRUE (playing.rendersFiniteAudio());
}

INSTANTIATE_TEST_SUITE_P (Cases, UnreadableStateBlock, testing::Range ((size_t) 0, unreadableBlocks().size()));

TEST (BadStateValues, AreClampedOrIgnoredNeverLeftOutOfRange)
{
    // Values no program of ours would write: beyond the ends, infinite, not a
    // number, not numeric at all, and a program index far outside 0..6.
    const std::string document =
        "<VeldtoneState factoryPreset=\"99999999999999999999\">"
        "<PARAM id=\"velocitySensitivity\" value=\"7\"/>"
        "<PARAM id=\"dynamics\" value=\"-3\"/>"
        "<PARAM id=\"timbre\" value=\"nan\"/>"
        "<PARAM id=\"brightness\" value=\"inf\"/>"
        "<PARAM id=\"malletHardness\" value=\"-inf\"/>"
        "<PARAM id=\"damping\" value=\"1e38\"/>"
        "<PARAM id=\"reverbMix\" value=\"0.9\"/>"
        "<PARAM id=\"delayTime\" value=\"12.6\"/>"
        "<PARAM id=\"stereoSpread\" value=\"wide\"/>"
        "</VeldtoneState>";

    PlayingProcessor playing;
    const auto timbreBefore = valueOf (playing.processor, "timbre");
    const auto block = wrappedText (document);
    playing.processor.setStateInformation (block.getData(), (int) block.getSize());

    playing.expectEveryParameterInRange();
    EXPECT_FLOAT_EQ (valueOf (playing.processor, "velocitySensitivity"), 1.0f);
    EXPECT_FLOAT_EQ (valueOf (playing.processor, "dynamics"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (playing.processor, "timbre"), timbreBefore); // not a number: ignored
    EXPECT_FLOAT_EQ (valueOf (playing.processor, "brightness"), 1.0f);
    EXPECT_FLOAT_EQ (valueOf (playing.processor, "malletHardness"), 0.0f);
    EXPECT_FLOAT_EQ (valueOf (playing.processor, "damping"), 1.0f);
    EXPECT_FLOAT_EQ (valueOf (playing.processor, "reverbMix"), 0.75f);
    EXPECT_FLOAT_EQ (valueOf (playing.processor, "delayTime"), 13.0f);
    EXPECT_FLOAT_EQ (valueOf (playing.processor, "stereoSpread"), 0.0f);
    EXPECT_EQ (playing.processor.currentPresetIndex.load(), std::numeric_limits<int>::max());
    EXPECT_TRUE (playing.rendersFiniteAudio());

    // Such a state saves and loads again unchanged.
    juce::MemoryBlock saved;
    playing.processor.getStateInformation (saved);
    VeldtoneAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (allValues (restored), allValues (playing.processor));
}

TEST (BadStateValues, EveryTruncationOfARealBlockLeavesTheInstrumentWorking)
{
    // The framework's reader takes a document cut inside the root element as
    // far as it goes, so what survives may be applied; whatever it is, every
    // parameter stays in range and the instrument keeps playing.
    VeldtoneAudioProcessor source;
    source.applyFactoryPreset (6);
    juce::MemoryBlock real;
    source.getStateInformation (real);

    PlayingProcessor playing;

    for (size_t length = 0; length < real.getSize(); length += 3)
    {
        SCOPED_TRACE (length);
        playing.processor.setStateInformation (real.getData(), (int) length);
        playing.expectEveryParameterInRange();
        ASSERT_TRUE (playing.rendersFiniteAudio());
    }

    // A lone lead byte at the very end of the text.
    const auto broken = wrappedText ("<VeldtoneState factoryPreset=\"3\"><PARAM id=\"damping\" value=\"0.5\"/></VeldtoneState>\xf4");
    playing.processor.setStateInformation (broken.getData(), (int) broken.getSize());
    playing.expectEveryParameterInRange();
    EXPECT_TRUE (playing.rendersFiniteAudio());
}

TEST (BadStateValues, AnAttributeWrittenTwiceCountsOnceInTheParameterAndInLaterSaves)
{
    // Found by fuzzing: the parameter took the first value while the next
    // save wrote the second, so saving did not capture what was playing.
    PlayingProcessor playing;
    const auto block = wrappedText ("<VeldtoneState factoryPreset=\"2\" factoryPreset=\"4\">"
                                    "<PARAM id=\"dynamics\" value=\"0.25\" value=\"0.75\"/></VeldtoneState>");
    playing.processor.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_FLOAT_EQ (valueOf (playing.processor, "dynamics"), 0.25f);
    EXPECT_EQ (playing.processor.currentPresetIndex.load(), 2);

    juce::MemoryBlock saved;
    playing.processor.getStateInformation (saved);
    VeldtoneAudioProcessor restored;
    restored.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (allValues (restored), allValues (playing.processor));
    EXPECT_EQ (restored.currentPresetIndex.load(), 2);
}

TEST (BadStateValues, AHugeDocumentIsTakenWithoutHarm)
{
    // A megabytes-long document: many children the processor does not know,
    // one enormous attribute, and the real parameter among them.
    std::string document = "<VeldtoneState factoryPreset=\"1\" note=\"" + std::string (4 << 20, 'x') + "\">";
    for (int i = 0; i < 50000; ++i)
        document += "<PARAM id=\"unknown" + std::to_string (i) + "\" value=\"" + std::to_string (i) + "\"/>";
    document += "<PARAM id=\"delayTime\" value=\"318\"/></VeldtoneState>";

    PlayingProcessor playing;
    const auto block = wrappedText (document);
    playing.processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_FLOAT_EQ (valueOf (playing.processor, "delayTime"), 318.0f);
    EXPECT_EQ (playing.processor.currentPresetIndex.load(), 1);
    playing.expectEveryParameterInRange();
    EXPECT_TRUE (playing.rendersFiniteAudio());
}

TEST (BadStateValues, ForeignChildrenNestedAsDeepAsIsReadAreKeptAndSavedAgain)
{
    // The root and fifteen levels of foreign children below it: as deep as
    // is read. The parameter beside them applies, and they are saved again.
    const auto foreign = veldtone::testing::nestedElements ("<foreign>", "</foreign>", veldtone::maximumXmlNestingDepth - 2)
                             .insert ((size_t) (veldtone::maximumXmlNestingDepth - 2) * 9, "<deepest/>");
    PlayingProcessor playing;
    const auto block = wrappedText ("<VeldtoneState factoryPreset=\"4\"><PARAM id=\"delayTime\" value=\"318\"/>" + foreign + "</VeldtoneState>");
    playing.processor.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_FLOAT_EQ (valueOf (playing.processor, "delayTime"), 318.0f);
    EXPECT_EQ (playing.processor.currentPresetIndex.load(), 4);

    juce::MemoryBlock saved;
    playing.processor.getStateInformation (saved);
    const auto savedXml = VeldtoneAudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (savedXml, nullptr);

    int levels = 1;
    for (auto* element = savedXml->getChildByName ("foreign"); element != nullptr; element = element->getChildByName ("foreign"))
    {
        ++levels;
        if (element->getChildByName ("deepest") != nullptr)
            ++levels;
    }
    EXPECT_EQ (levels, veldtone::maximumXmlNestingDepth);
}

class StateAndSettings : public veldtone::testing::UiSettingsSandbox {};

TEST_F (StateAndSettings, BadStateBlocksNeverTouchTheSettingsFile)
{
    veldtone::testing::writeText (veldtone::settingsFile(), "<VeldtoneUI defaultSkin=\"wooden\" windowWidth=\"1440\" windowHeight=\"900\"/>");
    const auto before = bytesOf (veldtone::settingsFile());

    VeldtoneAudioProcessor processor;
    for (const auto& bad : unreadableBlocks())
        processor.setStateInformation (bad.block.getData(), (int) bad.block.getSize());

    EXPECT_EQ (bytesOf (veldtone::settingsFile()), before);
    EXPECT_EQ (veldtone::loadDefaultSkin(), Skins::wooden);
}
