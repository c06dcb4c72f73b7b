// make-reference-renders: renders the fixed reference phrases through the
// instrument and writes them as 24-bit WAV files, one per phrase, into the
// given folder (tests/reference in the source tree). The renders are the
// sound that the audio path keeps while its code changes; run this only when
// the sound is meant to change.
//
// Usage: make-reference-renders <output-folder>
#include "rendering/JuceCompat.h"
#include "tests/support/ReferencePhrases.h"
#include "tools/ToolArguments.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    const char* const usage =
        "usage: make-reference-renders <output-folder>\n"
        "Renders the reference phrases into the folder as 24-bit WAV files, one per phrase.\n";
    const auto arguments = veldtone::tools::parseToolArguments (argc, argv, usage, 1, 1);

    if (arguments.exitCode >= 0)
        return arguments.exitCode;

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (juce::CharPointer_UTF8 (arguments.operands[0].c_str())));

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& phrase : veldtone::reference::referencePhrases())
    {
        const auto render = veldtone::reference::renderReferencePhrase (phrase);

        if (render.mostNotesAtOnce > veldtone::VeldtoneSynth::numVoices)
        {
            std::cerr << phrase.name << ": " << render.mostNotesAtOnce << " notes at once would steal a voice\n";
            return 1;
        }

        const auto file = folder.getChildFile (juce::String (phrase.name) + ".wav");
        file.deleteFile();
        auto stream = file.createOutputStream();

        if (stream == nullptr)
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        auto writer = veldtone::createWavWriter (stream.release(), phrase.sampleRate, 2, 24);

        if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (render.audio, 0, render.audio.getNumSamples()))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFileName() << ": " << render.audio.getNumSamples() << " frames, peak "
                  << juce::Decibels::gainToDecibels (render.audio.getMagnitude (0, render.audio.getNumSamples())) << " dBFS, "
                  << render.mostNotesAtOnce << " notes at most\n";
    }

    return 0;
}
