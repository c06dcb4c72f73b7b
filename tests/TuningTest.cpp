// Scala scales and keyboard maps, measured on what the instrument plays:
// pitches in cents on rendered notes, silence for keys that play nothing,
// the messages for bad files, how text that is not UTF-8 is read, and the
// tuning's trip through a saved state.

#include "engine/Bars.h"
#include "engine/ScalaFiles.h"
#include "engine/VeldtoneSynth.h"
#include "processor/VeldtoneAudioProcessor.h"
#include "processor/XmlTextChecks.h"
#include "support/BlockRender.h"
#include "support/BrokenUtf8.h"
#include "support/KeyboardMapCases.h"
#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace TuningTest
{
namespace
{

using namespace signal_analysis;

namespace
{
constexpr double rate = 44100.0;
constexpr double middleC = 261.6256;

/** The table of a scale and map given as text (an empty text: none). */
std::unique_ptr<veldtone::TuningTable> tableOf (const juce::String& scale, const juce::String& map = {})
{
    veldtone::TuningFiles files;
    files.hasScale = scale.isNotEmpty();
    files.scaleText = scale;
    files.scaleFileName = "test.scl";
    files.hasKeyboardMap = map.isNotEmpty();
    files.keyboardMapText = map;
    files.keyboardMapFileName = "test.kbm";

    auto build = veldtone::buildTuning (files);
    EXPECT_TRUE (build.error.isEmpty()) << build.error;
    return std::move (build.table);
}

struct Instrument
{
    explicit Instrument (std::unique_ptr<veldtone::TuningTable> table = {})
    {
        synth.setCurrentPlaybackSampleRate (rate);
        synth.setVoiceParameters (0.0f, 0.5f, 1.0f, 0.0f);
        synth.setTuning (std::move (table));
    }

    /** The left channel of one note held from the start. */
    std::vector<float> play (int note, int total = 12288, int wheel = 8192)
    {
        synth.allNotesOff (0, false);
        return veldtone::testing::renderInBlocks (
            total, 512, 2,
            [&] (int start, juce::MidiBuffer& midi)
            {
                if (start == 0)
                {
                    midi.addEvent (juce::MidiMessage::pitchWheel (1, wheel), 0);
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
                }
            },
            [&] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
            { synth.renderNextBlock (buffer, midi, 0, buffer.getNumSamples()); })[0];
    }

    veldtone::VeldtoneSynth synth;
};

/** Cents between the pitch a note sounds at and `expectedHz`. */
double centsOff (Instrument& instrument, int note, double expectedHz)
{
    const auto measured = measureFrequency (instrument.play (note), rate, expectedHz, 2048, 4096);
    return centsBetween (measured, expectedHz);
}

const char* const fiveEqual = "! 5-equal.scl\n!\n5 equal steps to the octave\n 5\n!\n 240.0\n 480.0\n 720.0\n 960.0\n 1200.0\n";

const char* const justIntonation = "! just.scl\nJust major scale\n7\n9/8\n5/4 major third\n4/3\n3/2\n5/3\n15/8\n2\n";

const char* const twelveEqual = "12 equal\n12\n100.0\n200.0\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n1000.0\n1100.0\n2/1\n";

// Five keys to the period from middle C, the third of them silent.
const char* const mapOfFive = "5\n0\n127\n60\n60\n300.0\n5\n0\n1\nx\n3\n4\n";

// A4 at 432 Hz; C#4 and the key a tritone above middle C play nothing.
const char* const map432 = "! a432.kbm\n12\n0\n127\n60\n69\n432.0\n12\n! mapping\n0\nx\n2\n3\n4\n5\nx\n7\n8\n9\n10\n11\n";
} // namespace

//==============================================================================
TEST (ScalaTuning, FiveEqualStepsWithoutAMapStartAtMiddleC)
{
    Instrument instrument (tableOf (fiveEqual));

    for (int k = 0; k <= 10; ++k)
    {
        const auto expected = middleC * std::pow (2.0, 240.0 * k / 1200.0);
        const auto error = centsOff (instrument, 60 + k, expected);
        std::printf ("5-equal note %d: %.3f Hz expected, %+.5f cents\n", 60 + k, expected, error);
        EXPECT_NEAR (error, 0.0, 0.1) << "note " << 60 + k;
    }

    // The period repeats downwards too.
    EXPECT_NEAR (centsOff (instrument, 55, middleC / 2.0), 0.0, 0.1);
    EXPECT_NEAR (centsOff (instrument, 52, middleC / 2.0 * std::pow (2.0, -720.0 / 1200.0)), 0.0, 0.1);
}

TEST (ScalaTuning, JustRatiosSoundAsRatiosOfMiddleC)
{
    Instrument instrument (tableOf (justIntonation));
    const double ratios[] = { 1.0, 9.0 / 8.0, 5.0 / 4.0, 4.0 / 3.0, 3.0 / 2.0, 5.0 / 3.0, 15.0 / 8.0 };

    for (int k = -7; k <= 9; ++k)
    {
        const auto period = (int) std::floor (k / 7.0);
        const auto expected = middleC * ratios[k - 7 * period] * std::pow (2.0, period);
        const auto error = centsOff (instrument, 60 + k, expected);
        std::printf ("just note %d: %.3f Hz expected, %+.5f cents\n", 60 + k, expected, error);
        EXPECT_NEAR (error, 0.0, 0.1) << "note " << 60 + k;
    }
}

TEST (ScalaTuning, AMapPutsA4At432HzAndSilencesItsUnmappedKeys)
{
    Instrument instrument (tableOf (twelveEqual, map432));

    for (int note : { 48, 57, 60, 62, 64, 67, 69, 71, 72, 74, 81 })
    {
        const auto expected = 432.0 * std::pow (2.0, (note - 69) / 12.0);
        const auto error = centsOff (instrument, note, expected);
        std::printf ("432 map note %d: %.3f Hz expected, %+.5f cents\n", note, expected, error);
        EXPECT_NEAR (error, 0.0, 0.1) << "note " << note;
    }

    for (int note : { 61, 66, 73, 78, 49 })
    {
        const auto out = instrument.play (note, 4096);
        EXPECT_EQ (endOfSound (out), 0u) << "note " << note << " should play nothing";
        EXPECT_EQ (veldtone::testing::countActiveVoices (instrument.synth), 0);
    }
}

TEST (ScalaTuning, TheWheelBendsATunedNoteTwoSemitones)
{
    Instrument instrument (tableOf (justIntonation));
    const auto fifth = middleC * 1.5;
    const auto up = measureFrequency (instrument.play (64, 12288, 16383), rate, fifth * std::pow (2.0, 2.0 / 12.0), 2048, 4096);
    EXPECT_NEAR (centsBetween (up, fifth), 200.0, 0.1);
}

namespace
{
/** The voices over thirteen constant recordings, one at each bar's root note
    with the equal-tempered fundamental of that note, each as loud as its root
    note's number in 128ths, and each `frames` long. A note's level then tells
    which recording it reads, and the moment its sound stops tells how fast
    it reads it. */
struct BarsOfConstantLevel : juce::Synthesiser
{
    static constexpr int frames = 60000;

    explicit BarsOfConstantLevel (std::unique_ptr<veldtone::TuningTable> table)
    {
        for (const auto root : veldtone::barNotes)
        {
            BarSample sample;
            sample.name = "Constant";
            sample.rootNote = root;
            sample.fundamentalHz = 440.0 * std::pow (2.0, (root - 69) / 12.0);
            sample.sourceSampleRate = rate;
            sample.buffer.setSize (2, frames);
            for (int c = 0; c < 2; ++c)
                juce::FloatVectorOperations::fill (sample.buffer.getWritePointer (c), (float) root / 128.0f, frames);
            bank.push_back (std::move (sample));
        }

        parameters.velocitySensitivity = 0.0f;
        parameters.malletHardness = 1.0f;
        parameters.damping = 0.0f;
        parameters.tuning.publish (std::move (table));

        for (int i = 0; i < 4; ++i)
            addVoice (new veldtone::VeldtoneVoice (bank, parameters));

        addSound (new veldtone::VeldtoneSound());
        setCurrentPlaybackSampleRate (rate);
    }

    /** The left channel of one note struck at the start, to past the end of
        any recording it can read. */
    std::vector<float> play (int note)
    {
        noteOn (1, note, 1.0f);
        return veldtone::testing::renderInBlocks (2 * frames, 512, 2, {}, [&] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
                                                  { renderNextBlock (buffer, midi, 0, buffer.getNumSamples()); })[0];
    }

    std::vector<BarSample> bank;
    veldtone::VoiceParameters parameters;
};
} // namespace

TEST (ScalaTuning, ATunedNoteIsPlayedFromTheRecordingNearestToWhereItSounds)
{
    // In five equal steps from middle C the keys climb 2.4 semitones each:
    // key 64 sounds near A4, five and a half semitones above its own key's
    // bar. Each key reads the bar recording nearest to its pitch, moved by at
    // most a semitone.
    const auto reference = BarsOfConstantLevel (tableOf (fiveEqual)).play (60);
    const size_t age = 4000;

    for (int k = 0; k <= 9; ++k)
    {
        const auto note = 60 + k;
        const auto pitch = 60.0 + 2.4 * k;
        const auto nearestBar = *std::min_element (veldtone::barNotes.begin(), veldtone::barNotes.end(),
                                                   [&] (int a, int b) { return std::abs (a - pitch) < std::abs (b - pitch); });

        const auto out = BarsOfConstantLevel (tableOf (fiveEqual)).play (note);

        // Level: the same envelope at the same age, so the level over that of
        // key 60 (which reads the middle C bar) is the root over 60.
        const auto measuredRoot = 60.0 * out[age] / reference[age];

        // Speed: the sound stops once the read position reaches the last
        // frame, so frames read over samples sounded is the transposition.
        const auto sounded = (double) endOfSound (out);
        const auto transposition = 12.0 * std::log2 ((BarsOfConstantLevel::frames - 1) / sounded);
        std::printf ("5-equal key %d (pitch %.1f): bar %.3f, transposed %+.4f semitones\n", note, pitch, measuredRoot, transposition);

        EXPECT_NEAR (measuredRoot, nearestBar, 0.01) << "key " << note;
        EXPECT_NEAR (transposition, pitch - nearestBar, 0.01) << "key " << note;
        EXPECT_LE (std::abs (transposition), 1.0 + 0.01) << "key " << note;
    }
}

TEST (ScalaTuning, WithoutATuningEveryKeyPlaysItsOwnNumberAndTheOutputIsUnchanged)
{
    const veldtone::TuningSlot slot;
    for (int note = 0; note < 128; ++note)
    {
        EXPECT_EQ (slot.pitchOf (note), (double) note);
        EXPECT_TRUE (slot.isPlayable (note));
    }

    // Back to equal temperament after a scale, a note with the wheel bent
    // renders exactly as on a synthesiser that never had a tuning.
    Instrument fresh;
    Instrument returned (tableOf (fiveEqual));
    returned.synth.setTuning (nullptr);

    for (const auto& [note, wheel] : { std::pair { 69, 8192 }, std::pair { 64, 11000 }, std::pair { 75, 0 } })
        EXPECT_EQ (fresh.play (note, 8192, wheel), returned.play (note, 8192, wheel)) << "note " << note;

    // Twelve equal steps from middle C without a map is equal temperament.
    const auto twelve = tableOf (twelveEqual);
    for (int note = 0; note < 128; ++note)
        EXPECT_NEAR (twelve->pitch[(size_t) note], note, 1.0e-9);
}

TEST (ScalaTuning, EachKeyOfAMapPlaysTheDegreeItsEntryAndTheFormalOctaveGive)
{
    for (const auto& mapCase : veldtone::testing::keyboardMapCases())
    {
        SCOPED_TRACE (mapCase.what);
        const auto table = tableOf (mapCase.scale != nullptr ? mapCase.scale : "", mapCase.map);

        if (table == nullptr)
            continue; // refused: tableOf has said so

        for (const auto& [key, hz] : mapCase.keys)
        {
            EXPECT_EQ (table->playable[(size_t) key], hz > 0.0) << "key " << key;

            if (hz > 0.0 && table->playable[(size_t) key])
            {
                EXPECT_NEAR (centsBetween (table->frequencyOf (key), hz), 0.0, 0.001)
                    << "key " << key << ": " << table->frequencyOf (key) << " Hz, " << hz << " Hz expected";
            }
        }
    }
}

//==============================================================================
namespace
{
struct BadFile
{
    const char* what;
    bool isMap;
    std::string text; // the file's bytes
    const char* expected; // the start of the message: file and line
};

const BadFile badFiles[] = {
    { "empty scale", false, "", "bad.scl, line 1:" },
    { "only comments", false, "! nothing\n! here\n", "bad.scl, line 3:" },
    { "no count", false, "description\n", "bad.scl, line 2:" },
    { "count that is text", false, "desc\nseven\n100.0\n", "bad.scl, line 2:" },
    { "count of zero", false, "desc\n0\n", "bad.scl, line 2:" },
    { "fewer pitches than counted", false, "desc\n3\n100.0\n1200.0\n", "bad.scl, line 2:" },
    { "more pitches than counted", false, "desc\n2\n100.0\n1200.0\n1300.0\n", "bad.scl, line 5:" },
    { "zero ratio", false, "desc\n2\n0/1\n2/1\n", "bad.scl, line 3:" },
    { "zero denominator", false, "desc\n2\n3/0\n2/1\n", "bad.scl, line 3:" },
    { "negative ratio", false, "desc\n2\n-3/2\n2/1\n", "bad.scl, line 3:" },
    { "text for a pitch", false, "! c\n! c\ndesc\n 2\n fifth\n 2/1\n", "bad.scl, line 5:" },
    { "ratio without denominator", false, "desc\n2\n3/\n2/1\n", "bad.scl, line 3:" },
    { "cents too large", false, "desc\n1\n" + std::string (400, '9') + ".0\n", "bad.scl, line 3:" },
    // (Twelve pitches, so that the scale would play under the map if it read.)
    { "ratio with blanks around the slash", false, "desc\n12\n3 / 2\n200.0\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n1000.0\n1100.0\n2/1\n", "bad.scl, line 3:" },
    { "ratio with a blank before the slash", false, "desc\n12\n16/15\n9 /8\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n1000.0\n1100.0\n2/1\n",
      "bad.scl, line 4:" },
    { "ratio with a blank after the slash", false, "desc\n12\n3/ 2\n200.0\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n1000.0\n1100.0\n2/1\n", "bad.scl, line 3:" },
    { "cents over a denominator", false, "desc\n12\n701.955/2\n200.0\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n1000.0\n1100.0\n2/1\n", "bad.scl, line 3:" },
    { "map size that is text", true, "twelve\n0\n127\n60\n69\n440.0\n12\n", "bad.kbm, line 1:" },
    { "map ends early", true, "12\n0\n127\n60\n", "bad.kbm, line 5:" },
    { "note outside the keyboard", true, "0\n0\n128\n60\n69\n440.0\n12\n", "bad.kbm, line 3:" },
    { "first above last", true, "0\n100\n20\n60\n69\n440.0\n12\n", "bad.kbm, line 3:" },
    { "zero reference frequency", true, "0\n0\n127\n60\n69\n0.0\n12\n", "bad.kbm, line 6:" },
    { "negative reference frequency", true, "0\n0\n127\n60\n69\n-440\n12\n", "bad.kbm, line 6:" },
    { "text for the frequency", true, "0\n0\n127\n60\n69\nA440\n12\n", "bad.kbm, line 6:" },
    { "text for a degree", true, "2\n0\n127\n60\n69\n440.0\n12\n0\ny\n", "bad.kbm, line 9:" },
    { "more entries than the size", true, "1\n0\n127\n60\n60\n440.0\n12\n0\n1\n", "bad.kbm, line 9:" },
    { "blank line among the entries", true, "3\n0\n127\n60\n60\n440.0\n12\n0\n\n2\n", "bad.kbm, line 9:" },
    { "blank line before the first entry", true, "! m\n2\n0\n127\n60\n60\n440.0\n12\n! mapping\n \t\n0\n1\n", "bad.kbm, line 10:" },
    { "degree beyond any whole number", true, "2\n0\n127\n60\n60\n440.0\n12\n0\n99999999999\n", "bad.kbm, line 9:" },
    { "formal octave beyond any whole number", true, "0\n0\n127\n60\n60\n440.0\n-99999999999\n", "bad.kbm, line 7:" },
    { "reference key plays nothing", true, "2\n0\n127\n60\n61\n440.0\n12\n0\nx\n", "bad.kbm, line 5:" },
    // Found by fuzzing: overlong UTF-8 forms in its text overflowed the heap.
    { "overlong UTF-8 forms", false, veldtone::testing::scaleWithOverlongForms(), "bad.scl, line 2:" },
};
} // namespace

TEST (ScalaTuning, EveryKindOfBadFileIsRefusedNamingFileAndLineAndTheTuningStays)
{
    const auto scratch = juce::File::createTempFile ("tuning");
    scratch.createDirectory();

    VeldtoneAudioProcessor processor;
    ASSERT_TRUE (processor.setTuningFiles ({ true, twelveEqual, "twelve.scl", true, map432, "a432.kbm" }).isEmpty());
    const auto before = processor.getTuningFiles();
    const auto pitchBefore = processor.synth.getTuning().pitchOf (72);

    for (const auto& bad : badFiles)
    {
        const auto file = scratch.getChildFile (bad.isMap ? "bad.kbm" : "bad.scl");
        // (The framework deletes the file for no data at all.)
        ASSERT_TRUE (bad.text.empty() ? file.replaceWithText ({}) : file.replaceWithData (bad.text.data(), bad.text.size()));

        const auto error = bad.isMap ? processor.loadKeyboardMapFile (file) : processor.loadScaleFile (file);
        std::printf ("%-30s %s\n", bad.what, error.toRawUTF8());
        EXPECT_TRUE (error.startsWith (bad.expected)) << bad.what << ": " << error;
        EXPECT_TRUE (processor.getTuningFiles() == before) << bad.what;
        EXPECT_EQ (processor.synth.getTuning().pitchOf (72), pitchBefore) << bad.what;
        EXPECT_EQ (processor.getTuningDescription(), "12 equal / a432") << bad.what;
    }

    EXPECT_TRUE (processor.loadScaleFile (scratch.getChildFile ("missing.scl")).startsWith ("missing.scl:"));
    EXPECT_TRUE (processor.getTuningFiles() == before);

    scratch.deleteRecursively();
}

TEST (ScalaTuning, TextThatIsNotStrictlyUtf8IsReadAsWindows1252)
{
    // Every byte as the Windows-1252 code page has it, as the framework reads
    // text that is not UTF-8.
    const auto windows1252 = [] (const std::string& bytes)
    {
        juce::String text;
        for (const auto byte : bytes)
            text += juce::CharacterFunctions::getUnicodeCharFromWindows1252Codepage ((juce::uint8) byte);
        return text;
    };

    const auto scratch = juce::File::createTempFile ("tuning");
    ASSERT_TRUE (scratch.createDirectory());
    const auto scaleFile = scratch.getChildFile ("odd.scl");
    const auto mapFile = scratch.getChildFile ("odd.kbm");

    for (const auto& bad : veldtone::testing::brokenUtf8())
    {
        SCOPED_TRACE (bad.name);
        // In an indented comment (trimmed, so copied) and in the description,
        // 24 times, so that a copy sized wrongly runs well past its buffer;
        // or cutting off the last line.
        std::string inside;
        for (int i = 0; i < 24 && ! bad.atEnd; ++i)
            inside += " " + bad.bytes;
        const std::string description = "P\xc3\xa9log" + inside;
        const auto scale = "  ! odd.scl" + inside + "\n" + description + "\n1\n2/1\n" + (bad.atEnd ? "!" + bad.bytes : "");
        const auto map = "\t!" + inside + "\n0\n0\n127\n60\n69\n432.0\n0\n" + (bad.atEnd ? "!" + bad.bytes : "");
        ASSERT_TRUE (scaleFile.replaceWithData (scale.data(), scale.size()));
        ASSERT_TRUE (mapFile.replaceWithData (map.data(), map.size()));

        VeldtoneAudioProcessor processor;
        EXPECT_EQ (processor.loadScaleFile (scaleFile), juce::String());
        EXPECT_EQ (processor.getTuningDescription(), windows1252 (description));
        EXPECT_EQ (processor.loadKeyboardMapFile (mapFile), juce::String());
        EXPECT_NEAR (processor.synth.getTuning().pitchOf (69), veldtone::TuningTable::pitchOfFrequency (432.0), 1.0e-9);

        // Whatever was read saves and restores as it is.
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        VeldtoneAudioProcessor restored;
        restored.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_TRUE (restored.getTuningFiles() == processor.getTuningFiles());
    }

    // Text that is UTF-8 stays UTF-8, with or without a byte-order mark.
    for (const std::string prefix : { "", "\xef\xbb\xbf" })
    {
        const auto scale = prefix + "P\xc3\xa9log \xf0\x9f\x8e\xb5\n1\n2/1\n";
        ASSERT_TRUE (scaleFile.replaceWithData (scale.data(), scale.size()));
        VeldtoneAudioProcessor processor;
        ASSERT_EQ (processor.loadScaleFile (scaleFile), juce::String());
        EXPECT_EQ (processor.getTuningDescription(), juce::String::fromUTF8 ("P\xc3\xa9log \xf0\x9f\x8e\xb5"));
    }

    scratch.deleteRecursively();
}

TEST (ScalaTuning, ScalaTextDetailsAreRead)
{
    // Comments between pitches, blanks around values, text after them, CR LF
    // line ends, negative cents and a whole-number ratio as the period.
    veldtone::ScalaScale scale;
    EXPECT_EQ (veldtone::parseScalaScale ("!x\r\n  Odd one  \r\n\t3 pitches\r\n-50.0 below\r\n! c\r\n\r\n  7/4  \r\n 2 octave\r\n",
                                          "odd.scl", scale), juce::String());
    EXPECT_EQ (scale.description, "Odd one");
    ASSERT_EQ (scale.getNumDegrees(), 3);
    EXPECT_DOUBLE_EQ (scale.cents[0], -50.0);
    EXPECT_NEAR (scale.cents[1], 1200.0 * std::log2 (1.75), 1e-9);
    EXPECT_DOUBLE_EQ (scale.cents[2], 1200.0);

    // A map that ends before its size (blank lines after its last entry
    // end it too): the keys left out play nothing.
    veldtone::KeyboardMap map;
    ASSERT_EQ (veldtone::parseKeyboardMap ("4\n10\n100\n60\n60\n261.6256\n3\n0\nX\n\n! end\n \t\n", "short.kbm", map), juce::String());
    veldtone::TuningTable table;
    ASSERT_EQ (veldtone::buildTuningTable (scale, map, "short.kbm", table), juce::String());
    EXPECT_TRUE (table.playable[60]);
    EXPECT_FALSE (table.playable[61]);
    EXPECT_FALSE (table.playable[62]);
    EXPECT_FALSE (table.playable[63]);
    EXPECT_TRUE (table.playable[64]);
    EXPECT_NEAR (table.frequencyOf (64), 261.6256 * 2.0, 1e-6); // degree 3 (the period) is the formal octave
    EXPECT_NEAR (table.frequencyOf (56), 261.6256 / 2.0, 1e-6);

    // Keys outside the retuned range keep equal temperament.
    EXPECT_TRUE (table.playable[5]);
    EXPECT_EQ (table.pitch[5], 5.0);
    EXPECT_EQ (table.pitch[101], 101.0);
}

//==============================================================================
TEST (ScalaTuning, AStateCarriesTheTuningAndAnOlderStateIsEqualTemperament)
{
    // Text that XML must escape: markup characters, line ends, accents.
    const juce::String scale = juce::String::fromUTF8 ("! <pelog> & \"friends\"\nP\xc3\xa9log & <slendro>\n5\n120.0\n270.0 ! 'x'\n540.0\n670.0\n1200.0\n");

    VeldtoneAudioProcessor source;
    ASSERT_EQ (source.setTuningFiles ({ true, scale, juce::String::fromUTF8 ("p\xc3\xa9log.scl"), true, mapOfFive, "five.kbm" }),
               juce::String());
    juce::MemoryBlock block;
    source.getStateInformation (block);

    const auto text = juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (veldtone::isReadableXmlText (text));
    EXPECT_FALSE (text.containsChar ('\n'));

    VeldtoneAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_TRUE (restored.getTuningFiles() == source.getTuningFiles());
    EXPECT_EQ (restored.getTuningDescription(), juce::String::fromUTF8 ("P\xc3\xa9log & <slendro> / five"));

    for (int note = 0; note < 128; ++note)
    {
        EXPECT_EQ (restored.synth.getTuning().pitchOf (note), source.synth.getTuning().pitchOf (note));
        EXPECT_EQ (restored.synth.getTuning().isPlayable (note), source.synth.getTuning().isPlayable (note));
    }

    // Saving again writes the same block; the tuning is not left in the tree.
    juce::MemoryBlock again;
    restored.getStateInformation (again);
    EXPECT_EQ (again, block);
    EXPECT_FALSE (restored.parameterState.state.getChildWithName ("Tuning").isValid());

    // A state written before tunings existed: equal temperament.
    VeldtoneAudioProcessor plain;
    juce::MemoryBlock old;
    plain.getStateInformation (old);
    restored.setStateInformation (old.getData(), (int) old.getSize());
    EXPECT_TRUE (restored.getTuningFiles().isEqualTemperament());
    EXPECT_EQ (restored.getTuningDescription(), juce::String());
    EXPECT_EQ (restored.synth.getTuning().pitchOf (61), 61.0);

    // A state whose tuning does not read keeps the tuning that plays.
    restored.setStateInformation (block.getData(), (int) block.getSize());
    auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (xml, nullptr);
    xml->getChildByName ("Tuning")->setAttribute ("scale", "broken\n2\n0/0\n");
    juce::MemoryBlock broken;
    juce::AudioProcessor::copyXmlToBinary (*xml, broken);
    restored.setStateInformation (broken.getData(), (int) broken.getSize());
    EXPECT_TRUE (restored.getTuningFiles() == source.getTuningFiles());
}

} // namespace
} // namespace TuningTest
