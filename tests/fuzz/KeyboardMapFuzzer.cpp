// Feeds arbitrary bytes to the .kbm reader as a file's text, and plays what
// it accepts on scales of 1, 5 and 12 equal steps and on an uneven one. A
// refusal must name the file and a line; an accepted map keeps its notes on
// the keyboard, and every table built from it has finite pitches on its
// playable keys, each of them a pitch of the scale: a whole number of
// periods and the interval between two of its degrees from the reference
// note's. Messages are UTF-8 whatever the bytes.
#include "engine/ScalaFiles.h"
#include "engine/TextDecoding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
void fail (const char* what)
{
    std::fprintf (stderr, "keyboard map fuzzer: %s\n", what);
    std::abort();
}

veldtone::ScalaScale equalSteps (int n)
{
    veldtone::ScalaScale scale;
    scale.description = juce::String (n) + " equal";
    for (int i = 1; i <= n; ++i)
        scale.cents.push_back (1200.0 * i / n);
    return scale;
}

veldtone::ScalaScale uneven()
{
    veldtone::ScalaScale scale;
    scale.description = "uneven";
    scale.cents = { 113.0, 387.0, 702.0, 1200.0 };
    return scale;
}

/** Whether `cents` is a whole number of the scale's periods away from the
    interval between two of its degrees. */
bool isPitchOfScale (const veldtone::ScalaScale& scale, double cents)
{
    const auto period = scale.periodCents();
    const auto tolerance = 1.0e-6 * std::max (1.0, std::abs (cents));

    for (int from = 0; from < scale.getNumDegrees(); ++from)
        for (int to = 0; to < scale.getNumDegrees(); ++to)
        {
            const auto rest = cents - scale.centsBetweenDegrees (from, to);
            if (std::abs (rest - period * std::round (rest / period)) <= tolerance)
                return true;
        }

    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Decoded as a tuning file on disk is.
    const auto text = veldtone::decodeTextFile (data, size);
    veldtone::KeyboardMap map;
    const auto error = veldtone::parseKeyboardMap (text, "fuzz.kbm", map);

    if (error.isNotEmpty())
    {
        if (! error.startsWith ("fuzz.kbm, line "))
            fail ("a message that names no file and line");
        if (! veldtone::isStrictUtf8 (error.toRawUTF8()))
            fail ("a message that is not UTF-8");
        return 0;
    }

    for (auto note : { map.firstNote, map.lastNote, map.middleNote, map.referenceNote })
        if (note < 0 || note > 127)
            fail ("a note off the keyboard");

    if (map.firstNote > map.lastNote || map.size < 0 || (juce::int64) map.degrees.size() > map.size
        || ! (map.referenceHz > 0.0) || ! std::isfinite (map.referenceHz))
        fail ("an accepted map that breaks its own limits");

    for (const auto& scale : { equalSteps (1), equalSteps (5), equalSteps (12), uneven() })
    {
        veldtone::TuningTable table;
        const auto buildError = veldtone::buildTuningTable (scale, map, "fuzz.kbm", table);

        if (buildError.isNotEmpty())
        {
            if (! buildError.startsWith ("fuzz.kbm, line "))
                fail ("a refusal that names no file and line");
            continue;
        }

        const auto referencePitch = veldtone::TuningTable::pitchOfFrequency (map.referenceHz);

        for (int note = 0; note < veldtone::TuningTable::numNotes; ++note)
        {
            if (! table.playable[(size_t) note])
                continue;

            if (! std::isfinite (table.pitch[(size_t) note]))
                fail ("a playable key without a finite pitch");

            if (note >= map.firstNote && note <= map.lastNote
                && ! isPitchOfScale (scale, 100.0 * (table.pitch[(size_t) note] - referencePitch)))
                fail ("a key that plays no pitch of the scale");
        }
    }

    return 0;
}
