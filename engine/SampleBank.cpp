/*
 * Turns the recordings built into the binary into a bank of two-channel buffers, and picks the
 * recording that lies closest to a note or pitch. Data runs from the embedded bytes and the
 * barRecordings table through appendBarSample, one entry at a time, so the bank keeps the table's
 * ascending order, on which the lookups' tie rule rests. sharedSampleBank hands the finished bank
 * out as const and itself keeps only a weak pointer to it.
 */
#include "engine/SampleBank.h"

#include <BinaryData.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <stdexcept>

std::vector<BarSample> loadSampleBank()
{
    struct EmbeddedFile
    {
        const char* data;
        int size;
    };

    // In the order of barRecordings.
    const std::array<EmbeddedFile, 13> files { {
        { BinaryData::C4_wav, BinaryData::C4_wavSize },
        { BinaryData::D4_wav, BinaryData::D4_wavSize },
        { BinaryData::E4_wav, BinaryData::E4_wavSize },
        { BinaryData::Fs4_wav, BinaryData::Fs4_wavSize },
        { BinaryData::G4_wav, BinaryData::G4_wavSize },
        { BinaryData::A4_wav, BinaryData::A4_wavSize },
        { BinaryData::B4_wav, BinaryData::B4_wavSize },
        { BinaryData::C5_wav, BinaryData::C5_wavSize },
        { BinaryData::D5_wav, BinaryData::D5_wavSize },
        { BinaryData::E5_wav, BinaryData::E5_wavSize },
        { BinaryData::Fs5_wav, BinaryData::Fs5_wavSize },
        { BinaryData::G5_wav, BinaryData::G5_wavSize },
        { BinaryData::A5_wav, BinaryData::A5_wavSize },
    } };

    std::vector<BarSample> bank;
    bank.reserve (files.size());

    for (size_t i = 0; i < files.size(); ++i)
    {
        // Bytes and tuning data are paired by index alone: moving a row in one table but not the
        // other gives a recording the wrong root note and pitch without any error.
        const auto& info = veldtone::barRecordings[i];
        appendBarSample (bank, info.name, files[i].data, (size_t) files[i].size, info.rootNote, info.fundamentalHz);
    }

    return bank;
}

std::shared_ptr<const std::vector<BarSample>> sharedSampleBank()
{
    // Held by the synthesisers alone: the bank goes with the last of them.
    static std::mutex mutex;
    static std::weak_ptr<const std::vector<BarSample>> current;

    // Held through the decoding too, so a second caller arriving meanwhile waits and gets the same
    // bank instead of decoding its own.
    const std::lock_guard<std::mutex> lock (mutex);

    if (auto bank = current.lock())
        return bank;

    // If this throws, `current` stays expired and the next call tries again.
    auto bank = std::make_shared<const std::vector<BarSample>> (loadSampleBank());
    current = bank;
    return bank;
}

void appendBarSample (std::vector<BarSample>& bank,
                      const juce::String& name,
                      const void* data,
                      size_t dataSize,
                      int rootNote,
                      double fundamentalHz)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    // The stream reads the caller's bytes in place (false: no copy), so they must stay valid until
    // this function returns.
    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (std::make_unique<juce::MemoryInputStream> (data, dataSize, false)));

    if (reader == nullptr)
        throw std::runtime_error ("Unable to decode embedded Veldtone sample");

    BarSample sample;
    // A header may claim more audio than the bytes hold; no frame takes less
    // than a byte, so the data size bounds what is worth making room for.
    const auto frames = (int) juce::jmin (reader->lengthInSamples,
                                          (juce::int64) juce::jmin (dataSize, (size_t) std::numeric_limits<int>::max()));
    // A 1000-byte input whose header claims 5000 frames gets 1000.
    sample.buffer.setSize (2, frames);
    sample.buffer.clear();
    reader->read (&sample.buffer, 0, frames, 0, true, reader->numChannels >= 2);

    if (reader->numChannels == 1)
        sample.buffer.copyFrom (1, 0, sample.buffer, 0, 0, frames);

    sample.sourceSampleRate = reader->sampleRate;
    sample.rootNote = rootNote;
    sample.fundamentalHz = fundamentalHz;
    sample.name = name;
    bank.push_back (std::move (sample));
}

const BarSample& findNearestSample (const std::vector<BarSample>& bank, int midiNoteNumber)
{
    const BarSample* nearest = &bank.front();

    // The strict comparison keeps the earlier recording on a tie: note 61 is one away from both 60
    // and 62, and 60 stays.
    for (const auto& sample : bank)
        if (std::abs (sample.rootNote - midiNoteNumber) < std::abs (nearest->rootNote - midiNoteNumber))
            nearest = &sample;

    return *nearest;
}

const BarSample& findNearestSampleToPitch (const std::vector<BarSample>& bank, double pitch)
{
    const BarSample* nearest = &bank.front();

    // Compared without rounding the pitch first: 68.2 picks 69 (0.8 away, against 1.2 for 67),
    // while a rounded 68 would tie and pick 67.
    for (const auto& sample : bank)
        if (std::abs ((double) sample.rootNote - pitch) < std::abs ((double) nearest->rootNote - pitch))
            nearest = &sample;

    return *nearest;
}
