#include "cli/render/RenderInputs.h"

#include "processor/VeldtoneAudioProcessor.h"
#include "processor/XmlTextChecks.h"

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
    return events.getNumEvents() > 0 ? events.getEndTime() : 0.0;
}

juce::Result loadMidiSong (const juce::File& file, MidiSong& song)
{
    if (auto result = checkReadableFile (file, "MIDI file"); result.failed())
        return result;

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return juce::Result::fail ("cannot read the MIDI file " + file.getFullPathName().quoted() + ": "
                                   + stream.getStatus().getErrorMessage());

    juce::MidiFile midiFile;

    if (! midiFile.readFrom (stream))
        return juce::Result::fail (file.getFullPathName().quoted() + " is not a Standard MIDI File");

    midiFile.convertTimestampTicksToSeconds();

    song.events.clear();

    for (int track = 0; track < midiFile.getNumTracks(); ++track)
    {
        for (const auto* holder : *midiFile.getTrack (track))
        {
            const auto& message = holder->message;

            if (message.isMetaEvent() || message.isSysEx())
                continue;

            // addEvent keeps the sequence in time order; among events at the
            // same time, earlier tracks come first and each track keeps its
            // own order.
            song.events.addEvent (message);
        }
    }

    song.events.updateMatchedPairs();
    return juce::Result::ok();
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

    // The processor turns text that is not UTF-8 away as well.
    if (! juce::CharPointer_UTF8::isValidString (bytes + 8, available))
        return juce::Result::fail ("the saved state's text is not valid UTF-8");

    // Text the processor will not hand to the XML reader (which would loop
    // on some of it) counts as unparsable here too.
    const auto text = juce::String::fromUTF8 (bytes + 8, available);

    if (! isReadableXmlText (text) || juce::parseXML (text) == nullptr)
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
