// The block-wise reverb against the framework's own, sample for sample: the
// same input, the same parameter changes, the same block sizes, and every
// output sample bit for bit the same.

#include "processor/BlockReverb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace BlockReverbTest
{
namespace
{

namespace
{
struct Case
{
    double sampleRate;
    int blockSize;
    bool stereo;
};

/** A decaying burst of noise every 0.3 s with a few clicks between: enough
    to fill every comb and allpass, and tails that run through the
    parameter changes. */
std::vector<float> testSignal (int length, juce::uint32 seed)
{
    juce::Random random ((juce::int64) seed);
    std::vector<float> signal ((size_t) length, 0.0f);

    for (int n = 0; n < length; ++n)
    {
        const auto age = n % 13230;
        if (age < 2000)
            signal[(size_t) n] = (random.nextFloat() * 2.0f - 1.0f) * std::exp (-(float) age / 400.0f);
        if (n % 4999 == 17)
            signal[(size_t) n] += 0.8f;
    }

    return signal;
}

/** The parameters for the k-th stretch of the render: they change every
    stretch, now and then into and out of freezing. */
juce::Reverb::Parameters parametersFor (int k)
{
    juce::Reverb::Parameters p;
    p.roomSize = 0.3f + 0.07f * (float) (k % 7);
    p.damping = 0.1f + 0.11f * (float) (k % 5);
    p.wetLevel = 0.05f * (float) (k % 9);
    p.dryLevel = k % 4 == 3 ? 0.2f : 1.0f;
    p.width = 0.25f * (float) (k % 5);
    p.freezeMode = k % 11 == 5 ? 1.0f : 0.0f;
    return p;
}

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }
} // namespace

TEST (BlockReverb, GivesTheFrameworkReverbsSamplesBitForBit)
{
    const Case cases[] {
        { 44100.0, 512, true },  { 44100.0, 1, true },   { 44100.0, 7, true },     { 48000.0, 64, true },
        { 96000.0, 4096, true }, { 22050.0, 300, true }, { 44100.0, 512, false },  { 96000.0, 33, false },
    };

    // The four-wide build of the combs is checked too where the eight-wide
    // one runs.
    for (bool wide : { true, false })
    {
        for (const auto& c : cases)
        {
            const auto length = (int) (2.5 * c.sampleRate);
            const auto inLeft = testSignal (length, 1);
            const auto inRight = testSignal (length, 2);

            juce::Reverb reference;
            veldtone::BlockReverb reverb;
            reverb.useWideRegisters (wide);

            // As the processor does it: parameters, then the rate.
            reference.setParameters (parametersFor (0));
            reverb.setParameters (parametersFor (0));
            reference.setSampleRate (c.sampleRate);
            reverb.setSampleRate (c.sampleRate);

            auto expectedLeft = inLeft, expectedRight = inRight;
            auto left = inLeft, right = inRight;

            // A change of parameters every 0.1 s, at the block boundary after.
            const auto stretch = (int) (0.1 * c.sampleRate);
            int k = 0;

            for (int start = 0; start < length; start += c.blockSize)
            {
                if (start / stretch != k)
                {
                    k = start / stretch;
                    reference.setParameters (parametersFor (k));
                    reverb.setParameters (parametersFor (k));
                }

                const auto n = std::min (c.blockSize, length - start);

                if (c.stereo)
                {
                    reference.processStereo (expectedLeft.data() + start, expectedRight.data() + start, n);
                    reverb.processStereo (left.data() + start, right.data() + start, n);
                }
                else
                {
                    reference.processMono (expectedLeft.data() + start, n);
                    reverb.processMono (left.data() + start, n);
                }
            }

            int differing = 0, firstDifference = -1;
            float largestWet = 0.0f;

            for (int n = 0; n < length; ++n)
            {
                const auto i = (size_t) n;
                const bool same = sameBits (left[i], expectedLeft[i]) && (! c.stereo || sameBits (right[i], expectedRight[i]));

                if (! same && differing++ == 0)
                    firstDifference = n;

                largestWet = std::max (largestWet, std::abs (expectedLeft[i] - inLeft[i]));
            }

            EXPECT_EQ (differing, 0) << c.sampleRate << " Hz, blocks of " << c.blockSize << (c.stereo ? " stereo" : " mono")
                                     << (reverb.usesWideRegisters() ? ", wide" : "") << ", first at sample " << firstDifference;

            // The comparison means something only if the reverb was heard.
            EXPECT_GT (largestWet, 0.05f);
        }
    }
}

TEST (BlockReverb, ClearingSilencesTheTailAndKeepsTheRate)
{
    veldtone::BlockReverb reverb;
    juce::Reverb::Parameters p;
    p.wetLevel = 0.5f;
    p.dryLevel = 0.0f;
    reverb.setParameters (p);
    reverb.setSampleRate (48000.0);

    std::vector<float> left (4800, 0.0f), right (4800, 0.0f);
    left[0] = 1.0f;
    reverb.processStereo (left.data(), right.data(), 4800);
    ASSERT_GT (*std::max_element (left.begin(), left.end()), 1.0e-3f);

    reverb.reset();
    std::fill (left.begin(), left.end(), 0.0f);
    std::fill (right.begin(), right.end(), 0.0f);
    reverb.processStereo (left.data(), right.data(), 4800);

    for (size_t n = 0; n < left.size(); ++n)
        ASSERT_TRUE (left[n] == 0.0f && right[n] == 0.0f) << n;
}

} // namespace
} // namespace BlockReverbTest
