#pragma once

#include <array>

namespace veldtone
{

inline constexpr int numBars = 13;

/** The MIDI notes of the thirteen bars, left to right: the root notes of the
    sample bank and the notes the editor's bars play. */
inline constexpr std::array<int, numBars> barNotes { 60, 62, 64, 66, 67, 69, 71, 72, 74, 76, 78, 79, 81 };

/** The bar labels, in the order of barNotes. */
inline constexpr std::array<const char*, numBars> barNoteNames {
    "C4", "D4", "E4", "F#4", "G4", "A4", "B4", "C5", "D5", "E5", "F#5", "G5", "A5"
};

} // namespace veldtone
