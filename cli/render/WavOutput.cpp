#include "cli/render/WavOutput.h"

#include "rendering/JuceCompat.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace veldtone::render
{

namespace
{
int bitsPerSample (SampleFormat format)
{
    switch (format)
    {
        case SampleFormat::int16: return 16;
        case SampleFormat::int24: return 24;
        case SampleFormat::float32: return 32; // the WAV writer stores 32 bits as IEEE float
    }

    return 24;
}

juce::String cannotWrite (const juce::File& target, const juce::String& reason)
{
    return "cannot write " + target.getFullPathName().quoted() + ": " + reason;
}
} // namespace

AtomicWavFile::AtomicWavFile (const juce::File& targetFile, const juce::File& temporaryFile)
    : target (targetFile), temporary (temporaryFile)
{
}

AtomicWavFile::~AtomicWavFile()
{
    writer.reset();

    if (! committed)
        temporary.deleteFile();
}

juce::Result AtomicWavFile::create (const juce::File& target,
                                    double sampleRate,
                                    int numChannels,
                                    SampleFormat format,
                                    std::unique_ptr<AtomicWavFile>& result)
{
    result.reset();
    const auto directory = target.getParentDirectory();

    if (target.isDirectory())
        return juce::Result::fail (cannotWrite (target, "it is a directory"));

    if (! directory.isDirectory())
        return juce::Result::fail (cannotWrite (target, "the directory " + directory.getFullPathName().quoted()
                                                        + " does not exist"));

    // A hidden name beside the target, so that the final rename stays on one
    // file system and is atomic.
    const auto temporary = directory.getNonexistentChildFile ("." + target.getFileName() + ".partial", ".tmp", false);

    if (! temporary.create())
        return juce::Result::fail (cannotWrite (target, "cannot create a file in "
                                                        + directory.getFullPathName().quoted()));

    std::unique_ptr<AtomicWavFile> file (new AtomicWavFile (target, temporary));
    auto stream = std::make_unique<juce::FileOutputStream> (temporary);

    if (! stream->openedOk())
        return juce::Result::fail (cannotWrite (target, stream->getStatus().getErrorMessage()));

    file->writer = createWavWriter (stream.get(), sampleRate, (unsigned int) numChannels, bitsPerSample (format));

    if (file->writer == nullptr)
        return juce::Result::fail (cannotWrite (target, "the WAV writer refused the format"));

    stream.release(); // now owned by the writer
    result = std::move (file);
    return juce::Result::ok();
}

bool AtomicWavFile::write (const juce::AudioBuffer<float>& audio, int numSamples)
{
    return writer != nullptr && writer->writeFromAudioSampleBuffer (audio, 0, numSamples);
}

juce::Result AtomicWavFile::commit()
{
    if (writer == nullptr)
        return juce::Result::fail (cannotWrite (target, "nothing was rendered"));

    const auto flushed = writer->flush();
    writer.reset(); // writes the final header and closes the file

    if (! flushed)
        return juce::Result::fail (cannotWrite (target, "the disk refused the data"));

    if (std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return juce::Result::fail (cannotWrite (target, std::strerror (errno)));

    committed = true;
    return juce::Result::ok();
}

} // namespace veldtone::render
