#pragma once

// A fixed set of short phrases played through the whole instrument: several
// factory programs, three sample rates, blocks of 1 to 4096 samples, pitch
// bends and the sustain pedal, never more than 24 notes sounding at once (so
// no voice is ever stolen). Their renders, kept in tests/reference/, are the
// sound the audio path must keep while its code changes. The generator in
// tools/ and the test both render through renderReferencePhrase.

#include "processor/VeldtoneAudioProcessor.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace veldtone::reference
{

struct TimedMessage
{
    double seconds;
    juce::MidiMessage message;
};

struct Phrase
{
    std::string name; // also the file name, without ".wav"
    int program;
    double sampleRate;
    int blockSize;
    double seconds;
    std::vector<TimedMessage> events;
};

/** Silence rendered into every fresh instance before its phrase, and thrown
    away: whatever a new instance does in its first moments is not part of
    the sound kept here. */
inline constexpr double warmUpSeconds = 0.1;

namespace detail
{
inline void note (std::vector<TimedMessage>& events, double on, double off, int note, float velocity)
{
    events.push_back ({ on, juce::MidiMessage::noteOn (1, note, velocity) });
    events.push_back ({ off, juce::MidiMessage::noteOff (1, note) });
}

inline void pedal (std::vector<TimedMessage>& events, double seconds, bool down)
{
    events.push_back ({ seconds, juce::MidiMessage::controllerEvent (1, 64, down ? 127 : 0) });
}

/** The wheel moving from `from` to `to` in steps every 5 ms. */
inline void bend (std::vector<TimedMessage>& events, double start, double end, int from, int to)
{
    const auto steps = juce::jmax (1, (int) std::round ((end - start) / 0.005));

    for (int i = 0; i <= steps; ++i)
    {
        const auto value = from + (to - from) * i / steps;
        events.push_back ({ start + (end - start) * i / steps, juce::MidiMessage::pitchWheel (1, juce::jlimit (0, 16383, value)) });
    }
}
} // namespace detail

inline std::vector<Phrase> referencePhrases()
{
    using namespace detail;
    std::vector<Phrase> phrases;

    { // A chord, a short melody over it and a bend up and back.
        Phrase p { "natural-field-44k-b512", 0, 44100.0, 512, 2.0, {} };
        note (p.events, 0.0, 1.2, 60, 0.8f);
        note (p.events, 0.0, 1.2, 64, 0.6f);
        note (p.events, 0.013, 1.2, 67, 0.7f);
        note (p.events, 0.3, 0.45, 72, 0.9f);
        note (p.events, 0.5, 0.62, 74, 0.5f);
        note (p.events, 0.7, 0.8, 76, 1.0f);
        bend (p.events, 0.9, 1.1, 8192, 16383);
        bend (p.events, 1.15, 1.4, 16383, 8192);
        phrases.push_back (std::move (p));
    }

    { // An arpeggio held by the pedal, then a bent note after it lifts.
        Phrase p { "ghostly-bells-48k-b64", 1, 48000.0, 64, 2.0, {} };
        pedal (p.events, 0.0, true);
        const int notes[] { 60, 64, 67, 71, 74, 79 };
        for (int i = 0; i < 6; ++i)
            note (p.events, 0.1 * i, 0.1 * i + 0.05, notes[i], 0.45f + 0.09f * (float) i);
        pedal (p.events, 1.0, false);
        note (p.events, 1.2, 1.5, 81, 0.75f);
        bend (p.events, 1.3, 1.6, 8192, 0);
        phrases.push_back (std::move (p));
    }

    { // Chords in two registers with the wheel all the way down and back,
      // in blocks longer than the gaps between the events.
        Phrase p { "hollow-temple-96k-b4096", 2, 96000.0, 4096, 1.5, {} };
        for (int n : { 48, 55, 62 })
            note (p.events, 0.0, 1.0, n, 0.7f);
        for (int n : { 65, 69, 72 })
            note (p.events, 0.4, 1.0, n, 0.55f);
        bend (p.events, 0.6, 0.7, 8192, 0);
        bend (p.events, 0.8, 0.95, 0, 8192);
        phrases.push_back (std::move (p));
    }

    { // Quick repeated notes, one sample per block, with a wobbling wheel.
        Phrase p { "dry-bone-keys-44k-b1", 3, 44100.0, 1, 1.5, {} };
        const int notes[] { 76, 76, 78, 79, 76, 74, 76, 76, 78, 79, 81, 79, 76 };
        for (int i = 0; i < 13; ++i)
            note (p.events, 0.06 * i, 0.06 * i + 0.04, notes[i], 0.5f + 0.035f * (float) i);
        bend (p.events, 0.2, 0.35, 8192, 10000);
        bend (p.events, 0.35, 0.5, 10000, 6000);
        bend (p.events, 0.5, 0.6, 6000, 8192);
        phrases.push_back (std::move (p));
    }

    { // Every voice at once: 24 notes swept in under the pedal.
        Phrase p { "farrowlight-48k-b512", 4, 48000.0, 512, 2.0, {} };
        pedal (p.events, 0.0, true);
        for (int i = 0; i < 24; ++i)
            note (p.events, 0.02 * i, 0.8, 50 + i * 3 / 2, 0.4f + 0.025f * (float) i);
        pedal (p.events, 1.4, false);
        phrases.push_back (std::move (p));
    }

    { // Low, soft-mallet notes under a slow bend up.
        Phrase p { "submerged-relic-96k-b64", 5, 96000.0, 64, 1.5, {} };
        note (p.events, 0.0, 1.1, 50, 0.9f);
        note (p.events, 0.0, 1.1, 57, 0.6f);
        note (p.events, 0.25, 0.9, 64, 0.7f);
        bend (p.events, 0.3, 0.8, 8192, 12000);
        phrases.push_back (std::move (p));
    }

    { // A high melody, partly under the pedal, bent at its end.
        Phrase p { "alien-music-box-44k-b4096", 6, 44100.0, 4096, 2.0, {} };
        const int notes[] { 84, 88, 91, 86, 89, 93, 84, 91, 88, 96, 86, 89, 91, 84, 88, 93, 91, 96 };
        for (int i = 0; i < 18; ++i)
            note (p.events, 0.08 * i, 0.08 * i + 0.06, notes[i], 0.55f + 0.02f * (float) i);
        pedal (p.events, 0.5, true);
        pedal (p.events, 1.0, false);
        bend (p.events, 1.3, 1.5, 8192, 14000);
        phrases.push_back (std::move (p));
    }

    return phrases;
}

struct Render
{
    juce::AudioBuffer<float> audio;
    int mostNotesAtOnce = 0; // voices busy plus notes starting, per block
};

/** Plays the phrase through a fresh processor: its program, prepared at the
    phrase's rate, warmed up with silence, then rendered in the phrase's
    blocks with its events at their sample positions. */
inline Render renderReferencePhrase (const Phrase& phrase)
{
    VeldtoneAudioProcessor processor;
    processor.applyFactoryPreset (phrase.program);
    processor.setPlayConfigDetails (0, 2, phrase.sampleRate, phrase.blockSize);
    processor.prepareToPlay (phrase.sampleRate, phrase.blockSize);

    const auto blockSize = phrase.blockSize;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    const auto warmUp = (int) std::round (warmUpSeconds * phrase.sampleRate);
    for (int start = 0; start < warmUp; start += blockSize)
    {
        buffer.setSize (2, juce::jmin (blockSize, warmUp - start), false, false, true);
        buffer.clear();
        midi.clear();
        processor.processBlock (buffer, midi);
    }

    auto events = phrase.events;
    std::stable_sort (events.begin(), events.end(), [] (const TimedMessage& a, const TimedMessage& b) { return a.seconds < b.seconds; });

    const auto total = (int) std::round (phrase.seconds * phrase.sampleRate);
    Render render;
    render.audio.setSize (2, total);
    size_t next = 0;

    for (int start = 0; start < total; start += blockSize)
    {
        const auto length = juce::jmin (blockSize, total - start);
        buffer.setSize (2, length, false, false, true);
        buffer.clear();
        midi.clear();
        int starting = 0;

        while (next < events.size())
        {
            const auto position = (int) std::round (events[next].seconds * phrase.sampleRate);

            if (position >= start + length)
                break;

            midi.addEvent (events[next].message, juce::jmax (0, position - start));
            starting += events[next].message.isNoteOn() ? 1 : 0;
            ++next;
        }

        int busy = 0;
        for (int i = 0; i < processor.synth.getNumVoices(); ++i)
            busy += processor.synth.getVoice (i)->isVoiceActive() ? 1 : 0;
        render.mostNotesAtOnce = juce::jmax (render.mostNotesAtOnce, busy + starting);

        processor.processBlock (buffer, midi);

        for (int c = 0; c < 2; ++c)
            render.audio.copyFrom (c, start, buffer, c, 0, length);
    }

    return render;
}

} // namespace veldtone::reference
