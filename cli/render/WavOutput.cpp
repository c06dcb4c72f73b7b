#include "cli/render/WavOutput.h"

#include "engine/TextDecoding.h"
#include "rendering/JuceCompat.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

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

juce::String systemError (int error) { return juce::String (std::strerror (error)); }

/** A path the system handed over (from a link or TMPDIR), for a message:
    UTF-8 when it is strictly that, else each byte as Windows-1252. */
juce::String pathText (const std::string& path) { return veldtone::decodeTextFile (path.data(), path.size()); }

std::string folderOf (const std::string& path)
{
    const auto slash = path.find_last_of ('/');

    if (slash == std::string::npos)
        return ".";

    return slash == 0 ? std::string ("/") : path.substr (0, slash);
}

std::string fileNameOf (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

/** Follows the symbolic links at the path itself (not those among its
    folders) to the name that is not a link, which need not exist yet. */
bool followLinks (std::string path, std::string& resolved)
{
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat info;

        if (::lstat (path.c_str(), &info) != 0 || ! S_ISLNK (info.st_mode))
        {
            resolved = path;
            return true;
        }

        char buffer[PATH_MAX];
        const auto length = ::readlink (path.c_str(), buffer, sizeof (buffer) - 1);

        if (length <= 0)
            return false;

        const std::string linkTarget (buffer, (size_t) length);
        path = linkTarget[0] == '/' ? linkTarget : folderOf (path) + "/" + linkTarget;
    }

    errno = ELOOP;
    return false;
}

std::string hostName()
{
    char buffer[256] = {};

    if (::gethostname (buffer, sizeof (buffer) - 1) != 0 || buffer[0] == 0)
        return "localhost";

    for (auto* c = buffer; *c != 0; ++c)
        if (*c == '/' || *c == '@')
            *c = '_';

    return buffer;
}

std::string temporaryName (const std::string& name, int counter)
{
    return "." + name + ".partial-" + std::to_string (::getpid()) + "-" + std::to_string (counter) + "@" + hostName() + ".tmp";
}

/** The process that made a temporary file ".NAME.partial-PID-N@HOST.tmp" on
    this host; 0 when the name is not one of those. */
pid_t ownerOfTemporaryName (const std::string& entry)
{
    const std::string suffix = "@" + hostName() + ".tmp";
    const std::string marker = ".partial-";

    if (entry.size() < suffix.size() + marker.size() + 4 || entry[0] != '.'
        || entry.compare (entry.size() - suffix.size(), suffix.size(), suffix) != 0)
        return 0;

    const auto numbers = entry.rfind (marker, entry.size() - suffix.size());

    if (numbers == std::string::npos || numbers == 0)
        return 0;

    const auto text = entry.substr (numbers + marker.size(), entry.size() - suffix.size() - numbers - marker.size());
    const auto dash = text.find ('-');

    if (dash == std::string::npos || dash == 0 || dash + 1 >= text.size()
        || text.find_first_not_of ("0123456789-") != std::string::npos || text.find ('-', dash + 1) != std::string::npos
        || dash > 9)
        return 0;

    return (pid_t) std::atol (text.substr (0, dash).c_str());
}

/** Deletes the temporary files that renders on this host left in the folder
    when they were killed before they could clean up. */
void removeAbandonedTemporaries (const std::string& folder)
{
    auto* listing = ::opendir (folder.c_str());

    if (listing == nullptr)
        return;

    while (const auto* entry = ::readdir (listing))
    {
        const auto owner = ownerOfTemporaryName (entry->d_name);

        if (owner > 0 && owner != ::getpid() && ::kill (owner, 0) != 0 && errno == ESRCH)
            ::unlinkat (::dirfd (listing), entry->d_name, 0);
    }

    ::closedir (listing);
}

/** An unnamed file in the folder, or -1 with errno set. */
int openUnnamedFile (const std::string& folder)
{
#ifdef O_TMPFILE
    return ::open (folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
#else
    juce::ignoreUnused (folder);
    errno = EOPNOTSUPP;
    return -1;
#endif
}

/** The file systems that cannot make unnamed files say so in one of these. */
bool unnamedFilesUnsupported (int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

bool writeAll (int fd, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);

    while (size > 0)
    {
        const auto written = ::write (fd, bytes, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        bytes += written;
        size -= (size_t) written;
    }

    return true;
}

/** An output stream on a file descriptor it does not own; it notes any
    failure, since the WAV writer does not report failures of its header. */
class DescriptorOutputStream final : public juce::OutputStream
{
public:
    DescriptorOutputStream (int descriptor, bool& failureFlag) : fd (descriptor), failed (failureFlag) {}

    void flush() override {}

    bool setPosition (juce::int64 newPosition) override
    {
        if (::lseek (fd, (off_t) newPosition, SEEK_SET) < 0)
        {
            failed = true;
            return false;
        }

        position = newPosition;
        return true;
    }

    juce::int64 getPosition() override { return position; }

    bool write (const void* data, size_t size) override
    {
        if (! writeAll (fd, data, size))
        {
            failed = true;
            return false;
        }

        position += (juce::int64) size;
        return true;
    }

private:
    int fd;
    bool& failed;
    juce::int64 position = 0;
};

/** The writer describes a stereo float file with a 16-byte format chunk and
    no fact chunk, which readers warn about: a format other than PCM should
    say how long its extension is (here: none) and give the number of sample
    frames in a fact chunk. Its header leaves room for both (a filler chunk
    that a longer format would use), so they are written in its place:
    JUNK (52 bytes), fmt (16) becomes JUNK (38), fmt (18), fact (4). */
bool writeFloatFormatAndFactChunk (int fd)
{
    unsigned char header[104];

    if (::pread (fd, header, sizeof (header), 0) != (ssize_t) sizeof (header))
        return false;

    const auto at = [&header] (int offset, const char* text) { return std::memcmp (header + offset, text, 4) == 0; };
    const auto le32 = [&header] (int offset) { return (juce::uint32) juce::ByteOrder::littleEndianInt (header + offset); };

    if (! at (0, "RIFF") || ! at (8, "WAVE") || ! at (12, "JUNK") || le32 (16) != 52 || ! at (72, "fmt ") || le32 (76) != 16
        || juce::ByteOrder::littleEndianShort (header + 80) != 3 || ! at (96, "data"))
        return true; // another layout: RF64, whose format chunk is the extensible one

    const auto blockAlign = juce::ByteOrder::littleEndianShort (header + 92);
    const auto frames = blockAlign > 0 ? le32 (100) / blockAlign : 0;

    juce::MemoryOutputStream replacement;
    replacement.write ("JUNK", 4);
    replacement.writeInt (38);
    replacement.writeRepeatedByte (0, 38);
    replacement.write ("fmt ", 4);
    replacement.writeInt (18);
    replacement.write (header + 80, 16); // IEEE float, channels, rate, bytes a second, block size, bits
    replacement.writeShort (0);          // no extension
    replacement.write ("fact", 4);
    replacement.writeInt (4);
    replacement.writeInt ((int) frames);

    jassert (replacement.getDataSize() == 84);
    return ::pwrite (fd, replacement.getData(), replacement.getDataSize(), 12) == (ssize_t) replacement.getDataSize();
}

/** Blocks SIGPIPE while a stream is written, so that a reader that went away
    is reported as a failed write rather than ending the program silently. */
struct BrokenPipeReported
{
    BrokenPipeReported()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset (&ignore.sa_mask);
        ::sigaction (SIGPIPE, &ignore, &previous);
    }

    ~BrokenPipeReported() { ::sigaction (SIGPIPE, &previous, nullptr); }

    struct sigaction previous {};
};
} // namespace

//==============================================================================
WavOutput::~WavOutput()
{
    writer.reset();

    if (temporaryFd >= 0)
        ::close (temporaryFd);

    if (! namedTemporary.empty())
        ::unlink (namedTemporary.c_str());

    if (streamFd >= 0 && kind == Kind::stream)
        ::close (streamFd);
}

juce::String WavOutput::cannotWrite (const juce::String& reason) const
{
    if (kind == Kind::standardOutput)
        return "cannot write to standard output: " + reason;

    return "cannot write " + displayPath.quoted() + ": " + reason;
}

juce::Result WavOutput::open (const juce::String& path,
                              double sampleRate,
                              int numChannels,
                              SampleFormat format,
                              std::unique_ptr<WavOutput>& result,
                              TemporaryFile temporaryFile)
{
    result.reset();
    std::unique_ptr<WavOutput> output (new WavOutput());
    output->displayPath = path;
    output->format = format;
    const auto given = path.toStdString();

    if (path == "-")
    {
        output->kind = Kind::standardOutput;

        if (::isatty (STDOUT_FILENO) == 1)
            return juce::Result::fail ("standard output is a terminal, not a place for a WAV file; "
                                       "send it into a pipe or a file, or give a file name with -o");

        output->streamFd = STDOUT_FILENO;
    }
    else
    {
        struct stat info;
        const auto exists = ::stat (given.c_str(), &info) == 0;

        if (! exists && errno != ENOENT)
            return juce::Result::fail (output->cannotWrite (systemError (errno)));

        if (exists && S_ISDIR (info.st_mode))
            return juce::Result::fail (output->cannotWrite ("it is a directory"));

        if (exists && ! S_ISREG (info.st_mode))
        {
            // A device, a FIFO or a socket: written into, never replaced.
            // What standard output already is, is used as it is.
            output->kind = Kind::stream;
            struct stat standardOutput;

            if (::fstat (STDOUT_FILENO, &standardOutput) == 0 && standardOutput.st_dev == info.st_dev
                && standardOutput.st_ino == info.st_ino)
                output->streamFd = ::fcntl (STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
            else
                output->streamFd = ::open (given.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);

            // A FIFO that nobody reads yet is opened once the file is
            // complete, waiting for its reader then.
            const auto waitForReader = output->streamFd < 0 && errno == ENXIO && S_ISFIFO (info.st_mode);

            if (output->streamFd < 0 && ! waitForReader)
                return juce::Result::fail (output->cannotWrite (systemError (errno)));

            if (output->streamFd >= 0)
                ::fcntl (output->streamFd, F_SETFL, ::fcntl (output->streamFd, F_GETFL) & ~O_NONBLOCK);

            if (output->streamFd >= 0 && ::isatty (output->streamFd) == 1)
                return juce::Result::fail (output->cannotWrite ("it is a terminal, not a place for a WAV file"));

            output->target = given;
        }
        else
        {
            output->kind = Kind::file;

            if (! followLinks (given, output->target))
                return juce::Result::fail (output->cannotWrite (systemError (errno)));

            output->directory = folderOf (output->target);
            output->name = fileNameOf (output->target);
            struct stat folder;

            if (::stat (output->directory.c_str(), &folder) != 0 || ! S_ISDIR (folder.st_mode))
                return juce::Result::fail (output->cannotWrite (
                    "the directory " + pathText (output->directory).quoted() + " does not exist"));

            if (exists)
            {
                output->keepsAttributes = true;
                output->previousMode = (unsigned int) (info.st_mode & 07777);
                output->previousOwner = (unsigned int) info.st_uid;
                output->previousGroup = (unsigned int) info.st_gid;
            }

            removeAbandonedTemporaries (output->directory);
        }
    }

    if (auto created = output->createTemporary (temporaryFile); created.failed())
        return created;

    auto stream = std::make_unique<DescriptorOutputStream> (output->temporaryFd, output->writeFailed);
    output->writer = createWavWriter (stream.get(), sampleRate, (unsigned int) numChannels, bitsPerSample (format));

    if (output->writer == nullptr)
        return juce::Result::fail (output->cannotWrite ("the WAV writer refused the format"));

    stream.release(); // now owned by the writer
    result = std::move (output);
    return juce::Result::ok();
}

juce::Result WavOutput::createTemporary (TemporaryFile temporaryFile)
{
    if (kind != Kind::file)
    {
        // The finished file is copied out, so it is made where temporary
        // files belong, and it never has a name there.
        const auto* variable = std::getenv ("TMPDIR");
        const std::string folder = variable != nullptr && variable[0] == '/' ? variable : "/tmp";
        temporaryFd = openUnnamedFile (folder);

        if (temporaryFd < 0)
        {
            auto pattern = folder + "/veldtone-render-XXXXXX";
            temporaryFd = ::mkostemp (pattern.data(), O_CLOEXEC);

            if (temporaryFd >= 0)
                ::unlink (pattern.c_str());
        }

        if (temporaryFd < 0)
            return juce::Result::fail (cannotWrite ("cannot create a temporary file in " + pathText (folder).quoted()
                                                    + ": " + systemError (errno)));

        return juce::Result::ok();
    }

    if (temporaryFile == TemporaryFile::unnamedWherePossible)
    {
        temporaryFd = openUnnamedFile (directory);

        if (temporaryFd < 0 && ! unnamedFilesUnsupported (errno))
            return juce::Result::fail (cannotWrite ("cannot create a file in " + pathText (directory).quoted() + ": "
                                                    + systemError (errno)));
    }

    for (int counter = 0; temporaryFd < 0; ++counter)
    {
        const auto candidate = directory + "/" + temporaryName (name, counter);
        temporaryFd = ::open (candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

        if (temporaryFd >= 0)
            namedTemporary = candidate;
        else if (errno != EEXIST || counter > 1000)
            return juce::Result::fail (cannotWrite ("cannot create a file in " + pathText (directory).quoted() + ": "
                                                    + systemError (errno)));
    }

    if (keepsAttributes)
    {
        // The owner first: changing it may clear the set-user-ID bits. Only
        // root may give a file away; for anyone else the owner becomes who
        // wrote it, as with any file replaced by a new one.
        if (::fchown (temporaryFd, (uid_t) previousOwner, (gid_t) previousGroup) != 0)
            (void) ! ::fchown (temporaryFd, (uid_t) -1, (gid_t) previousGroup);

        ::fchmod (temporaryFd, (mode_t) previousMode);
    }

    return juce::Result::ok();
}

bool WavOutput::write (const juce::AudioBuffer<float>& audio, int numSamples)
{
    return writer != nullptr && ! writeFailed && writer->writeFromAudioSampleBuffer (audio, 0, numSamples);
}

juce::Result WavOutput::finishWavFile()
{
    if (writer == nullptr)
        return juce::Result::fail (cannotWrite ("nothing was rendered"));

    writer.reset(); // writes the final header

    if (! writeFailed && format == SampleFormat::float32)
        writeFailed = ! writeFloatFormatAndFactChunk (temporaryFd);

    if (writeFailed)
        return juce::Result::fail (cannotWrite ("the disk refused the data"));

    return juce::Result::ok();
}

juce::Result WavOutput::linkIntoPlace()
{
    if (::fsync (temporaryFd) != 0)
        return juce::Result::fail (cannotWrite (systemError (errno)));

    if (namedTemporary.empty())
    {
        // The unnamed file gets a hidden name first, since a link cannot
        // replace a file; the rename then does so in one step.
        const auto self = "/proc/self/fd/" + std::to_string (temporaryFd);

        for (int counter = 0; namedTemporary.empty(); ++counter)
        {
            const auto candidate = directory + "/" + temporaryName (name, counter);
            auto linked = ::linkat (AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);

            if (linked != 0 && errno == ENOENT)
                linked = ::linkat (temporaryFd, "", AT_FDCWD, candidate.c_str(), AT_EMPTY_PATH);

            if (linked == 0)
                namedTemporary = candidate;
            else if (errno != EEXIST || counter > 1000)
                return juce::Result::fail (cannotWrite (systemError (errno)));
        }
    }

    if (::rename (namedTemporary.c_str(), target.c_str()) != 0)
        return juce::Result::fail (cannotWrite (systemError (errno)));

    namedTemporary.clear();
    return juce::Result::ok();
}

juce::Result WavOutput::copyToStream()
{
    if (streamFd < 0)
        streamFd = ::open (target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);

    if (streamFd < 0)
        return juce::Result::fail (cannotWrite (systemError (errno)));

    const BrokenPipeReported brokenPipe;
    char buffer[1 << 16];
    off_t offset = 0;

    for (;;)
    {
        const auto got = ::pread (temporaryFd, buffer, sizeof (buffer), offset);

        if (got < 0 && errno == EINTR)
            continue;

        if (got < 0)
            return juce::Result::fail (cannotWrite (systemError (errno)));

        if (got == 0)
            return juce::Result::ok();

        if (! writeAll (streamFd, buffer, (size_t) got))
            return juce::Result::fail (cannotWrite (systemError (errno)));

        offset += got;
    }
}

juce::Result WavOutput::commit()
{
    if (committed)
        return juce::Result::ok();

    if (auto finished = finishWavFile(); finished.failed())
        return finished;

    auto placed = kind == Kind::file ? linkIntoPlace() : copyToStream();
    committed = placed.wasOk();
    return placed;
}

} // namespace veldtone::render
