// The framework's reverb, run a stretch of samples at a time. Every
// operation on every sample is the framework's own, in its order, so the
// results are identical; only the order in which independent filters take
// their turns changes. This file is built without contracting a multiply and
// an add into one rounding, so that both builds of the loops agree with each
// other and with the framework, bit for bit.

#include "processor/BlockReverb.h"

#include "processor/HotLoops.h"

#include <algorithm>
#include <cstring>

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

inline Float4 undenormalise (Float4 x) noexcept
{
    x += splat (0.1f);
    x -= splat (0.1f);
    return x;
}

/** Four rows of four become four columns of four. */
inline void transpose (Float4& a, Float4& b, Float4& c, Float4& d) noexcept
{
    const Float4 t0 = __builtin_shufflevector (a, b, 0, 4, 1, 5);
    const Float4 t1 = __builtin_shufflevector (a, b, 2, 6, 3, 7);
    const Float4 t2 = __builtin_shufflevector (c, d, 0, 4, 1, 5);
    const Float4 t3 = __builtin_shufflevector (c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector (t0, t2, 0, 1, 4, 5);
    b = __builtin_shufflevector (t0, t2, 2, 3, 6, 7);
    c = __builtin_shufflevector (t1, t3, 0, 1, 4, 5);
    d = __builtin_shufflevector (t1, t3, 2, 3, 6, 7);
}

/** The eight combs one sample at a time, from sample i to n: what is left
    after the vector steps, in the same arithmetic. */
inline void updateCombsOneByOne (float* const* lines, float* state, const float* input, const float* damp,
                                 const float* feedback, int i, int n) noexcept
{
    for (; i < n; ++i)
    {
        const float d = damp[i];
        const float keep = 1.0f - d;

        for (int j = 0; j < 8; ++j)
        {
            state[j] = undenormalise ((lines[j][i] * keep) + (state[j] * d));
            lines[j][i] = undenormalise (input[i] + (state[j] * feedback[i]));
        }
    }
}

/** One side's eight combs over a run: each one's damping low-pass (the one
    part that feeds back sample by sample) and the new line contents. Four
    samples of the eight lines are turned on their side, so that one
    instruction takes a step of four combs at once, and turned back. */
VELDTONE_HOT_LOOP
void updateCombs (float* const* lines, float* state, const float* input, const float* damp, const float* feedback, int n) noexcept
{
    float* const l0 = lines[0];
    float* const l1 = lines[1];
    float* const l2 = lines[2];
    float* const l3 = lines[3];
    float* const l4 = lines[4];
    float* const l5 = lines[5];
    float* const l6 = lines[6];
    float* const l7 = lines[7];

    Float4 lastLow = load4 (state), lastHigh = load4 (state + 4);
    int i = 0;

    for (; i + 4 <= n; i += 4)
    {
        Float4 low[4] { load4 (l0 + i), load4 (l1 + i), load4 (l2 + i), load4 (l3 + i) };
        Float4 high[4] { load4 (l4 + i), load4 (l5 + i), load4 (l6 + i), load4 (l7 + i) };
        transpose (low[0], low[1], low[2], low[3]);
        transpose (high[0], high[1], high[2], high[3]);

        for (int t = 0; t < 4; ++t)
        {
            const auto d = splat (damp[i + t]);
            const auto keep = splat (1.0f - damp[i + t]);
            const auto in = splat (input[i + t]);
            const auto fb = splat (feedback[i + t]);

            lastLow = undenormalise ((low[t] * keep) + (lastLow * d));
            lastHigh = undenormalise ((high[t] * keep) + (lastHigh * d));
            low[t] = undenormalise (in + (lastLow * fb));
            high[t] = undenormalise (in + (lastHigh * fb));
        }

        transpose (low[0], low[1], low[2], low[3]);
        transpose (high[0], high[1], high[2], high[3]);
        store4 (l0 + i, low[0]);
        store4 (l1 + i, low[1]);
        store4 (l2 + i, low[2]);
        store4 (l3 + i, low[3]);
        store4 (l4 + i, high[0]);
        store4 (l5 + i, high[1]);
        store4 (l6 + i, high[2]);
        store4 (l7 + i, high[3]);
    }

    store4 (state, lastLow);
    store4 (state + 4, lastHigh);

    updateCombsOneByOne (lines, state, input, damp, feedback, i, n);
}

#if VELDTONE_HAS_WIDE_TARGET
using Float8 = float __attribute__ ((vector_size (32)));

VELDTONE_WIDE_TARGET inline Float8 load8 (const float* p) noexcept
{
    Float8 v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

VELDTONE_WIDE_TARGET inline void store8 (float* p, Float8 v) noexcept { std::memcpy (p, &v, sizeof (v)); }
VELDTONE_WIDE_TARGET inline Float8 splat8 (float x) noexcept { return Float8 { x, x, x, x, x, x, x, x }; }

VELDTONE_WIDE_TARGET inline Float8 undenormalise (Float8 x) noexcept
{
    x += splat8 (0.1f);
    x -= splat8 (0.1f);
    return x;
}

/** Eight rows of eight become eight columns of eight. */
VELDTONE_WIDE_TARGET inline void transpose (Float8* r) noexcept
{
    Float8 t[8], u[8];

    for (int k = 0; k < 8; k += 2)
    {
        t[k] = __builtin_shufflevector (r[k], r[k + 1], 0, 8, 1, 9, 4, 12, 5, 13);
        t[k + 1] = __builtin_shufflevector (r[k], r[k + 1], 2, 10, 3, 11, 6, 14, 7, 15);
    }

    for (int k = 0; k < 8; k += 4)
    {
        u[k] = __builtin_shufflevector (t[k], t[k + 2], 0, 1, 8, 9, 4, 5, 12, 13);
        u[k + 1] = __builtin_shufflevector (t[k], t[k + 2], 2, 3, 10, 11, 6, 7, 14, 15);
        u[k + 2] = __builtin_shufflevector (t[k + 1], t[k + 3], 0, 1, 8, 9, 4, 5, 12, 13);
        u[k + 3] = __builtin_shufflevector (t[k + 1], t[k + 3], 2, 3, 10, 11, 6, 7, 14, 15);
    }

    for (int k = 0; k < 4; ++k)
    {
        r[k] = __builtin_shufflevector (u[k], u[k + 4], 0, 1, 2, 3, 8, 9, 10, 11);
        r[k + 4] = __builtin_shufflevector (u[k], u[k + 4], 4, 5, 6, 7, 12, 13, 14, 15);
    }
}

/** updateCombs with all eight combs in one register: eight samples of the
    eight lines at a time. */
VELDTONE_WIDE_TARGET
void updateCombsWide (float* const* lines, float* state, const float* input, const float* damp, const float* feedback, int n) noexcept
{
    Float8 last = load8 (state);
    int i = 0;

    for (; i + 8 <= n; i += 8)
    {
        Float8 r[8];

        for (int j = 0; j < 8; ++j)
            r[j] = load8 (lines[j] + i);

        transpose (r);

        for (int t = 0; t < 8; ++t)
        {
            last = undenormalise ((r[t] * splat8 (1.0f - damp[i + t])) + (last * splat8 (damp[i + t])));
            r[t] = undenormalise (splat8 (input[i + t]) + (last * splat8 (feedback[i + t])));
        }

        transpose (r);

        for (int j = 0; j < 8; ++j)
            store8 (lines[j] + i, r[j]);
    }

    store8 (state, last);

    updateCombsOneByOne (lines, state, input, damp, feedback, i, n);
}
#endif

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

    if (size != length)
    {
        index = 0;
        length = size;
        buffer.assign ((size_t) (size + runLength), 0.0f);
    }

    clear();
}

void BlockReverb::DelayLine::clear() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
}

float* BlockReverb::DelayLine::beginRun (int n) noexcept
{
    if (const auto past = index + n - length; past > 0)
        std::copy (buffer.data(), buffer.data() + past, buffer.data() + length);

    return buffer.data() + index;
}

void BlockReverb::DelayLine::endRun (int n) noexcept
{
    if (const auto past = index + n - length; past > 0)
        std::copy (buffer.data() + length, buffer.data() + length + past, buffer.data());

    index += n;

    if (index >= length)
        index -= length;
}

//==============================================================================
BlockReverb::BlockReverb() : wide (hasWideRegisters())
{
    setParameters (Parameters());
    setSampleRate (44100.0);
}

void BlockReverb::useWideRegisters (bool shouldUse) noexcept
{
    wide = shouldUse && hasWideRegisters();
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

    // A run may not be longer than a line: each sample of it is read once
    // before it is written.
    shortestLine = runLength;

    for (size_t side = 0; side < 2; ++side)
    {
        for (const auto& comb : combs[side])
            shortestLine = std::min (shortestLine, comb.length);

        for (const auto& allPass : allPasses[side])
            shortestLine = std::min (shortestLine, allPass.length);
    }

    constexpr double smoothTime = 0.01;

    for (auto* value : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        value->reset (sampleRate, smoothTime);
}

void BlockReverb::reset()
{
    for (size_t side = 0; side < 2; ++side)
    {
        for (auto& comb : combs[side])
            comb.clear();

        for (auto& allPass : allPasses[side])
            allPass.clear();

        combLast[side].fill (0.0f);
    }
}

//==============================================================================
int BlockReverb::runFor (int wanted) const noexcept
{
    return std::min (wanted, shortestLine);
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
        lines[j] = side[j].beginRun (n);

    // Everything the combs put out in this run was written before it: a run
    // is no longer than any line, and each line is read at a sample before
    // it is written there.
    sumCombOutputs (lines, output, n);
#if VELDTONE_HAS_WIDE_TARGET
    if (wide)
        updateCombsWide (lines, combLast[(size_t) channel].data(), in, dampRun.data(), feedbackRun.data(), n);
    else
#endif
        updateCombs (lines, combLast[(size_t) channel].data(), in, dampRun.data(), feedbackRun.data(), n);

    for (auto& comb : side)
        comb.endRun (n);
}

void BlockReverb::runAllPasses (int channel, float* signal, int n) noexcept
{
    for (auto& allPass : allPasses[(size_t) channel])
    {
        runAllPass (allPass.beginRun (n), signal, n);
        allPass.endRun (n);
    }
}

void BlockReverb::processStereo (float* left, float* right, int numSamples) noexcept
{
    for (int start = 0; start < numSamples;)
    {
        const auto n = runFor (numSamples - start);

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
        const auto n = runFor (numSamples - start);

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
