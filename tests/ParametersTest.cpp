/*
 * Checks the processor's parameters and factory programs against values written out by hand. One
 * table of nine rows holds the expected ids, ranges and defaults, and the tests walk it by index
 * alongside the processor's parameter list and each program's value array, so its row order
 * matters as much as its contents. Tests write through the processor's static setter or by
 * applying a program, then read back the plain value, the normalised value, the raw atomic or the
 * notifications sent. Each test builds its own processor, so no state passes between them.
 */
#include "processor/VeldtoneAudioProcessor.h"

#include <gtest/gtest.h>

namespace ParametersTest
{
namespace
{

namespace
{
// One expected row. The numbers are in the parameter's own units, such as 0 to 750 for the delay
// in ms, not in the 0 to 1 form hosts exchange.
struct HostParameter
{
    const char* id;
    const char* name;
    float minimum, maximum, step, defaultValue;
    const char* label;
};

// What a host must see, written out independently of the parameter table.
const HostParameter expectedParameters[] = {
    { "velocitySensitivity", "Velocity Sensitivity", 0.0f, 1.0f, 0.001f, 0.86f, "" },
    { "dynamics", "Dynamics", 0.0f, 1.0f, 0.001f, 0.72f, "" },
    { "timbre", "Timbre", 0.0f, 1.0f, 0.001f, 0.5f, "" },
    { "brightness", "Brightness", 0.0f, 1.0f, 0.001f, 0.74f, "" },
    { "malletHardness", "Mallet Hardness", 0.0f, 1.0f, 0.001f, 0.74f, "" },
    { "damping", "Damping", 0.0f, 1.0f, 0.001f, 0.18f, "" },
    { "reverbMix", "Reverb Mix", 0.0f, 0.75f, 0.001f, 0.12f, "" },
    { "delayTime", "Delay Time", 0.0f, 750.0f, 1.0f, 0.0f, "ms" },
    { "stereoSpread", "Stereo Spread", 0.0f, 2.0f, 0.001f, 1.08f, "" },
};

/** Records the parameter changes a host would be told about. */
struct HostListener : juce::AudioProcessorListener
{
    // Grows across calls until cleared, so both the order and the number of notifications can be
    // compared.
    std::vector<int> changedIndices;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { changedIndices.push_back (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};
} // namespace

TEST (Parameters, HostSeesTheNineParametersInOrder)
{
    VeldtoneAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Fatal on a mismatch, because the loop below uses the processor's count to index the expected
    // table.
    ASSERT_EQ (parameters.size(), (int) std::size (expectedParameters));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.id);

        // The range and its conversions belong to the ranged subclass, hence the cast; the
        // assertion after it guards the dereferences.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), expected.id);
        EXPECT_EQ (ranged->getName (100), expected.name);
        EXPECT_EQ (ranged->getLabel(), expected.label);
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_FALSE (ranged->isMetaParameter());

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, expected.minimum);
        EXPECT_FLOAT_EQ (range.end, expected.maximum);
        EXPECT_FLOAT_EQ (range.interval, expected.step);
        EXPECT_FLOAT_EQ (range.skew, 1.0f);

        // The default is reported normalised, so it is converted back to plain units before
        // comparison. The next check reads the live value of a processor nothing has written to.
        EXPECT_NEAR (ranged->convertFrom0to1 (ranged->getDefaultValue()), expected.defaultValue, 1.0e-6f);
        EXPECT_NEAR (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, expected.id), expected.defaultValue, 1.0e-6f);
    }
}

TEST (Parameters, DefaultsAreTheFirstFactoryProgram)
{
    const auto& naturalField = VeldtoneAudioProcessor::getFactoryPreset (0);

    // Program values carry no ids: position i in the program must mean row i of the table.
    for (size_t i = 0; i < std::size (expectedParameters); ++i)
        EXPECT_FLOAT_EQ (naturalField.values[i], expectedParameters[i].defaultValue) << expectedParameters[i].id;
}

// A plain value passed to the setter and the plain value expected to be held afterwards.
struct CodeWrite
{
    const char* id;
    float written;
    float stored;
};

class ParameterWrites : public testing::TestWithParam<CodeWrite>
{
};

TEST_P (ParameterWrites, AreSnappedToTheStepAndClamped)
{
    const auto& write = GetParam();
    VeldtoneAudioProcessor processor;

    VeldtoneAudioProcessor::setParameterValue (processor.parameterState, write.id, write.written);

    EXPECT_FLOAT_EQ (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, write.id), write.stored);

    auto* parameter = processor.parameterState.getParameter (write.id);
    const auto& range = parameter->getNormalisableRange();
    // The host's view must agree with the snapped value, not the written one: 12.6 ms is stored as
    // 13, so the normalised value is 13 / 750, about 0.0173. The straight division relies on the
    // range having no skew.
    EXPECT_NEAR (parameter->getValue(), (write.stored - range.start) / (range.end - range.start), 1.0e-6f);
}

// Covers clamping at both ends (1000 to 750, -1 to 0), rounding to the step (0.12345 to 0.123) and
// values already on a step, which must come through unchanged.
INSTANTIATE_TEST_SUITE_P (FromCode,
                          ParameterWrites,
                          testing::Values (CodeWrite { "reverbMix", 0.9f, 0.75f },
                                           CodeWrite { "delayTime", 12.6f, 13.0f },
                                           CodeWrite { "delayTime", 437.0f, 437.0f },
                                           CodeWrite { "delayTime", 1000.0f, 750.0f },
                                           CodeWrite { "stereoSpread", -1.0f, 0.0f },
                                           CodeWrite { "stereoSpread", 1.55f, 1.55f },
                                           CodeWrite { "timbre", 0.12345f, 0.123f }));

TEST (Parameters, UnknownIdReadsZeroAndWritesNothing)
{
    VeldtoneAudioProcessor processor;
    HostListener host;
    processor.addListener (&host);

    EXPECT_EQ (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, "volume"), 0.0f);
    VeldtoneAudioProcessor::setParameterValue (processor.parameterState, "volume", 0.5f);

    EXPECT_TRUE (host.changedIndices.empty());
    // The processor holds a pointer to the listener, which is declared later and so destroyed
    // first; it is detached before that happens.
    processor.removeListener (&host);
}

TEST (FactoryPrograms, NamesInTableOrder)
{
    EXPECT_EQ (VeldtoneAudioProcessor::getNumFactoryPresets(), 7);
    const juce::StringArray expected { "Natural Field", "Ghostly Bells", "Hollow Temple", "Dry Bone Keys",
                                       "Farrowlight", "Submerged Relic", "Alien Music Box" };
    EXPECT_EQ (VeldtoneAudioProcessor::getFactoryPresetNames(), expected);
}

TEST (FactoryPrograms, ApplyingSendsNineNotificationsInLayoutOrder)
{
    VeldtoneAudioProcessor processor;
    HostListener host;
    processor.addListener (&host);

    // Program 0 equals the defaults: every write is still announced.
    processor.applyFactoryPreset (0);
    EXPECT_EQ (host.changedIndices, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 }));

    // Without clearing, the second program's nine indices would follow the first's and the
    // comparison would see eighteen.
    host.changedIndices.clear();
    processor.applyFactoryPreset (1);
    EXPECT_EQ (host.changedIndices, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8 }));

    processor.removeListener (&host);
}

TEST (FactoryPrograms, GhostlyBellsReachesTheAudioValues)
{
    VeldtoneAudioProcessor processor;
    processor.applyFactoryPreset (1);

    const float expected[] = { 0.92f, 0.80f, 0.63f, 0.82f, 0.86f, 0.08f, 0.46f, 318.0f, 1.55f };
    // Reads the atomics behind the parameters, which hold plain units: the delay is 318, not a
    // fraction of 750.
    for (size_t i = 0; i < std::size (expectedParameters); ++i)
        EXPECT_FLOAT_EQ (processor.parameterState.getRawParameterValue (expectedParameters[i].id)->load(), expected[i])
            << expectedParameters[i].id;

    EXPECT_EQ (processor.currentPresetIndex.load(), 1);
}

TEST (FactoryPrograms, IndexIsClampedAndKeptAfterAKnobMoves)
{
    struct Case
    {
        int requested, applied;
    };

    for (auto c : { Case { -3, 0 }, Case { 9, 6 }, Case { 4, 4 } })
    {
        VeldtoneAudioProcessor processor;
        // Program 2 is none of the expected results, so a request that was ignored instead of
        // clamped would show.
        processor.applyFactoryPreset (2); // start away from both ends
        processor.applyFactoryPreset (c.requested);

        EXPECT_EQ (processor.currentPresetIndex.load(), c.applied);
        const auto& program = VeldtoneAudioProcessor::getFactoryPreset (c.applied);
        for (size_t i = 0; i < std::size (expectedParameters); ++i)
            EXPECT_FLOAT_EQ (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, expectedParameters[i].id), program.values[i]);

        // Moving a single parameter leaves the program index alone, even though the values no
        // longer match that program.
        VeldtoneAudioProcessor::setParameterValue (processor.parameterState, "timbre", 0.1f);
        EXPECT_EQ (processor.currentPresetIndex.load(), c.applied);
    }
}

TEST (FactoryPrograms, EveryValueSitsOnItsParameterStep)
{
    VeldtoneAudioProcessor processor;

    for (int p = 0; p < VeldtoneAudioProcessor::getNumFactoryPresets(); ++p)
    {
        const auto& program = VeldtoneAudioProcessor::getFactoryPreset (p);
        processor.applyFactoryPreset (p);

        for (size_t i = 0; i < std::size (expectedParameters); ++i)
            EXPECT_NEAR (VeldtoneAudioProcessor::getParameterValue (processor.parameterState, expectedParameters[i].id), program.values[i], 1.0e-6f)
                << program.name << " " << expectedParameters[i].id;
    }
}

} // namespace
} // namespace ParametersTest
