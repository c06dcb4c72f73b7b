#pragma once

// The few places where JUCE 7 and JUCE 8 differ in API. Everything else in
// Veldtone compiles unchanged on both.

#include <juce_graphics/juce_graphics.h>

#if JUCE_MODULE_AVAILABLE_juce_audio_formats
 #include <juce_audio_formats/juce_audio_formats.h>
#endif

namespace veldtone
{

/** The framework's default typeface at the given height and style
    (juce::Font::plain, bold, italic, or a combination). */
inline juce::Font makeFont (float height, int styleFlags = juce::Font::plain)
{
#if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (height, styleFlags));
#else
    return juce::Font (height, styleFlags);
#endif
}

#if JUCE_MODULE_AVAILABLE_juce_audio_formats
/** A PCM (16 or 24 bits) or IEEE-float (32 bits) WAV writer on the stream, or
    null. On success the writer owns the stream. JUCE 8 deprecates this
    raw-pointer overload in favour of writer options; it exists in both. */
inline std::unique_ptr<juce::AudioFormatWriter> createWavWriter (juce::OutputStream* stream,
                                                                 double sampleRate,
                                                                 unsigned int numChannels,
                                                                 int bitsPerSample)
{
    juce::WavAudioFormat wav;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    return std::unique_ptr<juce::AudioFormatWriter> (wav.createWriterFor (stream, sampleRate, numChannels, bitsPerSample, {}, 0));
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}
#endif

} // namespace veldtone
