/*
 * Measures rendered audio held in a vector of floats, with no state kept between calls. The
 * frequency measurement correlates the signal with complex sinusoids under a Hann window, first to
 * find the strongest pitch near a guess, then to refine it from the phase change between two
 * adjacent windows. The level measurement applies the same window to a single frequency. The
 * remaining functions work on plain sample values or convert a frequency ratio, and the index
 * searches compare exactly, without a tolerance.
 */
#include "support/SignalAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace signal_analysis
{
namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

/** The Hann window of `length` samples. */
std::vector<double> hannWindow (size_t length)
{
    std::vector<double> window (length);
    auto* w = window.data();

    // Dividing by length rather than length - 1 gives the periodic form, whose weights add up to
    // length / 2: four samples give 0, 0.5, 1, 0.5.
    for (size_t m = 0; m < length; ++m)
        w[m] = 0.5 - 0.5 * std::cos (twoPi * (double) m / (double) length);

    return window;
}

/** The component of signal[start .. start + hann.size()) at hz under the
    window, with its phase referred to sample 0 of the signal. (Flattened:
    the undefined-behaviour checks' object-size check keeps the compiler
    from inlining the complex arithmetic into the loop by itself.) */
__attribute__ ((flatten)) std::complex<double> component (const std::vector<float>& signal, double sampleRate, double hz, size_t start, const std::vector<double>& hann)
{
    const double w = twoPi * hz / sampleRate;
    const std::complex<double> step (std::cos (-w), std::sin (-w));
    // Starting at the phase of sample `start` puts components from different windows on one time
    // base, so their ratio holds only the deviation from hz.
    std::complex<double> phasor (std::cos (-w * (double) start), std::sin (-w * (double) start));
    std::complex<double> sum;
    const auto window = hann.size();
    const auto* weights = hann.data();
    const auto* samples = signal.data() + start;

    for (size_t m = 0; m < window; ++m)
    {
        sum += weights[m] * (double) samples[m] * phasor;
        phasor *= step;

        // Keep the rotating phasor on the unit circle over long windows.
        if ((m & 1023) == 1023)
            phasor /= std::abs (phasor);
    }

    return sum;
}
} // namespace

double measureFrequency (const std::vector<float>& signal, double sampleRate, double nearHz, size_t start, size_t window)
{
    // Both windows have to fit in the signal; 0 Hz reports that they do not, or that the window is
    // too short.
    if (start + 2 * window > signal.size() || window < 16)
        return 0.0;

    // One window for the 300 components and the two below.
    const auto hann = hannWindow (window);
    constexpr int range = 150;
    int bestCents = -range;
    // Below any magnitude, so the first candidate is always taken; on a tie the lower pitch stays.
    double bestMagnitude = -1.0;
    std::vector<double> magnitudes;

    for (int cents = -range; cents <= range; ++cents)
    {
        const double hz = nearHz * std::pow (2.0, cents / 1200.0);
        const double magnitude = std::abs (component (signal, sampleRate, hz, start, hann));
        magnitudes.push_back (magnitude);

        if (magnitude > bestMagnitude)
        {
            bestMagnitude = magnitude;
            bestCents = cents;
        }
    }

    // Parabolic interpolation of the peak between its neighbours.
    double offset = 0.0;
    const auto index = (size_t) (bestCents + range);

    if (index > 0 && index + 1 < magnitudes.size())
    {
        const double a = magnitudes[index - 1], b = magnitudes[index], c = magnitudes[index + 1];
        const double denominator = a - 2.0 * b + c;

        // The offset is in cents, towards the larger neighbour: magnitudes 8, 10, 9 give 0.5 * (8
        // - 9) / -3, about 0.17. A flat top has no negative denominator and keeps 0.
        if (denominator < 0.0)
            offset = 0.5 * (a - c) / denominator;
    }

    const double coarseHz = nearHz * std::pow (2.0, (bestCents + offset) / 1200.0);

    // The phase of the component advances by 2 pi (f - coarse) window / fs
    // from one window to the next.
    const auto first = component (signal, sampleRate, coarseHz, start, hann);
    const auto second = component (signal, sampleRate, coarseHz, start + window, hann);
    // The angle lies within half a turn, so the coarse value must be within sampleRate / (2 *
    // window) of the true one: 5 Hz for 4800 samples at 48 kHz. There, an advance of 0.0628 rad
    // adds 0.1 Hz.
    const double advance = std::arg (second / first);

    return coarseHz + advance * sampleRate / (twoPi * (double) window);
}

// The caller keeps start + length within the signal and length above 0; neither is checked here.
double windowedLevel (const std::vector<float>& signal, double sampleRate, double hz, size_t start, size_t length)
{
    double re = 0.0, im = 0.0;
    const auto* samples = signal.data() + start;
    const auto window = hannWindow (length);

    for (size_t n = 0; n < length; ++n)
    {
        const double hann = window[n];
        const double phase = twoPi * hz * (double) (start + n) / sampleRate;
        re += hann * samples[n] * std::cos (phase);
        im -= hann * samples[n] * std::sin (phase);
    }

    // A sinusoid of amplitude A sums to about A * length / 4: half from the window's mean, half
    // because a real sinusoid splits between positive and negative frequency.
    return std::sqrt (re * re + im * im) * 4.0 / (double) length;
}

double centsBetween (double hz, double referenceHz)
{
    // Negative when hz is the lower one; 880 against 440 gives 1200. Both must be positive.
    return 1200.0 * std::log2 (hz / referenceHz);
}

double rms (const std::vector<float>& signal, size_t start, size_t length)
{
    // A range running past the end is shortened and averaged over the samples it really has; an
    // empty one gives 0.
    const auto end = std::min (signal.size(), start + length);
    const auto* samples = signal.data();
    double sum = 0.0;

    for (size_t i = start; i < end; ++i)
        sum += (double) samples[i] * (double) samples[i];

    return end > start ? std::sqrt (sum / (double) (end - start)) : 0.0;
}

float peak (const std::vector<float>& signal)
{
    float largest = 0.0f;

    for (auto x : signal)
        largest = std::max (largest, std::abs (x));

    return largest;
}

size_t peakIndex (const std::vector<float>& signal)
{
    const auto* samples = signal.data();
    // Also the result for an empty signal, where it is no valid index.
    size_t index = 0;

    for (size_t i = 1, n = signal.size(); i < n; ++i)
        if (std::abs (samples[i]) > std::abs (samples[index]))
            index = i;

    return index;
}

int firstNonZero (const std::vector<float>& signal)
{
    const auto* samples = signal.data();

    for (size_t i = 0, n = signal.size(); i < n; ++i)
        if (samples[i] != 0.0f)
            return (int) i;

    return -1;
}

int firstDifference (const std::vector<float>& a, const std::vector<float>& b, size_t from)
{
    const auto* x = a.data();
    const auto* y = b.data();

    // Only the common length is compared, so extra samples in one signal do not count as a
    // difference, and a `from` beyond it gives -1.
    for (size_t i = from, n = std::min (a.size(), b.size()); i < n; ++i)
        if (x[i] != y[i])
            return (int) i;

    return -1;
}

size_t endOfSound (const std::vector<float>& signal)
{
    const auto* samples = signal.data();

    // Counting one above the sample examined lets the unsigned index stop at 0 without wrapping;
    // 0, 0.5, 0 gives 2.
    for (size_t i = signal.size(); i > 0; --i)
        if (samples[i - 1] != 0.0f)
            return i;

    return 0;
}

} // namespace signal_analysis
