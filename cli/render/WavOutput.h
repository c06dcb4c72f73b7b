#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace veldtone::render
{

enum class SampleFormat
{
    int16,
    int24,
    float32
};

/** A WAV file that appears under its name only when it is complete: the audio
    goes to a hidden temporary file beside the target, which is renamed over
    the target by commit(). Destroying an uncommitted file deletes the
    temporary file, so a failed render leaves nothing behind. */
class AtomicWavFile
{
public:
    ~AtomicWavFile();

    /** Creates the temporary file and its WAV writer, or fails with a
        one-line reason (missing directory, a directory in the way, no
        permission, ...). */
    static juce::Result create (const juce::File& target,
                                double sampleRate,
                                int numChannels,
                                SampleFormat format,
                                std::unique_ptr<AtomicWavFile>& result);

    bool write (const juce::AudioBuffer<float>& audio, int numSamples);

    /** Finishes the WAV header and renames the file into place. */
    juce::Result commit();

    const juce::File& getTemporaryFile() const { return temporary; }
    const juce::File& getTarget() const { return target; }

private:
    AtomicWavFile (const juce::File& target, const juce::File& temporary);

    juce::File target, temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
    bool committed = false;

    JUCE_DECLARE_NON_COPYABLE (AtomicWavFile)
};

} // namespace veldtone::render
