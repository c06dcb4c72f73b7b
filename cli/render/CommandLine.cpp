/*
 * Reads the renderer's arguments, then plays a MIDI file through the instrument into a WAV output.
 * The entry point that takes argv checks the text encoding, parseCommandLine fills a
 * RenderRequest, and render carries it out. Within render the order matters: the song and options
 * are checked first, then the processor takes the state, program, tuning and single parameters in
 * that order, and the output is opened only once all of these are accepted. Errors become one line
 * on stderr and an exit code. The signal handler shares two globals with InterruptCleanup and
 * ProgressBar, which keep them up to date while a render runs.
 */
#include "cli/render/CommandLine.h"

#include "engine/TextDecoding.h"
#include "processor/VeldtoneAudioProcessor.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <csignal>
#include <pthread.h>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veldtone::render
{

namespace
{
constexpr const char* programName = "veldtone-render";

// A failed write or commit also ends with 1. An output that would overwrite the MIDI file gives 2,
// even when only render finds it out, because the command itself has to change.
enum ExitCode
{
    exitOk = 0,
    exitBadInput = 1,
    exitBadCommandLine = 2
};

// Flushing at once makes the line appear even where the stream is buffered, as stdout is when it
// goes to a pipe.
void printLine (FILE* stream, const juce::String& text)
{
    std::fputs ((text + "\n").toRawUTF8(), stream);
    std::fflush (stream);
}

// Hands the code back so that a caller can report and leave in one statement. Each CR and each LF
// becomes a space, so a CR LF pair turns into two.
int fail (int code, const juce::String& message)
{
    // One line, whatever the message carries.
    printLine (stderr, juce::String (programName) + ": " + message.replaceCharacters ("\r\n", "  "));
    return code;
}

//==============================================================================
bool parseWholeNumber (const juce::String& text, juce::int64 minimum, juce::int64 maximum, juce::int64& value)
{
    // Nine digits at most keep the number below 2^31, so callers can cast it to int. Signs, spaces
    // and decimal points are refused, and leading zeros count towards the nine.
    if (text.isEmpty() || text.length() > 9 || ! text.containsOnly ("0123456789"))
        return false;

    // The value is stored before the range is checked, so it means something only when the result
    // is true.
    value = text.getLargeIntValue();
    return value >= minimum && value <= maximum;
}

// Takes plain decimals only: "5", "5." and ".5" pass, while signs, exponents, "inf" and "nan" fail
// on their characters. Unlike parseWholeNumber it ignores spaces around the number.
bool parseSeconds (const juce::String& text, double minimum, double maximum, double& value)
{
    const auto t = text.trim();

    // The first and last dot are at the same place when there is one dot or none, so "1.2.3" is
    // refused here.
    if (t.isEmpty() || ! t.containsOnly ("0123456789.") || t.indexOfChar ('.') != t.lastIndexOfChar ('.') || t == ".")
        return false;

    value = t.getDoubleValue();
    return value >= minimum && value <= maximum;
}

/** "77 h 40 min 38 s", "3 min 5 s", "12.5 s". */
juce::String describeDuration (double seconds)
{
    if (seconds < 60.0)
        return juce::String (seconds, 1) + " s";

    // Fractions of a second are dropped from a minute upwards: 185.9 becomes 185, shown as "3 min
    // 5 s".
    const auto whole = (juce::int64) seconds;
    // 279638 s gives 77 whole hours, 4660 whole minutes of which 40 are left after the hours, and
    // 38 s. Minutes are shown even when they are 0, as in "1 h 0 min 0 s".
    const auto hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    return (hours > 0 ? juce::String (hours) + " h " : juce::String()) + juce::String (minutes) + " min "
           + juce::String (rest) + " s";
}

/** The nine parameters, each by its ID and its name as hosts show it, with
    their ranges, for the usage text and errors. */
juce::String describeParameters()
{
    juce::StringArray names;

    for (const auto& info : veldtone::parameterTable)
        names.add (juce::String (info.id) + " or " + juce::String (info.name).quoted() + " (" + juce::String (info.minimum)
                   + " to " + juce::String (info.maximum) + ")");

    return names.joinIntoString (", ");
}

/** The nine parameters as lines of the usage text: ID, name, range. */
juce::String listParameters (const juce::String& indent)
{
    juce::String lines;

    // The column widths are minimums: a longer ID or name is not cut but pushes the rest of its
    // line to the right.
    for (const auto& info : veldtone::parameterTable)
        lines << indent << juce::String (info.id).paddedRight (' ', 21) << juce::String (info.name).quoted().paddedRight (' ', 24)
              << juce::String (info.minimum) << " to " << juce::String (info.maximum) << "\n";

    return lines;
}

/** "NAME=VALUE" with a parameter's ID or its name as hosts show it (in any
    case, its spaces as written) and a number inside its range. */
juce::Result parseParameterSetting (const juce::String& text, std::pair<juce::String, float>& setting)
{
    // The split is at the first "=", and both sides are trimmed, so "reverbMix = 0" works. A
    // second "=" stays in the value and fails as a number.
    const auto name = text.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto valueText = text.fromFirstOccurrenceOf ("=", false, false).trim();
    const auto usage = "; the names are " + describeParameters();

    const auto* info = std::find_if (veldtone::parameterTable.begin(), veldtone::parameterTable.end(),
                                     [&] (const veldtone::ParameterInfo& p)
                                     { return name.equalsIgnoreCase (p.id) || name.equalsIgnoreCase (p.name); });

    // The test for "=" is needed besides the name: without one the whole text counts as the name,
    // so a bare "reverbMix" would match a parameter.
    if (! text.containsChar ('=') || info == veldtone::parameterTable.end())
        return juce::Result::fail ("--set takes NAME=VALUE with a parameter's name, not " + text.quoted() + usage);

    const auto utf8 = valueText.toStdString();
    char* end = nullptr;
    // An empty text never reaches strtod and leaves end null, which is why the check below tests
    // for empty before it compares end.
    const auto value = utf8.empty() ? 0.0 : std::strtod (utf8.c_str(), &end);

    // The whole text has to be used up, so "0.5x" fails. strtod also reads "inf" and "nan", and a
    // NaN would pass both range comparisons, since each is false for it; isfinite stops it.
    if (utf8.empty() || end != utf8.c_str() + utf8.size() || ! std::isfinite (value) || value < info->minimum
        || value > info->maximum)
        return juce::Result::fail ("--set " + name + " takes a number from " + juce::String (info->minimum) + " to "
                                   + juce::String (info->maximum) + ", not " + valueText.quoted() + usage);

    // The table's ID is stored whichever spelling was typed, because the value is later set by ID.
    setting = { info->id, (float) value };
    return juce::Result::ok();
}

//==============================================================================
/** What the signal handler cleans up: the temporary output file while it has
    a name, and the progress bar's line while it is open. */
char pendingOutputPath[4096] = {};
// A volatile sig_atomic_t is a type that a signal handler may read while the interrupted code is
// writing it.
volatile std::sig_atomic_t progressLineOpen = 0;

// Only write, unlink and _exit are called, since a handler may interrupt stdio or the allocator
// halfway and must not enter them again. _exit also skips destructors. The status follows the
// shell convention: SIGINT, number 2, ends with 130.
extern "C" void removePendingOutputAndExit (int signalNumber)
{
    // The "!" uses the result of write, which a cast to void alone does not do for GCC's
    // unused-result warning.
    if (progressLineOpen != 0)
        (void) ! ::write (STDERR_FILENO, "\n", 1);

    if (pendingOutputPath[0] != 0)
        ::unlink (pendingOutputPath);

    ::_exit (128 + signalNumber);
}

/** Holds back the interrupt signals while the temporary file is created and
    its clean-up installed, or while it is put in place, so that no interrupt
    can fall in between. */
struct InterruptsHeldBack
{
    // A signal that arrives while blocked stays pending and is delivered once the mask is
    // restored. The mask belongs to the calling thread, so the object has to be destroyed on the
    // thread that made it.
    InterruptsHeldBack()
    {
        sigset_t signals;
        sigemptyset (&signals);

        for (auto signalNumber : { SIGINT, SIGTERM, SIGHUP })
            sigaddset (&signals, signalNumber);

        pthread_sigmask (SIG_BLOCK, &signals, &previous);
    }

    // Puts back the earlier mask instead of unblocking the three signals, so one that was blocked
    // before stays blocked.
    ~InterruptsHeldBack() { pthread_sigmask (SIG_SETMASK, &previous, nullptr); }

    sigset_t previous;
};

// Ties the signal handler to one output. The path and the handlers belong to the whole process, so
// only one of these may exist at a time, and it has to be made after the output is open, because
// it copies the path then.
struct InterruptCleanup
{
    explicit InterruptCleanup (const WavOutput& output)
    {
        const auto& path = output.getNamedTemporaryPath();

        // The path is copied only if it fits with its terminator, at most 4095 bytes. Otherwise
        // the array stays empty and the handler removes nothing.
        if (path.size() < sizeof (pendingOutputPath))
            std::memcpy (pendingOutputPath, path.c_str(), path.size() + 1);

        // Installed after the copy, so the handler cannot see half a path. This happens for an
        // empty path too, as the handler still has to end an open progress line.
        for (auto signalNumber : { SIGINT, SIGTERM, SIGHUP })
            std::signal (signalNumber, removePendingOutputAndExit);
    }

    ~InterruptCleanup()
    {
        // The reverse of the constructor's order: the handler is taken out before the path it
        // reads is cleared. The signals go back to their default action, not to an earlier
        // handler.
        for (auto signalNumber : { SIGINT, SIGTERM, SIGHUP })
            std::signal (signalNumber, SIG_DFL);

        pendingOutputPath[0] = 0;
    }
};

//==============================================================================
/** A one-line bar on stderr, redrawn at most ten times a second, as wide as
    the terminal allows (it is asked at every redraw, so the bar follows a
    window that is resized). */
class ProgressBar
{
public:
    explicit ProgressBar (double rate) : sampleRate (rate) {}

    void update (juce::int64 done, juce::int64 expected)
    {
        const auto now = std::chrono::steady_clock::now();

        // The first call draws at once, whatever lastDraw holds. Later calls within 100 ms of the
        // last drawing return without touching the terminal.
        if (drawn && now - lastDraw < std::chrono::milliseconds (100))
            return;

        draw (done, expected, false);
        lastDraw = now;
    }

    /** The full bar after a complete render; after a failed one only the
        line ends, so the error message starts on its own line. */
    void finish (juce::int64 done, bool complete)
    {
        // Passing done as the expected length makes the bar exactly full even when the estimate
        // was longer. If nothing was ever drawn, nothing is written here either.
        if (drawn && complete)
            draw (done, done, true);
        else if (drawn)
            std::fputs ("\n", stderr);

        progressLineOpen = 0;
    }

private:
    static int terminalColumns()
    {
        winsize size {};

        if (::ioctl (STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
            return size.ws_col;

        // Used when stderr is not a terminal or the terminal reports 0 columns.
        return 80;
    }

    void draw (juce::int64 done, juce::int64 expected, bool complete)
    {
        // Until the render is complete the fraction stops at 0.99, so a render that outlasts its
        // estimate does not show 100% early. An expected length of 0 cannot be divided by and
        // counts as full.
        const auto fraction = expected > 0 ? juce::jlimit (0.0, complete ? 1.0 : 0.99, (double) done / (double) expected)
                                           : 1.0;
        // 441000 of 882000 samples at 44100 Hz gives " 50%  10.0 s", 12 characters.
        const auto figures = juce::String ((int) (fraction * 100.0)).paddedLeft (' ', 3) + "%  "
                             + juce::String ((double) done / sampleRate, 1) + " s";

        // The line stays one column short of the edge: a character in the
        // last column makes some terminals wrap at once.
        const auto room = terminalColumns() - 1;
        // The 3 stands for the two brackets and the space after them. With 12 characters of
        // figures, 80 columns leave 64 and the bar takes its maximum of 32; 20 columns leave 4,
        // the narrowest bar drawn; 19 columns show the figures alone.
        const auto width = juce::jmin (32, room - figures.length() - 3);
        juce::String line;

        if (width >= 4)
        {
            const auto filled = (int) (fraction * width);
            line = "[" + juce::String::repeatedString ("#", filled) + juce::String::repeatedString (".", width - filled) + "] "
                   + figures;
        }
        else
        {
            line = figures.substring (0, juce::jmax (0, room));
        }

        // Spaces over what a longer line before left behind. The line counts
        // as open before it is written, so that an interrupt that comes while
        // it is written (or just after) still ends it.
        const auto padding = juce::jmax (0, juce::jmin (room, lastLength) - line.length());
        progressLineOpen = 1;
        // The carriage return without a line feed makes each drawing overwrite the one before it.
        std::fputs (("\r" + line + juce::String::repeatedString (" ", padding)).toRawUTF8(), stderr);
        lastLength = line.length();

        if (complete)
            std::fputs ("\n", stderr);

        std::fflush (stderr);
        drawn = true;
        // Cleared only after the line end has been written, so the handler does not take an open
        // line for a finished one.
        progressLineOpen = complete ? 0 : 1;
    }

    double sampleRate;
    bool drawn = false;
    // Length of the last line without its padding: blanks leave nothing to wipe out at the next
    // drawing.
    int lastLength = 0;
    std::chrono::steady_clock::time_point lastDraw;
};

/** Whether the two paths name the same existing file. */
bool sameFile (const juce::String& a, const juce::String& b)
{
    // Device and inode identify a file whatever its path looks like, so links and other spellings
    // are recognised. If either stat fails, as for an output that does not exist yet, the files
    // count as different.
    struct stat first, second;
    return ::stat (a.toRawUTF8(), &first) == 0 && ::stat (b.toRawUTF8(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

//==============================================================================
int render (const RenderRequest& request)
{
    MidiSong song;

    if (auto result = loadMidiSong (request.midiFile, song); result.failed())
        return fail (exitBadInput, result.getErrorMessage());

    // Done before the length is measured, so that the length check and the render see the same
    // events.
    if (request.ignoreProgramChanges)
        song.events.erase (std::remove_if (song.events.begin(), song.events.end(),
                                           [] (const juce::MidiMessage& m) { return m.isProgramChange(); }),
                           song.events.end());

    // Refusing here, before the instrument is built or an output opened, leaves no file behind.
    if (const auto longest = longestRenderSeconds (song, request.settings); longest > request.maximumSeconds)
        return fail (exitBadInput, "the render would last up to " + describeDuration (longest) + " ("
                                       + juce::String (longest, 1) + " s, the song "
                                       + describeDuration (song.lastEventSeconds()) + " and its tail), longer than "
                                       "--max-length allows (" + juce::String (request.maximumSeconds, 1)
                                       + " s); give a larger --max-length to render it");

    // parseCommandLine has compared the two paths as text; this also catches a link to the MIDI
    // file.
    if (request.outputPath != "-" && sameFile (request.outputPath, request.midiFile.getFullPathName()))
        return fail (exitBadCommandLine, "the output would overwrite the MIDI file "
                                             + request.midiFile.getFullPathName().quoted());

    // -1 means that no program was asked for; 0 is a real program, hence the test for >= 0 further
    // down.
    int program = -1;

    if (request.program.isNotEmpty())
    {
        program = findFactoryProgram (request.program);

        if (program < 0)
            return fail (exitBadInput, "unknown program " + request.program.quoted() + "; the programs are "
                                           + describeFactoryPrograms());
    }

    juce::MemoryBlock state;

    if (request.stateFile != juce::File())
        if (auto result = loadStateFile (request.stateFile, state); result.failed())
            return fail (exitBadInput, result.getErrorMessage());

    std::unique_ptr<VeldtoneAudioProcessor> processor;

    try
    {
        processor = std::make_unique<VeldtoneAudioProcessor>();
    }
    catch (const std::exception& e)
    {
        return fail (exitBadInput, juce::String ("cannot load the instrument: ") + e.what());
    }

    // The state first, so that a program asked for on the command line is
    // what plays even when the state carries another one.
    if (state.getSize() > 0)
        processor->setStateInformation (state.getData(), (int) state.getSize());

    if (program >= 0)
        processor->applyFactoryPreset (program);

    // Tuning files replace the state's scale or map, each on its own.
    if (request.scaleFile != juce::File() || request.keymapFile != juce::File())
    {
        // Starting from the processor's current files keeps the half that is not replaced. When
        // both are given they go in with one setTuningFiles call, so a new scale is never combined
        // with the old map.
        auto files = processor->getTuningFiles();

        for (const auto& [file, isMap] : { std::pair { request.scaleFile, false }, std::pair { request.keymapFile, true } })
        {
            if (file == juce::File())
                continue;

            // An empty error means success; the flag and the file name are changed only after the
            // text has been read.
            if (const auto error = veldtone::readTuningFile (file, isMap ? files.keyboardMapText : files.scaleText);
                error.isNotEmpty())
                return fail (exitBadInput, error);

            (isMap ? files.hasKeyboardMap : files.hasScale) = true;
            (isMap ? files.keyboardMapFileName : files.scaleFileName) = file.getFileName();
        }

        if (const auto error = processor->setTuningFiles (files); error.isNotEmpty())
            return fail (exitBadInput, error);
    }

    // Applied after the state and the program so that --set wins over both. The list keeps the
    // order of the command line, so the last setting of a parameter counts.
    for (const auto& [id, value] : request.parameterValues)
        VeldtoneAudioProcessor::setParameterValue (processor->parameterState, id, value);

    // Declared before cleanup, so it is destroyed after it: the handlers are gone before the
    // output they refer to.
    std::unique_ptr<WavOutput> output;
    std::unique_ptr<InterruptCleanup> cleanup;

    {
        // The block ends as soon as the handlers are in place, so a signal held back until then
        // finds the path it has to remove.
        const InterruptsHeldBack heldBack;

        if (auto result = WavOutput::open (request.outputPath, request.settings.sampleRate, 2, request.format, output);
            result.failed())
            return fail (exitBadInput, result.getErrorMessage());

        cleanup = std::make_unique<InterruptCleanup> (*output);
    }

    // A bar only where someone is watching, and only for renders that take
    // some time to play.
    const auto rate = request.settings.sampleRate;
    // Decides only whether a bar is shown: a last event at 10 s with a tail of 2 s gives 12 s. The
    // bar's own figures come from renderSong's callback.
    const auto expectedSeconds = song.lastEventSeconds()
                                 + request.settings.tailSeconds.value_or (processor->getTailLengthSeconds());
    std::unique_ptr<ProgressBar> bar;

    if (::isatty (STDERR_FILENO) == 1 && expectedSeconds > 1.0)
        bar = std::make_unique<ProgressBar> (rate);

    // Gives the number of samples rendered, or a negative number on failure. The write callback
    // passes on whether the output took each block.
    const auto written = renderSong (
        *processor,
        song,
        request.settings,
        [&output] (const juce::AudioBuffer<float>& audio, int numSamples) { return output->write (audio, numSamples); },
        [&bar] (juce::int64 done, juce::int64 expected)
        {
            if (bar != nullptr)
                bar->update (done, expected);
        });

    if (bar != nullptr)
        bar->finish (written, written >= 0);

    // Returning here skips commit, the step that puts the finished file in place.
    if (written < 0)
        return fail (exitBadInput, (request.outputPath == "-" ? juce::String ("cannot write to standard output")
                                                               : "cannot write " + request.outputPath.quoted())
                                       + ": the disk refused the data");

    // The rename into place is not interrupted; copying into a stream,
    // which may wait for a slow reader, can be.
    std::optional<InterruptsHeldBack> heldBack;

    // The optional lets the hold begin under a condition yet last to the end of the function. An
    // object declared inside the if would release the signals before commit runs.
    if (output->replacesAFile())
        heldBack.emplace();

    if (auto result = output->commit(); result.failed())
        return fail (exitBadInput, result.getErrorMessage());

    return exitOk;
}
} // namespace

//==============================================================================
juce::String usageText()
{
    // The version macro has to be a string literal, as it is joined to its neighbours at compile
    // time. Programs and parameters are listed from their tables, but the options, ranges and
    // defaults are typed by hand and must change together with parseCommandLine.
    return juce::String (programName) + " " VELDTONE_VERSION_STRING "\n"
           "Plays a Standard MIDI File through the Veldtone instrument and writes a WAV file.\n"
           "\n"
           "usage: veldtone-render SONG.mid -o OUT.wav [options]\n"
           "\n"
           "  -o, --output FILE     the WAV file to write, replaced only when the render is\n"
           "                        complete (a link's target is replaced, a device or FIFO\n"
           "                        is written into); - writes it to standard output\n"
           "  --program NAME|INDEX  a factory program, by name or by index:\n"
           "                        " + describeFactoryPrograms() + "\n"
           "  --state FILE          a state saved by a host or the standalone window\n"
           "                        (applied before --program)\n"
           "  --scale FILE.scl      a Scala scale (without --keymap: note 60 is its degree 0\n"
           "                        at 261.6256 Hz, the period repeating up and down)\n"
           "  --keymap FILE.kbm     a Scala keyboard map (without --scale: 12 equal steps)\n"
           "  --set NAME=VALUE      a parameter for this render, after --state and --program;\n"
           "                        repeatable. NAME is an ID or the name hosts show, in any\n"
           "                        case: --set reverbMix=0 or --set \"Reverb Mix=0\".\n"
           + listParameters ("                          ") +
           "  --ignore-program-changes\n"
           "                        keep what --state, --program and --set chose for the\n"
           "                        whole song; without it, the song's program changes 0 to 6\n"
           "                        choose those factory programs where they come\n"
           "  --rate HZ             sample rate, 8000 to 384000 (default 44100)\n"
           "  --block N             samples per processing block, 1 to 65536 (default 512)\n"
           "  --tail SECONDS        audio after the last MIDI event (default: until the\n"
           "                        sound has died away below -90 dBFS, at most 60 s)\n"
           "  --bits 16|24|32f      16- or 24-bit integer or 32-bit float samples (default 24)\n"
           "  --max-length SECONDS  refuse a render that could last longer (default 3600,\n"
           "                        an hour); without --tail, the tail counts as 60 s\n"
           "  -h, --help            show this text\n"
           "  --version             show the version\n"
           "\n"
           "All tracks and channels of a format 0 or 1 file are played, with its tempo map.\n"
           "Format 2 files (independent patterns) are not played, nor are files without\n"
           "tracks or without a note-on, with a time division of 0, or with SMPTE timing\n"
           "other than 24, 25, 29.97 (drop-frame) or 30 frames a second.\n"
           "\n"
           "A progress bar is shown on a terminal for renders longer than a second.\n";
}

// Options and the input may come in any order. A repeated option replaces its earlier value,
// except --set, which adds up. Checks that need the whole line follow the loop. After a failure
// the request may be partly filled and should not be used.
juce::Result parseCommandLine (const juce::StringArray& arguments, RenderRequest& request)
{
    request = {};
    juce::StringArray inputs;
    bool haveOutput = false;

    for (int i = 0; i < arguments.size(); ++i)
    {
        auto argument = arguments[i];
        juce::String value;
        bool hasInlineValue = false;

        // Splitting at the first "=" turns "--set=reverbMix=0" into "--set" and "reverbMix=0".
        // Short options are not split, so "-o=x" ends as an unknown option.
        if (argument.startsWith ("--") && argument.containsChar ('='))
        {
            value = argument.fromFirstOccurrenceOf ("=", false, false);
            argument = argument.upToFirstOccurrenceOf ("=", false, false);
            hasInlineValue = true;
        }

        // Moves i past a value taken from the next argument, so the loop does not read it again.
        // That argument is taken even if it starts with a dash, which "-o -" relies on. An empty
        // value, as in "--rate=", is refused.
        const auto takeValue = [&] (juce::String& out) -> juce::Result
        {
            if (hasInlineValue)
                out = value;
            else if (i + 1 < arguments.size())
                out = arguments[++i];
            else
                return juce::Result::fail ("option " + argument + " needs a value");

            return out.isNotEmpty() ? juce::Result::ok() : juce::Result::fail ("option " + argument + " needs a value");
        };

        if (argument == "-h" || argument == "--help")
        {
            // Parsing goes on, so a mistake elsewhere on the line is still reported instead of the
            // help.
            request.showHelp = true;
            continue;
        }

        if (argument == "--version")
        {
            request.showVersion = true;
            continue;
        }

        if (argument == "--ignore-program-changes")
        {
            request.ignoreProgramChanges = true;
            continue;
        }

        // An option with a value has to be named both here and in the chain below: left out here
        // it is reported as unknown, left out below its value is dropped without a message.
        if (argument == "-o" || argument == "--output" || argument == "--program" || argument == "--state"
            || argument == "--rate" || argument == "--block" || argument == "--tail" || argument == "--bits"
            || argument == "--max-length" || argument == "--scale" || argument == "--keymap" || argument == "--set")
        {
            juce::String text;

            if (auto result = takeValue (text); result.failed())
                return result;

            if (argument == "-o" || argument == "--output")
            {
                // "-" stays as typed because render compares against it; other names become full
                // paths, so they can be compared with the MIDI file's.
                request.outputPath = text == "-" ? text : juce::File::getCurrentWorkingDirectory().getChildFile (text).getFullPathName();
                haveOutput = true;
            }
            else if (argument == "--program")
            {
                request.program = text;
            }
            else if (argument == "--state")
            {
                request.stateFile = juce::File::getCurrentWorkingDirectory().getChildFile (text);
            }
            else if (argument == "--scale" || argument == "--keymap")
            {
                (argument == "--scale" ? request.scaleFile : request.keymapFile) = juce::File::getCurrentWorkingDirectory().getChildFile (text);
            }
            else if (argument == "--set")
            {
                std::pair<juce::String, float> setting;

                if (auto result = parseParameterSetting (text, setting); result.failed())
                    return result;

                request.parameterValues.push_back (setting);
            }
            else if (argument == "--rate")
            {
                juce::int64 rate = 0;

                if (! parseWholeNumber (text, 8000, 384000, rate))
                    return juce::Result::fail ("--rate takes a whole number of Hz from 8000 to 384000, not " + text.quoted());

                request.settings.sampleRate = (double) rate;
            }
            else if (argument == "--block")
            {
                juce::int64 block = 0;

                if (! parseWholeNumber (text, 1, 65536, block))
                    return juce::Result::fail ("--block takes a whole number of samples from 1 to 65536, not " + text.quoted());

                request.settings.blockSize = (int) block;
            }
            else if (argument == "--tail")
            {
                double seconds = 0.0;

                if (! parseSeconds (text, 0.0, 3600.0, seconds))
                    return juce::Result::fail ("--tail takes a number of seconds from 0 to 3600, not " + text.quoted());

                // Setting 0 differs from leaving the option out: without it the tail is not fixed
                // beforehand.
                request.settings.tailSeconds = seconds;
            }
            else if (argument == "--max-length")
            {
                double seconds = 0.0;

                if (! parseSeconds (text, 1.0, 1.0e6, seconds))
                    return juce::Result::fail ("--max-length takes a number of seconds from 1 to 1000000, not " + text.quoted());

                request.maximumSeconds = seconds;
            }
            else if (argument == "--bits")
            {
                if (text == "16")
                    request.format = SampleFormat::int16;
                else if (text == "24")
                    request.format = SampleFormat::int24;
                else if (text == "32f")
                    request.format = SampleFormat::float32;
                else
                    return juce::Result::fail ("--bits takes 16, 24 or 32f, not " + text.quoted());
            }

            continue;
        }

        // A lone "-" goes on as a file name. There is no "--" to end the options, so a file whose
        // name starts with a dash has to be given as "./-song.mid".
        if (argument.startsWith ("-") && argument != "-")
            return juce::Result::fail ("unknown option " + argument.quoted() + " (see --help)");

        inputs.add (argument);
    }

    // Help and version need no files, so they leave before the checks for missing ones.
    if (request.showHelp || request.showVersion)
        return juce::Result::ok();

    if (inputs.isEmpty())
        return juce::Result::fail ("no MIDI file given (see --help)");

    if (inputs.size() > 1)
        return juce::Result::fail ("one MIDI file at a time, not " + juce::String (inputs.size()) + " (see --help)");

    if (! haveOutput)
        return juce::Result::fail ("no output file given: add -o OUT.wav (see --help)");

    request.midiFile = juce::File::getCurrentWorkingDirectory().getChildFile (inputs[0]);

    // Compares text only and needs no file to exist; render repeats the check on the files
    // themselves.
    if (request.outputPath == request.midiFile.getFullPathName())
        return juce::Result::fail ("the output would overwrite the MIDI file " + request.midiFile.getFullPathName().quoted());

    return juce::Result::ok();
}

// Help wins if both help and version are asked for. These two go to stdout, while errors and the
// progress bar use stderr, so a WAV file written to standard output is not mixed with messages.
int runCommandLine (const juce::StringArray& arguments)
{
    RenderRequest request;

    if (auto result = parseCommandLine (arguments, request); result.failed())
        return fail (exitBadCommandLine, result.getErrorMessage());

    if (request.showHelp)
    {
        std::fputs (usageText().toRawUTF8(), stdout);
        return exitOk;
    }

    if (request.showVersion)
    {
        printLine (stdout, VELDTONE_VERSION_STRING);
        return exitOk;
    }

    return render (request);
}

int runCommandLine (int argc, const char* const* argv)
{
    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
    {
        // Checked before the conversion, because CharPointer_UTF8 expects valid UTF-8 and does not
        // test it. The number in the message counts from 1, the program's name left out.
        if (! isStrictUtf8 (argv[i]))
            return fail (exitBadCommandLine, "argument " + juce::String (i) + " is not valid UTF-8 text"
                                             " (names of files too must be UTF-8)");

        arguments.add (juce::CharPointer_UTF8 (argv[i]));
    }

    return runCommandLine (arguments);
}

} // namespace veldtone::render
