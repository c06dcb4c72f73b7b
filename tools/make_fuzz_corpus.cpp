// Writes the seed inputs of the fuzzers: real state blocks as the processor
// saves them (fresh, after each factory program, after host-style edits,
// with a tuning, with controllers bound by MIDI learn) and
// UI settings files as the editor writes them, plus a few hand-made variants
// a user or an older version could leave behind, Scala scales and keyboard
// maps of the kinds musicians load, MIDI files, and inputs that once broke a
// reader.
// Usage: make_fuzz_corpus <output folder>  (creates state/, ui-settings/,
// scala-scale/, keyboard-map/ and midi/ in it)
#include "processor/VeldtoneAudioProcessor.h"
#include "processor/XmlTextChecks.h"
#include "tests/support/BrokenUtf8.h"
#include "tests/support/SmfBytes.h"
#include "tools/ToolArguments.h"

#include <iostream>
#include <string>

namespace
{
// Saves what the processor would hand a host at this moment, so the content depends on every call
// made on it before. The order of the calls in main therefore decides what each file holds.
void writeState (VeldtoneAudioProcessor& processor, const juce::File& folder, const juce::String& name)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    folder.getChildFile (name).replaceWithData (block.getData(), block.getSize());
}

// The text is parsed and written again by the framework, so the file holds the framework's
// spelling of it, not the one given. Seeds whose exact bytes matter go through writeStateText.
void writeStateDocument (const juce::String& xmlText, const juce::File& folder, const juce::String& name)
{
    juce::MemoryBlock block;

    // Text that does not parse leaves the block empty, and replaceWithData given no bytes deletes
    // the target instead of writing an empty file.
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);

    folder.getChildFile (name).replaceWithData (block.getData(), block.getSize());
}

/** A block around text written as it is, not as the framework would write it. */
void writeStateText (const std::string& text, const juce::File& folder, const juce::String& name)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream stream (block, false);
    stream.writeInt (0x21324356);
    // Counts bytes, not characters, and leaves out the closing zero byte written below.
    stream.writeInt ((int) text.size());
    stream.write (text.data(), text.size());
    stream.writeByte (0);
    // The stream grows its block ahead of need, and flush trims it to the bytes written. Without
    // it the file could end in spare capacity, as the stream is still alive when the block is
    // saved.
    stream.flush();
    folder.getChildFile (name).replaceWithData (block.getData(), block.getSize());
}

// Goes through the framework's XML writer, which escapes the values, so this suits well-formed
// settings only. Malformed ones are written as text or bytes.
void writeSettings (const juce::StringPairArray& attributes, const juce::String& tag,
                    const juce::File& folder, const juce::String& name)
{
    juce::XmlElement element (tag);

    for (const auto& key : attributes.getAllKeys())
        element.setAttribute (key, attributes[key]);

    folder.getChildFile (name).replaceWithText (element.toString());
}
// The string carries its own length and never becomes a juce::String, so malformed UTF-8 and zero
// bytes reach the file unchanged.
void writeBytes (const juce::File& file, const std::string& bytes)
{
    file.replaceWithData (bytes.data(), bytes.size());
}

/** Text that is not strictly UTF-8 (overlong forms, surrogates, bytes that
    never occur in UTF-8, sequences cut short by the end) in each kind of text
    a fuzzer reads, around content that is otherwise good, so that mutations
    start from both sides of the check. The broken forms come 24 times on
    indented lines, which the readers trim: a copy sized by the characters
    the framework decodes from them runs well past its buffer. */
void writeBrokenUtf8Seeds (const juce::File& stateFolder, const juce::File& settingsFolder,
                           const juce::File& scaleFolder, const juce::File& mapFolder)
{
    // Complete documents for the forms that are broken only because the input stops. Such a form
    // has to be the very last thing, so it is appended after the closing tag.
    const std::string state = "<VeldtoneState factoryPreset=\"3\"><PARAM id=\"damping\" value=\"1\"/></VeldtoneState>";
    const std::string settings = "<VeldtoneUI defaultSkin=\"wooden\" windowWidth=\"1440\" windowHeight=\"900\"/>";

    for (const auto& bad : veldtone::testing::brokenUtf8())
    {
        const juce::String name = juce::String ("utf8-") + bad.name;
        std::string inside;
        // Stays empty for a form that needs the end of the input, since any byte after it would
        // turn it into another error.
        for (int i = 0; i < 24 && ! bad.atEnd; ++i)
            inside += " " + bad.bytes;
        const auto atEnd = bad.atEnd ? bad.bytes : std::string();

        // A scale with a line end of its own choosing (the state's text
        // writes it as a reference).
        const auto scale = [&] (const std::string& lineEnd)
        {
            // Apart from the inserted bytes this is a regular scale: a comment, a description, the
            // count 3 and the pitches 386.3, 3/2 and 2/1. The accented letter in the description
            // is valid UTF-8, so good and broken multi-byte text stand side by side.
            return "  ! odd.scl" + inside + lineEnd + "P\xc3\xa9log" + inside + lineEnd + "3" + lineEnd + " 386.3 ! third"
                 + inside + lineEnd + "3/2" + lineEnd + "2/1" + lineEnd + "!" + atEnd;
        };

        // A state ending in a cut-off form carries no tuning, as the form must follow the root's
        // closing tag. The others hold the broken bytes twice over: in an attribute of the root
        // and inside the scale.
        writeStateText (bad.atEnd ? state + atEnd
                                  : "<VeldtoneState factoryPreset=\"3\" note=\"" + bad.bytes
                                        + "\"><PARAM id=\"damping\" value=\"1\"/><Tuning scale=\"" + scale ("&#10;")
                                        + "\" scaleFile=\"odd.scl\"/></VeldtoneState>",
                        stateFolder, name + ".bin");
        writeBytes (settingsFolder.getChildFile (name + ".xml"),
                    bad.atEnd ? settings + atEnd
                              : "<VeldtoneUI defaultSkin=\"wooden\" note=\"" + inside + "\" windowWidth=\"1440\"/>");
        writeBytes (scaleFolder.getChildFile (name + ".scl"), scale ("\n"));
        // The size 5 agrees with the five entries 0, x, 2, 3 and 4. The entry x has broken bytes
        // behind it, where a reader must still recognise an unmapped key.
        writeBytes (mapFolder.getChildFile (name + ".kbm"),
                    "\t!" + inside + "\n5\n0\n127\n60\n69\n432.0\n12\n0\n x" + inside + "\n2\n3\n4\n!" + atEnd);
    }

    // References to what is not a character.
    writeStateText ("<VeldtoneState factoryPreset=\"3\" note=\"&#xD800;&#x110000;\"><PARAM id=\"damping\" value=\"1\"/></VeldtoneState>",
                    stateFolder, "reference-to-no-character.bin");
    // The decimal spelling of the same idea: 56320 is 0xDC00, a surrogate, and 1114112 is
    // 0x110000, one past the last code point.
    writeBytes (settingsFolder.getChildFile ("reference-to-no-character.xml"),
                "<VeldtoneUI defaultSkin=\"wooden\" note=\"&#56320;&#1114112;\"/>");

    // Found by fuzzing the scale reader: its overlong forms overflowed the
    // heap when a line was trimmed. Also as the tuning a state carries.
    const auto found = veldtone::testing::scaleWithOverlongForms();
    writeBytes (scaleFolder.getChildFile ("overlong-utf8-found-by-fuzzing.scl"), found);
    // The keyboard map reader gets the scale's text unchanged, as it has to survive any file a
    // user picks.
    writeBytes (mapFolder.getChildFile ("overlong-utf8-found-by-fuzzing.kbm"), found);
    writeBytes (settingsFolder.getChildFile ("overlong-utf8-found-by-fuzzing.xml"),
                "<VeldtoneUI defaultSkin=\"wooden\" note=\"" + found + "\"/>");
    writeStateText ("<VeldtoneState factoryPreset=\"3\"><PARAM id=\"damping\" value=\"1\"/><Tuning scale=\"" + found
                        + "\" scaleFile=\"found.scl\"/></VeldtoneState>",
                    stateFolder, "tuning-with-overlong-utf8.bin");
}

/** MIDI files of every kind the renderer reads: formats 0, 1 and 2, running
    status, system-exclusive and meta events, tempo changes, SMPTE timing. */
void writeMidiSeeds (const juce::File& folder)
{
    using namespace veldtone::testing;
    const auto write = [&folder] (const char* name, const Bytes& bytes) { writeBytesTo (folder.getChildFile (name), bytes); };

    // Set-tempo event: microseconds per quarter note in three bytes, high byte first. 500000 is
    // 0x07A120 and gives 07 a1 20. The casts keep the low eight bits, so the value must stay below
    // 0x1000000.
    const auto tempo = [] (std::uint32_t microseconds)
    {
        return Bytes { 0xff, 0x51, 0x03, (std::uint8_t) (microseconds >> 16), (std::uint8_t) (microseconds >> 8),
                       (std::uint8_t) microseconds };
    };

    // A chord and a melody; the second track in running status.
    const auto chord = trackChunk (join ({ deltaTime (0), { 0x90, 60, 100 }, deltaTime (0), { 0x90, 64, 90 },
                                           deltaTime (0), { 0x90, 67, 80 }, deltaTime (480), { 0x80, 60, 0 },
                                           deltaTime (0), { 0x80, 64, 0 }, deltaTime (0), { 0x80, 67, 0 } }));
    // The status 0x91 is given once and the following pairs reuse it; velocity 0 makes them
    // note-offs. After 0xe1 the pair 0x7f, 0x7f is a pitch bend, not a note, so a reader must
    // renew the remembered status.
    const auto runningStatus = trackChunk (join ({ deltaTime (0), { 0x91, 72, 100 }, deltaTime (120), { 72, 0 },
                                                   deltaTime (0), { 74, 100 }, deltaTime (120), { 74, 0 },
                                                   deltaTime (0), { 76, 100 }, deltaTime (240), { 76, 0 },
                                                   deltaTime (0), { 0xe1, 0x00, 0x50 }, deltaTime (10), { 0x7f, 0x7f } }));
    // Tempo changes at ticks 0, 480 and 720. At 480 ticks per quarter note the first 480 last 0.5
    // s and the next 240 last 0.125 s, which puts tick 720 at 0.625 s.
    const auto tempoTrack = trackChunk (join ({ deltaTime (0), { 0xff, 0x03, 0x05, 'T', 'e', 'm', 'p', 'o' },
                                                deltaTime (0), tempo (500000), deltaTime (0), { 0xff, 0x58, 0x04, 3, 2, 24, 8 },
                                                deltaTime (480), tempo (250000), deltaTime (240), tempo (1000000),
                                                deltaTime (0), { 0xff, 0x59, 0x02, 0xfe, 0x00 } }));
    // The length 5 of the first system-exclusive event includes its closing 0xf7; the later event
    // that starts with 0xf7 is the escape form, with a length of 2. The pedal goes down before the
    // note and comes up at the tick of its note-off.
    const auto withSysEx = trackChunk (join ({ deltaTime (0), { 0xf0, 0x05, 0x7e, 0x7f, 0x09, 0x01, 0xf7 },
                                               deltaTime (0), { 0xb2, 64, 127 }, deltaTime (10), { 0xf7, 0x02, 0xf3, 0x01 },
                                               deltaTime (0), { 0x92, 48, 100 }, deltaTime (96), { 0x92, 48, 0 },
                                               deltaTime (0), { 0xff, 0x01, 0x04, 'n', 'o', 't', 'e' },
                                               deltaTime (0), { 0xb2, 64, 0 } }));
    // Note 62 is struck again while still sounding, then released and struck once more at the same
    // tick, where only the order of events tells the two apart. No note-off follows, so the track
    // ends with the note held.
    const auto restruck = trackChunk (join ({ deltaTime (0), { 0x93, 62, 100 }, deltaTime (60), { 0x93, 62, 100 },
                                              deltaTime (60), { 0x83, 62, 0 }, deltaTime (0), { 0x93, 62, 70 },
                                              deltaTime (0), { 0xa3, 62, 20 }, deltaTime (60), { 0xc3, 5 } }));

    // The numbers are the format, the track count and the division. The count is passed separately
    // from the list of tracks, so change both together.
    write ("format-0.mid", standardMidiFile (0, 1, 480, { chord }));
    write ("format-0-running-status.mid", standardMidiFile (0, 1, 96, { runningStatus }));
    write ("format-1-tempo-map.mid", standardMidiFile (1, 4, 480, { tempoTrack, chord, runningStatus, restruck }));
    write ("format-1-sysex-and-meta.mid", standardMidiFile (1, 2, 240, { withSysEx, chord }));
    write ("format-2.mid", standardMidiFile (2, 2, 480, { chord, runningStatus }));
    // A negative high byte selects SMPTE timing: 0xe7 is -25 frames per second and 0x28 is 40
    // ticks per frame. That makes 1000 ticks per second, so the chord's 480 ticks last 0.48 s
    // whatever the tempo.
    write ("smpte-25-fps.mid", standardMidiFile (0, 1, 0xe728, { chord }));
    write ("smpte-29.97-drop-frame.mid", standardMidiFile (1, 2, 0xe350, { tempoTrack, runningStatus }));
    // 0xe2 is -30 and 4 ticks per frame give 120 ticks per second.
    write ("smpte-30-fps.mid", standardMidiFile (0, 1, 0xe204, { withSysEx }));
    // No ticks per frame here, and none per quarter note in the next file: each gives a reader a
    // zero where it would divide.
    write ("smpte-0-ticks.mid", standardMidiFile (0, 1, 0xe700, { chord }));
    write ("division-0.mid", standardMidiFile (0, 1, 0, { chord }));
    write ("no-tracks.mid", standardMidiFile (1, 0, 480, {}));

    // The file format's RIFF wrapping, with a format-1 file inside.
    const auto inner = standardMidiFile (1, 2, 480, { tempoTrack, restruck });
    Bytes riff { 'R', 'I', 'F', 'F' };
    appendBigEndian (riff, 0, 4);
    riff.insert (riff.end(), { 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a' });
    appendBigEndian (riff, 0, 4);
    riff.insert (riff.end(), inner.begin(), inner.end());
    write ("riff-wrapped.mid", riff);
}
} // namespace

int main (int argc, char** argv)
{
    const char* const usage =
        "usage: make_fuzz_corpus <output folder>\n"
        "Writes the fuzzers' seed inputs into state/, ui-settings/, scala-scale/,\n"
        "keyboard-map/ and midi/ in the folder.\n";
    const auto arguments = veldtone::tools::parseToolArguments (argc, argv, usage, 1, 1);

    if (arguments.exitCode >= 0)
        return arguments.exitCode;

    // Declared outside the block that holds the processor, so the framework is still up when the
    // processor is destroyed.
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (juce::CharPointer_UTF8 (arguments.operands[0].c_str())));
    const auto stateFolder = out.getChildFile ("state");
    const auto settingsFolder = out.getChildFile ("ui-settings");
    const auto scaleFolder = out.getChildFile ("scala-scale");
    const auto mapFolder = out.getChildFile ("keyboard-map");
    // Creating a subfolder creates its missing parents too, so the output folder need not exist
    // yet. The midi folder follows further down, just before its files.
    for (const auto& folder : { stateFolder, settingsFolder, scaleFolder, mapFolder })
        folder.createDirectory();

    // Five steps of 1200 / 5 = 240 cents. The starting pitch is implied in a Scala scale and so is
    // not counted.
    const char* const fiveEqual = "! 5-equal.scl\n!\n5 equal steps to the octave\n 5\n!\n 240.0\n 480.0\n 720.0\n 960.0\n 1200.0\n";
    // Mixes ratios, a ratio with trailing text and a bare 2, which means 2/1. This text and the
    // map below also go into the processor's tuning, so editing them changes those states as well.
    const char* const justMajor = "! just.scl\nJust major scale\n7\n9/8\n5/4 major third\n4/3\n3/2\n5/3\n15/8\n2\n";
    const char* const map432 = "! a432.kbm\n12\n0\n127\n60\n69\n432.0\n12\n! mapping\n0\nx\n2\n3\n4\n5\nx\n7\n8\n9\n10\n11\n";
    // replaceWithText turns line ends into CR LF by default, so these files do not keep the bare
    // line feeds of the literals. Use writeBytes where the line end matters.
    scaleFolder.getChildFile ("five-equal.scl").replaceWithText (fiveEqual);
    scaleFolder.getChildFile ("just-major.scl").replaceWithText (justMajor);
    // The count 3 is met by -50.0, 7/4 and 2, although a comment and an empty line stand between
    // them. Blanks, a tab and trailing words surround the values.
    scaleFolder.getChildFile ("crlf-negative-comments.scl")
        .replaceWithText ("!x\r\n  Odd one  \r\n\t3 pitches\r\n-50.0 below\r\n! c\r\n\r\n  7/4  \r\n 2 octave\r\n");
    // About -23918 and 31890 cents, far outside the range of hearing, to try the arithmetic behind
    // the pitches.
    scaleFolder.getChildFile ("wide-period.scl").replaceWithText ("Wide\n2\n1/1000000\n99999999/1\n");
    {
        // A description in Latin-1, as older scale archives write them.
        const char latin1[] = "! pelog.scl\nP\xe9log, seven tones\n7\n120.\n270.\n540.\n670.\n785.\n950.\n1200.\n";
        // Written as bytes, since a juce::String would encode the Latin-1 letter as two. The -1
        // leaves out the literal's closing zero.
        scaleFolder.getChildFile ("latin1-pelog.scl").replaceWithData (latin1, sizeof (latin1) - 1);
    }
    // Announces three pitches and gives two.
    scaleFolder.getChildFile ("count-mismatch.scl").replaceWithText ("desc\n3\n100.0\n1200.0\n");
    // A ratio of zero has no logarithm and so no size in cents.
    scaleFolder.getChildFile ("zero-ratio.scl").replaceWithText ("desc\n2\n0/1\n2/1\n");
    mapFolder.getChildFile ("a432.kbm").replaceWithText (map432);
    // Size 0 means no mapping entries: neighbouring keys play neighbouring degrees.
    mapFolder.getChildFile ("linear.kbm").replaceWithText ("0\n0\n127\n60\n69\n440.0\n0\n");
    // Size 4 with only two entries, one of them an upper-case X, and a key range of 10 to 100
    // instead of the full keyboard.
    mapFolder.getChildFile ("short-with-x.kbm").replaceWithText ("4\n10\n100\n60\n60\n261.6256\n3\n0\nX\n");
    // Degree 13 lies above the 12 given as the octave's degree.
    mapFolder.getChildFile ("degree-too-high.kbm").replaceWithText ("! map\n3\n0\n127\n60\n60\n440.0\n12\n0\n4\n13\n");
    // The reference key 61 is one above the middle key 60, so it falls on entry 1 of the two,
    // which is x: the key that should fix the frequency has no degree.
    mapFolder.getChildFile ("unmapped-reference.kbm").replaceWithText ("2\n0\n127\n60\n61\n440.0\n12\n0\nx\n");

    {
        VeldtoneAudioProcessor processor;
        writeState (processor, stateFolder, "fresh.bin");

        // Follows the processor's own count, so a preset added later gets its seed without a
        // change here.
        for (int i = 0; i < VeldtoneAudioProcessor::getNumFactoryPresets(); ++i)
        {
            processor.applyFactoryPreset (i);
            writeState (processor, stateFolder, "program-" + juce::String (i) + ".bin");
        }

        // Edits the last program applied by the loop; the processor is not reset between seeds.
        VeldtoneAudioProcessor::setParameterValue (processor.parameterState, veldtone::ParameterIDs::delayTime, 750.0f);
        VeldtoneAudioProcessor::setParameterValue (processor.parameterState, veldtone::ParameterIDs::reverbMix, 0.0f);
        writeState (processor, stateFolder, "edited.bin");

        // Takes the text of both files along with their names, not paths to read from.
        processor.setTuningFiles ({ true, justMajor, "just.scl", true, map432, "a432.kbm" });
        writeState (processor, stateFolder, "tuning.bin");

        // Controllers bound by MIDI learn: one moving two controls, one of
        // the 14-bit pairs, the highest that can be bound.
        processor.midiLearn.bind (veldtone::ParameterIDs::timbre, 74);
        // Shares controller 74 with the binding above.
        processor.midiLearn.bind (veldtone::ParameterIDs::delayTime, 74);
        // Controller 1 is the coarse half of a MIDI pair whose fine half is controller 33.
        processor.midiLearn.bind (veldtone::ParameterIDs::brightness, 1);
        // Controllers 120 to 127 are channel mode messages in MIDI, which leaves 119 as the last
        // ordinary one.
        processor.midiLearn.bind (veldtone::ParameterIDs::stereoSpread, 119);
        writeState (processor, stateFolder, "midi-learn-with-tuning.bin");

        // Comes after the previous save, which needs the tuning still set.
        processor.setEqualTemperament();
        processor.applyFactoryPreset (4);
        writeState (processor, stateFolder, "midi-learn.bin");
    }

    // One parameter is given and the others are absent, so the reader has to settle their values
    // itself.
    writeStateDocument ("<VeldtoneState factoryPreset=\"12\"><PARAM id=\"delayTime\" value=\"318\"/></VeldtoneState>",
                        stateFolder, "one-param.bin");
    // 200 and -3 lie outside MIDI's controller numbers 0 to 127. An unknown control and a second
    // MidiLearn element come on top.
    writeStateDocument ("<VeldtoneState factoryPreset=\"1\"><PARAM id=\"timbre\" value=\"0.3\"/>"
                        "<MidiLearn timbre=\"64\" damping=\"200\" brightness=\"-3\" futureControl=\"7\"/>"
                        "<MidiLearn reverbMix=\"9\"/></VeldtoneState>",
                        stateFolder, "midi-learn-refused.bin");
    // A foreign root, a parameter without a value and one with an unknown id.
    writeStateDocument ("<OtherRoot extra=\"kept\"><PARAM id=\"dynamics\"/><PARAM id=\"unknown\" value=\"3\"/></OtherRoot>",
                        stateFolder, "foreign-root.bin");
    // The program number is one below the smallest 32-bit integer; the values are huge, not a
    // number and infinite.
    writeStateDocument ("<VeldtoneState factoryPreset=\"-2147483649\"><PARAM id=\"stereoSpread\" value=\"1e30\"/>"
                        "<PARAM id=\"timbre\" value=\"nan\"/><PARAM id=\"brightness\" value=\"-inf\"/></VeldtoneState>",
                        stateFolder, "extreme-values.bin");

    // Inputs that once broke the reader (kept as seeds so the fuzzers start from them).
    writeStateDocument ("<VeldtoneState factoryPreset=\"2\" factoryPreset=\"4\"><PARAM id=\"dynamics\" value=\"0.25\" value=\"0.75\"/>"
                        "<PARAM id=\"timbre\" value=\"0.2e200000137090683\"/></VeldtoneState>",
                        stateFolder, "duplicate-attribute-long-exponent.bin");
    writeStateText ("<VeldtoneState factoryPreset=\"3\"><?x?>text<PARAM id=\"damping\" value=\"1\"/></VeldtoneState>",
                    stateFolder, "processing-instruction.bin");

    // Nesting: 50 000 levels ran the reader out of stack; the deepest that
    // is read, foreign children below the root, is the edge to mutate around.
    const auto repeated = [] (const char* text, int count)
    {
        std::string result;
        for (int i = 0; i < count; ++i)
            result += text;
        return result;
    };
    // Written raw, since writeStateDocument would make this tool parse the 50000 levels itself.
    // The tags are left open.
    writeStateText ("<VeldtoneState factoryPreset=\"3\">" + repeated ("<a>", 50000), stateFolder, "nested-deep.bin");
    // With a limit of N, the N - 1 elements and the innermost b make N levels below the root. Each
    // attribute value holds "/>", so a depth count that ignores quotes would take the element for
    // closed.
    writeStateText ("<VeldtoneState factoryPreset=\"3\"><PARAM id=\"damping\" value=\"1\"/>"
                        + repeated ("<a v=\"/>\">", veldtone::maximumXmlNestingDepth - 1) + "<b/>"
                        + repeated ("</a>", veldtone::maximumXmlNestingDepth - 1) + "</VeldtoneState>",
                    stateFolder, "nested-as-deep-as-read.bin");
    settingsFolder.getChildFile ("nested-deep.xml").replaceWithText ("<VeldtoneUI defaultSkin=\"wooden\">" + repeated ("<a>", 50000));
    // A comment follows each opening tag, and it must not count as a level.
    settingsFolder.getChildFile ("nested-as-deep-as-read.xml")
        .replaceWithText ("<VeldtoneUI defaultSkin=\"wooden\">" + repeated ("<a><!-- x -->", veldtone::maximumXmlNestingDepth - 1)
                          + repeated ("</a>", veldtone::maximumXmlNestingDepth - 1) + "</VeldtoneUI>");
    // The input stops inside the reference, before any digit or semicolon.
    settingsFolder.getChildFile ("character-reference-at-end.xml").replaceWithText ("<VeldtoneUI defaultSkin=\"wooden\">&#x");
    // The first ampersand runs straight into a tag, and character 4 is a control character that
    // XML 1.0 does not allow even as a reference.
    settingsFolder.getChildFile ("entity-holding-markup.xml").replaceWithText ("<VeldtoneUI defaultSkin=\"wooden\">&<a>&#x4;</VeldtoneUI>");
    // The parser decodes the note to "a & b", a line feed and "A", and the framework then escapes
    // it its own way, so the file need not show the references spelled here.
    writeStateDocument ("<VeldtoneState factoryPreset=\"3\" note=\"a &amp; b &#10;&#x41;\"><PARAM id=\"damping\" value=\"1\"/></VeldtoneState>",
                        stateFolder, "escapes.bin");
    settingsFolder.getChildFile ("processing-instruction.xml").replaceWithText ("<VeldtoneUI defaultSkin=\"wooden\"><?x?>text</VeldtoneUI>");
    {
        // 0xb9 is a continuation byte without a lead byte, and 0xff never occurs in UTF-8. Kept as
        // a byte array so that both reach the file unchanged.
        const char invalid[] = "<?\xb9\xb9\xb9xml version=\"1.0\"\xff\xff' <VeldtoneUI windowWidth=\"1000\"/>";
        settingsFolder.getChildFile ("not-utf8.xml").replaceWithData (invalid, sizeof (invalid) - 1);
    }

    juce::StringPairArray full;
    full.set ("defaultSkin", "wooden");
    full.set ("windowWidth", "1440");
    full.set ("windowHeight", "900");
    writeSettings (full, "VeldtoneUI", settingsFolder, "wooden-resized.xml");

    juce::StringPairArray sizeOnly;
    sizeOnly.set ("windowWidth", "2000");
    // Leading blanks, a minus sign and a unit around the digits try how the reader turns text into
    // a size.
    sizeOnly.set ("windowHeight", "  -12px");
    writeSettings (sizeOnly, "veldtoneui", settingsFolder, "size-lower-case-root.xml");

    juce::StringPairArray skinOnly;
    // Right word, wrong case, beside an attribute the reader does not know.
    skinOnly.set ("defaultSkin", "WOODEN");
    skinOnly.set ("unknownAttribute", "kept");
    writeSettings (skinOnly, "VeldtoneUI", settingsFolder, "skin-upper-case.xml");

    settingsFolder.getChildFile ("other-root.xml").replaceWithText ("<?xml version=\"1.0\"?>\n<Settings defaultSkin=\"wooden\"/>\n");

    // Needs the four folders created at the start, as it only writes files into them.
    writeBrokenUtf8Seeds (stateFolder, settingsFolder, scaleFolder, mapFolder);

    const auto midiFolder = out.getChildFile ("midi");
    midiFolder.createDirectory();
    writeMidiSeeds (midiFolder);
    return 0;
}
