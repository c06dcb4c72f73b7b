/*
 * Renders a song block by block into one reused buffer, feeding each block its MIDI events and
 * passing the result to the sink. With a fixed tail the end is known beforehand and every block
 * goes straight out. Otherwise the peak of each block drives the stop: late quiet blocks wait in a
 * hold, which is written when sound returns and dropped when the render ends. Every time is
 * converted to samples by the same rounding, so events and limits share one grid.
 */
#include "cli/render/OfflineRenderer.h"

#include <cmath>

namespace veldtone::render
{

namespace
{
constexpr double warmUpSeconds = 0.1;

float peakOf (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    float peak = 0.0f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        peak = juce::jmax (peak, buffer.getMagnitude (channel, 0, numSamples));

    return peak;
}

/** Quiet audio held back at the end of a render, because it may turn out to
    be the silence after the last sound, which is not written. */
class QuietHold
{
public:
    QuietHold (int numChannels, int capacity) : audio (numChannels, capacity) {}

    void add (const juce::AudioBuffer<float>& block, int numSamples)
    {
        // Grows with the earlier quiet samples kept, since they may still have to be written.
        if (held + numSamples > audio.getNumSamples())
            audio.setSize (audio.getNumChannels(), held + numSamples, true, false, true);

        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            audio.copyFrom (channel, held, block, channel, 0, numSamples);

        held += numSamples;
    }

    bool flushTo (const AudioSink& sink)
    {
        // An empty hold counts as success without calling the sink.
        const auto ok = held == 0 || sink (audio, held);
        held = 0;
        return ok;
    }

    int size() const { return held; }

private:
    juce::AudioBuffer<float> audio;
    int held = 0;
};
} // namespace

juce::int64 samplePositionOf (double seconds, double sampleRate)
{
    // Rounds to the nearest sample and lifts negative times to 0.
    return juce::jmax<juce::int64> (0, (juce::int64) std::llround (seconds * sampleRate));
}

juce::int64 renderSong (juce::AudioProcessor& processor,
                        const MidiSong& song,
                        const RenderSettings& settings,
                        const AudioSink& sink,
                        const ProgressListener& progress)
{
    const auto rate = settings.sampleRate;
    // A block of at least one sample keeps the loops below advancing.
    const auto blockSize = juce::jmax (1, settings.blockSize);
    // Input and output share the buffer, so it needs the larger channel count.
    const auto numChannels = juce::jmax (2, processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());

    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;

    const auto process = [&] (int numSamples)
    {
        // A view onto the buffer's own memory, so the sink can read the result from the buffer
        // afterwards.
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), numChannels, numSamples);
        block.clear();
        processor.processBlock (block, midi);
        // Without this, the block's events would play again in the next one.
        midi.clear();
    };

    // Runs whole blocks: at 44100 Hz, 4410 samples take nine blocks of 512. Position stays
    // untouched, so none of this is written.
    for (auto warmUp = samplePositionOf (warmUpSeconds, rate); warmUp > 0; warmUp -= blockSize)
        process (blockSize);

    const auto& events = song.events;
    // The extra sample keeps the last event inside the render even with a tail of zero.
    const auto songEnd = events.getNumEvents() > 0 ? samplePositionOf (song.lastEventSeconds(), rate) + 1 : 0;
    const auto fixedEnd = settings.tailSeconds ? songEnd + samplePositionOf (*settings.tailSeconds, rate)
                                               : juce::int64 { -1 };
    const auto holdFrom = songEnd + samplePositionOf (TailDetector::minimumTailSeconds, rate);
    const auto quietWindow = samplePositionOf (TailDetector::quietWindowSeconds, rate);
    const auto hardEnd = songEnd + samplePositionOf (TailDetector::maximumTailSeconds, rate);
    auto expected = fixedEnd >= 0 ? fixedEnd : songEnd + samplePositionOf (processor.getTailLengthSeconds(), rate);

    QuietHold hold (numChannels, blockSize);
    juce::int64 written = 0;
    juce::int64 position = 0;
    juce::int64 quietRun = 0;
    int nextEvent = 0;

    for (;;)
    {
        auto numSamples = blockSize;

        if (fixedEnd >= 0)
        {
            if (position >= fixedEnd)
                break;

            numSamples = (int) juce::jmin<juce::int64> (blockSize, fixedEnd - position);
        }
        else if (position >= hardEnd || (position >= holdFrom && quietRun >= quietWindow))
        {
            break;
        }

        const auto blockEnd = position + numSamples;

        for (; nextEvent < events.getNumEvents(); ++nextEvent)
        {
            const auto& message = events.getEventPointer (nextEvent)->message;
            const auto at = samplePositionOf (message.getTimeStamp(), rate);

            if (at >= blockEnd)
                break;

            // Earlier blocks took all events before position, so with events in time order the
            // offset is not negative: sample 1000 lands at 488 in the block starting at 512.
            midi.addEvent (message, (int) (at - position));
        }

        process (numSamples);

        if (fixedEnd >= 0)
        {
            if (! sink (buffer, numSamples))
                return -1;

            written += numSamples;
        }
        else
        {
            const auto quiet = peakOf (buffer, numSamples) < TailDetector::threshold;
            // Silence before the song's end counts too, so the window may already be full at
            // holdFrom.
            quietRun = quiet ? quietRun + numSamples : 0;

            if (quiet && position >= holdFrom)
            {
                hold.add (buffer, numSamples);
            }
            else
            {
                // Must come before the flush, which resets the size to zero.
                written += hold.size();

                if (! hold.flushTo (sink) || ! sink (buffer, numSamples))
                    return -1;

                written += numSamples;
            }
        }

        position = blockEnd;

        if (progress)
        {
            // Keeps the estimate at least a block ahead while the end is open.
            if (fixedEnd < 0)
                expected = juce::jmax (expected, position + blockSize);

            progress (position, expected);
        }
    }

    processor.releaseResources();
    return written;
}

} // namespace veldtone::render
