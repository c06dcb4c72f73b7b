// Feeds arbitrary bytes to the .scl reader as a file's text, and plays what
// it accepts through the linear map from middle C and through a 12-key map.
// A refusal must name the file and a line; an accepted scale has at least
// one degree, every pitch finite, plays through both maps, and gives tables
// whose playable keys all have finite pitches. Messages and the description
// are UTF-8 whatever the bytes.
#include "engine/ScalaFiles.h"
#include "engine/TextDecoding.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
void fail (const char* what)
{
    std::fprintf (stderr, "scale fuzzer: %s\n", what);
    std::abort();
}

void checkTable (const veldtone::TuningTable& table)
{
    for (int note = 0; note < veldtone::TuningTable::numNotes; ++note)
        if (table.playable[(size_t) note] && ! std::isfinite (table.pitch[(size_t) note]))
            fail ("a playable key without a finite pitch");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Decoded as a tuning file on disk is.
    const auto text = veldtone::decodeTextFile (data, size);
    veldtone::ScalaScale scale;
    const auto error = veldtone::parseScalaScale (text, "fuzz.scl", scale);

    if (error.isNotEmpty())
    {
        if (! error.startsWith ("fuzz.scl, line "))
            fail ("a message that names no file and line");
        if (! veldtone::isStrictUtf8 (error.toRawUTF8()))
            fail ("a message that is not UTF-8");
        return 0;
    }

    if (! veldtone::isStrictUtf8 (scale.description.toRawUTF8()))
        fail ("a description that is not UTF-8");

    if (scale.getNumDegrees() < 1)
        fail ("a scale without degrees");

    for (auto cents : scale.cents)
        if (! std::isfinite (cents))
            fail ("a pitch that is not finite");

    veldtone::TuningTable table;
    if (veldtone::buildTuningTable (scale, veldtone::KeyboardMap::linearFromMiddleC(), "map", table).isNotEmpty())
        fail ("the linear map refused a scale");
    checkTable (table);

    veldtone::KeyboardMap twelve;
    const auto mapError = veldtone::parseKeyboardMap ("12\n0\n127\n60\n69\n440.0\n12\n0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n",
                                                      "twelve.kbm", twelve);
    if (mapError.isNotEmpty())
        fail ("the 12-key map does not read");

    // Degrees beyond the scale are found by extending it by its period: the
    // map plays on a scale of any size.
    if (veldtone::buildTuningTable (scale, twelve, "twelve.kbm", table).isNotEmpty())
        fail ("a 12-key map refused");
    checkTable (table);

    return 0;
}
