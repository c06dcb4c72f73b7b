#pragma once

#include <juce_core/juce_core.h>

namespace veldtone
{

/** False for text that the framework's XML reader cannot be trusted with,
    which is then treated as unparsable: text that is not valid UTF-8 (the
    reader runs past the end of it), text ending inside a hexadecimal
    character reference (the reader steps over the end), and text with a
    processing instruction anywhere but in front of the root element (the
    reader loops forever on one followed by text inside an element). None of
    these is ever written by this program: its documents are a declaration
    followed by one element. */
bool isReadableXmlText (const juce::String& text);

} // namespace veldtone
