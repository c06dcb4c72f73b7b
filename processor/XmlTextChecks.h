#pragma once

#include <juce_core/juce_core.h>

namespace veldtone
{

/** False for text that the framework's XML reader cannot be trusted with,
    which is then treated as unparsable: text that is not strictly UTF-8
    (see isStrictUtf8: the reader runs past the end of some of it), an '&'
    that does not start a predefined entity or a complete character
    reference to a character (the reader parses an unknown entity's name as
    XML of its own, steps over the end of a cut-off character reference, and
    puts a surrogate or a number above U+10FFFF into its text as it is), and
    text with a processing instruction anywhere
    but in front of the root element (the reader loops forever on one
    followed by text inside an element). None of these is ever written by
    this program: its documents are a declaration followed by one element,
    with only the framework's own escapes in them.

    Also false for text whose elements nest deeper than
    maximumXmlNestingDepth: the reader descends one call per level and runs
    out of stack on a few ten thousand. */
bool isReadableXmlText (const juce::String& text);

/** The deepest nesting of elements that is read, the root counting as the
    first level. The documents this program writes need two at most (a state
    block's parameters below its root; the settings file has no children);
    the rest leaves room for foreign children kept in a state block. */
constexpr int maximumXmlNestingDepth = 16;

} // namespace veldtone
