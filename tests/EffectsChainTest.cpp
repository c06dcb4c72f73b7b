// The processor's audio path after the voices: tone, delay, reverb, width and
// output, measured on blocks as a host would run them.

#include "processor/VeldtoneAudioProcessor.h"
#include "support/BlockRender.h"
#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace EffectsChainTest
{
namespace
{

using namespace signal_analysis;
namespace ids = veldtone::ParameterIDs;

namespace
{
using veldtone::testing::Channels;

struct Rig
{
    explicit Rig (double rate = 44100.0) : sampleRate (rate) { processor.prepareToPlay (rate, 512); }

    void set (const char* id, float value) { VeldtoneAudioProcessor::setParameterValue (processor.parameterState, id, value); }

    /** Prepares again, as a host does before playback starts: the gains then
        start at the values just set instead of gliding there. */
    void restart() { processor.prepareToPlay (sampleRate, 512); }

    /** Runs processBlock over `total` samples; `beforeBlock` may add MIDI. */
    Channels run (int total,
                  const std::function<void (int blockStart, juce::MidiBuffer&)>& beforeBlock = {},
                  int numChannels = 2,
                  int blockSize = 512)
    {
        return veldtone::testing::renderInBlocks (total, blockSize, numChannels, beforeBlock,
                                                  [this] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
                                                  { processor.processBlock (buffer, midi); });
    }

    /** Runs processDelay alone over a prepared signal, in blocks. */
    void delayInBlocks (Channels& signal, int blockSize = 512)
    {
        const auto total = (int) signal[0].size();

        for (int start = 0; start < total; start += blockSize)
        {
            float* channels[] { signal[0].data() + start, signal[1].data() + start };
            juce::AudioBuffer<float> block (channels, 2, std::min (blockSize, total - start));
            processor.processDelay (block);
        }
    }

    int activeVoices() const { return veldtone::testing::countActiveVoices (processor.synth); }

    double sampleRate;
    VeldtoneAudioProcessor processor;
};

/** Note-ons at the start of the first block. */
std::function<void (int, juce::MidiBuffer&)> strikeAtStart (std::vector<int> notes, juce::uint8 velocity = 110)
{
    return [notes, velocity] (int start, juce::MidiBuffer& midi) {
        if (start == 0)
            for (auto note : notes)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), 0);
    };
}
} // namespace

//==============================================================================
TEST (EffectsChain, NothingPlayingGivesExactSilence)
{
    for (int channels : { 2, 1 })
    {
        Rig rig;
        rig.set (ids::delayTime, 400.0f);
        rig.set (ids::reverbMix, 0.75f);
        rig.set (ids::timbre, 1.0f);
        const auto out = rig.run (44100, {}, channels);

        for (int c = 0; c < channels; ++c)
            EXPECT_EQ (endOfSound (out[(size_t) c]), 0u) << channels << " channels";
    }
}

TEST (EffectsChain, ABarPressedOnTheKeyboardStateSoundsInTheNextBlock)
{
    Rig rig;
    rig.processor.keyboardState.noteOn (1, 69, 0.92f);
    const auto out = rig.run (512);

    EXPECT_GT (rms (out[0], 0, 512), 1.0e-3);
    EXPECT_TRUE (rig.processor.keyboardState.isNoteOn (1, 69));
    EXPECT_EQ (rig.activeVoices(), 1);
}

//==============================================================================
// Brightness closes the top from 17.5 kHz down to 700 Hz; timbre sets the
// level of everything above 1700 Hz, from 0.45 to 1.95 times, and leaves the
// low notes alone.
TEST (EffectsChain, BrightnessAndTimbreShapeTheHighsAndLeaveTheLows)
{
    const auto gainAt = [] (double hz, float brightness, float timbre) {
        Rig rig;
        rig.set (ids::brightness, brightness);
        rig.set (ids::timbre, timbre);

        juce::AudioBuffer<float> buffer (2, 8192);
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < 8192; ++n)
                buffer.setSample (c, n, (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * n / 44100.0));

        std::vector<float> input (buffer.getReadPointer (0), buffer.getReadPointer (0) + 8192);
        rig.processor.applyTone (buffer);
        std::vector<float> output (buffer.getReadPointer (1), buffer.getReadPointer (1) + 8192);
        return rms (output, 4096, 4096) / rms (input, 4096, 4096);
    };

    // Reference gains from the analytic response of the two one-pole filters.
    struct Case
    {
        double hz;
        float brightness, timbre;
        double gain;
    };

    const Case cases[] { { 100.0, 1.0f, 0.0f, 0.9987 },  { 100.0, 1.0f, 0.5f, 1.0007 }, { 100.0, 1.0f, 1.0f, 1.0041 },
                         { 300.0, 0.0f, 0.5f, 0.9246 },  { 5000.0, 0.0f, 0.5f, 0.1643 }, { 5000.0, 1.0f, 0.5f, 1.1336 },
                         { 10000.0, 1.0f, 0.0f, 0.4901 }, { 10000.0, 1.0f, 1.0f, 1.6871 } };

    for (const auto& c : cases)
        EXPECT_NEAR (gainAt (c.hz, c.brightness, c.timbre), c.gain, c.gain * 0.01)
            << c.hz << " Hz, brightness " << c.brightness << ", timbre " << c.timbre;
}

//==============================================================================
TEST (EffectsChain, AClickComesBackAlternatingSidesEvery750Milliseconds)
{
    Rig rig;
    rig.set (ids::delayTime, 750.0f);

    Channels signal { std::vector<float> (140000, 0.0f), std::vector<float> (140000, 0.0f) };
    signal[0][0] = 1.0f;
    rig.delayInBlocks (signal);

    // 33075 samples apart at 44.1 kHz, 0.19 of the click, then 0.31 of that
    // again on the other side each time.
    struct Echo
    {
        size_t channel, position;
        float level;
    };

    const Echo echoes[] { { 0, 0, 1.0f },
                          { 0, 33075, 0.19f },
                          { 1, 66150, 0.19f * 0.31f },
                          { 0, 99225, 0.19f * 0.31f * 0.31f },
                          { 1, 132300, 0.19f * 0.31f * 0.31f * 0.31f } };

    for (const auto& echo : echoes)
        EXPECT_NEAR (signal[echo.channel][echo.position], echo.level, 1.0e-6f) << "at " << echo.position;

    int heard = 0;
    for (const auto& channel : signal)
        for (auto x : channel)
            heard += std::abs (x) > 1.0e-7f ? 1 : 0;

    EXPECT_EQ (heard, (int) std::size (echoes));
}

TEST (EffectsChain, NoDelayTimeMeansNoEcho)
{
    Rig rig;
    rig.set (ids::delayTime, 0.0f);

    Channels signal { std::vector<float> (20000, 0.0f), std::vector<float> (20000, 0.0f) };
    signal[0][100] = 1.0f;
    signal[1][5000] = -0.5f;
    auto original = signal;
    rig.delayInBlocks (signal);

    EXPECT_EQ (signal, original);
}

// The read position glides over 35 ms (1543 samples at 44.1 kHz) when the
// delay time moves from 100 to 200 ms. While it glides, the read position
// moves backwards through the line and meets clicks written 4.4 to 7.3k
// samples earlier a second time; where it meets each one tells the length of
// the glide. A jump would meet none of them.
TEST (EffectsChain, AChangeOfDelayTimeGlidesOver35Milliseconds)
{
    Rig rig;
    rig.set (ids::delayTime, 100.0f);

    constexpr int change = 12288;
    const int offsets[] { 500, 1200, 2000, 2600 };

    Channels signal { std::vector<float> (change + 2048, 0.0f), std::vector<float> (change + 2048, 0.0f) };
    for (auto offset : offsets)
        signal[0][(size_t) (change - 4410 - offset)] = 1.0f;

    Channels before { std::vector<float> (signal[0].begin(), signal[0].begin() + change),
                      std::vector<float> (signal[1].begin(), signal[1].begin() + change) };
    Channels after { std::vector<float> (signal[0].begin() + change, signal[0].end()),
                     std::vector<float> (signal[1].begin() + change, signal[1].end()) };

    rig.delayInBlocks (before);
    rig.set (ids::delayTime, 200.0f);
    rig.delayInBlocks (after);

    // Group what the left side hears during the glide into separate echoes
    // (after it, the read position passes the clicks once more).
    std::vector<std::pair<double, double>> echoes; // (weighted position, weight)
    int lastHeard = -100;
    for (int n = 0; n < 1543 + 8; ++n)
    {
        const auto x = after[0][(size_t) n];
        if (std::abs (x) < 1.0e-6f)
            continue;
        if (n - lastHeard > 4)
            echoes.emplace_back (0.0, 0.0);
        echoes.back().first += n * (double) x;
        echoes.back().second += x;
        lastHeard = n;
    }

    ASSERT_EQ (echoes.size(), std::size (offsets));

    for (size_t k = 0; k < echoes.size(); ++k)
    {
        // u samples into the glide, D = 4410 + u * 4410 / G meets the click
        // written 4410 + offset samples before the change.
        const auto u = echoes[k].first / echoes[k].second + 1.0;
        const auto glide = 4410.0 * u / (u + offsets[k] - 1.0);
        EXPECT_NEAR (glide, 1543.0, 3.0) << "click " << offsets[k] << " samples earlier";
    }
}

//==============================================================================
TEST (EffectsChain, NoSpreadMakesBothChannelsEqual)
{
    for (float spread : { 0.0f, 1.0f })
    {
        Rig rig;
        rig.set (ids::stereoSpread, spread);
        rig.set (ids::delayTime, 230.0f);
        rig.set (ids::reverbMix, 0.5f);
        rig.restart();
        const auto out = rig.run (44100, strikeAtStart ({ 60, 67, 76 }));

        ASSERT_GT (rms (out[0], 0, out[0].size()), 1.0e-3);

        float largestDifference = 0.0f;
        for (size_t n = 0; n < out[0].size(); ++n)
            largestDifference = std::max (largestDifference, std::abs (out[0][n] - out[1][n]));

        if (spread == 0.0f)
            EXPECT_EQ (largestDifference, 0.0f);
        else
            EXPECT_GT (largestDifference, 1.0e-3f);
    }
}

TEST (EffectsChain, TheOutputStageSaturatesBelow094)
{
    struct Case
    {
        float dynamics, in, out;
    };

    const Case cases[] { { 1.0f, 1.0f, 0.692127f },  { 1.0f, -1.0f, -0.692127f }, { 1.0f, 0.5f, 0.412804f },
                         { 1.0f, 100.0f, 0.94f },    { 0.0f, 1.0f, 0.524454f },   { 0.0f, 0.25f, 0.146797f },
                         { 0.0f, -1.0e9f, -0.94f },  { 0.5f, 0.0f, 0.0f } };

    for (const auto& c : cases)
    {
        Rig rig;
        rig.set (ids::dynamics, c.dynamics);
        rig.restart();
        juce::AudioBuffer<float> buffer (2, 1);
        buffer.setSample (0, 0, c.in);
        buffer.setSample (1, 0, c.in);
        rig.processor.applyOutputStage (buffer);
        EXPECT_NEAR (buffer.getSample (0, 0), c.out, 2.0e-6f) << "dynamics " << c.dynamics << " in " << c.in;
        EXPECT_EQ (buffer.getSample (1, 0), buffer.getSample (0, 0));
    }
}

// The saturation is a close, bounded tanh: for every drive, within 1e-4 of
// the true curve (scaled to the ceiling), never beyond the ceiling, and never
// falling as the input rises (beyond the last bit or so of a float).
TEST (EffectsChain, TheSaturationStaysWithinATenThousandthOfTanh)
{
    for (float dynamics : { 0.0f, 0.72f, 1.0f })
    {
        Rig rig;
        rig.set (ids::dynamics, dynamics);
        rig.restart();

        constexpr int count = 48001;
        juce::AudioBuffer<float> buffer (1, count);
        for (int n = 0; n < count; ++n)
            buffer.setSample (0, n, -12.0f + 24.0f * (float) n / (float) (count - 1));

        const juce::AudioBuffer<float> input (buffer);
        rig.processor.applyOutputStage (buffer);

        const auto drive = 1.12 * std::pow (10.0, (3.5 * dynamics - 5.0) / 20.0);
        double largestError = 0.0;

        for (int n = 0; n < count; ++n)
        {
            const auto y = buffer.getSample (0, n);
            const auto expected = 0.94 * std::tanh (drive * input.getSample (0, n));
            largestError = std::max (largestError, std::abs (y - expected));
            ASSERT_LE (std::abs (y), 0.94f) << n;
            if (n > 0)
            {
                ASSERT_GE (y, buffer.getSample (0, n - 1) - 1.0e-6f) << n;
            }
        }

        EXPECT_LE (largestError, 0.94e-4) << "dynamics " << dynamics;
    }
}

// A new instance sounds its very first note as a warmed-up one does: the
// reverb's dry gain does not rise from some other value over the first
// milliseconds.
TEST (EffectsChain, ANoteAtTheFirstSampleOfANewInstanceSoundsAsItDoesLater)
{
    Rig fresh;
    const auto first = fresh.run (8820, strikeAtStart ({ 72, 79 }));

    Rig warm;
    warm.run (44100);
    warm.processor.resetEffects();
    const auto later = warm.run (8820, strikeAtStart ({ 72, 79 }));

    const auto loudest = peak (later[0]);
    ASSERT_GT (loudest, 0.05f);

    for (size_t c = 0; c < 2; ++c)
    {
        float largestDifference = 0.0f;
        for (size_t n = 0; n < later[c].size(); ++n)
            largestDifference = std::max (largestDifference, std::abs (first[c][n] - later[c][n]));

        EXPECT_LE (largestDifference, 1.0e-6f * loudest) << "channel " << c;
    }
}

// Everything at its loudest: full chords struck over and over at full
// velocity, the longest delay, the most reverb and width. Nothing leaves
// above the ceiling, and no sample is ever NaN, infinite or denormal.
TEST (EffectsChain, ALongDenseRenderStaysFiniteNormalAndBelowTheCeiling)
{
    Rig rig;
    rig.set (ids::velocitySensitivity, 1.0f);
    rig.set (ids::dynamics, 1.0f);
    rig.set (ids::timbre, 1.0f);
    rig.set (ids::brightness, 1.0f);
    rig.set (ids::malletHardness, 1.0f);
    rig.set (ids::damping, 0.0f);
    rig.set (ids::reverbMix, 0.75f);
    rig.set (ids::delayTime, 750.0f);
    rig.set (ids::stereoSpread, 2.0f);

    juce::Random random (20261220);
    int block = 0;
    const auto out = rig.run (30 * 44100, [&] (int, juce::MidiBuffer& midi) {
        ++block;
        if (block % 8 == 0)
            for (int i = 0; i < 24; ++i)
                midi.addEvent (juce::MidiMessage::noteOn (1, 24 + random.nextInt (90), (juce::uint8) 127), random.nextInt (512));
        if (block % 8 == 4)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, random.nextInt (16384)), 0);
        if (block > 2000) // the last part lets everything ring out
            rig.set (ids::damping, 1.0f);
    });

    float top = 0.0f;
    int bad = 0;
    for (const auto& channel : out)
        for (auto x : channel)
        {
            top = std::max (top, std::abs (x));
            bad += (std::isfinite (x) && (x == 0.0f || std::isnormal (x))) ? 0 : 1;
        }

    EXPECT_EQ (bad, 0);
    EXPECT_LE (top, 0.94f);
    EXPECT_GT (top, 0.85f); // it really was driven into the saturation
}

TEST (EffectsChain, AParameterThatIsNotANumberCannotPoisonTheSound)
{
    // Written past the parameter into the tree's copy, and handed to the
    // parameter itself as a host's automation would (which the audio reads).
    for (const bool throughTheParameter : { false, true })
        for (const auto& info : veldtone::parameterTable)
        {
            Rig rig;
            rig.set (ids::delayTime, 300.0f);
            rig.set (ids::reverbMix, 0.5f);
            const auto nan = std::numeric_limits<float>::quiet_NaN();

            if (throughTheParameter)
            {
                auto* parameter = rig.processor.parameterState.getParameter (info.id);
                parameter->setValue (nan);
                ASSERT_TRUE (std::isnan (dynamic_cast<juce::AudioParameterFloat&> (*parameter).get())) << info.id;
            }
            else
            {
                rig.processor.parameterState.getRawParameterValue (info.id)->store (nan);
            }

            const auto out = rig.run (8192, strikeAtStart ({ 60, 64 }));

            int bad = 0;
            for (const auto& channel : out)
                for (auto x : channel)
                    bad += std::isfinite (x) ? 0 : 1;

            EXPECT_EQ (bad, 0) << info.id << (throughTheParameter ? " through the parameter" : " in the tree");
        }
}

//==============================================================================
TEST (EffectsChain, PreparingAtANewRateEndsNotesAndResizesTheLines)
{
    Rig rig;
    EXPECT_EQ (rig.processor.delayLines[0].size(), 55125u);
    rig.set (ids::delayTime, 300.0f);
    rig.set (ids::reverbMix, 0.5f);
    rig.run (8192, strikeAtStart ({ 36, 48 }));
    ASSERT_EQ (rig.activeVoices(), 2);

    // The same rate: the notes ring on, the effects start from nothing.
    rig.processor.prepareToPlay (44100.0, 512);
    EXPECT_EQ (rig.activeVoices(), 2);
    for (const auto& line : rig.processor.delayLines)
    {
        EXPECT_EQ (line.size(), 55125u);
        EXPECT_EQ (std::count (line.begin(), line.end(), 0.0f), (long) line.size());
    }
    EXPECT_GT (rms (rig.run (512)[0], 0, 512), 1.0e-3);

    // A new rate: every note ends at once, and the lines hold 1.25 s.
    rig.processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (rig.activeVoices(), 0);
    EXPECT_DOUBLE_EQ (rig.processor.currentSampleRate, 48000.0);
    for (const auto& line : rig.processor.delayLines)
        EXPECT_EQ (line.size(), 60000u);

    const auto after = rig.run (4096);
    EXPECT_EQ (endOfSound (after[0]), 0u);
    EXPECT_EQ (endOfSound (after[1]), 0u);
}

TEST (EffectsChain, ReleasingResourcesClearsTheTailsButKeepsTheLines)
{
    Rig rig;
    rig.set (ids::delayTime, 500.0f);
    rig.set (ids::reverbMix, 0.6f);
    rig.run (4096, [] (int start, juce::MidiBuffer& midi) {
        if (start == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 120), 0);
    });
    rig.processor.synth.allNotesOff (0, false);
    ASSERT_EQ (rig.activeVoices(), 0);
    ASSERT_GT (rms (rig.run (512)[0], 0, 512), 1.0e-4); // the delay and reverb still ring

    rig.processor.releaseResources();
    EXPECT_EQ (rig.processor.delayLines[0].size(), 55125u);

    const auto after = rig.run (44100);
    EXPECT_EQ (endOfSound (after[0]), 0u);
    EXPECT_EQ (endOfSound (after[1]), 0u);
}

//==============================================================================
// Some hosts hand over a buffer with one channel, or none while the output
// bus is switched off.
TEST (EffectsChain, AOneChannelBufferGetsTheLeftSignal)
{
    const auto play = [] (int channels, float delayMs, float reverbMix) {
        Rig rig;
        rig.set (ids::delayTime, delayMs);
        rig.set (ids::reverbMix, reverbMix);
        rig.set (ids::stereoSpread, 1.0f);
        return rig.run (44100, [] (int start, juce::MidiBuffer& midi) {
            // The reverb's own gain glide is over before the notes start.
            if (start == 2048)
                for (int note : { 62, 69, 78 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), 0);
        }, channels);
    };

    // Without delay and reverb, one channel is exactly the stereo left.
    const auto stereo = play (2, 0.0f, 0.0f);
    const auto mono = play (1, 0.0f, 0.0f);
    ASSERT_EQ (mono[0].size(), stereo[0].size());
    ASSERT_GT (rms (mono[0], 0, mono[0].size()), 1.0e-3);

    for (size_t n = 0; n < mono[0].size(); ++n)
        ASSERT_NEAR (mono[0][n], stereo[0][n], 1.0e-6f) << "sample " << n;

    // With them, it still runs through delay and reverb, within the ceiling.
    const auto wet = play (1, 250.0f, 0.6f);
    float difference = 0.0f;
    for (size_t n = 0; n < wet[0].size(); ++n)
    {
        ASSERT_TRUE (std::isfinite (wet[0][n]));
        ASSERT_LE (std::abs (wet[0][n]), 0.94f);
        difference = std::max (difference, std::abs (wet[0][n] - mono[0][n]));
    }
    EXPECT_GT (difference, 1.0e-3f);
}

TEST (EffectsChain, ABufferWithoutChannelsIsLeftAlone)
{
    Rig rig;
    rig.set (ids::delayTime, 250.0f);
    rig.set (ids::reverbMix, 0.6f);

    juce::AudioBuffer<float> none (0, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);

    for (int i = 0; i < 20; ++i)
        rig.processor.processBlock (none, midi);

    EXPECT_EQ (rig.activeVoices(), 0);

    // Audio resumes normally once a real buffer arrives.
    const auto out = rig.run (4096, strikeAtStart ({ 64 }));
    EXPECT_GT (rms (out[0], 0, 4096), 1.0e-3);
}

} // namespace
} // namespace EffectsChainTest
