// The thirteen embedded bar recordings: their files as bytes, what they sound
// like, how they decode into the bank, and which one plays which note.

#include "engine/Bars.h"
#include "engine/SampleBank.h"
#include "rendering/JuceCompat.h"
#include "support/SignalAnalysis.h"
#include "tools/generate-samples/BarRecording.h"

#include <BinaryData.h>
#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace SampleBankTest
{
namespace
{

namespace
{
// The expected facts of one recording. The tests read this table by the same index as the decoded
// bank and the engine's bar lists, so entry i here must describe entry i there, and a reordering
// on one side breaks the comparison.
struct RecordingFacts
{
    const char* resourceName;
    const char* bankName;
    int rootNote;
    // The measured pitch, which sits a little below equal temperament. C4 is 257.1 Hz here against
    // 261.63 Hz for MIDI note 60, about 30 cents flat.
    double fundamentalHz;
    int frames;
    // Bytes of the whole WAV: a 44-byte header plus 6 bytes per frame. C4 gives 44 + 42340 * 6 =
    // 254084, so frames and fileSize have to change together.
    int fileSize;
};

// In bank order.
const RecordingFacts recordingFacts[] {
    { "C4_wav", "C4", 60, 257.1, 42340, 254084 },
    { "D4_wav", "D4", 62, 290.7, 39410, 236504 },
    { "E4_wav", "E4", 64, 327.0, 36200, 217244 },
    { "Fs4_wav", "F#4", 66, 363.4, 35328, 212012 },
    { "G4_wav", "G4", 67, 388.9, 42821, 256970 },
    { "A4_wav", "A4", 69, 433.4, 43008, 258092 },
    { "B4_wav", "B4", 71, 487.2, 27583, 165542 },
    { "C5_wav", "C5", 72, 518.1, 26500, 159044 },
    { "D5_wav", "D5", 74, 580.1, 41984, 251948 },
    { "E5_wav", "E5", 76, 651.4, 39424, 236588 },
    { "Fs5_wav", "F#5", 78, 734.8, 33280, 199724 },
    { "G5_wav", "G5", 79, 780.6, 25600, 153644 },
    { "A5_wav", "A5", 81, 868.1, 48640, 291884 },
};

// The thirteen decoded recordings, shared read-only by the tests below.
const std::vector<BarSample>& bank()
{
    // Decoded on the first call and kept until the program ends. If loading throws, the static
    // stays uninitialised and the next call tries again. This is a vector of its own, so it does
    // not count as a holder of the shared bank.
    static const auto loaded = loadSampleBank();
    return loaded;
}

// Reads a little-endian number byte by byte, whatever the host's byte order or the pointer's
// alignment. The cast comes before the shift because a top byte of 128 or more shifted by 24 would
// not fit a signed int.
uint32_t le32 (const uint8_t* p) { return (uint32_t) p[0] | ((uint32_t) p[1] << 8) | ((uint32_t) p[2] << 16) | ((uint32_t) p[3] << 24); }
uint16_t le16 (const uint8_t* p) { return (uint16_t) (p[0] | (p[1] << 8)); }

/** A WAV file in memory, written by the framework's own writer. */
juce::MemoryBlock makeWav (const std::vector<std::vector<float>>& channels, double sampleRate, int bits)
{
    juce::MemoryBlock block;
    {
        // The stream writes into block, so block has to outlive it. The inner scope ends both
        // stream and writer before the return: the writer's destructor completes the header and
        // the stream's trims the block to the bytes written.
        auto stream = std::make_unique<juce::MemoryOutputStream> (block, false);
        auto writer = veldtone::createWavWriter (stream.get(), sampleRate, (unsigned int) channels.size(), bits);
        if (writer == nullptr)
        {
            ADD_FAILURE() << "no WAV writer";
            return block;
        }
        // Released after the null check, so that when no writer could be made the unique_ptr still
        // deletes the stream.
        stream.release(); // the writer owns it now

        std::vector<const float*> pointers;
        for (const auto& c : channels)
            pointers.push_back (c.data());

        // The length comes from channel 0 alone. Callers must pass at least one channel, and the
        // others must be no shorter than the first, or the writer reads past their end.
        writer->writeFromFloatArrays (pointers.data(), (int) pointers.size(), (int) channels[0].size());
    }
    return block;
}

std::vector<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel)
{
    // Two pointers in braces select the vector's range constructor, so this copies the samples
    // from the first up to one past the last.
    return { buffer.getReadPointer (channel), buffer.getReadPointer (channel) + buffer.getNumSamples() };
}
} // namespace

//==============================================================================
TEST (SampleBank, EmbeddedFilesAreCanonicalStereo24BitWavsOfTheTableSizes)
{
    for (const auto& facts : recordingFacts)
    {
        SCOPED_TRACE (facts.resourceName);
        int size = 0;
        // Read as unsigned bytes, because a plain char of 128 or more could turn negative and
        // spoil the little-endian sums.
        const auto* data = reinterpret_cast<const uint8_t*> (BinaryData::getNamedResource (facts.resourceName, size));
        ASSERT_NE (data, nullptr);
        ASSERT_EQ (size, facts.fileSize);
        // Two channels of three bytes make 6 bytes a frame. G5 has 44 + 25600 * 6 = 153644. The
        // size is asserted before the header fields are read, which also keeps those reads inside
        // the data.
        ASSERT_EQ (size, 44 + facts.frames * 6);

        EXPECT_EQ (std::memcmp (data, "RIFF", 4), 0);
        // The RIFF size leaves out its own four bytes and the four of the "RIFF" tag before it.
        EXPECT_EQ (le32 (data + 4), (uint32_t) size - 8);
        EXPECT_EQ (std::memcmp (data + 8, "WAVEfmt ", 8), 0);
        EXPECT_EQ (le32 (data + 16), 16u);
        EXPECT_EQ (le16 (data + 20), 1u);      // PCM
        EXPECT_EQ (le16 (data + 22), 2u);      // channels
        EXPECT_EQ (le32 (data + 24), 44100u);
        // 44100 frames times 6 bytes.
        EXPECT_EQ (le32 (data + 28), 264600u); // bytes per second
        EXPECT_EQ (le16 (data + 32), 6u);      // block align
        EXPECT_EQ (le16 (data + 34), 24u);
        // Finding the data chunk at byte 36 means nothing stands between the 16-byte format chunk
        // and the audio, so the header is exactly 44 bytes long.
        EXPECT_EQ (std::memcmp (data + 36, "data", 4), 0);
        EXPECT_EQ (le32 (data + 40), (uint32_t) size - 44);
    }
}

// A lookup has to match the whole name, case included. The list holds a prefix of a real name, a
// longer name, a wrong case, a file name and a bank name with the resource suffix.
TEST (SampleBank, ANameThatIsNoResourceLooksUpNoDataAndNoSize)
{
    // Near misses of real names, and what a caller might pass by mistake.
    for (const char* name : { "", "C4", "C4_wa", "C4_wavx", "c4_wav", "C4.wav", "F#4_wav", "C4_wavSize", "_C4_wav" })
    {
        SCOPED_TRACE (name);
        // Starts away from zero so that the check below proves the lookup wrote a zero, not that
        // it left the variable alone.
        int size = 123;
        EXPECT_EQ (BinaryData::getNamedResource (name, size), nullptr);
        EXPECT_EQ (size, 0);
    }

    int size = 123;
    EXPECT_EQ (BinaryData::getNamedResource (nullptr, size), nullptr);
    EXPECT_EQ (size, 0);
}

TEST (SampleBank, TheGeneratorReproducesTheCommittedRecordingsByteForByte)
{
    for (size_t i = 0; i < std::size (recordingFacts); ++i)
    {
        SCOPED_TRACE (recordingFacts[i].resourceName);
        int size = 0;
        const auto* embedded = BinaryData::getNamedResource (recordingFacts[i].resourceName, size);
        ASSERT_NE (embedded, nullptr);
        // The resource name is the file name with its dot turned into an underscore, so "C4_wav"
        // must come from "C4.wav". This also ties the generator's index to the table's order.
        EXPECT_EQ (veldtone::recordings::recordingFileName (i),
                   juce::String (recordingFacts[i].resourceName).replace ("_wav", ".wav"));

        const auto generated = veldtone::recordings::makeBarRecordingWav (i);
        // Equal sizes are asserted first, since memcmp reads size bytes from both blocks and would
        // run past a shorter one.
        ASSERT_EQ (generated.getSize(), (size_t) size);
        EXPECT_EQ (std::memcmp (generated.getData(), embedded, (size_t) size), 0);
    }
}

TEST (SampleBank, LoadsThirteenStereoRecordingsInBarOrder)
{
    const auto& samples = bank();
    // Stops the test on a different count, because the loop indexes the table by the bank's size.
    ASSERT_EQ (samples.size(), std::size (recordingFacts));

    for (size_t i = 0; i < samples.size(); ++i)
    {
        const auto& facts = recordingFacts[i];
        SCOPED_TRACE (facts.bankName);
        EXPECT_EQ (samples[i].name, juce::String (facts.bankName));
        // Name and root note are checked twice, against the table above and against the engine's
        // own lists, so that the three cannot drift apart.
        EXPECT_EQ (samples[i].name, juce::String (veldtone::barNoteNames[i]));
        EXPECT_EQ (samples[i].rootNote, facts.rootNote);
        EXPECT_EQ (samples[i].rootNote, veldtone::barNotes[i]);
        EXPECT_DOUBLE_EQ (samples[i].fundamentalHz, facts.fundamentalHz);
        EXPECT_DOUBLE_EQ (samples[i].sourceSampleRate, 44100.0);
        EXPECT_EQ (samples[i].buffer.getNumChannels(), 2);
        EXPECT_EQ (samples[i].buffer.getNumSamples(), facts.frames);
    }
}

// Instances held at the same time share one decoded bank, equal to a bank
// decoded on its own; once the last has let it go, the next decodes afresh.
TEST (SampleBank, HoldersAtTheSameTimeShareOneBankEqualToADecodedOne)
{
    auto first = sharedSampleBank();
    auto second = sharedSampleBank();
    // The addresses are compared, not the contents: two equal but separate banks would fail here.
    ASSERT_EQ (first.get(), second.get());

    const auto& decoded = bank();
    ASSERT_EQ (first->size(), decoded.size());

    for (size_t i = 0; i < decoded.size(); ++i)
    {
        const auto& a = (*first)[i].buffer;
        const auto& b = decoded[i].buffer;
        // The lengths must agree before the bytes are compared, as the byte count below is taken
        // from the first buffer alone.
        ASSERT_EQ (a.getNumSamples(), b.getNumSamples());

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel),
                                    sizeof (float) * (size_t) a.getNumSamples()), 0);
    }

    // A weak pointer sees the bank without holding it. Another holder alive elsewhere in the
    // process would keep it from expiring and fail the last check, so tests must not leave one
    // behind.
    const std::weak_ptr<const std::vector<BarSample>> watched = first;
    first.reset();
    EXPECT_FALSE (watched.expired()) << "the second holder keeps it";
    second.reset();
    EXPECT_TRUE (watched.expired()) << "the last holder takes it along";

    const auto next = sharedSampleBank();
    // The new bank is judged by its content. Its address would prove nothing, since the allocator
    // may hand out the same memory again.
    ASSERT_EQ (next->size(), decoded.size());
    EXPECT_EQ ((*next)[0].buffer.getNumSamples(), decoded[0].buffer.getNumSamples());
}

// Each recording sounds like a struck tuned bar: its fundamental exactly at
// the measured pitch of the table, the bar's inharmonic modes near 4 and 9.5
// times that dying away faster than the fundamental, two pick-ups that differ
// a little, a peak near -3 dBFS, no offset, and a decay into a silent end.
TEST (SampleBank, RecordingsSoundLikeTunedBarsAtTheirMeasuredPitch)
{
    using namespace signal_analysis;

    for (size_t i = 0; i < bank().size(); ++i)
    {
        const auto& sample = bank()[i];
        const auto& facts = recordingFacts[i];
        SCOPED_TRACE (facts.bankName);
        const auto left = channelOf (sample.buffer, 0);
        const auto right = channelOf (sample.buffer, 1);
        const double fs = 44100.0;

        const auto measured = measureFrequency (left, fs, facts.fundamentalHz, 2048, 8192);
        // A twentieth of a cent is tight: at 257.1 Hz it is about 0.0074 Hz.
        EXPECT_NEAR (centsBetween (measured, facts.fundamentalHz), 0.0, 0.05);

        // The fundamental of the table lies 7 to 32 cents below the root note.
        const auto equalTempered = 440.0 * std::pow (2.0, (facts.rootNote - 69) / 12.0);
        // The result is negative when the first frequency is the lower one. G5 comes closest to
        // this limit, 780.6 Hz against 783.99 Hz or about -7.5 cents, and F#4 comes closest to the
        // other at about -31.1.
        EXPECT_LT (centsBetween (facts.fundamentalHz, equalTempered), -7.0);
        EXPECT_GT (centsBetween (facts.fundamentalHz, equalTempered), -32.0);


        const auto levelAt = [&] (double hz, size_t start, size_t length) { return windowedLevel (left, fs, hz, start, length); };

        // The second and third modes of the bar, found where a tuned bar has them.
        const auto findMode = [&] (double lowRatio, double highRatio)
        {
            // Scans the range in steps of 0.005 and keeps the loudest ratio. If no level is above
            // zero the result stays 0.0, which fails the range checks that follow.
            double bestRatio = 0.0, bestLevel = 0.0;
            for (double ratio = lowRatio; ratio <= highRatio; ratio += 0.005)
            {
                // Starts 256 samples in, about 6 ms, to leave out the very onset, and looks at
                // 4096 samples, about 93 ms, while the higher modes still ring.
                const auto level = levelAt (ratio * facts.fundamentalHz, 256, 4096);
                if (level > bestLevel)
                {
                    bestLevel = level;
                    bestRatio = ratio;
                }
            }
            return bestRatio;
        };

        // The search ranges are wider than the accepted ones, so a mode out of tune is found where
        // it really is and fails the limits. Even A5 times 10.4 is about 9028 Hz, well below half
        // the sample rate.
        const auto second = findMode (3.7, 4.2);
        const auto third = findMode (8.8, 10.4);
        EXPECT_GE (second, 3.9);
        EXPECT_LE (second, 4.0);
        EXPECT_GE (third, 9.2);
        EXPECT_LE (third, 10.0);

        // The late window begins about 4410 samples in, a tenth of a second after the strike. Both
        // windows have the same length so that their levels can be divided.
        const size_t early = 256, late = (size_t) (0.1 * fs), window = 1024;
        const auto fundamentalEarly = levelAt (facts.fundamentalHz, early, window);
        const auto secondEarly = levelAt (second * facts.fundamentalHz, early, window);
        const auto thirdEarly = levelAt (third * facts.fundamentalHz, early, window);
        EXPECT_GT (secondEarly, 0.1 * fundamentalEarly);
        EXPECT_GT (thirdEarly, 0.02 * fundamentalEarly);

        const auto fundamentalDrop = levelAt (facts.fundamentalHz, late, window) / fundamentalEarly;
        // Each drop is measured against the mode's own early level, so how loud it was struck
        // cancels out. If the fundamental keeps 0.8 of its level, the second mode must keep less
        // than 0.4 and the third less than 0.08.
        EXPECT_LT (levelAt (second * facts.fundamentalHz, late, window) / secondEarly, 0.5 * fundamentalDrop);
        EXPECT_LT (levelAt (third * facts.fundamentalHz, late, window) / thirdEarly, 0.1 * fundamentalDrop);

        // Peak and offset, over both channels.
        const auto top = std::max (peak (left), peak (right));
        // The louder of the two channels sets the peak; -3 dB is a gain of about 0.708.
        EXPECT_NEAR (juce::Decibels::gainToDecibels (top), -3.0, 0.05);

        double sum = 0.0;
        for (size_t n = 0; n < left.size(); ++n)
            sum += left[n] + right[n];
        // The mean over both channels, hence twice the frame count.
        EXPECT_LT (std::abs (sum / (2.0 * (double) left.size())), 1.0e-4);

        // The pick-ups hear the same bar, not the same signal.
        double lr = 0.0, ll = 0.0, rr = 0.0, difference = 0.0;
        for (size_t n = 0; n < left.size(); ++n)
        {
            lr += left[n] * right[n];
            ll += left[n] * left[n];
            rr += right[n] * right[n];
            difference += (left[n] - right[n]) * (left[n] - right[n]);
        }
        // 1.0 would mean the same waveform, even at a different gain. The means are not
        // subtracted, which is fine as the offset was just shown to be tiny. A silent channel
        // gives NaN and fails both limits.
        const auto correlation = lr / std::sqrt (ll * rr);
        EXPECT_GT (correlation, 0.3);
        EXPECT_LT (correlation, 0.995);

        // It starts from nothing and decays into silence: the last 50 ms are
        // more than 50 dB down on the first, and the final frame is zero.
        const auto tail = (size_t) (0.05 * fs);
        EXPECT_LT (std::abs (left.front()), 1.0e-3f);
        // 0.00316 is 10 to the power of -50/20, the gain of -50 dB.
        EXPECT_LT (rms (left, left.size() - tail, tail), rms (left, 0, tail) * 0.00316);
        EXPECT_EQ (left.back(), 0.0f);
        EXPECT_EQ (right.back(), 0.0f);
        // Twenty samples before the end the sound must already be gone, so the zero final frame is
        // the end of a fade and not a cut.
        EXPECT_LT (std::abs (left[left.size() - 20]), 1.0e-6f);
    }
}

//==============================================================================
TEST (SampleBank, EveryNoteFindsTheNearestRecordingWithTiesGoingDown)
{
    // The keys one recording serves, with both ends included.
    struct Range
    {
        int first, last;
        const char* name;
    };

    // A key halfway between two bars goes to the lower one: 61 lies between C4 at 60 and D4 at 62
    // and plays C4. F#4 keeps key 66 alone, because 65 goes down to E4 and 67 is G4 itself. Keys
    // beyond the outer bars take the outermost recording.
    const Range map[] { { 0, 61, "C4" },   { 62, 63, "D4" },   { 64, 65, "E4" },   { 66, 66, "F#4" },  { 67, 68, "G4" },
                        { 69, 70, "A4" },  { 71, 71, "B4" },   { 72, 73, "C5" },   { 74, 75, "D5" },   { 76, 77, "E5" },
                        { 78, 78, "F#5" }, { 79, 80, "G5" },   { 81, 127, "A5" } };

    int covered = 0;
    for (const auto& range : map)
        for (int note = range.first; note <= range.last; ++note, ++covered)
        {
            EXPECT_EQ (findNearestSample (bank(), note).name, juce::String (range.name)) << "note " << note;
            // A tuned pitch on a whole note picks what its key picks.
            EXPECT_EQ (findNearestSampleToPitch (bank(), (double) note).name, juce::String (range.name)) << "pitch " << note;
        }

    // Counts the keys walked through, so that a range mistyped in the map shows up: MIDI notes 0
    // to 127 make 128.
    EXPECT_EQ (covered, 128);

    // The keys midway between bars a whole tone apart. Bars a semitone apart, such as 66 and 67,
    // have no key between them and so no tie.
    for (int tie : { 61, 63, 65, 68, 70, 73, 75, 77, 80 })
    {
        EXPECT_EQ (findNearestSample (bank(), tie).rootNote, tie - 1) << "note " << tie;

        // Just off the middle between two bars, a pitch goes to the nearer.
        EXPECT_EQ (findNearestSampleToPitch (bank(), tie - 0.01).rootNote, tie - 1) << "pitch " << tie - 0.01;
        // 61.01 is 1.01 from C4 and 0.99 from D4, so it must go up, although the exact middle goes
        // down.
        EXPECT_EQ (findNearestSampleToPitch (bank(), tie + 0.01).rootNote, tie + 1) << "pitch " << tie + 0.01;
    }
}

//==============================================================================
TEST (SampleBank, AMonoRecordingBecomesTwoIdenticalChannels)
{
    std::vector<float> mono (1000);
    for (size_t n = 0; n < mono.size(); ++n)
        mono[n] = 0.5f * std::sin (0.05f * (float) n);

    // A rate other than the embedded files' 44100 Hz shows that the sample rate is read from the
    // header.
    const auto wav = makeWav ({ mono }, 48000.0, 24);
    std::vector<BarSample> samples;
    appendBarSample (samples, "Test", wav.getData(), wav.getSize(), 57, 220.0);

    ASSERT_EQ (samples.size(), 1u);
    const auto& sample = samples[0];
    EXPECT_EQ (sample.name, juce::String ("Test"));
    EXPECT_EQ (sample.rootNote, 57);
    EXPECT_DOUBLE_EQ (sample.fundamentalHz, 220.0);
    EXPECT_DOUBLE_EQ (sample.sourceSampleRate, 48000.0);
    ASSERT_EQ (sample.buffer.getNumChannels(), 2);
    ASSERT_EQ (sample.buffer.getNumSamples(), 1000);

    for (int n = 0; n < 1000; ++n)
    {
        // One 24-bit step is about 1.2e-7, so the tolerance covers rounding and little more. The
        // second channel must match the first exactly.
        EXPECT_NEAR (sample.buffer.getSample (0, n), mono[(size_t) n], 1.0e-6f);
        EXPECT_EQ (sample.buffer.getSample (1, n), sample.buffer.getSample (0, n));
    }
}

TEST (SampleBank, ARecordingWithMoreChannelsGivesItsFirstTwo)
{
    // Three different levels, so that swapped channels or a mix of them would give wrong values
    // below.
    const std::vector<std::vector<float>> channels { std::vector<float> (300, 0.25f),
                                                     std::vector<float> (300, -0.5f),
                                                     std::vector<float> (300, 0.75f) };
    const auto wav = makeWav (channels, 44100.0, 16);
    std::vector<BarSample> samples;
    appendBarSample (samples, "Three", wav.getData(), wav.getSize(), 60, 261.0);

    ASSERT_EQ (samples.size(), 1u);
    ASSERT_EQ (samples[0].buffer.getNumChannels(), 2);
    ASSERT_EQ (samples[0].buffer.getNumSamples(), 300);
    // One 16-bit step is about 3.1e-5, which needs a wider tolerance than 24-bit audio.
    EXPECT_NEAR (samples[0].buffer.getSample (0, 150), 0.25f, 1.0e-4f);
    EXPECT_NEAR (samples[0].buffer.getSample (1, 150), -0.5f, 1.0e-4f);
}

TEST (SampleBank, UndecodableBytesThrowTheDecodeFailure)
{
    const char garbage[] = "this is not a recording of anything at all";
    // Text that has no audio header, and no bytes at all behind a valid pointer.
    const std::vector<std::pair<const void*, size_t>> inputs { { garbage, sizeof (garbage) }, { garbage, 0 } };

    for (const auto& [data, size] : inputs)
    {
        std::vector<BarSample> samples;

        try
        {
            appendBarSample (samples, "Bad", data, size, 60, 261.0);
            ADD_FAILURE() << "no exception for " << size << " bytes";
        }
        catch (const std::runtime_error& e)
        {
            // The message is compared in full, so rewording it in the engine means changing it
            // here.
            EXPECT_STREQ (e.what(), "Unable to decode embedded Veldtone sample");
        }

        // A failed decode must leave the caller's list as it was, with no half-filled entry.
        EXPECT_TRUE (samples.empty());
    }
}

TEST (SampleBank, AHeaderClaimingMoreAudioThanItCarriesDecodesWhatIsThere)
{
    const auto wav = makeWav ({ std::vector<float> (100, 0.5f), std::vector<float> (100, 0.5f) }, 44100.0, 16);
    // A copy, so that the bytes can be changed while the written file stays const.
    juce::MemoryBlock lying (wav);
    auto* bytes = static_cast<uint8_t*> (lying.getData());

    // Find the data chunk and make it claim a gigabyte.
    for (size_t i = 12; i + 8 <= lying.getSize(); ++i)
        if (std::memcmp (bytes + i, "data", 4) == 0)
        {
            // 2 to the power of 30 bytes, where the real audio is 100 frames of 4 bytes, or 400.
            const uint32_t huge = 1u << 30;
            // The chunk's size field follows its four-letter name. The search condition keeps
            // those eight bytes inside the block.
            std::memcpy (bytes + i + 4, &huge, 4);
            break;
        }

    std::vector<BarSample> samples;
    appendBarSample (samples, "Short", lying.getData(), lying.getSize(), 60, 261.0);
    ASSERT_EQ (samples.size(), 1u);
    // A loose upper bound that still catches a believed header: at 4 bytes a frame, a gigabyte
    // would be 268435456 frames.
    EXPECT_LE (samples[0].buffer.getNumSamples(), (int) lying.getSize());
    EXPECT_NEAR (samples[0].buffer.getSample (0, 50), 0.5f, 1.0e-3f);
}

} // namespace
} // namespace SampleBankTest
