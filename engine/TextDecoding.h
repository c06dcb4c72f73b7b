#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

/** Bytes from outside the program (a file, a state block, the command line)
    become text only through these functions.

    The framework's own check, CharPointer_UTF8::isValidString, takes overlong
    forms and encoded surrogates for UTF-8, and a juce::String holding them is
    not safe: copying part of it sizes the copy from the decoded characters
    (two bytes for the overlong three-byte form of U+045A) and then copies the
    original bytes, past the end of the new buffer. Every String made here
    holds only characters from U+0001 to U+10FFFF other than the surrogates,
    each in its shortest form.

    Like a String, the text of a run of bytes ends at its first zero byte;
    what follows one is neither checked nor kept. */
namespace veldtone
{

/** True when the bytes are UTF-8 as RFC 3629 defines it: no overlong form,
    no surrogate (U+D800 to U+DFFF), nothing above U+10FFFF, no continuation
    byte without its lead, and no sequence cut short, by the end of the bytes
    among others. The bytes 0xC0, 0xC1 and 0xF5 to 0xFF never appear. */
bool isStrictUtf8 (const void* bytes, size_t numBytes) noexcept;

/** The same for a zero-terminated run of bytes. */
bool isStrictUtf8 (const char* text) noexcept;

/** Bytes that must be UTF-8 (a state block's document, the settings file, a
    command-line argument) as a String; nothing when they are not strictly
    UTF-8. A byte-order mark in front is kept as the character U+FEFF. */
std::optional<juce::String> utf8Text (const void* bytes, size_t numBytes);

/** The text of a file that does not say how it is encoded (a Scala scale or
    keyboard map), as the framework reads such files: UTF-16 behind its
    byte-order mark, UTF-8 with or without one, and anything else as
    Windows-1252, one character per byte (U+0007 for the five bytes that
    code page leaves undefined). UTF-16 that pairs its surrogates wrongly,
    and a last odd byte, read as U+FFFD. */
juce::String decodeTextFile (const void* bytes, size_t numBytes);

} // namespace veldtone
