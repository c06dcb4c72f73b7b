#include "engine/VeldtoneVoice.h"

#include <atomic>
#include <cmath>

#if defined(__SSE2__)
 #include <immintrin.h>
#endif

namespace veldtone
{
namespace
{
float clamp01 (float x) { return x < 0.0f ? 0.0f : juce::jmin (x, 1.0f); }

// Below this the release is inaudible and the voice is handed back.
constexpr float releaseFloor = 0.0008f;

// Headroom for thirteen bars struck together before the effects.
constexpr float voiceLevel = 0.82f;

//==============================================================================
/** Four floats worked on together. The voice's loop keeps the left side of
    the sound in lane 0 and the right side in lane 2; lanes 1 and 3 carry
    the next source frame along and are never heard. */
#if defined(__SSE2__)
struct Lanes
{
    __m128 v;

    static Lanes broadcast (float x) noexcept { return { _mm_set1_ps (x) }; }
    static Lanes leftAndRight (float l, float r) noexcept { return { _mm_setr_ps (l, l, r, r) }; }

    /** left[i], left[i + 1], right[i], right[i + 1] */
    static Lanes loadFramePair (const float* left, const float* right, juce::int64 i) noexcept
    {
        const auto l = _mm_castpd_ps (_mm_load_sd (reinterpret_cast<const double*> (left + i)));
        return { _mm_loadh_pi (l, reinterpret_cast<const __m64*> (right + i)) };
    }

    /** Each odd lane copied into the even lane below it. */
    Lanes odd() const noexcept { return { _mm_shuffle_ps (v, v, _MM_SHUFFLE (3, 3, 1, 1)) }; }
    float lane0() const noexcept { return _mm_cvtss_f32 (v); }
    float lane2() const noexcept { return _mm_cvtss_f32 (_mm_movehl_ps (v, v)); }

    friend Lanes operator+ (Lanes a, Lanes b) noexcept { return { _mm_add_ps (a.v, b.v) }; }
    friend Lanes operator- (Lanes a, Lanes b) noexcept { return { _mm_sub_ps (a.v, b.v) }; }
    friend Lanes operator* (Lanes a, Lanes b) noexcept { return { _mm_mul_ps (a.v, b.v) }; }
};
#else
struct Lanes
{
    float x[4];

    static Lanes broadcast (float a) noexcept { return { { a, a, a, a } }; }
    static Lanes leftAndRight (float l, float r) noexcept { return { { l, l, r, r } }; }

    static Lanes loadFramePair (const float* left, const float* right, juce::int64 i) noexcept
    {
        return { { left[i], left[i + 1], right[i], right[i + 1] } };
    }

    Lanes odd() const noexcept { return { { x[1], x[1], x[3], x[3] } }; }
    float lane0() const noexcept { return x[0]; }
    float lane2() const noexcept { return x[2]; }

    friend Lanes operator+ (Lanes a, Lanes b) noexcept { return { { a.x[0] + b.x[0], a.x[1] + b.x[1], a.x[2] + b.x[2], a.x[3] + b.x[3] } }; }
    friend Lanes operator- (Lanes a, Lanes b) noexcept { return { { a.x[0] - b.x[0], a.x[1] - b.x[1], a.x[2] - b.x[2], a.x[3] - b.x[3] } }; }
    friend Lanes operator* (Lanes a, Lanes b) noexcept { return { { a.x[0] * b.x[0], a.x[1] * b.x[1], a.x[2] * b.x[2], a.x[3] * b.x[3] } }; }
};
#endif

#if defined(__GNUC__)
 #define VELDTONE_ALWAYS_INLINE inline __attribute__ ((always_inline))
#else
 #define VELDTONE_ALWAYS_INLINE inline
#endif

/** What stays fixed for one rendered block of one note. */
struct BlockConstants
{
    const float* sourceLeft;
    const float* sourceRight;
    juce::int64 lastFrame;  // the first frame that cannot be interpolated from
    double increment;
    float lowPass;          // 1 - pole
    float pole;
    float decayMultiplier;
    float releaseMultiplier;
    float attackStep;
    float level;            // velocity gain times the voice level
};

/** The running state, in the form the loop keeps it. */
struct Running
{
    double position;
    Lanes filter;
    Lanes envelope;
    Lanes releaseLevel;
    juce::int64 samplesRendered;
};

/** Renders up to `count` samples of one note into left/right (both of length
    `count`) and returns how many it rendered. Sets `ended` when the note
    ended: the recording ran out (then fewer than `count` were rendered), or
    the release fell below the floor on the last sample rendered.

    The three kinds of stretch a note goes through each get a loop of their
    own: inAttack (the mallet's ramp still rising), releasing (the key is up)
    and nearEnd (the recording may run out before `count` samples). A note
    that is past its attack, held and far from the end of its recording
    runs without a single check per sample. */
template <bool inAttack, bool releasing, bool nearEnd>
VELDTONE_ALWAYS_INLINE int renderStretch (const BlockConstants& k, Running& r, float* left, float* right, int count, bool& ended) noexcept
{
    const auto lowPass = Lanes::broadcast (k.lowPass);
    const auto pole = Lanes::broadcast (k.pole);
    const auto decay = Lanes::broadcast (k.decayMultiplier);
    const auto releaseMultiplier = Lanes::broadcast (k.releaseMultiplier);
    auto position = r.position;
    auto filter = r.filter;
    auto envelope = r.envelope;
    auto releaseLevel = r.releaseLevel;
    int n = 0;

#if defined(__GNUC__)
 #pragma GCC unroll 2
#endif
    for (; n < count; ++n)
    {
        const auto i = (juce::int64) position;

        if (nearEnd && i >= k.lastFrame)
        {
            ended = true;
            break;
        }

        const auto f = Lanes::broadcast ((float) (position - (double) i));
        const auto frames = Lanes::loadFramePair (k.sourceLeft, k.sourceRight, i);
        const auto in = frames + (frames.odd() - frames) * f;
        // The low-pass as pole * state + (1 - pole) * input: only one
        // multiply-add waits for the previous sample.
        filter = in * lowPass + filter * pole;

        // The note's level (velocity and headroom) is applied where the
        // stretch is added into the output.
        auto gain = releasing ? envelope * releaseLevel : envelope;

        if (inAttack)
            gain = gain * Lanes::broadcast (juce::jmin ((float) (r.samplesRendered + n + 1) * k.attackStep, 1.0f));

        const auto out = filter * gain;
        left[n] = out.lane0();
        right[n] = out.lane2();

        position += k.increment;
        envelope = envelope * decay;

        if (releasing)
        {
            releaseLevel = releaseLevel * releaseMultiplier;

            if (releaseLevel.lane0() < releaseFloor)
            {
                ended = true;
                ++n;
                break;
            }
        }
    }

    r.position = position;
    r.filter = filter;
    r.envelope = envelope;
    r.releaseLevel = releaseLevel;
    r.samplesRendered += n;
    return n;
}

/** Samples from here on that the attack ramp still shapes: those before the
    first sample whose ramp value reaches 1. */
int samplesInAttack (juce::int64 samplesRendered, float attackStep, int limit) noexcept
{
    const auto reachesOne = [&] (juce::int64 k) { return (float) (samplesRendered + k + 1) * attackStep >= 1.0f; };

    if (reachesOne (0))
        return 0;

    // An estimate from the ramp's length, then corrected by the rounding of
    // the expression itself.
    auto k = juce::jlimit<juce::int64> (0, limit, (juce::int64) std::ceil (1.0f / attackStep) - 1 - samplesRendered);

    while (k > 0 && reachesOne (k - 1))
        --k;

    while (k < limit && ! reachesOne (k))
        ++k;

    return (int) k;
}

/** Samples from here on that certainly read inside the recording: the
    position stays at least two increments short of its last frame. */
int samplesFarFromEnd (double position, double increment, juce::int64 lastFrame, int limit) noexcept
{
    const auto frames = std::floor (((double) lastFrame - position) / increment) - 1.0;
    return frames <= 0.0 ? 0 : (int) juce::jmin ((double) limit, frames);
}

constexpr int chunk = 256;

/** One block of one note, in stretches of at most `chunk` samples rendered
    into a scratch pair and then added into the output. Returns false when
    the note ended inside the block. */
VELDTONE_ALWAYS_INLINE bool renderNoteBody (const BlockConstants& k, Running& r, bool releasing, float* outLeft, float* outRight, int numSamples) noexcept
{
    alignas (32) float scratchLeft[chunk];
    alignas (32) float scratchRight[chunk];
    int done = 0;

    while (done < numSamples)
    {
        const auto wanted = juce::jmin (chunk, numSamples - done);
        const auto attack = samplesInAttack (r.samplesRendered, k.attackStep, wanted);
        const auto far = samplesFarFromEnd (r.position, k.increment, k.lastFrame, wanted);
        int count = 0;
        bool ended = false;

        // Pick the loop for the longest stretch that one kind covers from here.
        if (attack > 0)
        {
            const auto safe = far >= attack;
            count = releasing ? (safe ? renderStretch<true, true, false> (k, r, scratchLeft, scratchRight, attack, ended)
                                      : renderStretch<true, true, true> (k, r, scratchLeft, scratchRight, attack, ended))
                              : (safe ? renderStretch<true, false, false> (k, r, scratchLeft, scratchRight, attack, ended)
                                      : renderStretch<true, false, true> (k, r, scratchLeft, scratchRight, attack, ended));
        }
        else if (far > 0)
        {
            count = releasing ? renderStretch<false, true, false> (k, r, scratchLeft, scratchRight, far, ended)
                              : renderStretch<false, false, false> (k, r, scratchLeft, scratchRight, far, ended);
        }
        else
        {
            count = releasing ? renderStretch<false, true, true> (k, r, scratchLeft, scratchRight, wanted, ended)
                              : renderStretch<false, false, true> (k, r, scratchLeft, scratchRight, wanted, ended);
        }

        for (int n = 0; n < count; ++n)
            outLeft[done + n] += scratchLeft[n] * k.level;

        if (outRight != nullptr)
            for (int n = 0; n < count; ++n)
                outRight[done + n] += scratchRight[n] * k.level;

        done += count;

        if (ended)
            return false;
    }

    return true;
}

// The loop built twice: for processors with AVX2 and FMA, and for any x86-64
// (or other) processor; which one runs is decided once, when the program
// starts, unless a test or benchmark asks for the second.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
__attribute__ ((target ("avx2,fma"))) bool renderNoteAvx2 (const BlockConstants& k, Running& r, bool releasing, float* outLeft, float* outRight, int numSamples) noexcept
{
    return renderNoteBody (k, r, releasing, outLeft, outRight, numSamples);
}

bool renderNoteGeneric (const BlockConstants& k, Running& r, bool releasing, float* outLeft, float* outRight, int numSamples) noexcept
{
    return renderNoteBody (k, r, releasing, outLeft, outRight, numSamples);
}

bool detectAvx2AndFma() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}

const bool hasAvx2AndFma = detectAvx2AndFma();
std::atomic<bool> genericBuildAsked { false };

bool useAvx2Build() noexcept { return hasAvx2AndFma && ! genericBuildAsked.load (std::memory_order_relaxed); }

bool renderNote (const BlockConstants& k, Running& r, bool releasing, float* outLeft, float* outRight, int numSamples) noexcept
{
    return useAvx2Build() ? renderNoteAvx2 (k, r, releasing, outLeft, outRight, numSamples)
                   : renderNoteGeneric (k, r, releasing, outLeft, outRight, numSamples);
}
#else
std::atomic<bool> genericBuildAsked { false };

bool useAvx2Build() noexcept { return false; }

bool renderNote (const BlockConstants& k, Running& r, bool releasing, float* outLeft, float* outRight, int numSamples) noexcept
{
    return renderNoteBody (k, r, releasing, outLeft, outRight, numSamples);
}
#endif
} // namespace

void setVoiceLoopBuild (VoiceLoopBuild build) noexcept
{
    genericBuildAsked.store (build == VoiceLoopBuild::generic);
}

bool isVoiceLoopVectorised() noexcept { return useAvx2Build(); }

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
    // The recording nearest to where the note sounds in the tuning (in equal
    // temperament, the one nearest to its own key).
    noteNumber = midiNoteNumber;
    sample = &findNearestSampleToPitch (*bank, parameters->tuning.pitchOf (noteNumber));
    pitchWheel = currentPitchWheelPosition;
    playhead = {};
    releasing = false;
    stealPending = false;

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
        // Stolen for a new note: no release, but no click either.
        if (stealPending)
            startFadingOut();

        stealPending = false;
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

void VeldtoneVoice::setCurrentPlaybackSampleRate (double newRate)
{
    // A new rate ends every note at once; nothing is left to fade at a pitch
    // worked out for the old one.
    juce::SynthesiserVoice::setCurrentPlaybackSampleRate (newRate);
    fading.samplesLeft = 0;
}

double VeldtoneVoice::playedFrequency() const
{
    // The wheel spans exactly two semitones each way, both ends included.
    const double bend = 2.0 * (pitchWheel - 8192) / (pitchWheel < 8192 ? 8192.0 : 8191.0);
    return 440.0 * std::pow (2.0, (parameters->tuning.pitchOf (noteNumber) + bend - 69.0) / 12.0);
}

void VeldtoneVoice::updateIncrement()
{
    const auto fs = getSampleRate();

    if (sample == nullptr || ! (fs > 0.0))
        return;

    increment = playedFrequency() / sample->fundamentalHz * (sample->sourceSampleRate / fs);
}

void VeldtoneVoice::finishNote()
{
    clearCurrentNote();
    sample = nullptr;
    playhead.position = 0.0;
    releasing = false;
}

void VeldtoneVoice::startFadingOut()
{
    const auto fs = getSampleRate();

    // Nothing of the note has been heard yet: there is nothing to fade.
    if (sample == nullptr || playhead.samplesRendered == 0 || ! (fs > 0.0))
        return;

    const auto ramp = juce::jmin ((float) playhead.samplesRendered * lastAttackStep, 1.0f);
    const auto level = velocityGain * voiceLevel;

    fading.sample = sample;
    fading.position = playhead.position;
    fading.increment = increment;
    fading.filterLeft = playhead.filterLeft;
    fading.filterRight = playhead.filterRight;
    fading.gain = playhead.envelope * (playhead.releaseLevel * level) * ramp;
    fading.samplesLeft = juce::jmax (1, (int) std::round (cutOffFadeSeconds * fs));
    fading.gainStep = fading.gain / (float) (fading.samplesLeft + 1);
}

void VeldtoneVoice::renderFadingNote (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    const auto* sourceLeft = fading.sample->buffer.getReadPointer (0);
    const auto* sourceRight = fading.sample->buffer.getReadPointer (fading.sample->buffer.getNumChannels() > 1 ? 1 : 0);
    const auto lastFrame = fading.sample->buffer.getNumSamples() - 1;
    const auto lowPass = 1.0f - lastLowPassPole;

    auto* left = outputBuffer.getWritePointer (0, startSample);
    auto* right = outputBuffer.getNumChannels() > 1 ? outputBuffer.getWritePointer (1, startSample) : nullptr;
    const auto count = juce::jmin (fading.samplesLeft, numSamples);

    for (int n = 0; n < count; ++n)
    {
        const auto i = (int) fading.position;

        if (i >= lastFrame)
        {
            fading.samplesLeft = 0;
            return;
        }

        const auto f = (float) (fading.position - i);
        fading.filterLeft += (sourceLeft[i] + (sourceLeft[i + 1] - sourceLeft[i]) * f - fading.filterLeft) * lowPass;
        fading.filterRight += (sourceRight[i] + (sourceRight[i + 1] - sourceRight[i]) * f - fading.filterRight) * lowPass;
        fading.gain -= fading.gainStep;

        left[n] += fading.filterLeft * fading.gain;

        if (right != nullptr)
            right[n] += fading.filterRight * fading.gain;

        fading.position += fading.increment;
    }

    fading.samplesLeft -= count;
}

void VeldtoneVoice::renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples)
{
    if (outputBuffer.getNumChannels() < 1)
        return;

    if (fading.samplesLeft > 0)
        renderFadingNote (outputBuffer, startSample, numSamples);

    if (sample == nullptr)
        return;

    const auto fs = (float) getSampleRate();
    const auto hardness = clamp01 (parameters->malletHardness.load());
    const auto damping = clamp01 (parameters->damping.load());

    // The block's coefficients, worked out again only when the mallet, the
    // damping or the rate has moved: a block split at every note costs no
    // more than its share of samples.
    if (hardness != coefficients.hardness || damping != coefficients.damping || fs != coefficients.rate)
    {
        coefficients.hardness = hardness;
        coefficients.damping = damping;
        coefficients.rate = fs;

        // A soft mallet rests longer on the bar and takes the top off the sound.
        const auto softness = 1.0f - hardness;
        const auto attack = juce::jmax ((softness * softness * 0.032f + 0.0007f) * fs, 1.0f);
        coefficients.attackStep = 1.0f / attack;
        coefficients.lowPassPole = std::exp (-juce::MathConstants<float>::twoPi * (1400.0f + 16500.0f * std::pow (hardness, 1.65f)) / fs);

        // The decay goes on from where the envelope is, at the rate the
        // damping of the moment sets: a change of damping bends the decay
        // without a step in level, and while damping stays put the envelope
        // simply carries on, so that where a block is split (at MIDI events)
        // changes nothing in the sound, down to the last bit.
        const auto ring = 1.0f - damping;
        const auto tau = juce::jmax ((0.1f + 4.2f * ring * ring) * fs, 1.0f);
        coefficients.decayMultiplier = std::exp (-1.0f / tau);
    }

    const auto attackStep = coefficients.attackStep;
    const auto a = coefficients.lowPassPole;
    const auto decayMultiplier = coefficients.decayMultiplier;

    lastAttackStep = attackStep;
    lastLowPassPole = a;

    const BlockConstants constants { sample->buffer.getReadPointer (0),
                                     sample->buffer.getReadPointer (sample->buffer.getNumChannels() > 1 ? 1 : 0),
                                     sample->buffer.getNumSamples() - 1,
                                     increment,
                                     1.0f - a,
                                     a,
                                     decayMultiplier,
                                     releaseMultiplier,
                                     attackStep,
                                     velocityGain * voiceLevel };

    Running running { playhead.position,
                      Lanes::leftAndRight (playhead.filterLeft, playhead.filterRight),
                      Lanes::broadcast (playhead.envelope),
                      Lanes::broadcast (playhead.releaseLevel),
                      playhead.samplesRendered };

    const auto sounding = renderNote (constants,
                                      running,
                                      releasing,
                                      outputBuffer.getWritePointer (0, startSample),
                                      outputBuffer.getNumChannels() > 1 ? outputBuffer.getWritePointer (1, startSample) : nullptr,
                                      numSamples);

    playhead.position = running.position;
    playhead.filterLeft = running.filter.lane0();
    playhead.filterRight = running.filter.lane2();
    playhead.envelope = running.envelope.lane0();
    playhead.releaseLevel = running.releaseLevel.lane0();
    playhead.samplesRendered = running.samplesRendered;

    if (! sounding)
        finishNote();
}

} // namespace veldtone
