// The instrument's sound, kept: each reference phrase rendered by today's
// code must match its render in tests/reference/ (made by
// tools/make-reference-renders) to within -100 dB of the render's peak,
// sample for sample, on both channels; with the voices' loop built for this
// processor and with the build for any processor.
#include "support/ReferencePhrases.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace ReferenceRenderTest
{
namespace
{

namespace
{
using veldtone::reference::Phrase;

// Each phrase becomes one test that reads its kept WAV file once and then renders the phrase
// twice, with the fastest voice loop and with the generic one. The file supplies the expected
// length and the peak that differences are measured against, so its format and loudness are
// checked before anything is rendered. The loop build is set by a free function and outlives a
// render, so the test puts it back before its assertions can leave the loop.
class ReferenceRender : public ::testing::TestWithParam<Phrase>
{
};

// A file that cannot be read does not fail here: it gives an empty buffer and a rate of 0, which
// the caller's channel check reports by name.
juce::AudioBuffer<float> readReference (const Phrase& phrase, double& sampleRate)
{
    const auto file = juce::File (VELDTONE_REFERENCE_DIR).getChildFile (juce::String (phrase.name) + ".wav");
    juce::WavAudioFormat wav;
    // The released stream passes to the format, and the true has it deleted when no reader can be
    // made from it.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

    juce::AudioBuffer<float> audio;
    sampleRate = 0.0;

    if (reader != nullptr)
    {
        sampleRate = reader->sampleRate;
        audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, (int) reader->lengthInSamples, 0, true, true);
    }

    return audio;
}
} // namespace

TEST_P (ReferenceRender, TodaysCodeRendersTheKeptSound)
{
    const auto& phrase = GetParam();
    double fileRate = 0.0;
    const auto reference = readReference (phrase, fileRate);

    ASSERT_EQ (reference.getNumChannels(), 2) << phrase.name << ".wav is missing or unreadable";
    ASSERT_EQ (fileRate, phrase.sampleRate);

    const auto peak = reference.getMagnitude (0, reference.getNumSamples());
    // The peak is a divisor further down, so silence has to be ruled out first.
    ASSERT_GT (peak, 0.05f) << "the reference is (nearly) silent";

    for (const auto build : { veldtone::VoiceLoopBuild::fastestAvailable, veldtone::VoiceLoopBuild::generic })
    {
        veldtone::setVoiceLoopBuild (build);
        const auto buildName = veldtone::isVoiceLoopVectorised() ? "AVX2/FMA" : "generic";
        const auto render = veldtone::reference::renderReferencePhrase (phrase);
        // Put back before the checks, because a failed ASSERT returns at once and later tests
        // would stay on the generic loop.
        veldtone::setVoiceLoopBuild (veldtone::VoiceLoopBuild::fastestAvailable);

        EXPECT_LE (render.mostNotesAtOnce, veldtone::VeldtoneSynth::numVoices) << "the phrase steals a voice";
        ASSERT_EQ (render.audio.getNumSamples(), reference.getNumSamples());

        float largest = 0.0f;
        int where = 0;

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < reference.getNumSamples(); ++i)
            {
                const auto difference = std::abs (render.audio.getSample (c, i) - reference.getSample (c, i));

                // The strict comparison keeps the first of several equal differences, so the
                // failure message points at the earliest one.
                if (difference > largest)
                {
                    largest = difference;
                    where = i;
                }
            }

        // Identical renders give a ratio of 0, which reads as -400 dB. With a peak of 0.5, the
        // limit of -100 dB allows a difference of 0.000005.
        const auto relativeDb = juce::Decibels::gainToDecibels (largest / peak, -400.0f);
        std::cout << "[ " << phrase.name << ", " << buildName << " loop ] largest difference " << relativeDb << " dB re the peak\n";
        EXPECT_LE (relativeDb, -100.0f) << "at sample " << where << " of " << phrase.name << " (" << buildName << " loop)";
    }
}

INSTANTIATE_TEST_SUITE_P (Phrases,
                          ReferenceRender,
                          ::testing::ValuesIn (veldtone::reference::referencePhrases()),
                          [] (const ::testing::TestParamInfo<Phrase>& phraseInfo)
                          {
                              // GoogleTest accepts only letters, digits and underscores in test
                              // names, so a space or hyphen becomes an underscore. Two phrases
                              // must not become equal this way.
                              auto name = phraseInfo.param.name;
                              for (auto& ch : name)
                                  if (! std::isalnum ((unsigned char) ch))
                                      ch = '_';
                              return name;
                          });

} // namespace
} // namespace ReferenceRenderTest
