// The processor's audio path: preparing for a sample rate, and the block
// itself, from the voices through tone, delay, reverb, width and output.
//
// Built without contracting a multiply and an add into one rounding: both
// builds of the loops (any x86-64, and AVX2) then give the same samples.

#include "processor/VeldtoneAudioProcessor.h"

#include "processor/HotLoops.h"

#include <cmath>
#include <cstring>

namespace
{
namespace ids = veldtone::ParameterIDs;
using veldtone::Float4;
using veldtone::load4;
using veldtone::splat;
using veldtone::store4;

float clamp01 (float x) { return x < 0.0f ? 0.0f : juce::jmin (x, 1.0f); }

/** A parameter's plain value, 0 for a parameter that is not in the tree. A
    value that is not a number also reads as 0: once inside a filter or a
    delay line it would never leave again. */
float readParameter (const juce::AudioParameterFloat* parameter)
{
    if (parameter != nullptr)
    {
        const auto v = parameter->get();
        return std::isfinite (v) ? v : 0.0f;
    }

    return 0.0f;
}

const juce::AudioParameterFloat* findParameter (const juce::AudioProcessorValueTreeState& state, const char* id)
{
    return dynamic_cast<const juce::AudioParameterFloat*> (state.getParameter (id));
}

constexpr float delayWetLevel = 0.19f;
constexpr float delayFeedback = 0.31f;
constexpr double delayLineSeconds = 1.25;
constexpr double delayGlideSeconds = 0.035;
constexpr float outputCeiling = 0.94f;

/** Frames worked through at once while a gain glides. */
constexpr int glideRun = 256;

float upperGainFor (float timbre) { return 0.45f + 1.5f * timbre; }

float driveFor (float dynamics)
{
    // -5 dB at dynamics 0 up to -1.5 dB at 1.
    return 1.12f * juce::Decibels::decibelsToGain (3.5f * dynamics - 5.0f);
}

/** The next `n` values of a glide. */
void fillGlide (juce::SmoothedValue<float>& value, float* destination, int n)
{
    for (int i = 0; i < n; ++i)
        destination[i] = value.getNextValue();
}

/** Goes through a block of numSamples in runs: while the value glides, runs
    of up to glideRun samples with one value per sample
    (gliding (start, n, values)); once it has arrived, the rest of the block
    with the one value (steady (start, n, value)). A value standing still
    costs nothing per sample. */
template <typename Gliding, typename Steady>
void inGlideRuns (juce::SmoothedValue<float>& value, int numSamples, Gliding&& gliding, Steady&& steady)
{
    for (int start = 0; start < numSamples;)
    {
        if (value.isSmoothing())
        {
            std::array<float, glideRun> values;
            const auto n = juce::jmin (glideRun, numSamples - start);
            fillGlide (value, values.data(), n);
            gliding (start, n, values.data());
            start += n;
        }
        else
        {
            steady (start, numSamples - start, value.getTargetValue());
            start = numSamples;
        }
    }
}

//==============================================================================
/** tanh as a ratio of two polynomials on [-7.9, 7.9], where it is within
    4e-7 of the true value, and exactly +-1 beyond; never above 1 in size. */
inline float boundedTanh (float x) noexcept
{
    constexpr float limit = 7.90531110763549805f;
    x = x < -limit ? -limit : x;
    x = x > limit ? limit : x;
    const auto x2 = x * x;

    auto p = -2.76076847742355e-16f;
    p = p * x2 + 2.00018790482477e-13f;
    p = p * x2 - 8.60467152213735e-11f;
    p = p * x2 + 5.12229709037114e-08f;
    p = p * x2 + 1.48572235717979e-05f;
    p = p * x2 + 6.37261928875436e-04f;
    p = p * x2 + 4.89352455891786e-03f;
    p = p * x;

    auto q = 1.19825839466702e-06f;
    q = q * x2 + 1.18534705686654e-04f;
    q = q * x2 + 2.26843463243900e-03f;
    q = q * x2 + 4.89352518554385e-03f;

    auto y = p / q;
    y = y < -1.0f ? -1.0f : y;
    return y > 1.0f ? 1.0f : y;
}

VELDTONE_HOT_LOOP
void saturate (float* samples, int n, float drive) noexcept
{
    for (int i = 0; i < n; ++i)
        samples[i] = outputCeiling * boundedTanh (drive * samples[i]);
}

VELDTONE_HOT_LOOP
void saturateGliding (float* __restrict samples, const float* __restrict drive, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        samples[i] = outputCeiling * boundedTanh (drive[i] * samples[i]);
}

VELDTONE_HOT_LOOP
void widen (float* __restrict left, float* __restrict right, int n, float spread) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto mid = (left[i] + right[i]) * 0.5f;
        const auto side = (left[i] - right[i]) * 0.5f * spread;
        left[i] = mid + side;
        right[i] = mid - side;
    }
}

VELDTONE_HOT_LOOP
void widenGliding (float* __restrict left, float* __restrict right, const float* __restrict spread, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const auto mid = (left[i] + right[i]) * 0.5f;
        const auto side = (left[i] - right[i]) * 0.5f * spread[i];
        left[i] = mid + side;
        right[i] = mid - side;
    }
}

/** The tone filters of one channel, or of two side by side; the upper
    band's gain is one value, or one per sample while it glides. */
template <bool gliding>
void tone (float* left, float* right, int n, std::array<float, 4>& state, float lowPass, float split, const float* gains, float gain) noexcept
{
    auto lpL = state[0], lowL = state[2], lpR = state[1], lowR = state[3];

    for (int i = 0; i < n; ++i)
    {
        const auto g = gliding ? gains[i] : gain;

        lpL += (left[i] - lpL) * lowPass;
        lowL += (lpL - lowL) * split;
        left[i] = lowL + (lpL - lowL) * g;

        if (right != nullptr)
        {
            lpR += (right[i] - lpR) * lowPass;
            lowR += (lpR - lowR) * split;
            right[i] = lowR + (lpR - lowR) * g;
        }
    }

    state = { lpL, lpR, lowL, lowR };
}

/** The stereo delay while its time stands still: read and write positions
    move together, so each run up to the next wrap is plain indexing. */
struct DelayLines
{
    float* left;
    float* right;
    int length;
};

/** The steady delay's arithmetic, four samples per step, over the whole
    fours of `run`; returns how many samples it did. */
VELDTONE_HOT_LOOP
int delayFours (const float* readL, const float* readR, float* writeL, float* writeR, float* inOutL, float* inOutR, int run, float fraction, float wet) noexcept
{
    const auto f = splat (fraction), level = splat (wet), feedback = splat (delayFeedback);
    int k = 0;

    for (; k + 4 <= run; k += 4)
    {
        const auto l0 = load4 (readL + k), l1 = load4 (readL + k + 1);
        const auto r0 = load4 (readR + k), r1 = load4 (readR + k + 1);
        const auto dL = l0 + (l1 - l0) * f;
        const auto dR = r0 + (r1 - r0) * f;
        const auto inL = load4 (inOutL + k), inR = load4 (inOutR + k);
        store4 (writeL + k, inL + feedback * dR);
        store4 (writeR + k, inR + feedback * dL);
        store4 (inOutL + k, inL + level * dL);
        store4 (inOutR + k, inR + level * dR);
    }

    return k;
}

void delaySteady (DelayLines lines, float* inOutL, float* inOutR, int n, int& writePosition, float delay, float wet) noexcept
{
    // The read position is w - delay: a whole `back` samples behind, plus a
    // fraction that every sample shares (as the per-sample arithmetic in
    // double gives it).
    const auto back = (int) std::ceil ((double) delay);
    const auto fraction = (float) ((double) back - (double) delay);
    const auto length = lines.length;
    auto w = writePosition;

    for (int i = 0; i < n;)
    {
        auto i0 = w - back;
        if (i0 < 0)
            i0 += length;

        // Up to the first wrap of the write position, the read position or
        // the sample after it.
        auto run = juce::jmin (n - i, length - w, length - 1 - i0);

        if (run <= 0)
        {
            // i1 wraps to the start of the line: one sample on its own.
            const auto dL = lines.left[i0] + (lines.left[0] - lines.left[i0]) * fraction;
            const auto dR = lines.right[i0] + (lines.right[0] - lines.right[i0]) * fraction;
            const auto inL = inOutL[i];
            const auto inR = inOutR != nullptr ? inOutR[i] : 0.0f;
            lines.left[w] = inL + delayFeedback * dR;
            lines.right[w] = inR + delayFeedback * dL;
            inOutL[i] = inL + wet * dL;
            if (inOutR != nullptr)
                inOutR[i] = inR + wet * dR;
            if (++w == length)
                w = 0;
            ++i;
            continue;
        }

        const float* readL = lines.left + i0;
        const float* readR = lines.right + i0;
        float* writeL = lines.left + w;
        float* writeR = lines.right + w;
        int k = 0;

        // Four samples at a time where none of the four reads what the same
        // four write.
        if (back > 4 && inOutR != nullptr)
            k = delayFours (readL, readR, writeL, writeR, inOutL + i, inOutR + i, run, fraction, wet);

        for (; k < run; ++k)
        {
            const auto dL = readL[k] + (readL[k + 1] - readL[k]) * fraction;
            const auto dR = readR[k] + (readR[k + 1] - readR[k]) * fraction;
            const auto inL = inOutL[i + k];
            const auto inR = inOutR != nullptr ? inOutR[i + k] : 0.0f;
            writeL[k] = inL + delayFeedback * dR;
            writeR[k] = inR + delayFeedback * dL;
            inOutL[i + k] = inL + wet * dL;
            if (inOutR != nullptr)
                inOutR[i + k] = inR + wet * dR;
        }

        i += run;
        w += run;
        if (w == length)
            w = 0;
    }

    writePosition = w;
}

/** The stereo delay while its time or its level glides: one read position
    per sample. */
void delayGliding (DelayLines lines,
                   float* inOutL,
                   float* inOutR,
                   int n,
                   int& writePosition,
                   juce::SmoothedValue<float>& delay,
                   juce::SmoothedValue<float>& wet) noexcept
{
    const auto length = lines.length;
    auto w = writePosition;

    for (int i = 0; i < n; ++i)
    {
        const auto inL = inOutL[i];
        const auto inR = inOutR != nullptr ? inOutR[i] : 0.0f;

        auto r = w - (double) delay.getNextValue();
        if (r < 0.0)
            r += length;

        const auto i0 = (int) r;
        const auto i1 = i0 + 1 == length ? 0 : i0 + 1;
        const auto f = (float) (r - i0);

        const auto dL = lines.left[i0] + (lines.left[i1] - lines.left[i0]) * f;
        const auto dR = lines.right[i0] + (lines.right[i1] - lines.right[i0]) * f;

        lines.left[w] = inL + delayFeedback * dR;
        lines.right[w] = inR + delayFeedback * dL;

        const auto level = wet.getNextValue();
        inOutL[i] = inL + level * dL;
        if (inOutR != nullptr)
            inOutR[i] = inR + level * dR;

        if (++w == length)
            w = 0;
    }

    writePosition = w;
}
} // namespace

//==============================================================================
VeldtoneAudioProcessor::ParameterValues::ParameterValues (const juce::AudioProcessorValueTreeState& state)
    : velocitySensitivity (findParameter (state, ids::velocitySensitivity)),
      dynamics (findParameter (state, ids::dynamics)),
      timbre (findParameter (state, ids::timbre)),
      brightness (findParameter (state, ids::brightness)),
      malletHardness (findParameter (state, ids::malletHardness)),
      damping (findParameter (state, ids::damping)),
      reverbMix (findParameter (state, ids::reverbMix)),
      delayTime (findParameter (state, ids::delayTime)),
      stereoSpread (findParameter (state, ids::stereoSpread))
{
}

//==============================================================================
void VeldtoneAudioProcessor::prepareToPlay (double sampleRate, int)
{
    currentSampleRate = sampleRate;

    // A change of rate ends every note at once (the framework's doing): their
    // increments were worked out for the old rate.
    synth.setCurrentPlaybackSampleRate (sampleRate);
    prepareReverb (sampleRate);

    const auto lineLength = sampleRate > 0.0 ? juce::jmax (2, (int) std::ceil (delayLineSeconds * sampleRate)) : 2;

    for (auto& line : delayLines)
        line.assign ((size_t) lineLength, 0.0f);

    smoothedDelaySamples.reset (sampleRate, delayGlideSeconds);

    for (auto* glide : { &smoothedUpperGain, &smoothedDelayWet, &smoothedSpread, &smoothedDrive })
        glide->reset (sampleRate, gainGlideSeconds);

    settleGlides();
    resetEffects();
}

void VeldtoneAudioProcessor::prepareReverb (double sampleRate)
{
    // Given first, the parameters are where the reverb's gains start: a note
    // in the very first block sounds as loud as any later one.
    reverb.setParameters (reverbParameters());

    if (sampleRate > 0.0)
        reverb.setSampleRate (sampleRate);
}

void VeldtoneAudioProcessor::settleGlides()
{
    smoothedUpperGain.setCurrentAndTargetValue (upperGainFor (readParameter (parameterValues.timbre)));
    smoothedSpread.setCurrentAndTargetValue (readParameter (parameterValues.stereoSpread));
    smoothedDrive.setCurrentAndTargetValue (driveFor (readParameter (parameterValues.dynamics)));

    // The delay starts where its time is (the lines are empty: nothing of
    // them is heard before the echo time has passed).
    const auto delayMs = readParameter (parameterValues.delayTime);
    const bool on = delayMs >= 1.0f && ! delayLines[0].empty();
    smoothedDelayWet.setCurrentAndTargetValue (on ? delayWetLevel : 0.0f);
    smoothedDelaySamples.setCurrentAndTargetValue (1.0f);

    if (on)
    {
        const auto n = (int) delayLines[0].size();
        smoothedDelaySamples.setCurrentAndTargetValue ((float) juce::jlimit (1.0, (double) (n - 2), (double) delayMs * 0.001 * currentSampleRate));
    }
}

void VeldtoneAudioProcessor::releaseResources()
{
    resetEffects();
}

void VeldtoneAudioProcessor::resetEffects()
{
    toneState.fill (0.0f);

    for (auto& line : delayLines)
        std::fill (line.begin(), line.end(), 0.0f);

    delayWritePosition = 0;
    reverb.reset();
}

//==============================================================================
void VeldtoneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    announceRestoreOverEarlierProgram();

    // Some hosts hand over a buffer without channels while the output bus is
    // switched off: there is nothing to write into.
    if (buffer.getNumChannels() == 0)
        return;

    const auto numSamples = buffer.getNumSamples();
    buffer.clear();

    keyboardState.processNextMidiBuffer (midiMessages, 0, numSamples, true);

    // A program change splits the block at its own sample, a learned
    // controller on the controllers' grain; everything before the split is
    // rendered with the values from before it.
    using Kind = veldtone::MidiParameterInput::Kind;
    int spanStart = 0;

    for (const auto event : midiMessages)
    {
        const auto kind = midiInput.kindOf (event.data, event.numBytes);

        if (kind == Kind::none)
            continue;

        const auto at = juce::jlimit (0, numSamples, event.samplePosition);

        if (at > spanStart && (kind == Kind::programChange || at - spanStart >= veldtone::VeldtoneSynth::controllerGrain))
        {
            renderSpan (buffer, midiMessages, spanStart, at - spanStart, false);
            spanStart = at;
        }

        midiInput.handle (event.data, event.numBytes);
    }

    renderSpan (buffer, midiMessages, spanStart, numSamples - spanStart, true);
}

void VeldtoneAudioProcessor::renderSpan (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int startSample, int numSamples, bool lastOfBlock)
{
    synth.setVoiceParameters (readParameter (parameterValues.velocitySensitivity),
                              readParameter (parameterValues.dynamics),
                              readParameter (parameterValues.malletHardness),
                              readParameter (parameterValues.damping));
    synth.renderMidiSpan (buffer, midi, startSample, numSamples, lastOfBlock);

    if (numSamples <= 0)
        return;

    if (startSample == 0 && numSamples == buffer.getNumSamples())
    {
        applyEffects (buffer);
        return;
    }

    // The stretch as a buffer of its own, on the same memory (no allocation
    // for the two channels of the output).
    juce::AudioBuffer<float> span (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), startSample, numSamples);
    applyEffects (span);
}

void VeldtoneAudioProcessor::applyEffects (juce::AudioBuffer<float>& buffer)
{
    applyTone (buffer);
    processDelay (buffer);
    applyReverb (buffer);
    applyStereoSpread (buffer);
    applyOutputStage (buffer);
}

//==============================================================================
void VeldtoneAudioProcessor::applyTone (juce::AudioBuffer<float>& buffer)
{
    const auto fs = (float) currentSampleRate;
    const auto brightness = readParameter (parameterValues.brightness);

    // 700 Hz at brightness 0 up to 17.5 kHz at 1, kept below Nyquist.
    const auto cutoff = juce::jmin (0.45f * fs, 700.0f * std::pow (25.0f, brightness));
    const auto lowPass = 1.0f - std::exp (-juce::MathConstants<float>::twoPi * cutoff / fs);

    // A fixed split at 1700 Hz; timbre sets the level of the band above it.
    const auto split = 1.0f - std::exp (-10681.415f / fs);
    smoothedUpperGain.setTargetValue (upperGainFor (readParameter (parameterValues.timbre)));

    const auto channels = juce::jmin (buffer.getNumChannels(), 2);

    if (channels == 0)
        return;

    auto* left = buffer.getWritePointer (0);
    auto* right = channels > 1 ? buffer.getWritePointer (1) : nullptr;
    const auto at = [] (float* channel, int start) { return channel != nullptr ? channel + start : nullptr; };

    inGlideRuns (
        smoothedUpperGain, buffer.getNumSamples(),
        [&] (int start, int n, const float* gains)
        { tone<true> (left + start, at (right, start), n, toneState, lowPass, split, gains, 0.0f); },
        [&] (int start, int n, float gain)
        { tone<false> (left + start, at (right, start), n, toneState, lowPass, split, nullptr, gain); });
}

void VeldtoneAudioProcessor::processDelay (juce::AudioBuffer<float>& buffer)
{
    auto& leftLine = delayLines[0];
    auto& rightLine = delayLines[1];

    if (leftLine.empty() || rightLine.size() != leftLine.size() || buffer.getNumChannels() == 0)
        return;

    const auto n = (int) leftLine.size();
    const auto delayMs = readParameter (parameterValues.delayTime);
    const bool on = delayMs >= 1.0f;

    if (on)
    {
        // In double, so that a whole number of samples stays whole (750 ms at
        // 44.1 kHz is exactly 33075) and the echo does not smear over two.
        auto target = (float) juce::jmin ((double) delayMs * 0.001 * currentSampleRate, (double) (n - 2));

        if (target < 1.0f)
            target = 1.0f;

        // Switched on from silence, the echo starts at its time and fades
        // in; otherwise its time glides there.
        if (! smoothedDelayWet.isSmoothing() && smoothedDelayWet.getCurrentValue() == 0.0f)
            smoothedDelaySamples.setCurrentAndTargetValue (target);
        else
            smoothedDelaySamples.setTargetValue (target);

        smoothedDelayWet.setTargetValue (delayWetLevel);
    }
    else
    {
        // Switched off, the echo fades out where it is; once it is silent
        // the lines go on a sample behind, unheard.
        smoothedDelayWet.setTargetValue (0.0f);

        if (! smoothedDelayWet.isSmoothing())
            smoothedDelaySamples.setTargetValue (1.0f);
    }

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    const DelayLines lines { leftLine.data(), rightLine.data(), n };
    const auto numSamples = buffer.getNumSamples();

    for (int start = 0; start < numSamples;)
    {
        if (smoothedDelaySamples.isSmoothing() || smoothedDelayWet.isSmoothing())
        {
            const auto steps = juce::jmin (numSamples - start, glideRun);
            delayGliding (lines, left + start, right != nullptr ? right + start : nullptr, steps, delayWritePosition,
                          smoothedDelaySamples, smoothedDelayWet);
            start += steps;
        }
        else
        {
            delaySteady (lines, left + start, right != nullptr ? right + start : nullptr, numSamples - start, delayWritePosition,
                         smoothedDelaySamples.getTargetValue(), smoothedDelayWet.getTargetValue());
            start = numSamples;
        }
    }
}

veldtone::BlockReverb::Parameters VeldtoneAudioProcessor::reverbParameters() const
{
    veldtone::BlockReverb::Parameters parameters;
    parameters.roomSize = 0.76f;
    parameters.damping = 0.25f + 0.45f * readParameter (parameterValues.damping);
    parameters.wetLevel = readParameter (parameterValues.reverbMix);
    parameters.dryLevel = 1.0f;
    parameters.width = clamp01 (0.66f * readParameter (parameterValues.stereoSpread));
    parameters.freezeMode = 0.0f;
    return parameters;
}

void VeldtoneAudioProcessor::applyReverb (juce::AudioBuffer<float>& buffer)
{
    if (buffer.getNumChannels() == 0)
        return;

    reverb.setParameters (reverbParameters());

    if (buffer.getNumChannels() > 1)
        reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());
    else
        reverb.processMono (buffer.getWritePointer (0), buffer.getNumSamples());
}

void VeldtoneAudioProcessor::applyStereoSpread (juce::AudioBuffer<float>& buffer)
{
    if (buffer.getNumChannels() < 2)
        return;

    smoothedSpread.setTargetValue (readParameter (parameterValues.stereoSpread));
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    inGlideRuns (
        smoothedSpread, buffer.getNumSamples(),
        [&] (int start, int n, const float* spread) { widenGliding (left + start, right + start, spread, n); },
        [&] (int start, int n, float spread) { widen (left + start, right + start, n, spread); });
}

void VeldtoneAudioProcessor::applyOutputStage (juce::AudioBuffer<float>& buffer)
{
    // Into a tanh that keeps every sample within the ceiling.
    smoothedDrive.setTargetValue (driveFor (readParameter (parameterValues.dynamics)));
    const auto channels = buffer.getNumChannels();

    inGlideRuns (
        smoothedDrive, buffer.getNumSamples(),
        [&] (int start, int n, const float* drive)
        {
            for (int c = 0; c < channels; ++c)
                saturateGliding (buffer.getWritePointer (c, start), drive, n);
        },
        [&] (int start, int n, float drive)
        {
            for (int c = 0; c < channels; ++c)
                saturate (buffer.getWritePointer (c, start), n, drive);
        });
}
