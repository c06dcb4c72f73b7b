#pragma once

#include "engine/Tuning.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <vector>

namespace veldtone
{

/** A scale as a Scala .scl file gives it: degree 0 is the unison, degrees 1
    to n the file's pitches in cents, and the last of them the period at
    which the scale repeats. */
struct ScalaScale
{
    juce::String description;
    std::vector<double> cents;

    int getNumDegrees() const noexcept { return (int) cents.size(); }
    double periodCents() const noexcept { return cents.back(); }

    /** The interval from one degree to another of the scale extended by
        its period, in cents: degree d of an n-note scale lies floor (d / n)
        periods above degree d mod n. */
    double centsBetweenDegrees (juce::int64 from, juce::int64 to) const noexcept;
};

/** A Scala .kbm keyboard map: which keys are retuned, the note where the
    mapping starts, the note given a frequency, the degree that separates one
    repetition of the mapping from the next (0: the scale's period), and the
    degree each key of the pattern plays (none for keys that play nothing).
    Degrees may be negative or lie beyond the scale; they are found by
    extending the scale by its period. A map of size 0 is linear: each next
    key plays the next degree, and the formal octave is not used. */
struct KeyboardMap
{
    int size = 0;
    int firstNote = 0;
    int lastNote = 127;
    int middleNote = 60;
    int referenceNote = 60;
    double referenceHz = 0.0;
    int octaveDegree = 0;
    std::vector<std::optional<int>> degrees;

    int referenceNoteLine = 0; // for the message about a reference note that plays nothing

    /** Note 60 plays degree 0 at middle C of A4 = 440 Hz, each next key the
        next degree, the period repeating up and down: the map of a scale
        loaded on its own. */
    static KeyboardMap linearFromMiddleC();
};

/** Reads a .scl text. Returns an empty string on success, otherwise the
    message, which names `fileName` and the line (then `scale` is unchanged). */
juce::String parseScalaScale (const juce::String& text, const juce::String& fileName, ScalaScale& scale);

/** Reads a .kbm text, as parseScalaScale does. */
juce::String parseKeyboardMap (const juce::String& text, const juce::String& fileName, KeyboardMap& map);

/** The 128-note table of a scale played through a map. Key k of a map of
    size s plays degree entry[(k - middle) mod s] + formal octave *
    floor ((k - middle) / s) of the scale extended by its period, and the
    reference note sounds at the reference frequency. Keys outside the map's
    first to last note keep equal temperament; keys the map leaves out or
    marks "x" play nothing, as do keys that would sound above any bar's
    reach. Fails (message naming `mapFileName` and the line) when the map's
    reference note plays nothing. */
juce::String buildTuningTable (const ScalaScale& scale, const KeyboardMap& map, const juce::String& mapFileName,
                               TuningTable& table);

/** The texts of a tuning as loaded from its files (and as a saved state
    keeps them): a scale, a keyboard map, both or neither (equal temperament). */
struct TuningFiles
{
    bool hasScale = false;
    juce::String scaleText, scaleFileName;
    bool hasKeyboardMap = false;
    juce::String keyboardMapText, keyboardMapFileName;

    bool isEqualTemperament() const noexcept { return ! hasScale && ! hasKeyboardMap; }
    bool operator== (const TuningFiles& other) const noexcept;
    bool operator!= (const TuningFiles& other) const noexcept { return ! operator== (other); }
};

/** What a set of tuning files gives: the table (null for equal temperament),
    the text to show for it, or the error that refuses them. A map without a
    scale maps twelve equal steps per octave. */
struct TuningBuild
{
    std::unique_ptr<TuningTable> table;
    juce::String description;
    juce::String error;
};

TuningBuild buildTuning (const TuningFiles& files);

/** Tuning files above this size are refused unread. */
constexpr juce::int64 maxTuningFileBytes = 1 << 20;

/** Reads a tuning file's text, decoded as decodeTextFile does (UTF-8 when it
    is strictly that, else Windows-1252); an empty string on success, else
    the message. */
juce::String readTuningFile (const juce::File& file, juce::String& text);

} // namespace veldtone
