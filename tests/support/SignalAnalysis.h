#pragma once

// Measurements on rendered audio, for tests that check what is heard rather
// than how the code computes it.

#include <cstddef>
#include <vector>

namespace signal_analysis
{

/** The frequency of the sinusoid near `nearHz` (within about a semitone and
    a half) in signal[start .. start + 2 * window), in Hz.

    A Hann-windowed spectrum scanned in steps of one cent finds the peak; the
    phase advance of that component from one window to the next then gives
    its frequency to a small fraction of a cent. Other partials, an
    exponential decay and a slowly changing level do not bias it. */
double measureFrequency (const std::vector<float>& signal, double sampleRate, double nearHz, size_t start, size_t window);

/** Distance from `referenceHz` to `hz` in cents. */
double centsBetween (double hz, double referenceHz);

/** Root mean square of signal[start .. start + length). */
double rms (const std::vector<float>& signal, size_t start, size_t length);

/** Largest absolute value. */
float peak (const std::vector<float>& signal);

/** Index of the largest absolute value (the first, when several are equal). */
size_t peakIndex (const std::vector<float>& signal);

/** Index just after the last sample that is not exactly 0 (0 when all are). */
size_t endOfSound (const std::vector<float>& signal);

} // namespace signal_analysis
