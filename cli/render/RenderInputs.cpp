#include "cli/render/RenderInputs.h"

#include "engine/TextDecoding.h"
#include "processor/VeldtoneAudioProcessor.h"
#include "processor/XmlTextChecks.h"

#include <algorithm>
#include <cmath>

namespace veldtone::render
{

namespace
{
constexpr juce::uint32 stateMagic = 0x21324356;

// A state block is a few kilobytes; anything far larger is not one, and
// reading it whole would only waste memory.
constexpr juce::int64 maximumStateFileSize = 16 * 1024 * 1024;

juce::Result checkReadableFile (const juce::File& file, const juce::String& what)
{
    const auto path = file.getFullPathName();

    if (! file.exists())
        return juce::Result::fail (what + " " + path.quoted() + " does not exist");

    if (file.isDirectory())
        return juce::Result::fail (what + " " + path.quoted() + " is a directory, not a file");

    return juce::Result::ok();
}
} // namespace

double MidiSong::lastEventSeconds() const
{
    return events.empty() ? 0.0 : events.back().getTimeStamp();
}

namespace
{
/** A file that large is not a song; reading it whole would only waste memory. */
constexpr juce::int64 maximumMidiFileSize = 200 * 1024 * 1024;

/** Turns tick positions into seconds through the file's time division and
    tempo map. Positions must be asked for in non-decreasing order between
    calls to rewind(), which makes a whole track's conversion linear.

    With ticks per quarter note, the tempo map is made of the tempo and time
    signature events of all tracks; at each tick where one of them sits the
    seconds so far are added up, and the last tempo there applies from then
    on (120 a minute before the first). The sums are formed in exactly that
    order, so the times match those of the framework's own conversion to the
    last bit. */
class TickClock
{
public:
    /** SMPTE timing: a fixed number of ticks a second. */
    explicit TickClock (double ticksPerSecond) : smpteSecondsPerTick (1.0 / ticksPerSecond) {}

    TickClock (int ticksPerQuarterNote, const juce::MidiFile& file)
    {
        const auto tickLength = 1.0 / (double) ticksPerQuarterNote;
        initialSecondsPerTick = 0.5 * tickLength;

        struct Mark
        {
            double tick;
            double secondsPerQuarterNote; // < 0 for a time signature
        };

        std::vector<Mark> marks;

        for (int track = 0; track < file.getNumTracks(); ++track)
            for (const auto* holder : *file.getTrack (track))
            {
                const auto& message = holder->message;

                if (message.isTempoMetaEvent())
                    marks.push_back ({ message.getTimeStamp(), message.getTempoSecondsPerQuarterNote() });
                else if (message.isTimeSignatureMetaEvent())
                    marks.push_back ({ message.getTimeStamp(), -1.0 });
            }

        std::stable_sort (marks.begin(), marks.end(), [] (const Mark& a, const Mark& b) { return a.tick < b.tick; });

        double seconds = 0.0, lastTick = 0.0, secondsPerTick = initialSecondsPerTick;

        for (size_t i = 0; i < marks.size();)
        {
            const auto tick = marks[i].tick;
            seconds += (tick - lastTick) * secondsPerTick;
            lastTick = tick;

            for (; i < marks.size() && marks[i].tick == tick; ++i)
                if (marks[i].secondsPerQuarterNote >= 0.0)
                    secondsPerTick = tickLength * marks[i].secondsPerQuarterNote;

            breakpoints.push_back ({ tick, seconds, secondsPerTick });
        }
    }

    void rewind() { next = 0; }

    double secondsAt (double tick)
    {
        if (smpteSecondsPerTick > 0.0)
            return tick * smpteSecondsPerTick;

        // The last breakpoint strictly before the tick applies.
        while (next < breakpoints.size() && breakpoints[next].tick < tick)
            ++next;

        if (next == 0)
            return tick * initialSecondsPerTick;

        const auto& from = breakpoints[next - 1];
        return from.seconds + (tick - from.tick) * from.secondsPerTick;
    }

private:
    struct Breakpoint
    {
        double tick, seconds, secondsPerTick;
    };

    double smpteSecondsPerTick = 0.0;
    double initialSecondsPerTick = 0.0;
    std::vector<Breakpoint> breakpoints;
    size_t next = 0;
};

/** Follows which notes sound, event by event: a note-on struck again on its
    channel with no note-off in between is a restrike, and gets a note-off
    (at the new strike's time) just before it. */
class RestrikeTracker
{
public:
    /** Takes the next event; true when it restrikes a sounding note. */
    bool restrikes (const juce::MidiMessage& message)
    {
        if (! message.isNoteOnOrOff())
            return false;

        const auto* data = message.getRawData();
        auto& isOn = sounding[data[0] & 0x0f][data[1]];
        const auto wasOn = isOn;
        isOn = message.isNoteOn();
        return isOn && wasOn;
    }

    static juce::MidiMessage noteOffBefore (const juce::MidiMessage& restrike)
    {
        return juce::MidiMessage::noteOff (restrike.getChannel(), restrike.getNoteNumber()).withTimeStamp (restrike.getTimeStamp());
    }

private:
    bool sounding[16][256] = {};
};

/** Adds the note-offs for the restrikes among the events. */
void endRestruckNotes (std::vector<juce::MidiMessage>& events)
{
    size_t added = 0;
    RestrikeTracker counting;

    for (const auto& message : events)
        added += counting.restrikes (message) ? 1u : 0u;

    if (added == 0)
        return;

    std::vector<juce::MidiMessage> result;
    result.reserve (events.size() + added);
    RestrikeTracker tracker;

    for (auto& message : events)
    {
        if (tracker.restrikes (message))
            result.push_back (RestrikeTracker::noteOffBefore (message));

        result.push_back (std::move (message));
    }

    events = std::move (result);
}

/** Checks the time division: ticks per quarter note, or SMPTE frames a
    second and ticks per frame. */
juce::Result checkTimeDivision (short timeFormat, const juce::String& name)
{
    if (timeFormat == 0)
        return juce::Result::fail (name + " has a time division of 0 ticks per quarter note");

    if (timeFormat > 0)
        return juce::Result::ok();

    const auto framesPerSecond = -(int) (juce::int8) ((timeFormat >> 8) & 0xff);
    const auto ticksPerFrame = timeFormat & 0xff;

    if (framesPerSecond != 24 && framesPerSecond != 25 && framesPerSecond != 29 && framesPerSecond != 30)
        return juce::Result::fail (name + " has SMPTE timing at " + juce::String (framesPerSecond)
                                   + " frames a second; only 24, 25, 29.97 (drop-frame) and 30 exist");

    if (ticksPerFrame == 0)
        return juce::Result::fail (name + " has SMPTE timing with 0 ticks per frame");

    return juce::Result::ok();
}

TickClock makeClock (short timeFormat, const juce::MidiFile& file)
{
    if (timeFormat > 0)
        return TickClock (timeFormat, file);

    const auto code = -(int) (juce::int8) ((timeFormat >> 8) & 0xff);
    // Code 29 is drop-frame time code, whose frames run at 30000/1001 a second.
    const auto framesPerSecond = code == 29 ? 30000.0 / 1001.0 : (double) code;
    return TickClock (framesPerSecond * (double) (timeFormat & 0xff));
}
} // namespace

juce::Result readMidiSong (const void* data, size_t size, const juce::String& name, MidiSong& song)
{
    song.events.clear();

    juce::MemoryInputStream stream (data, size, false);
    juce::MidiFile midiFile;
    int format = -1;

    // Note-offs for restruck notes are added below, in one pass per track.
    if (! midiFile.readFrom (stream, false, &format))
        return juce::Result::fail (name + " is not a Standard MIDI File");

    if (format == 2)
        return juce::Result::fail (name + " is a format 2 MIDI file (independent patterns), which does not play as "
                                          "one song; save it as format 0 or 1");

    if (midiFile.getNumTracks() == 0)
        return juce::Result::fail (name + " has no tracks");

    const auto timeFormat = midiFile.getTimeFormat();

    if (auto result = checkTimeDivision (timeFormat, name); result.failed())
        return result;

    auto clock = makeClock (timeFormat, midiFile);
    std::vector<size_t> runStarts; // where each track's events begin
    bool anyNoteOn = false;
    size_t total = 0;

    for (int index = 0; index < midiFile.getNumTracks(); ++index)
        total += (size_t) midiFile.getTrack (index)->getNumEvents();

    song.events.reserve (total);

    for (int index = 0; index < midiFile.getNumTracks(); ++index)
    {
        clock.rewind();
        RestrikeTracker restrikes;
        runStarts.push_back (song.events.size());

        for (const auto* holder : *midiFile.getTrack (index))
        {
            const auto& message = holder->message;

            if (message.isMetaEvent() || message.isSysEx())
                continue;

            anyNoteOn = anyNoteOn || message.isNoteOn();
            auto timed = message.withTimeStamp (clock.secondsAt (message.getTimeStamp()));

            if (restrikes.restrikes (timed))
                song.events.push_back (RestrikeTracker::noteOffBefore (timed));

            song.events.push_back (std::move (timed));
        }
    }

    if (! anyNoteOn)
    {
        song.events.clear();
        return juce::Result::fail (name + " has no notes to play (no note-on in any track)");
    }

    // One stable sort for all tracks, so that events at the same time keep
    // their track order and each track its own. Each track is in order
    // already, so this is a merge sort that starts from the tracks: pairs of
    // neighbouring runs are merged until one is left, the earlier run's
    // events first among equal times.
    const auto earlier = [] (const juce::MidiMessage& a, const juce::MidiMessage& b)
    { return a.getTimeStamp() < b.getTimeStamp(); };

    while (runStarts.size() > 1)
    {
        std::vector<size_t> merged;

        for (size_t i = 0; i < runStarts.size(); i += 2)
        {
            merged.push_back (runStarts[i]);

            if (i + 1 < runStarts.size())
            {
                const auto end = i + 2 < runStarts.size() ? runStarts[i + 2] : song.events.size();
                std::inplace_merge (song.events.begin() + (std::ptrdiff_t) runStarts[i],
                                    song.events.begin() + (std::ptrdiff_t) runStarts[i + 1],
                                    song.events.begin() + (std::ptrdiff_t) end,
                                    earlier);
            }
        }

        runStarts = std::move (merged);
    }

    endRestruckNotes (song.events);

    double previous = 0.0;

    for (const auto& message : song.events)
    {
        const auto seconds = message.getTimeStamp();

        if (! std::isfinite (seconds) || seconds < previous)
        {
            song.events.clear();
            return juce::Result::fail (name + " has event times that cannot be played in order");
        }

        previous = seconds;
    }

    return juce::Result::ok();
}

juce::Result loadMidiSong (const juce::File& file, MidiSong& song)
{
    song.events.clear();

    if (auto result = checkReadableFile (file, "MIDI file"); result.failed())
        return result;

    const auto name = file.getFullPathName().quoted();

    if (file.getSize() > maximumMidiFileSize)
        return juce::Result::fail (name + " is too large to be a Standard MIDI File");

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return juce::Result::fail ("cannot read the MIDI file " + name + ": " + stream.getStatus().getErrorMessage());

    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes);
    return readMidiSong (bytes.getData(), bytes.getSize(), name, song);
}

juce::Result validateStateBlock (const juce::MemoryBlock& block)
{
    const auto size = block.getSize();
    const auto* bytes = static_cast<const char*> (block.getData());

    if (size <= 8 || juce::ByteOrder::littleEndianInt (bytes) != stateMagic)
        return juce::Result::fail ("not a saved Veldtone state (it does not start with the state header 0x21324356)");

    const auto textLength = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);

    if (textLength <= 0)
        return juce::Result::fail ("the saved state is empty (its length field is " + juce::String (textLength) + ")");

    const auto available = (int) juce::jmin ((size_t) textLength, size - 8);

    // The processor turns text that is not strictly UTF-8 away as well.
    const auto text = utf8Text (bytes + 8, (size_t) available);

    if (! text.has_value())
        return juce::Result::fail ("the saved state's text is not valid UTF-8");

    // Text the processor will not hand to the XML reader (which would loop
    // on some of it) counts as unparsable here too.
    if (! isReadableXmlText (*text) || juce::parseXML (*text) == nullptr)
        return juce::Result::fail ("the saved state's XML document does not parse");

    return juce::Result::ok();
}

juce::Result loadStateFile (const juce::File& file, juce::MemoryBlock& block)
{
    if (auto result = checkReadableFile (file, "state file"); result.failed())
        return result;

    const auto where = "state file " + file.getFullPathName().quoted() + ": ";

    if (file.getSize() > maximumStateFileSize)
        return juce::Result::fail (where + "too large to be a saved state");

    block.reset();

    if (! file.loadFileAsData (block))
        return juce::Result::fail ("cannot read the " + where.trimCharactersAtEnd (": "));

    if (auto result = validateStateBlock (block); result.failed())
        return juce::Result::fail (where + result.getErrorMessage());

    return juce::Result::ok();
}

int findFactoryProgram (const juce::String& nameOrIndex)
{
    const auto names = VeldtoneAudioProcessor::getFactoryPresetNames();
    const auto text = nameOrIndex.trim();

    if (text.isNotEmpty() && text.containsOnly ("0123456789"))
    {
        const auto index = text.length() <= 3 ? text.getIntValue() : -1;
        return juce::isPositiveAndBelow (index, names.size()) ? index : -1;
    }

    for (int i = 0; i < names.size(); ++i)
        if (names[i].equalsIgnoreCase (text))
            return i;

    return -1;
}

juce::String describeFactoryPrograms()
{
    const auto names = VeldtoneAudioProcessor::getFactoryPresetNames();
    juce::StringArray entries;

    for (int i = 0; i < names.size(); ++i)
        entries.add (juce::String (i) + " " + names[i].quoted());

    return entries.joinIntoString (", ");
}

} // namespace veldtone::render
