#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <string>

namespace veldtone::render
{

enum class SampleFormat
{
    int16,
    int24,
    float32
};

/** How the audio is kept while a render into a file runs. */
enum class TemporaryFile
{
    /** A file without a name in the target's folder (O_TMPFILE), linked in
        when complete; a hidden name where the file system has no such files. */
    unnamedWherePossible,
    /** Always the hidden name beside the target. */
    named
};

/** The WAV file a render writes, at the path given on the command line.

    The audio always goes to a temporary file first, and reaches the path
    only once the render is complete:
    - "-": the finished file is copied to standard output;
    - a device node or a FIFO (or a link to one) is written straight through,
      never replaced;
    - a regular file, or nothing yet, is replaced atomically by a file made in
      the same folder and renamed over it. A symbolic link is followed, so it
      is the link's target that is replaced, in the target's own folder. A file
      that was there keeps its mode and, where allowed (as root), its owner.

    A render that does not finish leaves nothing behind, even when the process
    is killed outright: the temporary file has no name until it is complete.
    Where the file system cannot make such files it has a hidden name,
    ".NAME.partial-PID-N@HOST.tmp", which the next render into that folder
    deletes once the process PID on HOST is gone. */
class WavOutput
{
public:
    ~WavOutput();

    /** Decides what to do with the path and creates the temporary file and its
        WAV writer, or fails with a one-line reason (missing folder, a folder
        in the way, no permission, a terminal on standard output, ...). */
    static juce::Result open (const juce::String& path,
                              double sampleRate,
                              int numChannels,
                              SampleFormat format,
                              std::unique_ptr<WavOutput>& result,
                              TemporaryFile temporaryFile = TemporaryFile::unnamedWherePossible);

    bool write (const juce::AudioBuffer<float>& audio, int numSamples);

    /** Finishes the WAV file and puts it in place: renamed over the target,
        or copied to the stream. */
    juce::Result commit();

    /** Whether commit() renames a file into place (rather than copying the
        finished file into a stream, which may wait for its reader). */
    bool replacesAFile() const { return kind == Kind::file; }

    /** The name of the temporary file while it has one (to delete when the
        render is interrupted); empty otherwise. */
    const std::string& getNamedTemporaryPath() const { return namedTemporary; }

private:
    enum class Kind
    {
        file,
        stream,
        standardOutput
    };

    WavOutput() = default;

    juce::Result createTemporary (TemporaryFile temporaryFile);
    juce::Result finishWavFile();
    juce::Result linkIntoPlace();
    juce::Result copyToStream();
    juce::String cannotWrite (const juce::String& reason) const;

    Kind kind = Kind::file;
    juce::String displayPath;
    std::string target, directory, name, namedTemporary;
    SampleFormat format = SampleFormat::int24;
    int temporaryFd = -1, streamFd = -1;
    bool keepsAttributes = false;
    unsigned int previousMode = 0, previousOwner = 0, previousGroup = 0;
    bool writeFailed = false, committed = false;
    std::unique_ptr<juce::AudioFormatWriter> writer;

    JUCE_DECLARE_NON_COPYABLE (WavOutput)
};

} // namespace veldtone::render
