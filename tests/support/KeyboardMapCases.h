#pragma once

// Keyboard maps played on scales, with the frequency of each key worked out
// by hand from the rule of the .kbm format: key k of a map of size s plays
// degree (entry[(k - middle) mod s] + formalOctave * floor((k - middle) / s))
// of the scale extended by its period (degree d lies floor(d / n) periods
// above degree d mod n of an n-note scale), a map of size 0 plays degree
// k - middle, a formal octave of 0 is the scale's period, and the reference
// note sounds at the reference frequency. Shared by the tuning table's test
// and the render tool's.

#include <cmath>
#include <vector>

namespace veldtone::testing
{

struct KeyFrequency
{
    int key;
    double hz; // 0: the key plays nothing
};

struct KeyboardMapCase
{
    const char* what;
    const char* scale; // .scl text; nullptr: the map alone, on twelve equal steps
    const char* map;   // .kbm text
    std::vector<KeyFrequency> keys;
};

namespace mapcases
{
// Middle C, where most of the maps below put degree 0.
constexpr double c4 = 261.6256;

// 7 degrees: 9/8 5/4 4/3 3/2 5/3 15/8, period 2/1.
constexpr const char* justMajor = "Just major\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2/1\n";

// 3 degrees repeating at the tritave: 5/3 7/3, period 3/1.
constexpr const char* thirdsOfATritave = "Thirds of a tritave\n3\n5/3\n7/3\n3/1\n";

inline double equalTempered (int key) { return 440.0 * std::pow (2.0, (key - 69) / 12.0); }
} // namespace mapcases

inline const std::vector<KeyboardMapCase>& keyboardMapCases()
{
    using namespace mapcases;

    static const std::vector<KeyboardMapCase> cases {
        { "negative degrees and degrees beyond the scale", justMajor,
          "! entries -2 and 9\n3\n0\n127\n60\n60\n261.6256\n7\n0\n-2\n9\n",
          {
              { 60, c4 },               // degree 0
              { 61, c4 * 5 / 3 / 2 },   // -2 = 5 - 7
              { 62, c4 * 5 / 4 * 2 },   // 9 = 2 + 7
              { 63, c4 * 2 },           // 0 + 7
              { 64, c4 * 5 / 3 },       // -2 + 7
              { 65, c4 * 5 / 4 * 4 },   // 9 + 7 = 2 + 14
              { 59, c4 * 5 / 4 },       // 9 - 7
              { 58, c4 * 5 / 3 / 4 },   // -2 - 7 = 5 - 14
              { 57, c4 / 2 },           // 0 - 7
          } },
        { "formal octave 0 (the period)", justMajor,
          "2\n0\n127\n60\n60\n261.6256\n0\n0\n4\n",
          {
              { 60, c4 },
              { 61, c4 * 3 / 2 },       // 4
              { 62, c4 * 2 },           // 0 + 7
              { 63, c4 * 3 / 2 * 2 },   // 4 + 7
              { 59, c4 * 3 / 2 / 2 },   // 4 - 7
              { 58, c4 / 2 },           // 0 - 7
          } },
        { "formal octave equal to the scale size, A4 at 440 Hz", justMajor,
          "7\n0\n127\n60\n69\n440.0\n7\n0\n1\n2\n3\n4\n5\n6\n",
          {
              // Key 69 plays degree 2 + 7: key 60 sounds 440 / (5/4 * 2) = 176 Hz.
              { 60, 176.0 },
              { 62, 176.0 * 5 / 4 },
              { 64, 176.0 * 3 / 2 },
              { 67, 176.0 * 2 },
              { 69, 440.0 },
              { 71, 176.0 * 3 / 2 * 2 }, // 4 + 7
              { 55, 176.0 * 5 / 4 / 2 }, // 2 - 7
              { 53, 176.0 / 2 },
          } },
        { "formal octave smaller than the scale size, not a divisor of it", justMajor,
          "5\n0\n127\n60\n60\n261.6256\n5\n0\n1\n2\n3\n4\n",
          {
              { 60, c4 },
              { 62, c4 * 5 / 4 },
              { 64, c4 * 3 / 2 },
              { 65, c4 * 5 / 3 },       // 0 + 5
              { 66, c4 * 15 / 8 },      // 1 + 5
              { 67, c4 * 2 },           // 2 + 5 = 7
              { 68, c4 * 9 / 8 * 2 },   // 3 + 5 = 8
              { 69, c4 * 5 / 4 * 2 },   // 4 + 5 = 9
              { 70, c4 * 4 / 3 * 2 },   // 0 + 10
              { 59, c4 * 15 / 8 / 2 },  // 4 - 5 = -1
              { 55, c4 * 5 / 4 / 2 },   // 0 - 5 = 2 - 7
              { 54, c4 * 9 / 8 / 2 },   // 4 - 10 = -6 = 1 - 7
          } },
        { "formal octave larger than the scale size, not a multiple of it", justMajor,
          "3\n0\n127\n60\n60\n261.6256\n9\n0\n1\n2\n",
          {
              { 60, c4 },
              { 61, c4 * 9 / 8 },
              { 62, c4 * 5 / 4 },
              { 63, c4 * 5 / 4 * 2 },   // 0 + 9
              { 64, c4 * 4 / 3 * 2 },   // 1 + 9
              { 65, c4 * 3 / 2 * 2 },   // 2 + 9
              { 66, c4 * 3 / 2 * 4 },   // 0 + 18
              { 59, c4 / 2 },           // 2 - 9 = -7
              { 57, c4 * 5 / 3 / 4 },   // 0 - 9 = 5 - 14
          } },
        { "formal octave of two periods", justMajor,
          "7\n0\n127\n60\n60\n261.6256\n14\n0\n1\n2\n3\n4\n5\n6\n",
          {
              { 60, c4 },
              { 66, c4 * 15 / 8 },
              { 67, c4 * 4 },           // 0 + 14
              { 68, c4 * 9 / 8 * 4 },   // 1 + 14
              { 59, c4 * 15 / 8 / 4 },  // 6 - 14
              { 53, c4 / 4 },           // 0 - 14
          } },
        { "negative formal octave", justMajor,
          "2\n0\n127\n60\n60\n261.6256\n-7\n0\n2\n",
          {
              { 60, c4 },
              { 61, c4 * 5 / 4 },
              { 62, c4 / 2 },           // 0 - 7
              { 63, c4 * 5 / 4 / 2 },   // 2 - 7
              { 58, c4 * 2 },           // 0 + 7
              { 59, c4 * 5 / 4 * 2 },   // 2 + 7
          } },
        { "keys marked x or left out, a negative entry", justMajor,
          "4\n0\n127\n60\n60\n261.6256\n7\n0\nx\n-1\n",
          {
              { 60, c4 },
              { 61, 0.0 },
              { 62, c4 * 15 / 8 / 2 },  // -1 = 6 - 7
              { 63, 0.0 },              // left out
              { 64, c4 * 2 },
              { 65, 0.0 },
              { 66, c4 * 15 / 8 },      // -1 + 7
              { 59, 0.0 },
              { 58, c4 * 15 / 8 / 4 },  // -1 - 7 = 6 - 14
          } },
        { "linear map with formal octave 127", justMajor,
          "! 128 keys\n0\n0\n127\n60\n69\n440.0\n127\n",
          {
              // Key 69 plays degree 9 = 2 + 7: key 60 sounds 176 Hz.
              { 60, 176.0 },
              { 61, 176.0 * 9 / 8 },
              { 67, 176.0 * 2 },
              { 68, 176.0 * 9 / 8 * 2 },
              { 69, 440.0 },
              { 70, 176.0 * 4 / 3 * 2 },
              { 76, 176.0 * 5 / 4 * 4 },      // 16 = 2 + 14
              { 53, 176.0 / 2 },
              { 52, 176.0 * 15 / 8 / 4 },     // -8 = 6 - 14
              { 127, 176.0 * 3 / 2 * 512 },   // 67 = 4 + 63
              { 0, 176.0 * 4 / 3 / 512 },     // -60 = 3 - 63
          } },
        { "linear map of the piano's keys with formal octave 88, on a tritave scale", thirdsOfATritave,
          "0\n21\n108\n60\n60\n261.6256\n88\n",
          {
              { 60, c4 },
              { 61, c4 * 5 / 3 },
              { 62, c4 * 7 / 3 },
              { 63, c4 * 3 },
              { 64, c4 * 5 / 3 * 3 },
              { 59, c4 * 7 / 3 / 3 },   // -1 = 2 - 3
              { 57, c4 / 3 },
              { 56, c4 * 7 / 3 / 9 },   // -4 = 2 - 6
              { 82, c4 * 5 / 3 * 2187 }, // 22 = 1 + 21: 953 kHz
              { 83, 0.0 },              // 23 = 2 + 21: 1.33 MHz, beyond any bar
              { 20, equalTempered (20) }, // below the first note to retune
              { 109, equalTempered (109) }, // above the last
          } },
        { "a period other than the octave, formal octave 2 of 3 degrees", thirdsOfATritave,
          "2\n0\n127\n60\n60\n261.6256\n2\n0\n4\n",
          {
              { 60, c4 },
              { 61, c4 * 5 / 3 * 3 },   // 4 = 1 + 3
              { 62, c4 * 7 / 3 },       // 0 + 2
              { 63, c4 * 3 * 3 },       // 4 + 2 = 6
              { 64, c4 * 5 / 3 * 3 },   // 0 + 4
              { 65, c4 * 7 / 3 * 9 },   // 4 + 4 = 8 = 2 + 6
              { 59, c4 * 7 / 3 },       // 4 - 2
              { 58, c4 * 5 / 3 / 3 },   // 0 - 2 = 1 - 3
              { 57, c4 },               // 4 - 4
          } },
        { "a map alone, on twelve equal steps, with degrees beyond them", nullptr,
          "3\n0\n127\n60\n69\n440.0\n12\n0\n-5\n16\n",
          {
              // Key 69 plays degree 0 + 3 * 12: key 60 sounds three octaves below 440 Hz.
              { 60, 55.0 },
              { 61, 55.0 * std::pow (2.0, -5.0 / 12.0) },
              { 62, 55.0 * std::pow (2.0, 16.0 / 12.0) },
              { 63, 110.0 },
              { 67, 55.0 * std::pow (2.0, 19.0 / 12.0) }, // -5 + 24
              { 68, 55.0 * std::pow (2.0, 40.0 / 12.0) }, // 16 + 24
              { 69, 440.0 },
              { 59, 55.0 * std::pow (2.0, 4.0 / 12.0) },  // 16 - 12
          } },
    };

    return cases;
}

} // namespace veldtone::testing
