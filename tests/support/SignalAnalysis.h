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

/** The amplitude of the sinusoid at `hz` in signal[start .. start + length)
    under a Hann window, each sample's phase taken from its own time. */
double windowedLevel (const std::vector<float>& signal, double sampleRate, double hz, size_t start, size_t length);

/** Distance from `referenceHz` to `hz` in cents. */
double centsBetween (double hz, double referenceHz);

/** Root mean square of signal[start .. start + length). */
double rms (const std::vector<float>& signal, size_t start, size_t length);

/** Largest absolute value. */
float peak (const std::vector<float>& signal);

/** Index of the largest absolute value (the first, when several are equal). */
size_t peakIndex (const std::vector<float>& signal);

/** Index of the first sample that is not exactly 0, -1 when all are. */
int firstNonZero (const std::vector<float>& signal);

/** Index of the first sample from `from` on where a and b differ, over the
    length of the shorter; -1 where they agree. */
int firstDifference (const std::vector<float>& a, const std::vector<float>& b, size_t from = 0);

/** Index just after the last sample that is not exactly 0 (0 when all are). */
size_t endOfSound (const std::vector<float>& signal);

} // namespace signal_analysis
