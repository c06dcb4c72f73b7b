// The processor's audio path: preparing for a sample rate, and the block
// itself, from the voices through tone, delay, reverb, width and output.

#include "processor/VeldtoneAudioProcessor.h"

#include <cmath>

namespace
{
namespace ids = veldtone::ParameterIDs;

float clamp01 (float x) { return x < 0.0f ? 0.0f : juce::jmin (x, 1.0f); }

/** A parameter's plain value, 0 for an ID that is not in the tree. Takes the
    ID as it is spelled in the table: no string is built on the audio thread.
    A value that is not a number also reads as 0: once inside a filter or a
    delay line it would never leave again. */
float readParameter (const juce::AudioProcessorValueTreeState& state, const char* parameterID)
{
    if (auto* value = state.getRawParameterValue (parameterID))
    {
        const auto v = value->load();
        return std::isfinite (v) ? v : 0.0f;
    }

    return 0.0f;
}

constexpr float delayWetLevel = 0.19f;
constexpr float delayFeedback = 0.31f;
constexpr double delayLineSeconds = 1.25;
constexpr double delayGlideSeconds = 0.035;
constexpr float outputCeiling = 0.94f;
} // namespace

//==============================================================================
void VeldtoneAudioProcessor::prepareToPlay (double sampleRate, int)
{
    currentSampleRate = sampleRate;

    // A change of rate ends every note at once (the framework's doing): their
    // increments were worked out for the old rate.
    synth.setCurrentPlaybackSampleRate (sampleRate);
    reverb.setSampleRate (sampleRate);

    const auto lineLength = sampleRate > 0.0 ? juce::jmax (2, (int) std::ceil (delayLineSeconds * sampleRate)) : 2;

    for (auto& line : delayLines)
        line.assign ((size_t) lineLength, 0.0f);

    smoothedDelaySamples.reset (sampleRate, delayGlideSeconds);
    smoothedDelaySamples.setCurrentAndTargetValue (1.0f);

    resetEffects();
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

    // Some hosts hand over a buffer without channels while the output bus is
    // switched off: there is nothing to write into.
    if (buffer.getNumChannels() == 0)
        return;

    const auto numSamples = buffer.getNumSamples();
    buffer.clear();

    keyboardState.processNextMidiBuffer (midiMessages, 0, numSamples, true);

    synth.setVoiceParameters (readParameter (parameterState, ids::velocitySensitivity),
                              readParameter (parameterState, ids::dynamics),
                              readParameter (parameterState, ids::malletHardness),
                              readParameter (parameterState, ids::damping));
    synth.renderNextBlock (buffer, midiMessages, 0, numSamples);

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
    const auto brightness = readParameter (parameterState, ids::brightness);
    const auto timbre = readParameter (parameterState, ids::timbre);

    // 700 Hz at brightness 0 up to 17.5 kHz at 1, kept below Nyquist.
    const auto cutoff = juce::jmin (0.45f * fs, 700.0f * std::pow (25.0f, brightness));
    const auto lowPass = 1.0f - std::exp (-juce::MathConstants<float>::twoPi * cutoff / fs);

    // A fixed split at 1700 Hz; timbre sets the level of the band above it.
    const auto split = 1.0f - std::exp (-10681.415f / fs);
    const auto upperGain = 0.45f + 1.5f * timbre;

    const auto channels = juce::jmin (buffer.getNumChannels(), 2);

    for (int c = 0; c < channels; ++c)
    {
        auto& lp = toneState[(size_t) c];
        auto& low = toneState[(size_t) c + 2];
        auto* samples = buffer.getWritePointer (c);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            lp += (samples[i] - lp) * lowPass;
            low += (lp - low) * split;
            samples[i] = low + (lp - low) * upperGain;
        }
    }
}

void VeldtoneAudioProcessor::processDelay (juce::AudioBuffer<float>& buffer)
{
    auto& leftLine = delayLines[0];
    auto& rightLine = delayLines[1];

    if (leftLine.empty() || rightLine.size() != leftLine.size() || buffer.getNumChannels() == 0)
        return;

    const auto n = (int) leftLine.size();
    const auto delayMs = readParameter (parameterState, ids::delayTime);
    const bool on = delayMs >= 1.0f;

    auto target = 1.0f;

    if (on)
    {
        // In double, so that a whole number of samples stays whole (750 ms at
        // 44.1 kHz is exactly 33075) and the echo does not smear over two.
        target = (float) juce::jmin ((double) delayMs * 0.001 * currentSampleRate, (double) (n - 2));

        if (target < 1.0f)
            target = 1.0f;
    }

    smoothedDelaySamples.setTargetValue (target);

    // Switched off, the lines keep running a sample behind, unheard, so that
    // switching on glides from there.
    const auto wet = on ? delayWetLevel : 0.0f;

    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;
    auto w = delayWritePosition;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto inL = left[i];
        const auto inR = right != nullptr ? right[i] : 0.0f;

        const auto delay = (double) smoothedDelaySamples.getNextValue();
        auto r = w - delay;

        while (r < 0.0)
            r += n;

        const auto whole = std::floor (r);
        const auto i0 = (int) whole % n;
        const auto i1 = (i0 + 1) % n;
        const auto f = (float) (r - whole);

        const auto dL = leftLine[(size_t) i0] + (leftLine[(size_t) i1] - leftLine[(size_t) i0]) * f;
        const auto dR = rightLine[(size_t) i0] + (rightLine[(size_t) i1] - rightLine[(size_t) i0]) * f;

        leftLine[(size_t) w] = inL + delayFeedback * dR;
        rightLine[(size_t) w] = inR + delayFeedback * dL;

        left[i] = inL + wet * dL;

        if (right != nullptr)
            right[i] = inR + wet * dR;

        w = (w + 1) % n;
    }

    delayWritePosition = w;
}

void VeldtoneAudioProcessor::applyReverb (juce::AudioBuffer<float>& buffer)
{
    if (buffer.getNumChannels() == 0)
        return;

    juce::Reverb::Parameters parameters;
    parameters.roomSize = 0.76f;
    parameters.damping = 0.25f + 0.45f * readParameter (parameterState, ids::damping);
    parameters.wetLevel = readParameter (parameterState, ids::reverbMix);
    parameters.dryLevel = 1.0f;
    parameters.width = clamp01 (0.66f * readParameter (parameterState, ids::stereoSpread));
    parameters.freezeMode = 0.0f;
    reverb.setParameters (parameters);

    if (buffer.getNumChannels() > 1)
        reverb.processStereo (buffer.getWritePointer (0), buffer.getWritePointer (1), buffer.getNumSamples());
    else
        reverb.processMono (buffer.getWritePointer (0), buffer.getNumSamples());
}

void VeldtoneAudioProcessor::applyStereoSpread (juce::AudioBuffer<float>& buffer)
{
    if (buffer.getNumChannels() < 2)
        return;

    const auto spread = readParameter (parameterState, ids::stereoSpread);
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto mid = (left[i] + right[i]) * 0.5f;
        const auto side = (left[i] - right[i]) * 0.5f * spread;
        left[i] = mid + side;
        right[i] = mid - side;
    }
}

void VeldtoneAudioProcessor::applyOutputStage (juce::AudioBuffer<float>& buffer)
{
    // -5 dB at dynamics 0 up to -1.5 dB at 1, into a tanh that keeps every
    // sample within the ceiling.
    const auto levelDb = 3.5f * readParameter (parameterState, ids::dynamics) - 5.0f;
    const auto drive = 1.12f * juce::Decibels::decibelsToGain (levelDb);

    for (int c = 0; c < buffer.getNumChannels(); ++c)
    {
        auto* samples = buffer.getWritePointer (c);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[i] = outputCeiling * std::tanh (drive * samples[i]);
    }
}
