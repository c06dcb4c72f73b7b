#include "engine/ScalaFiles.h"

#include "engine/TextDecoding.h"

#include <cmath>
#include <limits>

namespace veldtone
{
namespace
{
// Keys whose frequency comes out above this play nothing: no bar can be
// pitched that far, and the read position must stay a sane number.
constexpr double highestPlayableHz = 1.0e6;

/** The lines of a text (ending in "\n", "\r\n" or "\r"), numbered from 1,
    handed out past the "!" comments. */
class LineReader
{
public:
    explicit LineReader (const juce::String& text)
    {
        if (text.isEmpty())
            return;

        auto p = text.getCharPointer();
        auto start = p;

        for (;;)
        {
            const auto c = *p;

            if (c == 0 || c == '\n' || c == '\r')
            {
                lines.add (juce::String (start, p));

                if (c == 0)
                    break;

                ++p;
                if (c == '\r' && *p == '\n')
                    ++p;

                start = p;
                continue;
            }

            ++p;
        }

        // A final line break ends the last line rather than starting an empty one.
        if (lines.size() > 1 && lines[lines.size() - 1].isEmpty())
            lines.remove (lines.size() - 1);
    }

    /** The next line that is not a comment, blank ones included; false at the end. */
    bool next (juce::String& line, int& lineNumber)
    {
        while (index < lines.size())
        {
            const auto& candidate = lines.getReference (index++);

            if (candidate.trimStart().startsWithChar ('!'))
                continue;

            line = candidate;
            lineNumber = index;
            return true;
        }

        lineNumber = index + 1;
        return false;
    }

    /** The next line that is neither a comment nor blank. */
    bool nextValue (juce::String& line, int& lineNumber)
    {
        while (next (line, lineNumber))
            if (line.trim().isNotEmpty())
                return true;

        return false;
    }

private:
    juce::StringArray lines;
    int index = 0;
};

juce::String at (const juce::String& fileName, int line, const juce::String& what)
{
    return fileName + ", line " + juce::String (line) + ": " + what;
}

/** The start of a line as it may be quoted in a message. */
juce::String quoted (const juce::String& line)
{
    auto text = line.trim();
    if (text.length() > 40)
        text = text.substring (0, 40) + "...";
    return "\"" + text + "\"";
}

/** The first word of a line, as a number on it is written. */
juce::String firstWord (const juce::String& line)
{
    const auto text = line.trim();
    for (int i = 0; i < text.length(); ++i)
        if (juce::CharacterFunctions::isWhitespace (text[i]))
            return text.substring (0, i);
    return text;
}

bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

// Scale degrees (map entries and the formal octave) may be any whole number
// up to this, either way.
constexpr juce::int64 largestDegree = std::numeric_limits<int>::max();

/** A whole number at the start of the line (after blanks, with an optional
    sign); the rest of the line is ignored. Saturates far beyond any sane
    value instead of overflowing. */
bool readInteger (const juce::String& line, juce::int64& value)
{
    auto p = line.getCharPointer();
    while (p.isWhitespace())
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    if (! isDigit (*p))
        return false;

    juce::int64 magnitude = 0;
    while (isDigit (*p))
        magnitude = juce::jmin<juce::int64> (magnitude * 10 + (p.getAndAdvance() - '0'), (juce::int64) 1 << 40);

    value = negative ? -magnitude : magnitude;
    return true;
}

/** A decimal number with an optional point at the start of the line; false
    when there is none. `hasPoint` tells whether it had one. The rest of the
    line is ignored. */
bool readDecimal (juce::String::CharPointerType& p, double& value, bool& hasPoint)
{
    const auto start = p;

    if (*p == '-' || *p == '+')
        ++p;

    int digits = 0;
    while (isDigit (*p))
    {
        ++p;
        ++digits;
    }

    hasPoint = (*p == '.');

    if (hasPoint)
    {
        ++p;
        while (isDigit (*p))
        {
            ++p;
            ++digits;
        }
    }

    if (digits == 0)
    {
        p = start;
        return false;
    }

    value = juce::String (start, p).getDoubleValue();
    return true;
}

/** One pitch line of a scale, in cents: "701.955" (cents, for it has a
    point), "3/2" or "2" (a ratio). The message when it is none. A "/" with
    blanks beside it is refused rather than read as the end of the pitch:
    "3 / 2" is meant as 3/2, and reading it as 3 would play another pitch. */
juce::String readPitch (const juce::String& line, double& cents)
{
    auto p = line.getCharPointer();
    while (p.isWhitespace())
        ++p;

    double value = 0.0;
    bool hasPoint = false;
    const auto start = p;

    if (! readDecimal (p, value, hasPoint))
        return quoted (line) + " is not a pitch (cents with a point, such as 701.955, or a ratio such as 3/2)";

    const auto numberEnd = p;
    auto next = p;
    while (next.isWhitespace())
        ++next;

    const auto blankBesideSlash = [&]
    {
        auto denominator = next + 1;
        while (denominator.isWhitespace())
            ++denominator;

        auto end = denominator;
        while (isDigit (*end))
            ++end;

        if (*end == '.')
            end = denominator;

        return quoted (line) + " has a blank beside its \"/\"; a ratio is written without blanks, as "
             + (end != denominator ? juce::String (start, numberEnd) + "/" + juce::String (denominator, end) : juce::String ("3/2"));
    };

    if (hasPoint)
    {
        if (*next == '/')
            return quoted (line) + " is not a pitch: a ratio is two whole numbers, such as 3/2, and cents have no \"/\"";

        if (! std::isfinite (value))
            return quoted (line) + " is too large a number of cents";

        cents = value;
        return {};
    }

    if (*next == '/' && next != p)
        return blankBesideSlash();

    double denominator = 1.0;

    if (*p == '/')
    {
        ++p;
        bool denominatorPoint = false;

        if (p.isWhitespace())
            return blankBesideSlash();

        if (! isDigit (*p) || ! readDecimal (p, denominator, denominatorPoint) || denominatorPoint)
            return quoted (line) + " is not a ratio: a whole number must follow the \"/\"";
    }

    if (value == 0.0 || denominator == 0.0)
        return "the ratio " + quoted (line) + " is zero or divides by zero; a ratio must be positive";

    if (value < 0.0)
        return "the ratio " + quoted (line) + " is negative; a ratio must be positive";

    const auto ratioCents = 1200.0 * (std::log2 (value) - std::log2 (denominator));

    if (! std::isfinite (ratioCents))
        return "the ratio " + quoted (line) + " is too large";

    cents = ratioCents;
    return {};
}

/** Floor division, for keys below the note a pattern starts on. */
juce::int64 floorDivide (juce::int64 a, juce::int64 b)
{
    const auto q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

/** A file name without its extension, as a tuning is named after it. */
juce::String nameWithoutExtension (const juce::String& fileName)
{
    return fileName.containsChar ('.') ? fileName.upToLastOccurrenceOf (".", false, false) : fileName;
}

/** Twelve equal steps to the octave: the scale a map alone is played on. */
ScalaScale twelveEqual()
{
    ScalaScale scale;
    scale.description = "12 equal steps to the octave";
    for (int i = 1; i <= 12; ++i)
        scale.cents.push_back (100.0 * i);
    return scale;
}
} // namespace

//==============================================================================
double ScalaScale::centsBetweenDegrees (juce::int64 from, juce::int64 to) const noexcept
{
    // Whole periods and the steps within one apart, so that far degrees
    // close to each other keep their interval exactly.
    const auto numDegrees = (juce::int64) cents.size();
    const auto fromPeriod = floorDivide (from, numDegrees), toPeriod = floorDivide (to, numDegrees);
    const auto centsOfStep = [this] (juce::int64 step) { return step == 0 ? 0.0 : cents[(size_t) step - 1]; };

    return (double) (toPeriod - fromPeriod) * periodCents()
         + (centsOfStep (to - toPeriod * numDegrees) - centsOfStep (from - fromPeriod * numDegrees));
}

KeyboardMap KeyboardMap::linearFromMiddleC()
{
    KeyboardMap map;
    map.referenceHz = 440.0 * std::pow (2.0, -9.0 / 12.0);
    return map;
}

//==============================================================================
juce::String parseScalaScale (const juce::String& text, const juce::String& fileName, ScalaScale& scale)
{
    LineReader reader (text);
    juce::String line;
    int lineNumber = 0;

    if (! reader.next (line, lineNumber))
        return at (fileName, lineNumber, "the file ends before the scale's description");

    ScalaScale result;
    result.description = line.trim();

    if (! reader.nextValue (line, lineNumber))
        return at (fileName, lineNumber, "the file ends before the number of pitches");

    juce::int64 count = 0;
    if (! readInteger (line, count))
        return at (fileName, lineNumber, quoted (line) + " is not a number of pitches");

    if (count < 1)
        return at (fileName, lineNumber, "the number of pitches is " + juce::String (count)
                                             + "; a scale needs at least one (the last is its period)");

    const auto countLine = lineNumber;

    while (reader.nextValue (line, lineNumber))
    {
        if ((juce::int64) result.cents.size() == count)
            return at (fileName, lineNumber, "a pitch beyond the " + juce::String (count) + " that line "
                                                 + juce::String (countLine) + " counts");

        double cents = 0.0;
        if (const auto error = readPitch (line, cents); error.isNotEmpty())
            return at (fileName, lineNumber, error);

        result.cents.push_back (cents);
    }

    if ((juce::int64) result.cents.size() != count)
        return at (fileName, countLine, "the count is " + juce::String (count) + " pitches, the file holds "
                                            + juce::String ((int) result.cents.size()));

    scale = std::move (result);
    return {};
}

juce::String parseKeyboardMap (const juce::String& text, const juce::String& fileName, KeyboardMap& map)
{
    LineReader reader (text);
    juce::String line;
    int lineNumber = 0;
    KeyboardMap result;

    struct Field
    {
        const char* name;
        int* value;
        int minimum, maximum;
        int* lineOut;
    };

    int sizeLine = 0, lastNoteLine = 0;
    const Field before[] = {
        { "the map size", &result.size, 0, std::numeric_limits<int>::max(), &sizeLine },
        { "the first note to retune", &result.firstNote, 0, 127, nullptr },
        { "the last note to retune", &result.lastNote, 0, 127, &lastNoteLine },
        { "the middle note", &result.middleNote, 0, 127, nullptr },
        { "the reference note", &result.referenceNote, 0, 127, &result.referenceNoteLine },
    };

    auto readField = [&] (const Field& field) -> juce::String
    {
        if (! reader.nextValue (line, lineNumber))
            return at (fileName, lineNumber, juce::String ("the file ends before ") + field.name);

        juce::int64 value = 0;
        if (! readInteger (line, value))
            return at (fileName, lineNumber, quoted (line) + " is not a whole number (" + field.name + ")");

        if (value < field.minimum || value > field.maximum)
            return at (fileName, lineNumber, juce::String (field.name) + " is " + firstWord (line) + ", outside "
                                                 + juce::String (field.minimum) + " to " + juce::String (field.maximum));

        *field.value = (int) value;
        if (field.lineOut != nullptr)
            *field.lineOut = lineNumber;
        return {};
    };

    for (const auto& field : before)
        if (const auto error = readField (field); error.isNotEmpty())
            return error;

    if (result.firstNote > result.lastNote)
        return at (fileName, lastNoteLine, "the first note to retune (" + juce::String (result.firstNote)
                                             + ") is above the last (" + juce::String (result.lastNote) + ")");

    if (! reader.nextValue (line, lineNumber))
        return at (fileName, lineNumber, "the file ends before the reference frequency");

    {
        auto p = line.getCharPointer();
        while (p.isWhitespace())
            ++p;

        bool hasPoint = false;
        if (! readDecimal (p, result.referenceHz, hasPoint))
            return at (fileName, lineNumber, quoted (line) + " is not a frequency in Hz");

        if (! (result.referenceHz > 0.0) || ! std::isfinite (result.referenceHz))
            return at (fileName, lineNumber, "the reference frequency " + quoted (line) + " is not a positive number of Hz");
    }

    if (const auto error = readField ({ "the scale degree of the formal octave", &result.octaveDegree, (int) -largestDegree,
                                        (int) largestDegree, nullptr });
        error.isNotEmpty())
        return error;

    // Each line from here on that is not a comment is the entry of the next
    // key, up to the map size. Keys at the end may be left out, so blank
    // lines may end the file; a blank line with an entry after it stands
    // where an entry belongs.
    int blankLine = 0;

    while (reader.next (line, lineNumber))
    {
        if (line.trim().isEmpty())
        {
            if (blankLine == 0)
                blankLine = lineNumber;
            continue;
        }

        if ((juce::int64) result.degrees.size() == result.size)
            return at (fileName, lineNumber, "a mapping entry beyond the " + juce::String (result.size)
                                                 + " keys that the map size on line " + juce::String (sizeLine) + " gives");

        if (blankLine != 0)
            return at (fileName, blankLine, "a blank line where mapping entry " + juce::String ((int) result.degrees.size() + 1)
                                                + " belongs; a key that plays nothing is written \"x\"");

        const auto entry = line.trim();
        std::optional<int> degree;

        if (! (entry.startsWithIgnoreCase ("x") && (entry.length() == 1 || juce::CharacterFunctions::isWhitespace (entry[1]))))
        {
            juce::int64 value = 0;

            if (! readInteger (line, value))
                return at (fileName, lineNumber, quoted (line) + " is not a scale degree or \"x\"");

            if (value < -largestDegree || value > largestDegree)
                return at (fileName, lineNumber, "the scale degree " + firstWord (line) + " is outside -"
                                                     + juce::String (largestDegree) + " to " + juce::String (largestDegree));

            degree = (int) value;
        }

        result.degrees.push_back (degree);
    }

    map = std::move (result);
    return {};
}

juce::String buildTuningTable (const ScalaScale& scale, const KeyboardMap& map, const juce::String& mapFileName,
                               TuningTable& table)
{
    const auto numDegrees = scale.getNumDegrees();

    if (numDegrees < 1)
        return "the scale has no pitches";

    // Degree 0 as the formal octave repeats the mapping at the scale's period.
    const juce::int64 formalOctave = map.octaveDegree == 0 ? numDegrees : map.octaveDegree;

    // The degree of the scale extended by its period that a key plays, or
    // false when it plays nothing.
    auto degreeOfKey = [&] (int key, juce::int64& degree)
    {
        const auto offset = (juce::int64) key - map.middleNote;

        if (map.size == 0)
        {
            degree = offset;
            return true;
        }

        const auto repetition = floorDivide (offset, map.size);
        const auto index = (size_t) (offset - repetition * map.size);

        if (index >= map.degrees.size() || ! map.degrees[index].has_value())
            return false;

        degree = *map.degrees[index] + formalOctave * repetition;
        return true;
    };

    juce::int64 referenceDegree = 0;
    if (! degreeOfKey (map.referenceNote, referenceDegree))
        return at (mapFileName, map.referenceNoteLine, "the reference note " + juce::String (map.referenceNote)
                                                           + " is a key that plays nothing");

    // Pitches are worked out on the note scale rather than in Hz, where the
    // keys far below the reference would underflow.
    const auto referencePitch = TuningTable::pitchOfFrequency (map.referenceHz);
    const auto highestPitch = TuningTable::pitchOfFrequency (highestPlayableHz);
    TuningTable result;

    for (int key = map.firstNote; key <= map.lastNote; ++key)
    {
        juce::int64 degree = 0;
        auto& playable = result.playable[(size_t) key];
        playable = degreeOfKey (key, degree);

        if (! playable)
            continue;

        const auto pitch = referencePitch + scale.centsBetweenDegrees (referenceDegree, degree) / 100.0;
        playable = std::isfinite (pitch) && pitch <= highestPitch;

        if (playable)
            result.pitch[(size_t) key] = pitch;
    }

    table = result;
    return {};
}

//==============================================================================
bool TuningFiles::operator== (const TuningFiles& other) const noexcept
{
    return hasScale == other.hasScale && scaleText == other.scaleText && scaleFileName == other.scaleFileName
        && hasKeyboardMap == other.hasKeyboardMap && keyboardMapText == other.keyboardMapText
        && keyboardMapFileName == other.keyboardMapFileName;
}

TuningBuild buildTuning (const TuningFiles& files)
{
    TuningBuild build;

    if (files.isEqualTemperament())
        return build;

    auto scale = twelveEqual();
    if (files.hasScale)
        if ((build.error = parseScalaScale (files.scaleText, files.scaleFileName, scale)).isNotEmpty())
            return build;

    auto map = KeyboardMap::linearFromMiddleC();
    if (files.hasKeyboardMap)
        if ((build.error = parseKeyboardMap (files.keyboardMapText, files.keyboardMapFileName, map)).isNotEmpty())
            return build;

    auto table = std::make_unique<TuningTable>();
    if ((build.error = buildTuningTable (scale, map, files.keyboardMapFileName, *table)).isNotEmpty())
        return build;

    build.table = std::move (table);

    const auto scaleName = ! files.hasScale ? juce::String()
                         : scale.description.isNotEmpty() ? scale.description
                                                          : nameWithoutExtension (files.scaleFileName);
    const auto mapName = files.hasKeyboardMap ? nameWithoutExtension (files.keyboardMapFileName)
                                              : juce::String();
    build.description = scaleName.isEmpty() ? mapName : mapName.isEmpty() ? scaleName : scaleName + " / " + mapName;
    return build;
}

juce::String readTuningFile (const juce::File& file, juce::String& text)
{
    // A name the framework took in from the system without checking it:
    // even the part of it after the last slash is not safe to take.
    if (! isStrictUtf8 (file.getFullPathName().toRawUTF8()))
        return "the tuning file's name is not valid UTF-8 text";

    if (! file.existsAsFile())
        return file.getFileName() + ": the file cannot be found";

    if (file.getSize() > maxTuningFileBytes)
        return file.getFileName() + ": the file is too large to be a tuning file ("
             + juce::File::descriptionOfSizeInBytes (file.getSize()) + ")";

    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return file.getFileName() + ": the file cannot be read";

    juce::MemoryBlock bytes;
    stream.readIntoMemoryBlock (bytes);
    text = decodeTextFile (bytes.getData(), bytes.getSize());
    return {};
}

} // namespace veldtone
