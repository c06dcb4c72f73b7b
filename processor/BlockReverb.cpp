// The framework's reverb, run a stretch of samples at a time. Every
// operation on every sample is the framework's own, in its order, so the
// results are identical; only the order in which independent filters take
// their turns changes. This file is built without contracting a multiply and
// an add into one rounding, so that both builds of the loops agree with each
// other and with the framework, bit for bit.

#include "processor/BlockReverb.h"

#include "processor/HotLoops.h"

#include <algorithm>

namespace veldtone
{
namespace
{
/** The framework's guard against denormals, which also rounds away what lies
    below 0.1's last bit: part of the sound, so it stays. */
inline float undenormalise (float x) noexcept
{
    x += 0.1f;
    x -= 0.1f;
    return x;
}

/** What one side's eight combs put out: the lines as they are before this
    run writes them, summed in the framework's order. */
VELDTONE_HOT_LOOP
void sumCombOutputs (const float* const* lines, float* __restrict sum, int n) noexcept
{
    const float* l0 = lines[0];
    const float* l1 = lines[1];
    const float* l2 = lines[2];
    const float* l3 = lines[3];
    const float* l4 = lines[4];
    const float* l5 = lines[5];
    const float* l6 = lines[6];
    const float* l7 = lines[7];

    for (int i = 0; i < n; ++i)
    {
        float s = 0.0f;
        s += l0[i];
        s += l1[i];
        s += l2[i];
        s += l3[i];
        s += l4[i];
        s += l5[i];
        s += l6[i];
        s += l7[i];
        sum[i] = s;
    }
}

/** The one part that feeds back sample by sample: each comb's damping
    low-pass. The eight of one side run side by side. */
VELDTONE_HOT_LOOP
void filterCombOutputs (const float* const* lines, float* state, const float* damp, float* filtered, int stride, int n) noexcept
{
    float l[8];

    for (int j = 0; j < 8; ++j)
        l[j] = state[j];

    for (int i = 0; i < n; ++i)
    {
        const float d = damp[i];
        const float keep = 1.0f - d;

#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j)
        {
            l[j] = (lines[j][i] * keep) + (l[j] * d);
            l[j] = undenormalise (l[j]);
            filtered[j * stride + i] = l[j];
        }
    }

    for (int j = 0; j < 8; ++j)
        state[j] = l[j];
}

/** Writes a comb's line: the input plus its filtered output fed back. */
VELDTONE_HOT_LOOP
void writeComb (float* __restrict line,
                const float* __restrict input,
                const float* __restrict filtered,
                const float* __restrict feedback,
                int n) noexcept
{
    for (int i = 0; i < n; ++i)
        line[i] = undenormalise (input[i] + (filtered[i] * feedback[i]));
}

VELDTONE_HOT_LOOP
void runAllPass (float* __restrict line, float* __restrict signal, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const float buffered = line[i];
        line[i] = undenormalise (signal[i] + (buffered * 0.5f));
        signal[i] = buffered - signal[i];
    }
}

VELDTONE_HOT_LOOP
void mixInputs (const float* __restrict left, const float* __restrict right, float* __restrict input, float gain, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        input[i] = (left[i] + right[i]) * gain;
}

VELDTONE_HOT_LOOP
void scaleInput (const float* __restrict samples, float* __restrict input, float gain, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        input[i] = samples[i] * gain;
}

VELDTONE_HOT_LOOP
void mixStereoOutput (float* __restrict left,
                      float* __restrict right,
                      const float* __restrict outL,
                      const float* __restrict outR,
                      const float* __restrict dry,
                      const float* __restrict wet1,
                      const float* __restrict wet2,
                      int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const float l = left[i];
        const float r = right[i];
        left[i] = outL[i] * wet1[i] + outR[i] * wet2[i] + l * dry[i];
        right[i] = outR[i] * wet1[i] + outL[i] * wet2[i] + r * dry[i];
    }
}

VELDTONE_HOT_LOOP
void mixMonoOutput (float* __restrict samples, const float* __restrict out, const float* __restrict dry, const float* __restrict wet1, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        samples[i] = out[i] * wet1[i] + samples[i] * dry[i];
}
} // namespace

//==============================================================================
void BlockReverb::DelayLine::setSize (int size)
{
    size = std::max (size, 1);

    if ((size_t) size != buffer.size())
    {
        index = 0;
        buffer.assign ((size_t) size, 0.0f);
    }

    std::fill (buffer.begin(), buffer.end(), 0.0f);
}

void BlockReverb::DelayLine::advance (int n) noexcept
{
    index += n;

    if (index >= (int) buffer.size())
        index -= (int) buffer.size();
}

//==============================================================================
BlockReverb::BlockReverb()
{
    setParameters (Parameters());
    setSampleRate (44100.0);
}

void BlockReverb::setParameters (const Parameters& newParameters)
{
    const float wet = newParameters.wetLevel * 3.0f;
    dryGain.setTargetValue (newParameters.dryLevel * 2.0f);
    wetGain1.setTargetValue (0.5f * wet * (1.0f + newParameters.width));
    wetGain2.setTargetValue (0.5f * wet * (1.0f - newParameters.width));

    const bool frozen = newParameters.freezeMode >= 0.5f;
    gain = frozen ? 0.0f : 0.015f;
    parameters = newParameters;

    damping.setTargetValue (frozen ? 0.0f : parameters.damping * 0.4f);
    feedback.setTargetValue (frozen ? 1.0f : parameters.roomSize * 0.28f + 0.7f);
}

void BlockReverb::setSampleRate (double sampleRate)
{
    static constexpr short combTunings[] { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 }; // at 44.1 kHz
    static constexpr short allPassTunings[] { 556, 441, 341, 225 };
    constexpr int stereoSpread = 23;
    const auto intSampleRate = (int) sampleRate;

    for (int i = 0; i < numCombs; ++i)
    {
        combs[0][(size_t) i].setSize ((intSampleRate * combTunings[i]) / 44100);
        combs[1][(size_t) i].setSize ((intSampleRate * (combTunings[i] + stereoSpread)) / 44100);
    }

    for (int i = 0; i < numAllPasses; ++i)
    {
        allPasses[0][(size_t) i].setSize ((intSampleRate * allPassTunings[i]) / 44100);
        allPasses[1][(size_t) i].setSize ((intSampleRate * (allPassTunings[i] + stereoSpread)) / 44100);
    }

    for (auto& side : combLast)
        side.fill (0.0f);

    constexpr double smoothTime = 0.01;

    for (auto* value : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        value->reset (sampleRate, smoothTime);
}

void BlockReverb::reset()
{
    for (size_t side = 0; side < 2; ++side)
    {
        for (auto& comb : combs[side])
            std::fill (comb.buffer.begin(), comb.buffer.end(), 0.0f);

        for (auto& allPass : allPasses[side])
            std::fill (allPass.buffer.begin(), allPass.buffer.end(), 0.0f);

        combLast[side].fill (0.0f);
    }
}

//==============================================================================
int BlockReverb::runFor (int channels, int wanted) const noexcept
{
    auto n = std::min (wanted, runLength);

    for (size_t side = 0; side < (size_t) channels; ++side)
    {
        for (const auto& comb : combs[side])
            n = std::min (n, comb.samplesBeforeWrap());

        for (const auto& allPass : allPasses[side])
            n = std::min (n, allPass.samplesBeforeWrap());
    }

    return n;
}

void BlockReverb::fillRun (juce::SmoothedValue<float>& value, float* destination, int n) noexcept
{
    if (! value.isSmoothing())
    {
        std::fill (destination, destination + n, value.getTargetValue());
        return;
    }

    for (int i = 0; i < n; ++i)
        destination[i] = value.getNextValue();
}

void BlockReverb::runCombs (int channel, const float* in, float* output, int n) noexcept
{
    auto& side = combs[(size_t) channel];
    float* lines[numCombs];

    for (size_t j = 0; j < (size_t) numCombs; ++j)
        lines[j] = side[j].here();

    // Everything the combs put out in this run was written before it: a run
    // ends before any line wraps, and each line is read at a sample before
    // it is written there.
    sumCombOutputs (lines, output, n);
    filterCombOutputs (lines, combLast[(size_t) channel].data(), dampRun.data(), filtered.data(), runLength, n);

    for (size_t j = 0; j < (size_t) numCombs; ++j)
    {
        writeComb (lines[j], in, filtered.data() + j * (size_t) runLength, feedbackRun.data(), n);
        side[j].advance (n);
    }
}

void BlockReverb::runAllPasses (int channel, float* signal, int n) noexcept
{
    for (auto& allPass : allPasses[(size_t) channel])
    {
        runAllPass (allPass.here(), signal, n);
        allPass.advance (n);
    }
}

void BlockReverb::processStereo (float* left, float* right, int numSamples) noexcept
{
    for (int start = 0; start < numSamples;)
    {
        const auto n = runFor (2, numSamples - start);

        fillRun (damping, dampRun.data(), n);
        fillRun (feedback, feedbackRun.data(), n);
        fillRun (dryGain, dryRun.data(), n);
        fillRun (wetGain1, wet1Run.data(), n);
        fillRun (wetGain2, wet2Run.data(), n);

        mixInputs (left + start, right + start, input.data(), gain, n);
        runCombs (0, input.data(), sumLeft.data(), n);
        runCombs (1, input.data(), sumRight.data(), n);
        runAllPasses (0, sumLeft.data(), n);
        runAllPasses (1, sumRight.data(), n);
        mixStereoOutput (left + start, right + start, sumLeft.data(), sumRight.data(), dryRun.data(), wet1Run.data(), wet2Run.data(), n);

        start += n;
    }
}

void BlockReverb::processMono (float* samples, int numSamples) noexcept
{
    // As in the framework: the left side's filters alone, and the second wet
    // gain stands still.
    for (int start = 0; start < numSamples;)
    {
        const auto n = runFor (1, numSamples - start);

        fillRun (damping, dampRun.data(), n);
        fillRun (feedback, feedbackRun.data(), n);
        fillRun (dryGain, dryRun.data(), n);
        fillRun (wetGain1, wet1Run.data(), n);

        scaleInput (samples + start, input.data(), gain, n);
        runCombs (0, input.data(), sumLeft.data(), n);
        runAllPasses (0, sumLeft.data(), n);
        mixMonoOutput (samples + start, sumLeft.data(), dryRun.data(), wet1Run.data(), n);

        start += n;
    }
}

} // namespace veldtone
