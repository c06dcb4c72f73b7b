#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

/** One decoded bar recording: always two channels (0 left, 1 right), at the
    rate the file was made at, with the MIDI note it was recorded for and the
    pitch it was measured to have. The synthesiser's bank holds thirteen of
    them in ascending root-note order and never changes them after loading. */
struct BarSample
{
    juce::String name;
    juce::AudioBuffer<float> buffer;
    double sourceSampleRate = 44100.0;
    int rootNote = 60;
    double fundamentalHz = 261.625565;
};

namespace veldtone
{

/** What the program knows about each embedded recording: the recordings
    carry no tuning of their own, so the root note and the measured pitch
    live here. Each bar was recorded a little flat of equal temperament, and
    playback divides by the measured pitch to land on the played note. */
struct BarRecordingInfo
{
    const char* name;
    int rootNote;
    double fundamentalHz;
};

inline constexpr std::array<BarRecordingInfo, 13> barRecordings { {
    { "C4", 60, 257.1 },
    { "D4", 62, 290.7 },
    { "E4", 64, 327.0 },
    { "F#4", 66, 363.4 },
    { "G4", 67, 388.9 },
    { "A4", 69, 433.4 },
    { "B4", 71, 487.2 },
    { "C5", 72, 518.1 },
    { "D5", 74, 580.1 },
    { "E5", 76, 651.4 },
    { "F#5", 78, 734.8 },
    { "G5", 79, 780.6 },
    { "A5", 81, 868.1 },
} };

} // namespace veldtone

/** Decodes the thirteen embedded recordings, in ascending root-note order.
    Throws std::runtime_error when one of them cannot be decoded. */
std::vector<BarSample> loadSampleBank();

/** The bank of loadSampleBank, decoded once for every synthesiser that holds
    it at the same time: instances of the instrument in one host share the
    recordings, which are never changed after loading. Decoded again only
    after the last holder has let it go. Safe to call from any thread;
    throws as loadSampleBank does. */
std::shared_ptr<const std::vector<BarSample>> sharedSampleBank();

/** Decodes one WAV held in memory and appends it to the bank as a two-channel
    recording (a mono file is copied to both sides; a file with more channels
    gives its first two). Throws std::runtime_error("Unable to decode embedded
    Veldtone sample") when no known format can read the bytes. */
void appendBarSample (std::vector<BarSample>& bank,
                      const juce::String& name,
                      const void* data,
                      size_t dataSize,
                      int rootNote,
                      double fundamentalHz);

/** The recording whose root note is nearest to the note; on a tie the earlier
    (lower) one. The bank must not be empty. */
const BarSample& findNearestSample (const std::vector<BarSample>& bank, int midiNoteNumber);

/** The recording whose root note is nearest to a pitch on the equal-tempered
    note scale (a tuned note's pitch, 69 for 440 Hz, fractions allowed); on a
    tie the earlier (lower) one. For a whole-numbered pitch this is the
    recording findNearestSample picks for that note. The bank must not be
    empty. */
const BarSample& findNearestSampleToPitch (const std::vector<BarSample>& bank, double pitch);
