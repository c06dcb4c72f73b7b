#include "engine/VeldtoneVoice.h"

#include <cmath>

namespace veldtone
{
namespace
{
float clamp01 (float x) { return x < 0.0f ? 0.0f : juce::jmin (x, 1.0f); }

// Below this the release is inaudible and the voice is handed back.
constexpr float releaseFloor = 0.0008f;

// Headroom for thirteen bars struck together before the effects.
constexpr float voiceLevel = 0.82f;
} // namespace

//==============================================================================
bool VeldtoneSound::appliesToNote (int) { return true; }
bool VeldtoneSound::appliesToChannel (int) { return true; }

//==============================================================================
VeldtoneVoice::VeldtoneVoice (const std::vector<BarSample>& sampleBank, const VoiceParameters& voiceParameters)
    : bank (&sampleBank), parameters (&voiceParameters)
{
}

VeldtoneVoice::~VeldtoneVoice() = default;

bool VeldtoneVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<VeldtoneSound*> (sound) != nullptr;
}

void VeldtoneVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int currentPitchWheelPosition)
{
    sample = &findNearestSample (*bank, midiNoteNumber);
    noteNumber = midiNoteNumber;
    position = 0.0;
    pitchWheel = currentPitchWheelPosition;
    samplesRendered = 0;
    releaseLevel = 1.0f;
    filterLeft = filterRight = 0.0f;
    releasing = false;
    envelope = 1.0f;
    envelopeMultiplier = 0.0f;

    // The velocity curve: its exponent falls from 1.85 (dynamics 0) to 0.72
    // (dynamics 1); the sensitivity blends from a flat gain to the full curve.
    const auto sensitivity = clamp01 (parameters->velocitySensitivity.load());
    const auto dynamics = clamp01 (parameters->dynamics.load());
    // Worked out in double: at full sensitivity a very soft note's gain would
    // otherwise be lost in the rounding of 1 + (curve - 1).
    const auto curve = std::pow ((double) juce::jmax (velocity, 0.001f), 1.85 - 1.13 * (double) dynamics);
    velocityGain = (float) (1.0 + sensitivity * (curve - 1.0));

    updateIncrement();
}

void VeldtoneVoice::stopNote (float, bool allowTailOff)
{
    if (! allowTailOff)
    {
        finishNote();
        return;
    }

    const auto damping = clamp01 (parameters->damping.load());
    const auto tau = juce::jmax ((0.18f - 0.145f * damping) * (float) getSampleRate(), 1.0f);
    releaseMultiplier = std::exp (-1.0f / tau);
    releasing = true;
}

void VeldtoneVoice::pitchWheelMoved (int newPitchWheelValue)
{
    pitchWheel = newPitchWheelValue;
    updateIncrement();
}

void VeldtoneVoice::controllerMoved (int, int) {}

void VeldtoneVoice::updateIncrement()
{
    const auto fs = getSampleRate();

    if (sample == nullptr || ! (fs > 0.0))
        return;

    // The wheel spans exactly two semitones each way, both ends included.
    const double bend = 2.0 * (pitchWheel - 8192) / (pitchWheel < 8192 ? 8192.0 : 8191.0);
    const double target = 440.0 * std::pow (2.0, (parameters->tuning.pitchOf (noteNumber) + bend - 69.0) / 12.0);
    increment = target / sample->fundamentalHz * (sample->sourceSampleRate / fs);
}

void VeldtoneVoice::finishNote()
{
    clearCurrentNote();
    sample = nullptr;
    position = 0.0;
    releasing = false;
}

void VeldtoneVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    if (sample == nullptr || outputBuffer.getNumChannels() < 1)
        return;

    const auto fs = (float) getSampleRate();
    const auto hardness = clamp01 (parameters->malletHardness.load());
    const auto damping = clamp01 (parameters->damping.load());

    // A soft mallet rests longer on the bar and takes the top off the sound.
    const auto softness = 1.0f - hardness;
    const auto attack = juce::jmax ((softness * softness * 0.032f + 0.0007f) * fs, 1.0f);
    const auto attackStep = 1.0f / attack;
    const auto a = std::exp (-juce::MathConstants<float>::twoPi * (1400.0f + 16500.0f * std::pow (hardness, 1.65f)) / fs);
    const auto lowPass = 1.0f - a;

    // The decay follows the note's age, so a change of damping moves a
    // sounding note onto the new curve from here on.
    const auto ring = 1.0f - damping;
    const auto tau = juce::jmax ((0.1f + 4.2f * ring * ring) * fs, 1.0f);
    const auto decayMultiplier = std::exp (-1.0f / tau);

    // While damping stays put the envelope simply carries on, so that where
    // the framework splits a block (at MIDI events) changes nothing in the
    // sound, down to the last bit.
    if (decayMultiplier != envelopeMultiplier)
    {
        envelope = std::pow (decayMultiplier, (float) samplesRendered);
        envelopeMultiplier = decayMultiplier;
    }

    auto env = envelope;

    const auto* sourceLeft = sample->buffer.getReadPointer (0);
    const auto* sourceRight = sample->buffer.getReadPointer (sample->buffer.getNumChannels() > 1 ? 1 : 0);
    const auto lastFrame = sample->buffer.getNumSamples() - 1;

    auto* left = outputBuffer.getWritePointer (0, startSample);
    auto* right = outputBuffer.getNumChannels() > 1 ? outputBuffer.getWritePointer (1, startSample) : nullptr;

    bool finished = false;

    for (int n = 0; n < numSamples; ++n)
    {
        const auto i = (int) position;

        if (i >= lastFrame)
        {
            finished = true;
            break;
        }

        const auto f = (float) (position - i);
        const auto inLeft = sourceLeft[i] + (sourceLeft[i + 1] - sourceLeft[i]) * f;
        const auto inRight = sourceRight[i] + (sourceRight[i + 1] - sourceRight[i]) * f;

        filterLeft += (inLeft - filterLeft) * lowPass;
        filterRight += (inRight - filterRight) * lowPass;

        const auto ramp = juce::jmin ((float) (samplesRendered + 1) * attackStep, 1.0f);
        const auto gain = ramp * velocityGain * env * releaseLevel * voiceLevel;

        left[n] += filterLeft * gain;

        if (right != nullptr)
            right[n] += filterRight * gain;

        ++samplesRendered;
        position += increment;

        if (releasing)
        {
            releaseLevel *= releaseMultiplier;

            if (releaseLevel < releaseFloor)
            {
                finished = true;
                break;
            }
        }

        env *= decayMultiplier;
    }

    envelope = env;

    if (finished)
        finishNote();
}

} // namespace veldtone
