#pragma once
// Loading the built plug-ins the way a host does, through the framework's own
// plug-in hosting, for the tests of instances' lives in a host.
#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace hosted
{
/** The build's plug-in folder (holding VST3/ and LV2/). */
juce::File pluginFolder();

/** The VST3 bundle and LV2 bundle of the build. */
juce::File vst3Bundle();
juce::File lv2Bundle();

/** A format of its own for each caller that wants one: an LV2 format keeps
    the plug-ins it found in its own world, so two of them can each hold a
    copy of the instrument from a different folder. */
std::unique_ptr<juce::AudioPluginFormat> makeFormat (const juce::String& name);

/** The one instrument in the bundle, or nullptr. An LV2 format is first
    told to search the bundle's folder. */
std::unique_ptr<juce::PluginDescription> describe (juce::AudioPluginFormat& format, const juce::File& bundle);

/** A new instance, prepared for stereo out at the rate and block size. */
std::unique_ptr<juce::AudioPluginInstance> instantiate (juce::AudioPluginFormat& format,
                                                        const juce::PluginDescription& description,
                                                        double sampleRate = 44100.0,
                                                        int blockSize = 512);

/** Renders numSamples in blocks, with the notes at the start of the first. */
juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, int numSamples, int blockSize,
                                 const juce::MidiBuffer& firstBlockMidi = {});

/** The nine parameters of the instrument, in the order the host lists them,
    without the wrappers' own (bypass, program, MIDI controllers). */
std::vector<juce::AudioProcessorParameter*> instrumentParameters (juce::AudioPluginInstance& instance);

/** The VST3 program-change parameter, or nullptr. */
juce::AudioProcessorParameter* programParameter (juce::AudioPluginInstance& instance);

/** Runs the message loop for this long, whatever happens meanwhile: only
    for giving the loop a chance, or as the least time in which something
    must not happen (after what had to happen has been waited for). */
void pumpMessages (int milliseconds);

/** Handles the messages until the condition holds or the wall-clock bound
    has passed; true when it holds. The condition is checked before each
    round of messages, on this (the message) thread. For anything a check
    depends on having happened on the message thread or on another thread:
    how long that takes depends on the machine, so the bound is generous
    and only there for a condition that never comes true. */
bool handleMessagesUntil (const std::function<bool()>& condition,
                          std::chrono::milliseconds bound = std::chrono::seconds (120));

/** Handles every message posted so far (the queue is first in, first out:
    a message of its own is posted and waited for), and whatever they post
    in their turn before it comes round. True unless the bound passed. */
bool handleMessagesPostedSoFar (std::chrono::milliseconds bound = std::chrono::seconds (120));

/** From a thread other than the message thread: waits until the message
    thread has handled every message posted so far (a message of its own is
    posted and waited for). True unless the bound passed. */
bool waitForMessagesPostedSoFar (std::chrono::milliseconds bound = std::chrono::seconds (120));

/** True once the plug-in's own window inside the editor, which is on the
    desktop, has been drawn: the editor's window on the screen holds a colour
    that neither the host's embedding (black) nor a bare X server's
    background (black and white) has. */
bool editorHasPainted (juce::AudioProcessorEditor& editor);

/** The instance's editor, made and shown in a window of its own on the
    desktop, as a host opens it; nullptr when the instance has none. */
std::unique_ptr<juce::AudioProcessorEditor> showEditor (juce::AudioPluginInstance& instance);
} // namespace hosted
