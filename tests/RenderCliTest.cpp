// veldtone-render as a user runs it: the built program, started with files
// made here, its exit code, its messages and the WAV files it writes.
#include "processor/VeldtoneAudioProcessor.h"
#include "support/BrokenUtf8.h"
#include "support/KeyboardMapCases.h"
#include "support/MidiFileWriting.h"
#include "support/SmfBytes.h"
#include "support/SignalAnalysis.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The tests start the built program as a child process, collect its stdout, stderr and exit status
// through pipes or pseudo-terminals, and judge the files it leaves in a folder made fresh for each
// test. Small writers make the input: songs, state blocks, scales and keyboard maps. run and
// runBytes hand the arguments over and wait for the end, and readWav turns the output into float
// samples whose onsets, pitches and levels are then measured. The child is given environ, so it
// sees the environment the tests were started with.
extern char** environ;

namespace RenderCliTest
{
namespace
{

using veldtone::testing::MidiTrack;
using veldtone::testing::tempo;
using veldtone::testing::writeMidiFile;

namespace
{
// An unset variable is not reported here; SetUp checks that the program exists and names the
// variable in its message.
juce::File renderProgram()
{
    const auto* buildDir = std::getenv ("VELDTONE_BUILD_DIR");
    return juce::File (buildDir != nullptr ? juce::String (buildDir) : juce::String()).getChildFile ("veldtone-render");
}

// What can be seen of one finished process. Standard output is kept twice, since a WAV file
// written there is not text and would not survive the conversion to a String.
struct Run
{
    // Stays -1 when the program could not be started or waited for. A death by signal is given the
    // shell's way, as 128 plus the signal number: 130 for SIGINT, which is 2.
    int exitCode = -1;
    juce::String out, err;
    std::string outBytes;

    // The end is trimmed first, so the newline that closes a message does not count as a further
    // line.
    juce::StringArray errLines() const { return juce::StringArray::fromLines (err.trimEnd()); }
};

/** A pseudo-terminal: [0] the side the test reads, [1] the program's. */
void openTerminal (int fds[2], int columns)
{
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process
    // itself.
    fds[0] = ::posix_openpt (O_RDWR | O_NOCTTY);
    EXPECT_GE (fds[0], 0);
    // The program's side can be opened by name only after grantpt and unlockpt have both been
    // called on this one.
    EXPECT_EQ (::grantpt (fds[0]), 0);
    EXPECT_EQ (::unlockpt (fds[0]), 0);
    fds[1] = ::open (::ptsname (fds[0]), O_RDWR | O_NOCTTY);

    if (columns > 0)
    {
        // The width is set before the program starts, so it finds the wanted size from its first
        // query on.
        winsize size {};
        size.ws_col = (unsigned short) columns;
        size.ws_row = 24;
        EXPECT_EQ (::ioctl (fds[1], TIOCSWINSZ, &size), 0);
    }
}

// The defaults describe a plain run: both streams on pipes, nothing done while the program works,
// no signal sent.
struct RunOptions
{
    bool stderrOnTerminal = false;
    bool stdoutOnTerminal = false;
    int terminalColumns = 0;                      // 0: as the terminal starts
    // It runs on the test's own thread before any output is read, so it has to return, and a child
    // that fills its pipe meanwhile stands still until it does.
    std::function<void (pid_t)> whileRunning = {}; // called once the program has started
    // Empty means no signal. Otherwise it is sent at most once in a run.
    std::string interruptOnceErrShows;             // SIGINT as soon as stderr has shown this
};

/** Runs the program with stdout on a pipe and stderr on a pipe, or on a
    pseudo-terminal when asked (as on a user's console). The arguments are
    bytes, as a shell may hand over any. */
Run runBytes (const std::vector<std::string>& arguments, const RunOptions& options = {})
{
    Run result;
    const auto program = renderProgram().getFullPathName();

    // Index 0 is the side read here and index 1 the child's, for pipes and terminals alike, so the
    // code below need not tell them apart.
    int outPipe[2];
    int errFds[2]; // [0] read side, [1] the child's stderr

    if (options.stdoutOnTerminal)
        openTerminal (outPipe, options.terminalColumns);
    else
        EXPECT_EQ (::pipe (outPipe), 0);

    if (options.stderrOnTerminal)
        openTerminal (errFds, options.terminalColumns);
    else
        EXPECT_EQ (::pipe (errFds), 0);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    // The child carries these actions out in the order they are added, before the program begins:
    // its sides become descriptors 1 and 2.
    posix_spawn_file_actions_adddup2 (&actions, outPipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, errFds[1], STDERR_FILENO);
    // The child must not keep the reading sides: while it held one itself, writing to a pipe
    // nobody else reads would block instead of failing.
    posix_spawn_file_actions_addclose (&actions, outPipe[0]);
    posix_spawn_file_actions_addclose (&actions, errFds[0]);

    // argv needs pointers to writable characters. The list is filled completely before any pointer
    // is taken, since a growing vector moves its strings and would leave the pointers dangling.
    // The first entry is the program's own path, by convention.
    std::vector<std::string> storage { program.toStdString() };
    storage.insert (storage.end(), arguments.begin(), arguments.end());

    std::vector<char*> argv;
    for (auto& s : storage)
        argv.push_back (s.data());
    // The null pointer marks the end of the argument list for posix_spawn.
    argv.push_back (nullptr);

    pid_t pid = -1;
    // posix_spawn returns the error number itself, 0 for success, and does not report through
    // errno.
    const auto spawned = ::posix_spawn (&pid, program.toRawUTF8(), &actions, nullptr, argv.data(), environ);
    // The parent's copies of the child's sides are closed next. While they stayed open, the reads
    // below would never reach the end of the output, even after the child had exited.
    posix_spawn_file_actions_destroy (&actions);
    ::close (outPipe[1]);
    ::close (errFds[1]);
    EXPECT_EQ (spawned, 0) << program;

    // This comes before the reading loop, so a callback can act on the process while its output
    // still waits in the pipes.
    if (spawned == 0 && options.whileRunning)
        options.whileRunning (pid);

    std::string out, err;
    // Both streams are watched together. Reading one to its end before the other could deadlock,
    // with the child blocked on the full pipe nobody empties.
    pollfd fds[2] = { { outPipe[0], POLLIN, 0 }, { errFds[0], POLLIN, 0 } };
    // The number of streams that have not yet reached their end; the loop runs until it is 0.
    int open = 2;
    bool interrupted = false;

    while (spawned == 0 && open > 0)
    {
        // A minute in which neither stream has anything to report, or an error from poll, ends the
        // reading. The limit starts again with each piece of output, so a long render that keeps
        // writing is not cut off.
        if (::poll (fds, 2, 60000) <= 0)
            break;

        for (int k = 0; k < 2; ++k)
        {
            // Any event leads to a read, not only POLLIN, because a bare hang-up must also reach
            // the branch that closes the stream.
            if (fds[k].fd < 0 || fds[k].revents == 0)
                continue;

            char buffer[4096];
            // Returns what is there, up to the buffer's size; the rest is reported again by the
            // next poll.
            const auto n = ::read (fds[k].fd, buffer, sizeof (buffer));

            if (n > 0)
            {
                (k == 0 ? out : err).append (buffer, (size_t) n);

                // The whole text so far is searched, not just the new piece, since the awaited
                // text may arrive split over two reads.
                if (k == 1 && ! options.interruptOnceErrShows.empty() && ! interrupted
                    && err.find (options.interruptOnceErrShows) != std::string::npos)
                {
                    ::kill (pid, SIGINT);
                    // The text stays in err, so without this flag each later read from stderr
                    // would send the signal again.
                    interrupted = true;
                }
            }
            else
            {
                // A pseudo-terminal reports EIO once the child has closed it.
                ::close (fds[k].fd);
                // poll skips entries with a negative descriptor, and the clean-up after the loop
                // takes it as already closed.
                fds[k].fd = -1;
                --open;
            }
        }
    }

    // Streams are left open here only when the loop gave up. Closing them comes before waitpid, so
    // a child blocked in writing to a pipe is released by the failed write instead of being waited
    // for endlessly.
    for (auto& fd : fds)
        if (fd.fd >= 0)
            ::close (fd.fd);

    int status = 0;
    // The wait also reaps the child, so no zombie is left behind. An exit status of 2 stays 2, and
    // a death by SIGTERM, which is 15, becomes 143.
    if (spawned == 0 && ::waitpid (pid, &status, 0) == pid)
        result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);

    // The bytes are kept as they came; only the two strings beside them go through the UTF-8
    // conversion.
    result.outBytes = out;
    result.out = juce::String::fromUTF8 (out.data(), (int) out.size());
    result.err = juce::String::fromUTF8 (err.data(), (int) err.size());
    return result;
}

// Hands the arguments on as UTF-8. A test that needs bytes a juce::String cannot hold calls
// runBytes directly. The options have no default here, so a call with arguments alone goes to the
// overload below without ambiguity.
Run run (const juce::StringArray& arguments, const RunOptions& options)
{
    std::vector<std::string> bytes;
    for (const auto& argument : arguments)
        bytes.push_back (argument.toStdString());
    return runBytes (bytes, options);
}

// The short form for runs that need at most a terminal on stderr.
Run run (const juce::StringArray& arguments, bool stderrOnTerminal = false)
{
    RunOptions options;
    options.stderrOnTerminal = stderrOnTerminal;
    return run (arguments, options);
}

/** A fresh folder per test, removed afterwards. */
class RenderCli : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps GoogleTest from running the test's body, so a missing program
    // gives one clear message instead of a series of odd failures.
    void SetUp() override
    {
        ASSERT_TRUE (renderProgram().existsAsFile()) << "set VELDTONE_BUILD_DIR to the build folder";
        // createTempFile only chooses an unused name; the folder itself is made on the next line.
        dir = juce::File::createTempFile ("");
        ASSERT_TRUE (dir.createDirectory());
    }

    // GoogleTest calls this after a failed test too, so the folder goes either way.
    void TearDown() override { dir.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return dir.getChildFile (name); }
    juce::String path (const juce::String& name) const { return file (name).getFullPathName(); }

    // Lists names directly in the folder, folders and hidden files included, so a leftover
    // temporary name beginning with a dot shows up. They are sorted because the file system
    // promises no order and the lists are compared as wholes.
    juce::StringArray filesInDir() const
    {
        juce::StringArray names;
        for (const auto& f : dir.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no))
            names.add (f.getFileName());
        names.sort (false);
        return names;
    }

    /** A two-second song of one note on middle C. */
    juce::String simpleSong (const juce::String& name = "song.mid") const
    {
        // 1920 ticks are four quarter notes of 480, and at the default tempo of 120 a minute each
        // lasts 0.5 s, which makes the two seconds.
        EXPECT_TRUE (writeMidiFile (file (name), { { { 0, juce::MidiMessage::noteOn (1, 60, 0.8f) },
                                                    { 1920, juce::MidiMessage::noteOff (1, 60) } } }));
        return path (name);
    }

    // Set by SetUp and deleted with all its contents by TearDown, so whatever a test writes
    // belongs under it.
    juce::File dir;
};

// What a WAV file says about itself, with its samples. When ok is false the other fields keep
// their empty defaults, so a test checks ok, or the sample count, before relying on them.
struct WavInfo
{
    bool ok = false;
    double sampleRate = 0;
    int bits = 0;
    bool isFloat = false;
    int channels = 0;
    juce::AudioBuffer<float> audio;
};

// Opens the finished file afresh through JUCE's WAV reader, independently of what the program
// printed about it.
WavInfo readWav (const juce::File& f)
{
    WavInfo info;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (f.createInputStream().release(), true));

    // No reader means the file is missing or not a WAV file; the caller sees that in ok.
    if (reader == nullptr)
        return info;

    info.ok = true;
    info.sampleRate = reader->sampleRate;
    info.bits = (int) reader->bitsPerSample;
    info.isFloat = reader->usesFloatingPointData;
    info.channels = (int) reader->numChannels;
    info.audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    // Fills both channels from frame 0 on. Whole-number formats are scaled to floats, so 16-bit,
    // 24-bit and float files can be measured alike.
    reader->read (&info.audio, 0, (int) reader->lengthInSamples, 0, true, true);
    return info;
}

// Replaces whatever the file held. Returning the file lets saveState write and hand it back in one
// statement.
juce::File writeBytes (const juce::File& f, const void* data, size_t size)
{
    EXPECT_TRUE (f.replaceWithData (data, size));
    return f;
}

// Builds a saved state by hand: a four-byte header, a four-byte length, the text and a closing
// zero, so the text begins at byte 8. The length is a separate argument so that a test can state
// one that does not fit the text. Both numbers are written with the low byte first.
juce::MemoryBlock stateBlockWithXml (const juce::String& xml, int lengthField)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt (lengthField);
    out << xml;
    out.writeByte (0);
    return out.getMemoryBlock();
}
} // namespace

//==============================================================================
TEST_F (RenderCli, HelpAndVersion)
{
    const auto version = run ({ "--version" });
    EXPECT_EQ (version.exitCode, 0);
    // The version is compared exactly, so it has to be raised here together with the program's.
    EXPECT_EQ (version.out, "0.4.4\n");
    EXPECT_TRUE (version.err.isEmpty());

    const auto help = run ({ "--help" });
    EXPECT_EQ (help.exitCode, 0);
    EXPECT_TRUE (help.err.isEmpty());

    // Besides options, the list holds phrases that explain behaviour, so the help cannot drop
    // those explanations unnoticed.
    for (const auto* option : { "--output", "--program", "--state", "--rate", "--block", "--tail", "--bits", "--max-length",
                                "--ignore-program-changes", "--version", "standard output",
                                "Format 2 files (independent patterns) are not played", "\"Reverb Mix\"" })
        EXPECT_TRUE (help.out.contains (option)) << option;

    // The names come from the processor itself, so a factory preset added there but absent from
    // the help fails here.
    for (const auto& name : VeldtoneAudioProcessor::getFactoryPresetNames())
        EXPECT_TRUE (help.out.contains (name)) << name;
}

//==============================================================================
TEST_F (RenderCli, EveryBadInputFailsWithOneLineAndLeavesNoFile)
{
    // A good song, so that in the cases which use it the refusal comes from the one thing that is
    // wrong beside it.
    const auto song = simpleSong();
    ASSERT_TRUE (file ("not-midi.mid").replaceWithText ("MThe quick brown fox\n"));
    ASSERT_TRUE (file ("folder.mid").createDirectory());

    // The right four header bytes, low byte first, and one more: too short to hold the length
    // field that must follow.
    const char shortBlock[] = { 0x56, 0x43, 0x32, 0x21, 0x05 };
    writeBytes (file ("short.state"), shortBlock, sizeof (shortBlock));
    // The text has 16 characters and the length says so; only the header byte overwritten below is
    // wrong.
    auto wrongMagic = stateBlockWithXml ("<VeldtoneState/>", 16);
    auto* bytes = static_cast<char*> (wrongMagic.getData());
    bytes[0] = 'X';
    writeBytes (file ("magic.state"), wrongMagic.getData(), wrongMagic.getSize());
    const auto notXml = stateBlockWithXml ("this is not < xml", 17);
    writeBytes (file ("xml.state"), notXml.getData(), notXml.getSize());
    // The length field fits the text, but the root element is never closed. What is refused is
    // therefore the document, not the block around it.
    const auto truncatedText = juce::String ("<VeldtoneState factoryPreset=\"1\"><PARAM id=\"delayTime\" value=\"318\"/>");
    const auto truncated = stateBlockWithXml (truncatedText, truncatedText.length());
    writeBytes (file ("truncated.state"), truncated.getData(), truncated.getSize());
    // Here the root is closed, but a processing instruction and bare text stand before the
    // parameter. The program must come to an end with a refusal here too.
    const auto loopingText = juce::String ("<VeldtoneState factoryPreset=\"3\"><?x?>text<PARAM id=\"damping\" value=\"1\"/></VeldtoneState>");
    const auto looping = stateBlockWithXml (loopingText, loopingText.length());
    writeBytes (file ("looping.state"), looping.getData(), looping.getSize());
    auto notUtf8 = stateBlockWithXml ("<VeldtoneState factoryPreset=\"1\"/>", 34);
    // Byte 22 of the block is character 14 of the text, the space after the element's name. The f
    // that follows cannot continue a two-byte character, so the sequence is broken.
    static_cast<unsigned char*> (notUtf8.getData())[22] = 0xC3; // a lead byte followed by ASCII
    writeBytes (file ("utf8.state"), notUtf8.getData(), notUtf8.getSize());
    // The text is there, but the length field says 0, and the field is what counts.
    const auto zeroLength = stateBlockWithXml ("<VeldtoneState/>", 0);
    writeBytes (file ("empty.state"), zeroLength.getData(), zeroLength.getSize());

    // Odd MIDI files: well-formed chunks, contents that do not make a song.
    using namespace veldtone::testing;
    const auto note = oneNoteTrack();
    // A controller and a program change only: a valid track with events and a length, but without
    // a note.
    const auto noNotes = trackChunk (join ({ deltaTime (0), { 0xb0, 7, 100 }, deltaTime (480), { 0xc0, 3 } }));
    // 0x0fffffff is the longest delta time a MIDI file can express, 268,435,455 ticks. At 960
    // ticks a second that is about 77 h 40 min before any tail, so the length must be refused
    // before rendering starts.
    const auto longGap = trackChunk (join ({ deltaTime (0), { 0x90, 60, 100 }, deltaTime (0x0fffffff), { 0x80, 60, 0 } }));
    writeBytesTo (file ("no-tracks.mid"), standardMidiFile (1, 0, 480, {}));
    // The header promises one track, but the only chunk has a type that is not a track's. It has
    // to be passed over, which leaves none.
    writeBytesTo (file ("no-track-chunks.mid"), standardMidiFile (1, 1, 480, { { 'X', 'f', 'i', 'l', 0, 0, 0, 0 } }));
    writeBytesTo (file ("division-0.mid"), standardMidiFile (0, 1, 0, { note }));
    // With the top bit set, the high byte is a negative frame rate and the low byte the ticks per
    // frame: 0xe7 is -25, with 0 ticks.
    writeBytesTo (file ("smpte-0-ticks.mid"), standardMidiFile (0, 1, 0xe700, { note }));
    // The high byte 0xe0 is -32, a rate that SMPTE timing does not have; the 40 ticks per frame
    // would be acceptable.
    writeBytesTo (file ("smpte-32-fps.mid"), standardMidiFile (0, 1, 0xe028, { note }));
    writeBytesTo (file ("format-2.mid"), standardMidiFile (2, 2, 480, { note, note }));
    writeBytesTo (file ("no-notes.mid"), standardMidiFile (1, 2, 480, { noNotes, noNotes }));
    writeBytesTo (file ("long-gap.mid"), standardMidiFile (0, 1, 480, { longGap }));
    // The link's target is relative, so it leads to song.mid in the link's own folder. Writing
    // through it would destroy the input under another name.
    ASSERT_EQ (::symlink ("song.mid", path ("song-link.mid").toRawUTF8()), 0);

    ASSERT_TRUE (file ("bad.scl").replaceWithText ("! bad\nBad\n2\n3/0\n2/1\n"));
    ASSERT_TRUE (file ("spaced.scl").replaceWithText ("Spaced\n2\n3 / 2\n2/1\n"));
    ASSERT_TRUE (file ("blank.kbm").replaceWithText ("12\n0\n127\n60\n69\n440.0\n12\n0\n\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n"));

    const auto out = path ("out.wav");
    // A file already stands at the output path, so each case can show that a refusal leaves it
    // untouched.
    ASSERT_TRUE (file ("out.wav").replaceWithText ("an earlier render"));
    const auto programList = VeldtoneAudioProcessor::getFactoryPresetNames();

    // The message is a fragment to be found in the error line, not the whole line. Exit code 2
    // mostly marks a command line that cannot be taken as written, 1 an input, a program name or
    // an output that cannot be used.
    struct Case
    {
        juce::StringArray arguments;
        juce::String message;
        int exitCode;
    };

    // Several cases lie just past a limit. The song ends at 2.0 s, so a tail of 0.2 s needs 2.2 s
    // and a maximum of 2.1 s is too small. There are seven programs, and the number 7 is already
    // unknown.
    const std::vector<Case> cases {
        { { path ("missing.mid"), "-o", out }, "does not exist", 1 },
        { { path ("folder.mid"), "-o", out }, "is a directory", 1 },
        { { path ("not-midi.mid"), "-o", out }, "is not a Standard MIDI File", 1 },
        { { path ("no-tracks.mid"), "-o", out }, "has no tracks", 1 },
        { { path ("no-track-chunks.mid"), "-o", out }, "has no tracks", 1 },
        { { path ("division-0.mid"), "-o", out }, "has a time division of 0 ticks per quarter note", 1 },
        { { path ("smpte-0-ticks.mid"), "-o", out }, "has SMPTE timing with 0 ticks per frame", 1 },
        { { path ("smpte-32-fps.mid"), "-o", out }, "SMPTE timing at 32 frames a second; only 24, 25, 29.97 (drop-frame) and 30", 1 },
        { { path ("format-2.mid"), "-o", out }, "is a format 2 MIDI file (independent patterns)", 1 },
        { { path ("no-notes.mid"), "-o", out }, "has no notes to play", 1 },
        { { path ("long-gap.mid"), "-o", out }, "the render would last up to 77 h 41 min", 1 },
        { { song, "-o", out, "--max-length", "2" }, "longer than --max-length allows (2.0 s)", 1 },
        { { song, "-o", out, "--max-length", "2.1", "--tail", "0.2" }, "give a larger --max-length", 1 },
        { { song, "-o", out, "--max-length", "0" }, "--max-length takes a number of seconds", 2 },
        { { song, "-o", out, "--program", "Glass Harp" }, "unknown program \"Glass Harp\"", 1 },
        { { song, "-o", out, "--program", "7" }, "unknown program \"7\"", 1 },
        { { song, "-o", out, "--state", path ("missing.state") }, "does not exist", 1 },
        { { song, "-o", out, "--state", path ("short.state") }, "state header 0x21324356", 1 },
        { { song, "-o", out, "--state", path ("magic.state") }, "state header 0x21324356", 1 },
        { { song, "-o", out, "--state", path ("xml.state") }, "XML document does not parse", 1 },
        { { song, "-o", out, "--state", path ("truncated.state") }, "XML document does not parse", 1 },
        { { song, "-o", out, "--state", path ("looping.state") }, "XML document does not parse", 1 },
        { { song, "-o", out, "--state", path ("utf8.state") }, "not valid UTF-8", 1 },
        { { song, "-o", out, "--state", path ("empty.state") }, "the saved state is empty", 1 },
        { { song, "-o", path ("no-such-folder/out.wav") }, "does not exist", 1 },
        { { song, "-o", path ("folder.mid") }, "it is a directory", 1 },
        { { song, "-o", path ("not-midi.mid/out.wav") }, "Not a directory", 1 },
        { { song, "-o", song }, "overwrite the MIDI file", 2 },
        { { song, "-o", path ("song-link.mid") }, "overwrite the MIDI file", 2 },
        { { song }, "no output file", 2 },
        { { "-o", out }, "no MIDI file", 2 },
        { { song, song, "-o", out }, "one MIDI file at a time", 2 },
        { { song, "-o", out, "--bits", "20" }, "--bits takes 16, 24 or 32f", 2 },
        { { song, "-o", out, "--rate", "44.1k" }, "--rate takes a whole number", 2 },
        { { song, "-o", out, "--rate", "1000" }, "--rate takes a whole number", 2 },
        { { song, "-o", out, "--block", "0" }, "--block takes a whole number", 2 },
        { { song, "-o", out, "--tail", "-1" }, "--tail takes a number of seconds", 2 },
        { { song, "-o", out, "--tail" }, "option --tail needs a value", 2 },
        { { song, "-o", out, "--loud" }, "unknown option \"--loud\"", 2 },
        { { song, "-o", out, "--scale", path ("bad.scl") }, "bad.scl, line 4: the ratio \"3/0\"", 1 },
        { { song, "-o", out, "--keymap", path ("missing.kbm") }, "missing.kbm: the file cannot be found", 1 },
        { { song, "-o", out, "--keymap", path ("blank.kbm") }, "blank.kbm, line 9: a blank line where mapping entry 2 belongs", 1 },
        { { song, "-o", out, "--scale", path ("spaced.scl") }, "spaced.scl, line 3: \"3 / 2\" has a blank beside its \"/\"", 1 },
        { { song, "-o", out, "--set", "Delay  Time=0" }, "--set takes NAME=VALUE", 2 },
        { { song, "-o", out, "--set", "Reverb Mix=0.9" }, "--set Reverb Mix takes a number from 0 to 0.75", 2 },
        { { song, "-o", out, "--set", "loudness=3" }, "--set takes NAME=VALUE", 2 },
        { { song, "-o", out, "--set", "damping" }, "--set takes NAME=VALUE", 2 },
        { { song, "-o", out, "--set", "reverbMix=0.9" }, "--set reverbMix takes a number from 0 to 0.75", 2 },
        { { song, "-o", out, "--set=delayTime=-1" }, "--set delayTime takes a number from 0 to 750", 2 },
        { { song, "-o", out, "--set", "damping=soft" }, "--set damping takes a number", 2 },
        { { song, "-o", out, "--set", "damping=0.5", "--set" }, "option --set needs a value", 2 },
    };

    // Taken after all the inputs have been made, so any difference later is the program's doing.
    const auto before = filesInDir();
    const auto songBytes = file ("song.mid").getSize();

    for (const auto& [arguments, message, exitCode] : cases)
    {
        // Names the command line in each failure of the loop, which would otherwise not tell which
        // case it was.
        SCOPED_TRACE (arguments.joinIntoString (" "));
        const auto result = run (arguments);

        EXPECT_EQ (result.exitCode, exitCode);
        // Fatal on purpose of the macro: a message of no lines or several ends the test here, and
        // the text is printed with it.
        ASSERT_EQ (result.errLines().size(), 1) << result.err;
        EXPECT_TRUE (result.err.startsWith ("veldtone-render: ")) << result.err;
        EXPECT_TRUE (result.err.contains (message)) << result.err;
        EXPECT_TRUE (result.out.isEmpty()) << result.out;
        EXPECT_EQ (filesInDir(), before); // no new file, no temporary file
        EXPECT_EQ (file ("out.wav").loadFileAsString(), "an earlier render");
        EXPECT_EQ (file ("song.mid").getSize(), songBytes);
    }

    // A bad --set is a usage error that lists the nine IDs and names.
    for (const auto* setting : { "loudness=3", "reverbMix=0.9", "damping=soft" })
    {
        const auto bad = run ({ song, "-o", out, "--set", setting });
        EXPECT_EQ (bad.exitCode, 2) << setting;
        // Walks the real parameter table, so a parameter added there is expected in the message
        // without a change here.
        for (const auto& info : veldtone::parameterTable)
        {
            EXPECT_TRUE (bad.err.contains (info.id)) << setting << ": " << info.id;
            EXPECT_TRUE (bad.err.contains (juce::String (info.name).quoted())) << setting << ": " << info.name;
        }
    }

    // The unknown-program message names all seven programs.
    const auto unknown = run ({ song, "-o", out, "--program", "Glass Harp" });
    for (const auto& name : programList)
        EXPECT_TRUE (unknown.err.contains (name.quoted())) << name;
}

// The arguments go through runBytes, because broken sequences must reach the program exactly as
// they are.
TEST_F (RenderCli, TextThatIsNotUtf8NeverBecomesAString)
{
    const auto song = simpleSong().toStdString();
    const auto out = path ("out.wav").toStdString();
    ASSERT_TRUE (file ("out.wav").replaceWithText ("an earlier render"));

    // A failed ASSERT inside a lambda returns from the lambda only, so the remaining broken
    // sequences are still tried.
    const auto expectRefused = [this] (const auto& result, int exitCode, const char* message)
    {
        EXPECT_EQ (result.exitCode, exitCode);
        ASSERT_EQ (result.errLines().size(), 1) << result.err;
        EXPECT_TRUE (result.err.startsWith ("veldtone-render: ")) << result.err;
        EXPECT_TRUE (result.err.contains (message)) << result.err;
        EXPECT_EQ (file ("out.wav").loadFileAsString(), "an earlier render");
    };

    // An argument: in an option's value, in a file name, in an option.
    for (const auto& bad : veldtone::testing::brokenUtf8())
    {
        SCOPED_TRACE (bad.name);
        // Arguments are counted from 1 after the program's name: the song, -o, the output, then
        // the setting as number 4. The value before the broken bytes is valid, so only the
        // encoding can be the reason.
        expectRefused (runBytes ({ song, "-o", out, "--set=damping=0.5" + bad.bytes }), 2, "argument 4 is not valid UTF-8");
        expectRefused (runBytes ({ song, "-o", path ("out").toStdString() + bad.bytes + ".wav" }), 2,
                       "argument 3 is not valid UTF-8");
        // Here the option itself is broken, so the message has to identify it by position instead
        // of repeating it.
        expectRefused (runBytes ({ "--" + bad.bytes, song }), 2, "argument 1 is not valid UTF-8");
    }

    // A saved state with an overlong form in its text.
    const std::string overlong = "<VeldtoneState factoryPreset=\"1\" note=\"\xe0\x91\x9a\"/>";
    // Written byte by byte instead of through stateBlockWithXml, which takes a juce::String. The
    // sequence e0 91 9a spends three bytes on a value, 0x45a, that fits in two, and UTF-8 forbids
    // that.
    juce::MemoryOutputStream state;
    state.writeInt (0x21324356);
    state.writeInt ((int) overlong.size());
    // The one extra byte is the string's closing zero, which the length field does not count.
    state.write (overlong.data(), overlong.size() + 1);
    writeBytes (file ("overlong.state"), state.getData(), state.getDataSize());
    expectRefused (runBytes ({ song, "-o", out, "--state", path ("overlong.state").toStdString() }), 1,
                   "not valid UTF-8");

    // The scale found by fuzzing: read as Windows-1252, refused for its content.
    const auto scale = veldtone::testing::scaleWithOverlongForms();
    writeBytes (file ("found.scl"), scale.data(), scale.size());
    // Unlike the arguments, a scale with such bytes gets as far as being parsed, so the message
    // names a line of the file.
    expectRefused (runBytes ({ song, "-o", out, "--scale", path ("found.scl").toStdString() }), 1,
                   "found.scl, line 2:");
}

TEST_F (RenderCli, AFailedRenderLeavesAnEarlierFileAsItWas)
{
    const auto song = simpleSong();
    ASSERT_TRUE (file ("out.wav").replaceWithText ("an earlier render"));
    const auto truncated = juce::String ("<VeldtoneState><PARAM id=\"delayTime\" value=\"318\"/>");
    const auto notXml = stateBlockWithXml (truncated, truncated.length());
    writeBytes (file ("bad.state"), notXml.getData(), notXml.getSize());

    // The state fails after an output path has been given, which is the moment when a careless
    // order of steps would already have emptied the file.
    EXPECT_NE (run ({ song, "-o", path ("out.wav"), "--state", path ("bad.state") }).exitCode, 0);
    EXPECT_EQ (file ("out.wav").loadFileAsString(), "an earlier render");

    // The same path with good input: the earlier text is replaced now, so the refusal above was
    // not due to the path.
    EXPECT_EQ (run ({ song, "-o", path ("out.wav"), "--tail", "0.1" }).exitCode, 0);
    EXPECT_TRUE (readWav (file ("out.wav")).ok);
    // The list is exact, so a temporary file left by either run would fail it.
    EXPECT_EQ (filesInDir(), juce::StringArray ({ "bad.state", "out.wav", "song.mid" }));
}

namespace
{
/** Whether the process has a file in the folder open (named or not). */
bool hasFileOpenIn (pid_t pid, const juce::File& folder)
{
    // Linux keeps a link here for each descriptor a process has open. An unnamed file appears as a
    // path in its folder too, which is why it is found without having a name. A process that has
    // gone gives an empty list.
    const auto fds = juce::File ("/proc/" + juce::String (pid) + "/fd")
                         .findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);

    for (const auto& fd : fds)
        if (fd.getLinkedTarget().getFullPathName().startsWith (folder.getFullPathName() + "/"))
            return true;

    return false;
}

/** Waits for the condition, bounded on the clock (generously, for a loaded
    machine running sanitizer builds side by side). */
bool waitFor (const std::function<bool()>& condition)
{
    // The steady clock does not jump when the system's time is changed, so the limit holds.
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::minutes (1);

    while (std::chrono::steady_clock::now() < giveUpAt)
    {
        if (condition())
            return true;

        ::usleep (5000);
    }

    // One last look, in case the condition came true during the final sleep.
    return condition();
}

// Has to give the same text the program puts into its temporary names, because the test below
// builds such names with it.
std::string hostNameForFiles()
{
    // gethostname need not end a name that was cut short. The zeroed array and the one byte held
    // back make sure a zero follows.
    char buffer[256] = {};
    ::gethostname (buffer, sizeof (buffer) - 1);

    // A slash cannot stand in a file name, and the @ separates the process number from the host.
    for (auto* c = buffer; *c != 0; ++c)
        if (*c == '/' || *c == '@')
            *c = '_';

    return buffer[0] != 0 ? buffer : "localhost";
}
} // namespace

TEST_F (RenderCli, AnInterruptedOrKilledRenderLeavesNothingBehind)
{
    const auto song = simpleSong();
    ASSERT_TRUE (file ("out.wav").replaceWithText ("an earlier render"));
    const auto before = filesInDir();

    // An hour of tail takes long enough to be stopped while it writes.
    for (const auto signalNumber : { SIGINT, SIGTERM, SIGKILL })
    {
        SCOPED_TRACE (signalNumber);
        // Made afresh for each signal, as the callback refers to this round's variables.
        RunOptions options;
        // Remembers whether the folder was in use before the signal, so a program that never got
        // that far fails the test instead of passing for having left nothing.
        bool writing = false;
        options.whileRunning = [&] (pid_t pid)
        {
            writing = waitFor ([&] { return hasFileOpenIn (pid, dir); });
            ::kill (pid, signalNumber);
        };

        // The song and its tail come to 3602 s, which the maximum of 4000 s lets through.
        const auto result = run ({ song, "-o", path ("out.wav"), "--tail", "3600", "--max-length", "4000" }, options);
        EXPECT_TRUE (writing);
        // The expected numbers are 130, 143 and 137. SIGKILL cannot be caught, so in that round no
        // clean-up code of the program's gets to run.
        EXPECT_EQ (result.exitCode, 128 + signalNumber);
        EXPECT_EQ (filesInDir(), before);
        EXPECT_EQ (file ("out.wav").loadFileAsString(), "an earlier render");
    }
}

TEST_F (RenderCli, ALaterRenderRemovesWhatAKilledOneLeftUnderATemporaryName)
{
    // Where unnamed files are not available, a render writes under a hidden
    // name with its process number; one whose process is gone is deleted.
    const auto song = simpleSong();
    // A process that has certainly ended is needed: it is started, left to finish and waited for,
    // and its number is then used in a file name.
    pid_t gone = -1;
    const char* argv[] = { "/bin/true", nullptr };
    ASSERT_EQ (::posix_spawn (&gone, "/bin/true", nullptr, nullptr, const_cast<char**> (argv), environ), 0);
    // Until it is waited for, a finished child still counts as an existing process, and its file
    // would look as if it were in use.
    ASSERT_EQ (::waitpid (gone, nullptr, 0), gone);

    const auto host = hostNameForFiles();
    const auto abandoned = ".out.wav.partial-" + std::to_string (gone) + "-0@" + host + ".tmp";
    // The test's own process number stands for a render that is still running; its file must be
    // kept.
    const auto running = ".out.wav.partial-" + std::to_string (::getpid()) + "-0@" + host + ".tmp";
    // The same dead number under another host's name. A process number means nothing on a
    // different machine, so this file has to stay as well.
    const auto otherHost = ".out.wav.partial-" + std::to_string (gone) + "-0@elsewhere.tmp";

    for (const auto& name : { abandoned, running, otherHost })
        ASSERT_TRUE (file (name).replaceWithText ("part of a render"));

    // The output here is other.wav, while the leftovers belong to out.wav: the clearing covers the
    // folder and not just names made from the current output.
    ASSERT_EQ (run ({ song, "-o", path ("other.wav"), "--tail", "0.1" }).exitCode, 0);
    juce::StringArray expected { juce::String (otherHost), juce::String (running), "other.wav", "song.mid" };
    // Sorted with the same rule as filesInDir, since dots and letters would otherwise have to be
    // ordered by hand.
    expected.sort (false);
    EXPECT_EQ (filesInDir(), expected);
}

//==============================================================================
namespace
{
/** The length in sample frames of a WAV file in memory; -1 when it does not read. */
juce::int64 wavFramesIn (const std::string& bytes)
{
    // The false makes the stream read the caller's bytes without copying them, which holds because
    // the reader does not outlive this function.
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (
        wav.createReaderFor (new juce::MemoryInputStream (bytes.data(), bytes.size(), false), true));
    return reader != nullptr ? reader->lengthInSamples : -1;
}

std::string contentsOf (const juce::File& f)
{
    // A file that cannot be read gives an empty string, which then differs from the reference.
    juce::MemoryBlock block;
    f.loadFileAsData (block);
    return { static_cast<const char*> (block.getData()), block.getSize() };
}
} // namespace

TEST_F (RenderCli, WhatSitsAtTheOutputPathIsWrittenThroughOrReplacedInItsOwnFolder)
{
    const auto song = simpleSong();
    const juce::StringArray options { "--tail", "0.2", "--bits", "16" };
    // Only the output path varies between runs. The song and options stay the same, so each result
    // can be compared byte for byte with one reference.
    auto arguments = [&] (const juce::String& output)
    {
        auto all = juce::StringArray { song, "-o", output };
        all.addArray (options);
        return all;
    };

    ASSERT_EQ (run (arguments (path ("reference.wav"))).exitCode, 0);
    const auto reference = contentsOf (file ("reference.wav"));
    // 2.0 s of song and 0.2 s of tail are 97,020 frames at 44,100 a second, and one more makes
    // 97,021. This checks the reference itself before the others are measured against it.
    ASSERT_EQ (wavFramesIn (reference), (juce::int64) std::llround (2.2 * 44100.0) + 1);

    // Standard output: the whole file, once it is complete.
    const auto piped = run (arguments ("-"));
    EXPECT_EQ (piped.exitCode, 0) << piped.err;
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files in full when they
    // differ.
    EXPECT_TRUE (piped.outBytes == reference);

    // The path of standard output names the same pipe.
    const auto throughPath = run (arguments ("/dev/stdout"));
    EXPECT_EQ (throughPath.exitCode, 0) << throughPath.err;
    EXPECT_TRUE (throughPath.outBytes == reference);

    // A terminal is no place for it.
    RunOptions onTerminal;
    onTerminal.stdoutOnTerminal = true;
    const auto refused = run (arguments ("-"), onTerminal);
    EXPECT_EQ (refused.exitCode, 1);
    EXPECT_TRUE (refused.err.contains ("standard output is a terminal")) << refused.err;
    // The same terminal reached by its path has to be recognised by what it is, not by the dash.
    const auto refusedByName = run (arguments ("/dev/stdout"), onTerminal);
    EXPECT_EQ (refusedByName.exitCode, 1);
    EXPECT_TRUE (refusedByName.err.contains ("it is a terminal")) << refusedByName.err;

    // A FIFO is written into and stays a FIFO, whether its reader is there
    // from the start or comes after the render.
    ASSERT_EQ (::mkfifo (path ("fifo").toRawUTF8(), 0644), 0);
    // Filled again by each lstat and stat below; it describes only the path asked about last.
    struct stat info;

    // Opening a FIFO blocks each side until the other has come. With 0 ms the reader is likely to
    // be waiting first, with 1500 ms the program most likely is.
    for (const auto readerDelayMs : { 0, 1500 })
    {
        SCOPED_TRACE (readerDelayMs);
        // Written by the reader's thread and looked at only after join, so it needs no lock.
        std::string fromFifo;
        std::thread reader ([&]
        {
            ::usleep ((useconds_t) readerDelayMs * 1000);
            const auto fd = ::open (path ("fifo").toRawUTF8(), O_RDONLY);
            char buffer[4096];
            // read returns 0 once the program has closed its side, which ends the loop with the
            // whole file collected.
            for (ssize_t n; fd >= 0 && (n = ::read (fd, buffer, sizeof (buffer))) > 0;)
                fromFifo.append (buffer, (size_t) n);
            if (fd >= 0)
                ::close (fd);
        });
        const auto intoFifo = run (arguments (path ("fifo")));
        // Waiting for the thread comes first; before that the string may still be growing.
        reader.join();
        EXPECT_EQ (intoFifo.exitCode, 0) << intoFifo.err;
        EXPECT_TRUE (fromFifo == reference);
        // lstat describes the path itself, so a regular file put in the FIFO's place would be
        // noticed.
        ASSERT_EQ (::lstat (path ("fifo").toRawUTF8(), &info), 0);
        EXPECT_TRUE (S_ISFIFO (info.st_mode));
    }

    // A device node is written into and stays the device (a null device of
    // our own where we may make one; the system's for a user who cannot
    // replace it anyway).
    const auto device = ::mknod (path ("null").toRawUTF8(), S_IFCHR | 0666, makedev (1, 3)) == 0 ? path ("null")
                        : ::geteuid() != 0                                                    ? juce::String ("/dev/null")
                                                                                              : juce::String();
    // Empty for root on a system where device nodes cannot be made. The part is skipped then,
    // since root would be able to replace the system's own null device.
    if (device.isNotEmpty())
    {
        const auto intoDevice = run (arguments (device));
        EXPECT_EQ (intoDevice.exitCode, 0) << intoDevice.err;
        ASSERT_EQ (::lstat (device.toRawUTF8(), &info), 0);
        EXPECT_TRUE (S_ISCHR (info.st_mode));
        // The device numbers are compared too, as being some character device would not prove it
        // is the same one.
        EXPECT_EQ (info.st_rdev, makedev (1, 3));
    }

    // A device that takes nothing: the error, and the device stays.
    if (::mknod (path ("full").toRawUTF8(), S_IFCHR | 0666, makedev (1, 7)) == 0)
    {
        const auto intoFull = run (arguments (path ("full")));
        EXPECT_EQ (intoFull.exitCode, 1);
        EXPECT_EQ (intoFull.errLines().size(), 1) << intoFull.err;
        EXPECT_TRUE (intoFull.err.contains ("cannot write \"" + path ("full") + "\": No space left on device")) << intoFull.err;
        ASSERT_EQ (::lstat (path ("full").toRawUTF8(), &info), 0);
        EXPECT_TRUE (S_ISCHR (info.st_mode));
    }

    // A link is followed: its target is replaced, keeping its mode (and, as
    // root, its owner), in its own folder; the link stays a link.
    ASSERT_TRUE (file ("elsewhere").createDirectory());
    ASSERT_TRUE (file ("elsewhere/take.wav").replaceWithText ("an earlier render"));
    // A mode without write permission, so for an ordinary user the target cannot simply be opened
    // and overwritten; the new file has to take its place and its mode.
    ASSERT_EQ (::chmod (path ("elsewhere/take.wav").toRawUTF8(), 0440), 0);
    const auto asRoot = ::geteuid() == 0;
    if (asRoot)
    {
        // Only root can give a file away. The two different numbers would reveal a user and a
        // group that were swapped.
        ASSERT_EQ (::chown (path ("elsewhere/take.wav").toRawUTF8(), 1234, 2345), 0);
    }
    ASSERT_EQ (::symlink ("elsewhere/take.wav", path ("link.wav").toRawUTF8()), 0);
    // Two links in a row, the first of which leads into another folder, so following just one step
    // would not reach the file.
    ASSERT_EQ (::symlink ("link.wav", path ("link-to-link.wav").toRawUTF8()), 0);

    const auto throughLinks = run (arguments (path ("link-to-link.wav")));
    EXPECT_EQ (throughLinks.exitCode, 0) << throughLinks.err;
    EXPECT_TRUE (contentsOf (file ("elsewhere/take.wav")) == reference);
    ASSERT_EQ (::lstat (path ("link.wav").toRawUTF8(), &info), 0);
    EXPECT_TRUE (S_ISLNK (info.st_mode));
    ASSERT_EQ (::stat (path ("elsewhere/take.wav").toRawUTF8(), &info), 0);
    // The mask drops the file type and leaves the permission bits with the set-ID and sticky bits.
    EXPECT_EQ (info.st_mode & 07777, 0440u);
    if (asRoot)
    {
        EXPECT_EQ (info.st_uid, 1234u);
        EXPECT_EQ (info.st_gid, 2345u);
    }
    // The replacement is made beside the target, so this is the folder where a forgotten temporary
    // file would lie.
    const auto inElsewhere = file ("elsewhere").findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ (inElsewhere.size(), 1);
    EXPECT_EQ (inElsewhere[0].getFileName(), "take.wav");

    // A link to nothing yet makes its target.
    ASSERT_EQ (::symlink ("elsewhere/new.wav", path ("dangling.wav").toRawUTF8()), 0);
    EXPECT_EQ (run (arguments (path ("dangling.wav"))).exitCode, 0);
    EXPECT_TRUE (contentsOf (file ("elsewhere/new.wav")) == reference);

    // A plain file keeps its mode too.
    ASSERT_TRUE (file ("plain.wav").replaceWithText ("an earlier render"));
    // 0604 is a mode a new file does not get by accident; with the common mask of 022 it would be
    // 0644.
    ASSERT_EQ (::chmod (path ("plain.wav").toRawUTF8(), 0604), 0);
    EXPECT_EQ (run (arguments (path ("plain.wav"))).exitCode, 0);
    ASSERT_EQ (::stat (path ("plain.wav").toRawUTF8(), &info), 0);
    EXPECT_EQ (info.st_mode & 07777, 0604u);
    EXPECT_TRUE (contentsOf (file ("plain.wav")) == reference);

    // Nothing hidden is left anywhere.
    EXPECT_EQ (dir.findChildFiles (juce::File::findFilesAndDirectories, true, ".*").size(), 0);
}

//==============================================================================
TEST_F (RenderCli, WritesTheRateLengthAndSampleFormatAskedFor)
{
    const auto song = simpleSong(); // last event at 2.0 s

    // One set of options and what the written file must then say about itself.
    struct Format
    {
        juce::StringArray options;
        double rate;
        int bits;
        bool isFloat;
    };

    // The first entry gives no options and so pins the defaults of 44,100 Hz and 24 bits. The
    // others use options with an equals sign as well as with a separate value.
    const std::vector<Format> formats {
        { {}, 44100.0, 24, false },
        { { "--bits", "16" }, 44100.0, 16, false },
        { { "--bits=32f", "--rate=48000" }, 48000.0, 32, true },
        { { "--bits", "24", "--rate", "96000", "--block", "64" }, 96000.0, 24, false },
    };

    for (const auto& format : formats)
    {
        SCOPED_TRACE (format.options.joinIntoString (" "));
        auto arguments = juce::StringArray { song, "-o", path ("out.wav"), "--tail", "0.5" };
        arguments.addArray (format.options);

        const auto result = run (arguments);
        ASSERT_EQ (result.exitCode, 0) << result.err;
        EXPECT_TRUE (result.err.isEmpty()) << result.err; // stderr is a pipe: no progress bar

        const auto wav = readWav (file ("out.wav"));
        ASSERT_TRUE (wav.ok);
        EXPECT_EQ (wav.sampleRate, format.rate);
        EXPECT_EQ (wav.bits, format.bits);
        EXPECT_EQ (wav.isFloat, format.isFloat);
        EXPECT_EQ (wav.channels, 2);
        // The length follows from time and rate alone: 2.5 s give 110,251 frames at 44,100 Hz and
        // 240,001 at 96,000 Hz, where the block of 64 must not change it.
        EXPECT_EQ (wav.audio.getNumSamples(), (int) std::llround (2.5 * format.rate) + 1);
    }
}

TEST_F (RenderCli, ShowsAProgressBarOnlyOnATerminalAndOnlyForLongRenders)
{
    const auto song = simpleSong();

    // Three seconds of sound in all, long enough for the bar to appear.
    const auto onTerminal = run ({ song, "-o", path ("out.wav"), "--tail", "1" }, true);
    ASSERT_EQ (onTerminal.exitCode, 0) << onTerminal.err;
    EXPECT_TRUE (onTerminal.err.contains ("\r[")) << onTerminal.err;
    EXPECT_TRUE (onTerminal.err.contains ("100%")) << onTerminal.err;

    // The same render with stderr on a pipe: the length has not changed, so only the missing
    // terminal can explain the silence.
    const auto piped = run ({ song, "-o", path ("out.wav"), "--tail", "1" });
    ASSERT_EQ (piped.exitCode, 0) << piped.err;
    EXPECT_TRUE (piped.err.isEmpty()) << piped.err;

    // 96 ticks are 0.1 s, so with its tail the render lasts 0.6 s. It runs on a terminal, which
    // leaves its shortness as the reason for showing nothing.
    ASSERT_TRUE (writeMidiFile (file ("short.mid"), { { { 0, juce::MidiMessage::noteOn (1, 60, 0.8f) },
                                                      { 96, juce::MidiMessage::noteOff (1, 60) } } }));
    const auto shortRender = run ({ path ("short.mid"), "-o", path ("out.wav"), "--tail", "0.5" }, true);
    ASSERT_EQ (shortRender.exitCode, 0) << shortRender.err;
    EXPECT_TRUE (shortRender.err.isEmpty()) << shortRender.err;
}

TEST_F (RenderCli, TheProgressBarFitsTheTerminalAndItsLineEndsWhenInterrupted)
{
    const auto song = simpleSong();

    // The widths run from one with room to spare down to 12 columns, where little but the
    // percentage can fit.
    for (const auto columns : { 40, 24, 12, 120 })
    {
        SCOPED_TRACE (columns);
        RunOptions options;
        options.stderrOnTerminal = true;
        options.terminalColumns = columns;
        const auto result = run ({ song, "-o", path ("out.wav"), "--tail", "3" }, options);
        ASSERT_EQ (result.exitCode, 0) << result.err;

        // Every redraw fits on one line of the terminal.
        const auto redraws = juce::StringArray::fromTokens (result.err.trimEnd(), "\r", "");
        // Each redraw begins with a carriage return, so splitting there gives the states of the
        // bar one by one. At least two pieces are needed for the width check to mean anything.
        EXPECT_GE (redraws.size(), 2) << result.err;

        for (const auto& redraw : redraws)
            EXPECT_LT (redraw.length(), columns) << redraw.quoted();

        // The finished bar has to end its line as well, not only the interrupted one.
        EXPECT_TRUE (result.err.endsWith ("\n"));
        EXPECT_TRUE (result.err.contains ("100%")) << result.err;
    }

    // Ctrl-C ends the bar's line, so the shell's prompt starts on its own.
    // It comes once the bar is there, however long the program takes to
    // start on a loaded machine.
    RunOptions options;
    options.stderrOnTerminal = true;
    options.terminalColumns = 60;
    // The signal waits for the start of the bar, so there is an unfinished line to end when it
    // arrives.
    options.interruptOnceErrShows = "\r[";
    const auto interrupted = run ({ song, "-o", path ("out.wav"), "--tail", "3600", "--max-length", "4000" }, options);
    // 130, as for a program that dies of SIGINT, although it must write its line end first.
    EXPECT_EQ (interrupted.exitCode, 128 + SIGINT);
    EXPECT_TRUE (interrupted.err.contains ("\r[")) << interrupted.err;
    // The terminal turns the line end into a carriage return and a line feed.
    EXPECT_TRUE (interrupted.err.endsWith ("\n")) << interrupted.err.getLastCharacters (20).quoted();
}

TEST_F (RenderCli, FloatFilesHaveTheHeaderReadersExpect)
{
    const auto song = simpleSong();
    ASSERT_EQ (run ({ song, "-o", path ("float.wav"), "--bits", "32f", "--tail", "0.5" }).exitCode, 0);

    // A format chunk that says its extension is empty, and a fact chunk with
    // the number of sample frames.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file ("float.wav").loadFileAsData (bytes));
    const auto* data = static_cast<const char*> (bytes.getData());
    // Walks the file's chunks, starting after the 12 bytes of the RIFF header. It returns the
    // start of the chunk's own 8-byte header, so the contents begin at offset 8, or null when no
    // chunk has that name.
    const auto chunk = [&] (const char* id) -> const char*
    {
        for (size_t at = 12; at + 8 <= bytes.getSize();)
        {
            const auto size = (size_t) juce::ByteOrder::littleEndianInt (data + at + 4);
            if (std::memcmp (data + at, id, 4) == 0)
                return data + at;
            // A chunk of odd size is followed by a padding byte: a size of 5 moves on by 8 + 5 +
            // 1, which is 14.
            at += 8 + size + (size & 1);
        }
        return nullptr;
    };

    const auto* format = chunk ("fmt ");
    const auto* fact = chunk ("fact");
    // Both are checked fatally, since the lines below read through these pointers.
    ASSERT_NE (format, nullptr);
    ASSERT_NE (fact, nullptr);
    // 18 bytes are the 16 basic ones and a two-byte size of the extension. That size is read at
    // offset 24 and must be 0.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (format + 4), 18u);
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (format + 8), 3u); // IEEE float
    EXPECT_EQ (juce::ByteOrder::littleEndianShort (format + 24), 0u);
    // 2.5 s at 44,100 Hz and one more frame, 110,251. The fact chunk counts frames, not the
    // samples of both channels together.
    const auto frames = (juce::int64) std::llround (2.5 * 44100.0) + 1;
    EXPECT_EQ ((juce::int64) juce::ByteOrder::littleEndianInt (fact + 8), frames);
    EXPECT_EQ (readWav (file ("float.wav")).audio.getNumSamples(), frames);

    // sox reads it without a warning.
    juce::ChildProcess sox;
    // sox must be installed where the tests run. Its stat report goes to stderr, as its warnings
    // do, so that is the stream to collect.
    ASSERT_TRUE (sox.start (juce::StringArray { "sox", path ("float.wav"), "-n", "stat" }, juce::ChildProcess::wantStdErr));
    // Reading to the end comes before the exit code, which is known only once sox has finished.
    const auto report = sox.readAllProcessOutput();
    EXPECT_EQ (sox.getExitCode(), 0u) << report;
    EXPECT_FALSE (report.containsIgnoreCase ("warn")) << report;
    EXPECT_TRUE (report.contains ("Samples read")) << report;
}

//==============================================================================
// The instrument's sound through the program.

namespace
{
// Copies one channel out of the buffer, so the result stays usable after a temporary WavInfo has
// gone.
std::vector<float> channel (const WavInfo& wav, int index)
{
    const auto* data = wav.audio.getReadPointer (index);
    return { data, data + wav.audio.getNumSamples() };
}

// Averages the two channels into one signal, so the measurements of pitch and onset do not depend
// on which side a sound is on.
std::vector<float> mid (const WavInfo& wav)
{
    auto sum = channel (wav, 0);
    const auto right = channel (wav, 1);

    for (size_t i = 0; i < sum.size(); ++i)
        sum[i] = 0.5f * (sum[i] + right[i]);

    return sum;
}

/** The first sample from `from` on whose level reaches a tenth of the peak
    in the following `span` samples; -1 when there is none. */
juce::int64 onsetAfter (const std::vector<float>& signal, juce::int64 from, juce::int64 span)
{
    // A search that would begin before the signal starts at 0 instead. The end is then counted
    // from that corrected start and cut at the signal's length.
    from = juce::jmax<juce::int64> (0, from);
    const auto end = juce::jmin<juce::int64> ((juce::int64) signal.size(), from + span);
    float peak = 0.0f;

    for (auto i = from; i < end; ++i)
        peak = juce::jmax (peak, std::abs (signal[(size_t) i]));

    // With a peak of 0.5 the first sample of at least 0.05 counts. In silence the threshold would
    // be 0 and any sample would reach it, hence the condition on the peak.
    for (auto i = from; i < end && peak > 0.0f; ++i)
        if (std::abs (signal[(size_t) i]) >= 0.1f * peak)
            return i;

    return -1;
}

// Makes the state with the processor itself, the way a host saves it, so these tests use the true
// format and not the hand-built one.
juce::File saveState (const juce::File& f, int program, float delayTime)
{
    VeldtoneAudioProcessor processor;
    processor.applyFactoryPreset (program);
    // After the preset, which would otherwise set the delay time to its own value again.
    VeldtoneAudioProcessor::setParameterValue (processor.parameterState, veldtone::ParameterIDs::delayTime, delayTime);
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return writeBytes (f, block.getData(), block.getSize());
}

// Note 69 gives 440 Hz, and note 60 is nine semitones lower at about 261.63 Hz.
double equalTempered (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }
} // namespace

// The fixture with a block size as its parameter, so the same song can be checked at several
// sizes.
class RenderCliSound : public RenderCli, public ::testing::WithParamInterface<int>
{
};

TEST_P (RenderCliSound, NotesSoundAtTheirTimesAndPitchesThroughTheTempoMap)
{
    // 480 ticks a quarter at 120 a minute (960 ticks a second) up to tick
    // 1920 (2.0 s), then 90 a minute (720 ticks a second). Two note tracks,
    // three channels; channel 3's wheel is at the top (+2 semitones).
    const int hold120 = 576, hold90 = 432; // 0.6 s
    // The tempo events stand in a track of their own and must govern the notes in the other two.
    // Tick 2460, for example, is 540 ticks after the change, so it sounds at 2.0 + 540 / 720 =
    // 2.75 s.
    const std::vector<MidiTrack> tracks {
        { { 0, tempo (120.0) }, { 1920, tempo (90.0) } },
        { { 240, juce::MidiMessage::noteOn (1, 69, 0.8f) }, { 240 + hold120, juce::MidiMessage::noteOff (1, 69) },
          { 2460, juce::MidiMessage::noteOn (1, 84, 0.8f) }, { 2460 + hold90, juce::MidiMessage::noteOff (1, 84) },
          { 4620, juce::MidiMessage::noteOn (1, 48, 0.8f) }, { 4620 + hold90, juce::MidiMessage::noteOff (1, 48) } },
        { { 1200, juce::MidiMessage::noteOn (2, 61, 0.8f) }, { 1200 + hold120, juce::MidiMessage::noteOff (2, 61) },
          { 3000, juce::MidiMessage::pitchWheel (3, 16383) },
          { 3540, juce::MidiMessage::noteOn (3, 72, 0.8f) }, { 3540 + hold90, juce::MidiMessage::noteOff (3, 72) } },
    };

    // What is expected to be heard, derived by hand from the ticks above and listed in order of
    // time.
    struct Note
    {
        double seconds;
        double sounding; // the MIDI note heard, with the bend
    };

    // The entry 74 is the 72 of channel 3, raised two semitones by the wheel. The notes of
    // channels 1 and 2 must stay unbent.
    const std::vector<Note> notes { { 0.25, 69 }, { 1.25, 61 }, { 2.75, 84 }, { 4.25, 74 }, { 5.75, 48 } };

    ASSERT_TRUE (writeMidiFile (file ("song.mid"), tracks));
    const auto blockSize = GetParam();
    const auto result = run ({ path ("song.mid"), "-o", path ("out.wav"), "--program", "Dry Bone Keys",
                               "--bits", "32f", "--tail", "0.5", "--block", juce::String (blockSize) });
    ASSERT_EQ (result.exitCode, 0) << result.err;

    const auto wav = readWav (file ("out.wav"));
    ASSERT_TRUE (wav.ok);
    // The mean of both channels serves for onsets and pitches alike.
    const auto signal = mid (wav);
    constexpr double rate = 44100.0;

    for (const auto& note : notes)
    {
        SCOPED_TRACE ("note " + juce::String (note.sounding) + " at " + juce::String (note.seconds) + " s");
        const auto expected = (juce::int64) std::llround (note.seconds * rate);
        // The search opens one block before the expected time, to catch a note that comes too
        // early, and closes 4410 samples, a tenth of a second, after it.
        const auto onset = onsetAfter (signal, expected - blockSize, blockSize + 4410);

        ASSERT_GE (onset, 0);
        // One block of tolerance is 11.6 ms at 512 samples and 2.3 ms at 100, so the smaller size
        // is the stricter test.
        EXPECT_LE (std::abs (onset - expected), blockSize);

        // Measuring starts 1323 samples, 30 ms, after the onset to leave out the attack, and
        // covers 0.1 s, well inside the 0.6 s the key is held.
        const auto hz = signal_analysis::measureFrequency (signal, rate, equalTempered (note.sounding),
                                                           (size_t) onset + 1323, 4410);
        EXPECT_NEAR (signal_analysis::centsBetween (hz, equalTempered (note.sounding)), 0.0, 1.0) << hz << " Hz";
    }
}

// 100 is no power of two, so block edges fall on quite different samples than with 512.
INSTANTIATE_TEST_SUITE_P (BlockSizes, RenderCliSound, ::testing::Values (512, 100));

TEST_F (RenderCli, GhostlyBellsEchoes318MillisecondsApart)
{
    // A high note, played from the top bar's recording at four times its
    // speed, so that it is over before its first echo comes back.
    ASSERT_TRUE (writeMidiFile (file ("note.mid"), { { { 480, juce::MidiMessage::noteOn (1, 105, 0.9f) },
                                                      { 528, juce::MidiMessage::noteOff (1, 105) } } }));
    // Two states of the same program that differ only in the delay time, one of them without any
    // echo.
    saveState (file ("dry.state"), 1, 0.0f);
    saveState (file ("bells.state"), 1, 318.0f);

    // Renders the one note with the given options and returns the left channel; one side is enough
    // for timing.
    const auto render = [this] (const juce::String& name, const juce::StringArray& options)
    {
        auto arguments = juce::StringArray { path ("note.mid"), "-o", path (name), "--bits", "32f", "--tail", "2" };
        arguments.addArray (options);
        const auto result = run (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.err;
        return channel (readWav (file (name)), 0);
    };

    const auto bells = render ("bells.wav", { "--program", "Ghostly Bells" });
    const auto dry = render ("dry.wav", { "--state", path ("dry.state") });
    const auto fromState = render ("state.wav", { "--state", path ("bells.state") });

    ASSERT_EQ (bells.size(), dry.size());
    // Guards the comparisons below against two silent files, which would agree with each other in
    // everything.
    ASSERT_GT (signal_analysis::peak (dry), 0.05f);
    EXPECT_EQ (fromState, bells); // the saved program plays exactly as the chosen one

    // What the delay adds: nothing at all until the first echo.
    std::vector<float> echoes (bells.size());
    // The renders share everything but the delay, so subtracting sample by sample removes the note
    // and leaves the echoes.
    for (size_t i = 0; i < bells.size(); ++i)
        echoes[i] = bells[i] - dry[i];

    // The note's real onset is the starting point, not its nominal time, so a lag common to note
    // and echo cancels out.
    const auto note = onsetAfter (dry, 0, (juce::int64) dry.size());
    const auto first = onsetAfter (echoes, 0, (juce::int64) echoes.size());
    // 0.318 s are 14,024 samples at 44,100 Hz, rounded from 14,023.8. The first echo may be off by
    // three.
    const auto delay = (juce::int64) std::llround (0.318 * 44100.0);
    ASSERT_GT (note, 0);
    EXPECT_NEAR ((double) (first - note), (double) delay, 3.0);

    // Each echo starts a burst well above what the one before has left
    // ringing: the second comes 318 ms after the first.
    const auto frame = (juce::int64) 44; // 1 ms
    // The highest level in each millisecond. Coarser than samples, it lets a burst be compared
    // with what came shortly before it.
    std::vector<float> envelope;
    for (juce::int64 i = 0; i + frame <= (juce::int64) echoes.size(); i += frame)
    {
        float level = 0.0f;
        for (auto k = i; k < i + frame; ++k)
            level = juce::jmax (level, std::abs (echoes[(size_t) k]));
        envelope.push_back (level);
    }

    std::vector<juce::int64> bursts;
    // Begins at 20 so that the look back over 20 frames stays inside the vector.
    for (size_t f = 20; f < envelope.size(); ++f)
    {
        // The range ends before frame f - 2, so a burst's own first rise does not raise the level
        // it is compared with.
        const auto before = *std::max_element (envelope.begin() + (long) f - 20, envelope.begin() + (long) f - 2);
        // A burst is three times as loud as the frames before, above a hundredth of the highest
        // echo, and more than 50 ms after the last one, so one echo is not counted twice.
        if (envelope[f] > 3.0f * before && envelope[f] > 0.01f * signal_analysis::peak (echoes)
            && (bursts.empty() || (juce::int64) f * frame - bursts.back() > 50 * frame))
            bursts.push_back ((juce::int64) f * frame);
    }

    ASSERT_GE (bursts.size(), 2u);
    // Positions are known only to a frame of 44 samples here, so two frames of error are allowed.
    EXPECT_NEAR ((double) (bursts[0] - note), (double) delay, 2.0 * (double) frame);
    EXPECT_NEAR ((double) (bursts[1] - bursts[0]), (double) delay, 2.0 * (double) frame);

    // Audible: the first echo within 20 dB of the note, the second below it.
    const auto levelAround = [] (const std::vector<float>& s, juce::int64 at)
    {
        return signal_analysis::rms (s, (size_t) at, 4410);
    };
    // A factor of 0.1 in amplitude is the 20 dB. Both levels are taken over 4410 samples from the
    // start of each sound.
    EXPECT_GT (levelAround (echoes, first), 0.1 * levelAround (dry, note));
    EXPECT_LT (levelAround (echoes, first + delay), levelAround (echoes, first));
}

TEST_F (RenderCli, TheSustainPedalHoldsAReleasedNoteLikeAHeldKey)
{
    // 960 ticks a second. The key goes up at 0.3 s; with the pedal down
    // from 0.1 s to 0.6 s the note sounds exactly as if the key were held
    // until 0.6 s.
    const auto on = juce::MidiMessage::noteOn (1, 69, 0.8f);
    const auto off = juce::MidiMessage::noteOff (1, 69);
    // The pedalled and the held song both have their last event at tick 576, so their renders are
    // equally long and can be compared sample by sample. The released one shows what the note does
    // without the pedal.
    const std::vector<std::pair<const char*, MidiTrack>> songs {
        { "released", { { 240, on }, { 288, off } } },
        { "pedalled", { { 96, juce::MidiMessage::controllerEvent (1, 64, 127) }, { 240, on }, { 288, off },
                        { 576, juce::MidiMessage::controllerEvent (1, 64, 0) } } },
        { "held", { { 240, on }, { 576, off } } },
    };

    // Kept by name, since each comparison below needs two of the three renders.
    std::map<juce::String, std::vector<float>> rendered;

    for (const auto& [name, track] : songs)
    {
        ASSERT_TRUE (writeMidiFile (file (juce::String (name) + ".mid"), { track }));
        const auto result = run ({ path (juce::String (name) + ".mid"), "-o", path (juce::String (name) + ".wav"),
                                   "--program", "Dry Bone Keys", "--bits", "32f", "--tail", "1" });
        ASSERT_EQ (result.exitCode, 0) << result.err;
        rendered[name] = mid (readWav (file (juce::String (name) + ".wav")));
    }

    // (Not to the bit: the synthesiser splits its rendering at the key's
    // release, where the voice recomputes its decay.)
    ASSERT_EQ (rendered["pedalled"].size(), rendered["held"].size());
    float largestDifference = 0.0f;
    for (size_t i = 0; i < rendered["held"].size(); ++i)
        largestDifference = juce::jmax (largestDifference, std::abs (rendered["pedalled"][i] - rendered["held"][i]));
    // About -100 dB relative to full scale, far below what a release at the wrong time would
    // cause.
    EXPECT_LT (largestDifference, 1.0e-5f);

    // Between the key release and the pedal: 10 dB above the released note.
    const auto from = (size_t) std::llround (0.45 * 44100.0), length = (size_t) std::llround (0.15 * 44100.0);
    // The window runs from 0.45 s to 0.60 s, after the key has gone up and until the pedal does. A
    // factor of 3 is about 9.5 dB.
    EXPECT_GT (signal_analysis::rms (rendered["pedalled"], from, length), 3.0 * signal_analysis::rms (rendered["released"], from, length));
}

//==============================================================================
TEST_F (RenderCli, PlaysAScalaScaleAndAKeyboardMap)
{
    // Three notes a second apart, then the key a map leaves silent.
    ASSERT_TRUE (writeMidiFile (file ("song.mid"), { { { 0, juce::MidiMessage::noteOn (1, 60, 0.8f) }, { 600, juce::MidiMessage::noteOff (1, 60) },
                                                       { 960, juce::MidiMessage::noteOn (1, 63, 0.8f) }, { 1560, juce::MidiMessage::noteOff (1, 63) },
                                                       { 1920, juce::MidiMessage::noteOn (1, 69, 0.8f) }, { 2520, juce::MidiMessage::noteOff (1, 69) },
                                                       { 2880, juce::MidiMessage::noteOn (1, 61, 0.8f) }, { 3480, juce::MidiMessage::noteOff (1, 61) } } }));
    // Five equal steps of 240 cents; the last line, 2/1, is the octave at which the scale repeats.
    ASSERT_TRUE (file ("five.scl").replaceWithText ("! five.scl\n5 equal\n5\n240.0\n480.0\n720.0\n960.0\n2/1\n"));
    // The first seven lines set the size 12, the keys 0 to 127, the middle key 60, and key 69 at
    // 432 Hz. In the mapping the x stands in second place, which is key 61.
    ASSERT_TRUE (file ("a432.kbm").replaceWithText ("12\n0\n127\n60\n69\n432.0\n12\n0\nx\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n"));

    constexpr double rate = 44100.0;
    const auto renderWith = [&] (const juce::StringArray& tuning)
    {
        // Without reverb, whose tail of the note before would pull the pitch.
        auto arguments = juce::StringArray { path ("song.mid"), "-o", path ("out.wav"), "--program", "Dry Bone Keys",
                                             "--set", "reverbMix=0", "--bits", "32f", "--tail", "0.5" };
        arguments.addArray (tuning);
        const auto result = run (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.err;
        return mid (readWav (file ("out.wav")));
    };
    // Returns the error in cents, 0 when the pitch is right. It measures from 0.1 s after the
    // note's start, past the attack.
    const auto pitchAt = [&] (const std::vector<float>& signal, double seconds, double expectedHz)
    {
        const auto hz = signal_analysis::measureFrequency (signal, rate, expectedHz, (size_t) ((seconds + 0.1) * rate), 4410);
        return signal_analysis::centsBetween (hz, expectedHz);
    };

    const auto five = renderWith ({ "--scale", path ("five.scl") });
    ASSERT_FALSE (five.empty());
    // Without a map each key is one step of the scale, counted from key 60. Key 63 is therefore
    // step 3, 720 cents up, and key 69 is step 9, 2160 cents up.
    for (const auto& [seconds, step] : { std::pair { 0.0, 0 }, std::pair { 1.0, 3 }, std::pair { 2.0, 9 }, std::pair { 3.0, 1 } })
        EXPECT_NEAR (pitchAt (five, seconds, 261.6256 * std::pow (2.0, 240.0 * step / 1200.0)), 0.0, 0.1) << "step " << step;

    const auto a432 = renderWith ({ "--keymap", path ("a432.kbm") });
    ASSERT_FALSE (a432.empty());
    // Key 61, at 3 s, is left out, because the map gives it no pitch to measure.
    for (const auto& [seconds, note] : { std::pair { 0.0, 60 }, std::pair { 1.0, 63 }, std::pair { 2.0, 69 } })
        EXPECT_NEAR (pitchAt (a432, seconds, 432.0 * std::pow (2.0, (note - 69) / 12.0)), 0.0, 0.1) << "note " << note;

    // The silent key adds nothing: from 3 s on only the earlier notes' tails
    // sound, exactly as in a render without that note.
    ASSERT_TRUE (writeMidiFile (file ("three.mid"), { { { 0, juce::MidiMessage::noteOn (1, 60, 0.8f) }, { 600, juce::MidiMessage::noteOff (1, 60) },
                                                        { 960, juce::MidiMessage::noteOn (1, 63, 0.8f) }, { 1560, juce::MidiMessage::noteOff (1, 63) },
                                                        { 1920, juce::MidiMessage::noteOn (1, 69, 0.8f) }, { 2520, juce::MidiMessage::noteOff (1, 69) },
                                                        { 3480, juce::MidiMessage::controllerEvent (1, 20, 0) } } }));
    // The controller event at tick 3480 in this song stands where the silent key's release was.
    // Both songs thus end at the same tick, and the renders have the same length.
    const auto result = run ({ path ("three.mid"), "-o", path ("three.wav"), "--program", "Dry Bone Keys", "--set", "reverbMix=0", "--bits", "32f",
                               "--tail", "0.5", "--keymap", path ("a432.kbm") });
    ASSERT_EQ (result.exitCode, 0) << result.err;
    // Equal to the bit: a silent key must not even take a voice in a way that changes the sound of
    // the others.
    EXPECT_EQ (mid (readWav (file ("three.wav"))), a432);
}

TEST_F (RenderCli, EachKeyOfAMapSoundsAtTheFrequencyItsDegreeHas)
{
    // Every key of a case that sounds within the bars' reach, a second
    // apart, measured a tenth of a second after it starts.
    constexpr double rate = 44100.0;

    for (const auto& mapCase : veldtone::testing::keyboardMapCases())
    {
        SCOPED_TRACE (mapCase.what);
        // The keys that are really played, in order. Key i of this list starts at i seconds, which
        // the measurement below relies on.
        std::vector<veldtone::testing::KeyFrequency> keys;
        MidiTrack track;

        for (const auto& key : mapCase.keys)
        {
            if (key.hz < 100.0 || key.hz > 1600.0)
                continue;

            // Counted from the keys kept so far, not from the case's full list, so a skipped key
            // leaves no gap in the song.
            const auto tick = 960 * (int) keys.size();
            track.push_back ({ tick, juce::MidiMessage::noteOn (1, key.key, 0.8f) });
            track.push_back ({ tick + 600, juce::MidiMessage::noteOff (1, key.key) });
            keys.push_back (key);
        }

        ASSERT_TRUE (writeMidiFile (file ("keys.mid"), { track }));
        // Each case writes over the map, the song and the output of the one before.
        ASSERT_TRUE (file ("case.kbm").replaceWithText (mapCase.map));
        auto arguments = juce::StringArray { path ("keys.mid"), "-o", path ("out.wav"), "--program", "Dry Bone Keys",
                                             "--set", "reverbMix=0", "--bits", "32f", "--tail", "0.5",
                                             "--keymap", path ("case.kbm") };

        // A case without a scale leaves the option out, so the map is then applied to the
        // program's own tuning.
        if (mapCase.scale != nullptr)
        {
            ASSERT_TRUE (file ("case.scl").replaceWithText (mapCase.scale));
            arguments.addArray ({ "--scale", path ("case.scl") });
        }

        const auto result = run (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.err;

        // After a failed render the output of the previous case may still be there, and measuring
        // it would only add misleading errors.
        if (result.exitCode != 0)
            continue;

        const auto signal = mid (readWav (file ("out.wav")));

        for (size_t i = 0; i < keys.size(); ++i)
        {
            const auto hz = signal_analysis::measureFrequency (signal, rate, keys[i].hz, (size_t) (((double) i + 0.1) * rate), 4410);
            const auto error = signal_analysis::centsBetween (hz, keys[i].hz);
            // Printed for passing keys too, so a slow loss of accuracy can be seen before it
            // reaches the limit of 0.1 cents.
            std::printf ("%s, key %d: %.3f Hz expected, %+.5f cents\n", mapCase.what, keys[i].key, keys[i].hz, error);
            EXPECT_NEAR (error, 0.0, 0.1) << "key " << keys[i].key << ": " << hz << " Hz, " << keys[i].hz << " Hz expected";
        }
    }
}

TEST_F (RenderCli, SetParametersComeAfterTheStateAndTheProgram)
{
    const auto song = simpleSong();
    // This state differs from the expected result in both program and delay, so a setting applied
    // in the wrong order would be heard.
    saveState (file ("echo.state"), 3, 318.0f);
    saveState (file ("dry.state"), 1, 0.0f);

    // Each call writes over out.wav, so the samples are returned and not the file.
    const auto renderWith = [&] (const juce::StringArray& options)
    {
        auto arguments = juce::StringArray { song, "-o", path ("out.wav"), "--bits", "32f", "--tail", "1" };
        arguments.addArray (options);
        const auto result = run (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.err;
        return mid (readWav (file ("out.wav")));
    };

    // Program 1 over a state with echoes, its delay then set to 0 by name:
    // the same sound as a saved state of program 1 without delay.
    const auto set = renderWith ({ "--state", path ("echo.state"), "--program", "1", "--set", "delayTime=0" });
    const auto saved = renderWith ({ "--state", path ("dry.state") });
    // If all renders failed, the results would be empty and equal; this rules that out.
    ASSERT_FALSE (set.empty());
    EXPECT_EQ (set, saved);
    // The counterpart without the setting must differ, which shows that the delay can be heard in
    // this song and that the equality above means something.
    EXPECT_NE (renderWith ({ "--state", path ("echo.state"), "--program", "1" }), saved);

    // The last of several settings of one name wins.
    EXPECT_EQ (renderWith ({ "--state", path ("echo.state"), "--program", "1", "--set", "delayTime=500", "--set=delayTime=0" }), saved);

    // A parameter is also found by the name hosts show, in any case, with
    // its spaces as written.
    for (const auto* setting : { "Delay Time=0", "delay time=0", "DELAYTIME=0", " Delay Time = 0" })
        EXPECT_EQ (renderWith ({ "--state", path ("echo.state"), "--program", "1", "--set", setting }), saved) << setting;
}

TEST_F (RenderCli, ASongsProgramChangesPlayAfterTheStartUnlessIgnored)
{
    // 960 ticks a second: program 1 at the start, a note at 0.5 s.
    const MidiTrack note { { 480, juce::MidiMessage::noteOn (1, 69, 0.8f) }, { 768, juce::MidiMessage::noteOff (1, 69) } };
    // The same note with a program change before it at tick 0. The change is on channel 3 and the
    // note on channel 1, so it has to take effect for the whole instrument.
    auto withProgram = note;
    withProgram.insert (withProgram.begin(), { 0, juce::MidiMessage::programChange (3, 1) });
    ASSERT_TRUE (writeMidiFile (file ("plain.mid"), { note }));
    ASSERT_TRUE (writeMidiFile (file ("program.mid"), { withProgram }));

    // Takes the song by name, since here the song varies as well as the options.
    const auto renderWith = [&] (const char* song, const juce::StringArray& options)
    {
        auto arguments = juce::StringArray { path (song), "-o", path ("out.wav"), "--bits", "32f", "--tail", "1" };
        arguments.addArray (options);
        const auto result = run (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.err;
        return mid (readWav (file ("out.wav")));
    };

    // The command line chooses program 4 and the song then asks for program 1 at its start; the
    // song is expected to win.
    const auto changed = renderWith ("program.mid", { "--program", "4" });
    const auto asProgram1 = renderWith ("plain.mid", { "--program", "1" });
    const auto asProgram4 = renderWith ("plain.mid", { "--program", "4" });
    // std::equal below is told only where the second range begins, so the lengths have to be the
    // same beforehand.
    ASSERT_EQ (changed.size(), asProgram1.size());
    ASSERT_FALSE (changed.empty());

    // Once the glides from program 4 to program 1 are over, before the
    // note, the song sounds as program 1 does.
    const auto noteStart = (size_t) std::llround (0.5 * 44100.0);
    // The comparison starts at sample 22,050, where the note begins. It is exact, so nothing of
    // program 4 may be left by then.
    EXPECT_TRUE (std::equal (changed.begin() + (long) noteStart, changed.end(), asProgram1.begin() + (long) noteStart));
    // Proves that the two programs can be told apart by this note at all.
    EXPECT_NE (changed, asProgram4);

    // With the song's changes ignored, the whole render has to equal program 4, from its first
    // sample and not just from the note on.
    EXPECT_EQ (renderWith ("program.mid", { "--program", "4", "--ignore-program-changes" }), asProgram4);
}

} // namespace
} // namespace RenderCliTest
