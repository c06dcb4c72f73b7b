// A control that jumps while notes ring (host automation in steps, a knob
// grabbed with the mouse, a program change) must not click: the output's
// sharpest bend in the 15 ms after the jump stays within what the music
// itself does in the half second before it. And the gains that glide arrive
// exactly on their new value within 20 ms, however the host cuts the blocks.

#include "processor/VeldtoneAudioProcessor.h"
#include "support/BlockRender.h"
#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace ParameterJumpTest
{
namespace
{

namespace ids = veldtone::ParameterIDs;

namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 512;

// The jump falls on the block boundary nearest 1 s.
constexpr int jumpNearOneSecond = 86 * blockSize;

void set (VeldtoneAudioProcessor& processor, const char* id, float value)
{
    VeldtoneAudioProcessor::setParameterValue (processor.parameterState, id, value);
}

/** The largest second difference of both channels in [from, to). */
float sharpestBend (const veldtone::testing::Channels& out, int from, int to)
{
    float largest = 0.0f;

    for (const auto& channel : out)
        for (int n = std::max (from, 2); n < to; ++n)
        {
            const auto i = (size_t) n;
            largest = std::max (largest, std::abs (channel[i] - 2.0f * channel[i - 1] + channel[i - 2]));
        }

    return largest;
}

/** A five-note chord struck at the start and held; `change` runs between
    the blocks at the jump. Returns the sharpest bend in the 15 ms after the
    jump over the sharpest the music makes without a jump, in dB: in the half
    second before it, or, where the new value itself makes a rougher sound
    (more reverb is a denser, noisier tail), once every glide has arrived. */
double jumpRatioDb (VeldtoneAudioProcessor& processor, const std::function<void()>& change, int jumpAt = jumpNearOneSecond)
{
    const auto total = jumpAt + (int) (0.1 * rate);
    const auto out = veldtone::testing::renderInBlocks (
        total, blockSize, 2,
        [&] (int start, juce::MidiBuffer& midi)
        {
            if (start == 0)
                for (int note : { 60, 64, 67, 71, 76 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

            if (start == jumpAt)
                change();
        },
        [&] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) { processor.processBlock (buffer, midi); });

    // The strike itself is not part of the ringing chord.
    const auto before = sharpestBend (out, std::max (jumpAt - (int) (0.5 * rate), (int) (0.1 * rate)), jumpAt);
    const auto arrived = sharpestBend (out, jumpAt + (int) (0.015 * rate), total);
    const auto after = sharpestBend (out, jumpAt, jumpAt + (int) (0.015 * rate));
    EXPECT_GT (std::max (before, arrived), 5.0e-5f);
    return 20.0 * std::log10 ((double) after / (double) std::max (before, arrived));
}
} // namespace

TEST (ParameterJump, NoParameterClicksWhenItJumpsBetweenItsEndsWhileAChordRings)
{
    for (const auto& info : veldtone::parameterTable)
    {
        for (bool upwards : { true, false })
        {
            // Damping lowered: by 1 s the damped chord has died away; tested
            // below, earlier.
            if (juce::String (info.id) == ids::damping && ! upwards)
                continue;

            VeldtoneAudioProcessor processor;
            set (processor, info.id, upwards ? info.minimum : info.maximum);
            processor.prepareToPlay (rate, blockSize);

            const auto db = jumpRatioDb (processor, [&] { set (processor, info.id, upwards ? info.maximum : info.minimum); });

            EXPECT_LE (db, 0.0) << info.name << (upwards ? " from minimum to maximum" : " from maximum to minimum");
        }
    }
}

// Lowering the damping while a heavily damped chord rings slows each voice's
// decay from the level it has reached, rather than lifting it onto the long
// decay curve at the note's age (some +25 dB at once).
TEST (ParameterJump, DampingLoweredWhileAHeavilyDampedChordRingsDoesNotClick)
{
    VeldtoneAudioProcessor processor;
    set (processor, ids::damping, 1.0f);
    processor.prepareToPlay (rate, blockSize);

    // Heavily damped, the chord has died away long before 1 s: the jump
    // comes at 0.3 s.
    EXPECT_LE (jumpRatioDb (processor, [&] { set (processor, ids::damping, 0.0f); }, 26 * blockSize), 0.0);
}

TEST (ParameterJump, AProgramChangeWhileAChordRingsDoesNotClick)
{
    const std::pair<int, int> changes[] { { 0, 4 }, { 4, 0 }, { 3, 1 }, { 5, 6 } };

    for (const auto& [from, to] : changes)
    {
        VeldtoneAudioProcessor processor;
        processor.applyFactoryPreset (from);
        processor.prepareToPlay (rate, blockSize);

        const auto db = jumpRatioDb (processor, [&, to = to] { processor.applyFactoryPreset (to); });

        EXPECT_LE (db, 0.0) << VeldtoneAudioProcessor::getFactoryPreset (from).name << " to "
                            << VeldtoneAudioProcessor::getFactoryPreset (to).name;
    }
}

namespace
{
using Stage = void (VeldtoneAudioProcessor::*) (juce::AudioBuffer<float>&);

/** What the tone, delay, width and output stages carry from one block to
    the next (their glides, the filters, the delay lines), copied: put back,
    it stands for a fresh prepareToPlay at far less cost (that also sizes
    the delay lines anew and empties the reverb, which these stages do not
    use). */
struct StageState
{
    explicit StageState (const VeldtoneAudioProcessor& p)
        : toneState (p.toneState),
          delayLines (p.delayLines),
          delayWritePosition (p.delayWritePosition),
          glides { p.smoothedDelaySamples, p.smoothedUpperGain, p.smoothedDelayWet, p.smoothedSpread, p.smoothedDrive }
    {
    }

    void restoreInto (VeldtoneAudioProcessor& p) const
    {
        p.toneState = toneState;
        p.delayLines = delayLines;
        p.delayWritePosition = delayWritePosition;
        p.smoothedDelaySamples = glides[0];
        p.smoothedUpperGain = glides[1];
        p.smoothedDelayWet = glides[2];
        p.smoothedSpread = glides[3];
        p.smoothedDrive = glides[4];
    }

    std::array<float, 4> toneState;
    std::array<std::vector<float>, 2> delayLines;
    int delayWritePosition;
    std::array<juce::SmoothedValue<float>, 5> glides;
};

/** Prepares with the parameter at `from` (or puts back the state a prepare
    at `from` left), moves it to `to` and runs a stage over a fixed stereo
    signal in blocks of `size`; returns both channels. */
veldtone::testing::Channels glideThroughStage (VeldtoneAudioProcessor& processor,
                                               const char* id,
                                               float from,
                                               float to,
                                               int size,
                                               int total,
                                               Stage stage,
                                               const StageState* preparedAtFrom = nullptr)
{
    set (processor, id, from);

    if (preparedAtFrom != nullptr)
        preparedAtFrom->restoreInto (processor);
    else
        processor.prepareToPlay (rate, blockSize);

    set (processor, id, to);

    // Two unrelated tones, one high enough for the tone stage's upper band,
    // different on the two sides.
    static const auto signal = []
    {
        veldtone::testing::Channels tones;
        for (int n = 0; n < 4096; ++n)
        {
            const auto t = 2.0 * juce::MathConstants<double>::pi * (double) n / rate;
            tones[0].push_back ((float) (0.4 * std::sin (330.0 * t) + 0.2 * std::sin (5100.0 * t)));
            tones[1].push_back ((float) (0.3 * std::sin (440.0 * t)));
        }
        return tones;
    }();

    return veldtone::testing::renderInBlocks (
        total, size, 2, {},
        [&, position = 0] (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) mutable
        {
            for (int c = 0; c < 2; ++c)
                buffer.copyFrom (c, 0, signal[(size_t) c].data() + position, buffer.getNumSamples());

            position += buffer.getNumSamples();
            (processor.*stage) (buffer);
        });
}
} // namespace

// Each gliding gain acts on the output alone (the filter states and delay
// lines do not depend on it), so once it has arrived the stage gives exactly
// what it gives when the new value stood from the start.
TEST (ParameterJump, AGlideArrivesExactlyOnItsValueWithin20MillisecondsAtEveryBlockSize)
{
    struct Case
    {
        const char* id;
        float from, to;
        Stage stage;
    };

    const Case cases[] { { ids::dynamics, 0.0f, 1.0f, &VeldtoneAudioProcessor::applyOutputStage },
                         { ids::stereoSpread, 2.0f, 0.0f, &VeldtoneAudioProcessor::applyStereoSpread },
                         { ids::timbre, 1.0f, 0.0f, &VeldtoneAudioProcessor::applyTone },
                         // The echo switched on, 1 ms behind: it fades in.
                         { ids::delayTime, 0.0f, 1.0f, &VeldtoneAudioProcessor::processDelay } };

    const auto glideLength = (int) std::floor (0.02 * rate);
    const auto total = glideLength + 64;
    VeldtoneAudioProcessor processor;

    for (const auto& c : cases)
    {
        const auto standing = glideThroughStage (processor, c.id, c.to, c.to, blockSize, 4096, c.stage);
        const auto before = glideThroughStage (processor, c.id, c.from, c.from, blockSize, total, c.stage);

        set (processor, c.id, c.from);
        processor.prepareToPlay (rate, blockSize);
        const StageState preparedAtFrom (processor);

        for (int size = 1; size <= 4096; ++size)
        {
            const auto out = glideThroughStage (processor, c.id, c.from, c.to, size, std::max (total, size), c.stage, &preparedAtFrom);

            // The state put back is all the stage keeps: at a few sizes
            // (the powers of two, and about the end of the glide), a fresh
            // prepare gives exactly the same.
            if ((size & (size - 1)) == 0 || std::abs (size - glideLength) <= 1 || size == total)
            {
                ASSERT_TRUE (out == glideThroughStage (processor, c.id, c.from, c.to, size, std::max (total, size), c.stage))
                    << c.id << ", blocks of " << size;
            }

            // The first sample is still nearly the old value's...
            ASSERT_LT (std::abs (out[0][0] - before[0][0]), 0.01f * std::abs (standing[0][0] - before[0][0]) + 1.0e-6f)
                << c.id << ", blocks of " << size;

            // ...the one before the 20 ms are up not yet the new one's...
            ASSERT_TRUE (out[0][(size_t) glideLength - 2] != standing[0][(size_t) glideLength - 2]
                         || out[1][(size_t) glideLength - 2] != standing[1][(size_t) glideLength - 2])
                << c.id << ", blocks of " << size;

            // ...and from 20 ms on every sample is exactly the new value's.
            ASSERT_LE (out[0].size(), standing[0].size());

            for (size_t ch = 0; ch < 2; ++ch)
            {
                const auto n = signal_analysis::firstDifference (out[ch], standing[ch], (size_t) glideLength - 1);
                ASSERT_EQ (n, -1) << c.id << ", blocks of " << size << ", channel " << ch << ", sample " << n << ": "
                                  << out[ch][(size_t) n] << " instead of " << standing[ch][(size_t) n];
            }
        }
    }
}

} // namespace
} // namespace ParameterJumpTest
