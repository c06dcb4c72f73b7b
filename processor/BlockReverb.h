#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace veldtone
{

/** The framework's reverb (eight parallel combs and four allpasses in series
    per side, the same tunings, gains and ten-millisecond parameter glides),
    worked through in runs of samples instead of one sample at a time: each
    filter reads and writes one contiguous stretch per run, the sixteen
    combs' feedback filters run side by side,
    and everything that does not feed back works on whole runs. Each line
    keeps a copy of its first samples after its end, so that a run can go
    on across the wrap. Each sample
    comes out exactly as juce::Reverb makes it, bit for bit, for the same
    calls.

    As there, setSampleRate makes the parameters given so far the gains'
    starting values: parameters set before it sound from the first sample,
    parameters set after it glide in from the earlier ones.
*/
class BlockReverb
{
public:
    using Parameters = juce::Reverb::Parameters;

    BlockReverb();

    const Parameters& getParameters() const noexcept { return parameters; }

    /** New target values; the gains, damping and room size glide there. */
    void setParameters (const Parameters& newParameters);

    /** Sizes the delay lines for the rate (clearing them) and makes the
        current parameters the gains' starting values, with no glide.
        Allocates: not for the audio thread. */
    void setSampleRate (double sampleRate);

    /** Clears the delay lines and filter states. */
    void reset();

    void processStereo (float* left, float* right, int numSamples) noexcept;
    void processMono (float* samples, int numSamples) noexcept;

    /** Whether the combs take eight at a time where the processor can (the
        default), or four at a time as on any x86-64. The samples are the
        same either way. */
    void useWideRegisters (bool shouldUse) noexcept;
    bool usesWideRegisters() const noexcept { return wide; }

    static constexpr int numCombs = 8;
    static constexpr int numAllPasses = 4;

private:
    /** Longest run worked through at once. */
    static constexpr int runLength = 256;

    /** A line of `length` samples, read and written at one position that
        moves on by one each sample. Its first samples are mirrored after
        its end while a run crosses the wrap. */
    struct DelayLine
    {
        std::vector<float> buffer;
        int length = 0;
        int index = 0;

        void setSize (int size);
        void clear() noexcept;

        /** The n samples from the position on, contiguous (n <= length). */
        float* beginRun (int n) noexcept;

        /** Moves on by n, bringing what was written past the end back to the start. */
        void endRun (int n) noexcept;
    };

    int runFor (int wanted) const noexcept;
    void fillRun (juce::SmoothedValue<float>& value, float* destination, int n) noexcept;
    void runCombs (int channel, const float* input, float* output, int n) noexcept;
    void runAllPasses (int channel, float* signal, int n) noexcept;

    Parameters parameters;
    float gain = 0.015f;
    int shortestLine = 1;
    bool wide = false;

    std::array<std::array<DelayLine, numCombs>, 2> combs;
    std::array<std::array<float, numCombs>, 2> combLast {};
    std::array<std::array<DelayLine, numAllPasses>, 2> allPasses;

    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;

    // Per-run scratch: the comb input, each side's sum, and the parameter
    // values of every sample of the run.
    std::array<float, runLength> input {}, sumLeft {}, sumRight {};
    std::array<float, runLength> dampRun {}, feedbackRun {}, dryRun {}, wet1Run {}, wet2Run {};
};

} // namespace veldtone
