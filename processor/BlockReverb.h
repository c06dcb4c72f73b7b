#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace veldtone
{

/** The framework's reverb (eight parallel combs and four allpasses in series
    per side, the same tunings, gains and ten-millisecond parameter glides),
    worked through in runs of samples instead of one sample at a time: every
    run ends before any delay line wraps, so each filter reads and writes one
    contiguous stretch, the sixteen combs' feedback filters run side by side,
    and everything that does not feed back works on whole runs. Each sample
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

    static constexpr int numCombs = 8;
    static constexpr int numAllPasses = 4;

private:
    struct DelayLine
    {
        std::vector<float> buffer;
        int index = 0;

        void setSize (int size);
        int samplesBeforeWrap() const noexcept { return (int) buffer.size() - index; }
        float* here() noexcept { return buffer.data() + index; }
        void advance (int n) noexcept;
    };

    /** Longest run worked through at once. */
    static constexpr int runLength = 256;

    int runFor (int channels, int wanted) const noexcept;
    void fillRun (juce::SmoothedValue<float>& value, float* destination, int n) noexcept;
    void runCombs (int channel, const float* input, float* output, int n) noexcept;
    void runAllPasses (int channel, float* signal, int n) noexcept;

    Parameters parameters;
    float gain = 0.015f;

    std::array<std::array<DelayLine, numCombs>, 2> combs;
    std::array<std::array<float, numCombs>, 2> combLast {};
    std::array<std::array<DelayLine, numAllPasses>, 2> allPasses;

    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;

    // Per-run scratch: the comb input, each side's sum, the feedback filters'
    // outputs, and the parameter values of every sample of the run.
    std::array<float, runLength> input {}, sumLeft {}, sumRight {};
    std::array<float, runLength * numCombs> filtered {};
    std::array<float, runLength> dampRun {}, feedbackRun {}, dryRun {}, wet1Run {}, wet2Run {};
};

} // namespace veldtone
