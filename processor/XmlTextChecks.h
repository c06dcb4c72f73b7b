#pragma once

#include <juce_core/juce_core.h>

namespace veldtone
{

/** False for text that the framework's XML reader cannot be trusted with,
    which is then treated as unparsable: text that is not valid UTF-8 (the
    reader runs past the end of it), an '&' that does not start a predefined
    entity or a complete character reference (the reader parses an unknown
    entity's name as XML of its own, and steps over the end of a cut-off
    character reference), and text with a processing instruction anywhere
    but in front of the root element (the reader loops forever on one
    followed by text inside an element). None of these is ever written by
    this program: its documents are a declaration followed by one element,
    with only the framework's own escapes in them. */
bool isReadableXmlText (const juce::String& text);

} // namespace veldtone
