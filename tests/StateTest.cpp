/*
 * Checks how a processor's state is written to a binary block and read back, with blocks saved by
 * a processor and blocks assembled byte by byte. The hand-made ones go from XML text through
 * documentWith and blockFromText into restore, so a test can spoil one field of the header or one
 * attribute at a time. Results are judged by comparing snapshots taken before and after, or by
 * saving again and looking at the bytes or the parsed XML. Each test builds its own processors, so
 * no state passes between them.
 */
#include "processor/VeldtoneAudioProcessor.h"

#include <gtest/gtest.h>

namespace StateTest
{
namespace
{

namespace
{
// The order is relied on: position i here is position i in Snapshot::values and in the expected
// arrays, so delayTime has to stay at index 7. Adding an id also means resizing that array and the
// loops that count to 9.
const char* const parameterIds[] = { "velocitySensitivity", "dynamics", "timbre", "brightness", "malletHardness",
                                     "damping", "reverbMix", "delayTime", "stereoSpread" };

juce::MemoryBlock saveState (VeldtoneAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void restore (VeldtoneAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

/** The host's view of a processor: the nine plain values and the program index. */
struct Snapshot
{
    std::array<float, 9> values {};
    int presetIndex = 0;

    // The floats are compared exactly, without tolerance, so a restore that loses even the last
    // bit of a value counts as a change.
    bool operator== (const Snapshot& other) const { return values == other.values && presetIndex == other.presetIndex; }
};

// Copies the values out, so a snapshot taken earlier stays as it was while the processor is
// changed afterwards.
Snapshot snapshot (VeldtoneAudioProcessor& processor)
{
    Snapshot s;
    for (size_t i = 0; i < s.values.size(); ++i)
        s.values[i] = VeldtoneAudioProcessor::getParameterValue (processor.parameterState, parameterIds[i]);
    s.presetIndex = processor.currentPresetIndex.load();
    return s;
}

// Writes the low byte first whatever the machine's own byte order: 0x21324356 becomes 56 43 32 21.
// The block must already reach offset + 4, since indexing does not grow it.
void writeLittleEndian32 (juce::MemoryBlock& block, size_t offset, juce::uint32 value)
{
    for (size_t i = 0; i < 4; ++i)
        block[offset + i] = (char) ((value >> (8 * i)) & 0xff);
}

/** A state block built by hand in the host's format: magic, length, text, zero. */
juce::MemoryBlock blockFromText (const juce::String& xmlText)
{
    const auto utf8 = xmlText.toStdString();
    // Eight header bytes, the text and one terminator. The block starts zero-filled, so the final
    // zero needs no write of its own.
    juce::MemoryBlock block (8 + utf8.size() + 1, true);
    writeLittleEndian32 (block, 0, 0x21324356);
    // Counts UTF-8 bytes of the text alone, without the header or the closing zero.
    writeLittleEndian32 (block, 4, (juce::uint32) utf8.size());
    block.copyFrom (utf8.data(), 8, utf8.size());
    return block;
}

// The attributes are glued straight onto the tag name, so a non-empty list must begin with a
// space. Nothing is escaped here; callers pass text that is already valid XML.
juce::String documentWith (const juce::String& rootAttributes, const juce::String& children)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VeldtoneState" + rootAttributes + ">" + children + "</VeldtoneState>";
}

/** A processor moved away from every default, so that "changed nothing" shows. */
std::unique_ptr<VeldtoneAudioProcessor> makeTweakedProcessor()
{
    auto processor = std::make_unique<VeldtoneAudioProcessor>();
    // The preset goes first so that the timbre set next stays at 0.111 whatever the preset holds.
    // The program index remains 4.
    processor->applyFactoryPreset (4);
    VeldtoneAudioProcessor::setParameterValue (processor->parameterState, "timbre", 0.111f);
    return processor;
}
} // namespace

TEST (State, BlockHasTheHostFormat)
{
    VeldtoneAudioProcessor processor;
    const auto block = saveState (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());
    const auto size = block.getSize();

    // Stops the test before any byte is indexed, and keeps size - 9 below from wrapping round.
    // Nine is the header plus the terminator, so more than nine means there is some text.
    ASSERT_GT (size, 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);

    // Each byte is widened to unsigned before shifting; as a plain int, a top byte of 0x80 or more
    // would be shifted into the sign bit.
    const auto length = (juce::uint32) bytes[4] | ((juce::uint32) bytes[5] << 8) | ((juce::uint32) bytes[6] << 16) | ((juce::uint32) bytes[7] << 24);
    EXPECT_EQ (length, size - 9);
    EXPECT_EQ (bytes[size - 1], 0);

    const juce::String text (juce::CharPointer_UTF8 (reinterpret_cast<const char*> (bytes + 8)), (size_t) length);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <VeldtoneState"));
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.contains ("factoryPreset=\"0\""));
    EXPECT_TRUE (text.contains ("<PARAM id=\"delayTime\" value=\"0.0\"/>"));

    EXPECT_EQ (saveState (processor), block) << "saving twice gives identical blocks";
}

TEST (State, RoundTripIntoAFreshProcessor)
{
    auto original = makeTweakedProcessor();
    VeldtoneAudioProcessor::setParameterValue (original->parameterState, "delayTime", 123.0f);

    VeldtoneAudioProcessor restored;
    restore (restored, saveState (*original));

    EXPECT_TRUE (snapshot (restored) == snapshot (*original));
    EXPECT_EQ (restored.currentPresetIndex.load(), 4);
    EXPECT_FLOAT_EQ (VeldtoneAudioProcessor::getParameterValue (restored.parameterState, "delayTime"), 123.0f);
}

TEST (State, ReadsABlockWrittenByVersion044)
{
    // A "Ghostly Bells" session with delay moved to 320 ms, as this version saves it.
    const auto block = blockFromText (documentWith (
        " factoryPreset=\"1\"",
        "<PARAM id=\"velocitySensitivity\" value=\"0.9200000166893005\"/><PARAM id=\"dynamics\" value=\"0.800000011920929\"/>"
        "<PARAM id=\"timbre\" value=\"0.6299999952316284\"/><PARAM id=\"brightness\" value=\"0.8199999928474426\"/>"
        "<PARAM id=\"malletHardness\" value=\"0.8600000143051147\"/><PARAM id=\"damping\" value=\"0.07999999821186066\"/>"
        "<PARAM id=\"reverbMix\" value=\"0.4600000083446503\"/><PARAM id=\"delayTime\" value=\"320.0\"/>"
        "<PARAM id=\"stereoSpread\" value=\"1.549999952316284\"/>"));

    VeldtoneAudioProcessor processor;
    restore (processor, block);

    // Listed in the order of parameterIds. The long decimals in the document are floats written
    // out as doubles, so 0.9200000166893005 reads back as 0.92f.
    const float expected[] = { 0.92f, 0.80f, 0.63f, 0.82f, 0.86f, 0.08f, 0.46f, 320.0f, 1.55f };
    const auto s = snapshot (processor);
    for (size_t i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ (s.values[i], expected[i]) << parameterIds[i];
    EXPECT_EQ (s.presetIndex, 1);
}

TEST (State, BadBlocksChangeNothing)
{
    // Taken by mistake, this block would move timbre from 0.111 to 0.9 and the index from 4 to 2,
    // so a variant that slips through is noticed.
    const auto goodBlock = blockFromText (documentWith (" factoryPreset=\"2\"", "<PARAM id=\"timbre\" value=\"0.9\"/>"));

    // Works on a copy and changes only the length field; the XML behind it stays whole. A length
    // of -5 is stored as 0xfffffffb.
    auto withLength = [&] (juce::int32 length)
    {
        auto block = goodBlock;
        writeLittleEndian32 (block, 4, (juce::uint32) length);
        return block;
    };

    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
    };

    auto wrongMagic = goodBlock;
    wrongMagic[0] = 'X';

    // The last two cases have a correct header and length, which leaves the text as the only thing
    // wrong with them.
    const Case cases[] = {
        { "empty", juce::MemoryBlock() },
        { "header only", juce::MemoryBlock (goodBlock.getData(), 8) },
        { "wrong magic", wrongMagic },
        { "zero length", withLength (0) },
        { "negative length", withLength (-5) },
        { "unparsable XML", blockFromText ("<?xml version=\"1.0\"?> <VeldtoneState factoryPreset=\"2\"><PARAM id=") },
        { "not XML at all", blockFromText ("just some words") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = makeTweakedProcessor();
        const auto before = snapshot (*processor);
        // The saved block also shows changes outside the nine values and the index, such as a
        // stray attribute or child.
        const auto savedBefore = saveState (*processor);

        processor->setStateInformation (c.block.getData(), (int) c.block.getSize());

        EXPECT_TRUE (snapshot (*processor) == before);
        EXPECT_EQ (saveState (*processor), savedBefore);
    }

    auto processor = makeTweakedProcessor();
    const auto before = snapshot (*processor);
    processor->setStateInformation (nullptr, 0);
    // The data is good here, so only the negative size can be the reason for refusing it.
    processor->setStateInformation (goodBlock.getData(), -1);
    EXPECT_TRUE (snapshot (*processor) == before);
}

TEST (State, LengthBeyondTheDataParsesWhatIsPresent)
{
    auto block = blockFromText (documentWith (" factoryPreset=\"2\"", "<PARAM id=\"timbre\" value=\"0.9\"/>"));
    // Still positive as a signed 32-bit number, unlike the -5 refused above, but far more than the
    // block holds. Such a block is read, not rejected.
    writeLittleEndian32 (block, 4, 1u << 30);

    VeldtoneAudioProcessor processor;
    restore (processor, block);

    EXPECT_FLOAT_EQ (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, "timbre"), 0.9f);
    EXPECT_EQ (processor.currentPresetIndex.load(), 2);
}

TEST (State, PartialDocumentKeepsTheOtherParameters)
{
    auto processor = makeTweakedProcessor();
    auto before = snapshot (*processor);

    restore (*processor, blockFromText (documentWith ("", "<PARAM id=\"delayTime\" value=\"318\"/>")));

    auto after = snapshot (*processor);
    EXPECT_FLOAT_EQ (after.values[7], 318.0f);
    for (size_t i = 0; i < 9; ++i)
    {
        if (i != 7)
        {
            EXPECT_FLOAT_EQ (after.values[i], before.values[i]) << parameterIds[i];
        }
    }

    // The index was 4 before. Unlike a parameter left out of the document, it is not kept.
    EXPECT_EQ (after.presetIndex, 0) << "no factoryPreset attribute reads as 0";

    const auto xml = juce::AudioProcessor::getXmlFromBinary (saveState (*processor).getData(), (int) saveState (*processor).getSize());
    ASSERT_NE (xml, nullptr);
    // The restored document named one parameter, yet saving must write an entry for all nine.
    for (auto* id : parameterIds)
        EXPECT_NE (xml->getChildByAttribute ("id", id), nullptr) << id;
}

TEST (State, RestoredValuesAreClampedSnappedOrDefaulted)
{
    VeldtoneAudioProcessor processor;
    restore (processor,
             blockFromText (documentWith (" factoryPreset=\"12\"",
                                          "<PARAM id=\"reverbMix\" value=\"3\"/><PARAM id=\"delayTime\" value=\"99.6\"/>"
                                          "<PARAM id=\"stereoSpread\" value=\"-4\"/><PARAM id=\"unknownThing\" value=\"1\"/>")));

    EXPECT_FLOAT_EQ (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, "reverbMix"), 0.75f);
    EXPECT_FLOAT_EQ (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, "delayTime"), 100.0f);
    EXPECT_FLOAT_EQ (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, "stereoSpread"), 0.0f);
    EXPECT_EQ (processor.currentPresetIndex.load(), 12) << "an index out of range is kept as it is";

    // A PARAM without a value takes the parameter's default.
    VeldtoneAudioProcessor::setParameterValue (processor.parameterState, "dynamics", 0.2f);
    // Dynamics was first moved to 0.2, so reading 0.72 proves that the default was applied and the
    // old value not merely kept.
    restore (processor, blockFromText (documentWith ("", "<PARAM id=\"dynamics\"/>")));
    EXPECT_FLOAT_EQ (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, "dynamics"), 0.72f);
}

TEST (State, ProgramIndexIsReadFromItsLeadingDigits)
{
    struct Case
    {
        const char* attribute;
        int index;
    };

    for (auto c : { Case { "5", 5 }, Case { "-2", -2 }, Case { "3abc", 3 }, Case { "abc", 0 }, Case { "", 0 },
                    Case { "99999999999999999999", std::numeric_limits<int>::max() },
                    Case { "-99999999999999999999", std::numeric_limits<int>::min() } })
    {
        VeldtoneAudioProcessor processor;
        // No case expects 6, so a leftover index cannot pass for a parsed one: "abc" has to give
        // 0. Numbers too large for an int stop at its limits instead of wrapping.
        processor.applyFactoryPreset (6);
        restore (processor, blockFromText (documentWith (juce::String (" factoryPreset=\"") + c.attribute + "\"", "")));
        EXPECT_EQ (processor.currentPresetIndex.load(), c.index) << c.attribute;
    }
}

TEST (State, ForeignRootTagIsTakenAndSavedAgain)
{
    VeldtoneAudioProcessor processor;
    restore (processor,
             blockFromText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <OtherState factoryPreset=\"3\" note=\"kept &amp; &lt;safe&gt; &#65;&#x42;\">"
                            "<PARAM id=\"timbre\" value=\"0.25\"/><Extra a=\"1\"/></OtherState>"));

    EXPECT_FLOAT_EQ (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, "timbre"), 0.25f);
    EXPECT_EQ (processor.currentPresetIndex.load(), 3);

    const auto block = saveState (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "OtherState");
    // The entities are decoded on restore, escaped again on save and decoded once more here. &#65;
    // is A in decimal and &#x42; is B in hexadecimal.
    EXPECT_EQ (xml->getStringAttribute ("note"), "kept & <safe> AB");
    EXPECT_NE (xml->getChildByName ("Extra"), nullptr);
}

} // namespace
} // namespace StateTest
