#pragma once

// Documents whose elements nest far deeper than anything this program writes,
// in the forms the XML reader would descend through: plain, with markup-like
// attribute values, with comments, text and character data between the tags,
// behind an error the reader reads on past, and never closed at all.

#include "processor/XmlTextChecks.h"

#include <string>
#include <vector>

namespace veldtone::testing
{

struct DeepDocument
{
    const char* what;
    std::string text;
};

/** `count` copies of `open`, then `count` copies of `close`. */
inline std::string nestedElements (const std::string& open, const std::string& close, int count)
{
    std::string text;
    text.reserve ((open.size() + close.size()) * (size_t) count);
    for (int i = 0; i < count; ++i)
        text += open;
    for (int i = 0; i < count; ++i)
        text += close;
    return text;
}

/** Each case between the given root's start and end tags. `justTooDeep` is
    the number of levels below the root that first exceeds what is read. */
inline std::vector<DeepDocument> deepDocuments (const std::string& rootStart, const std::string& rootEnd, int justTooDeep)
{
    constexpr int deep = 50000;
    const auto within = [&] (const std::string& inner) { return rootStart + inner + rootEnd; };

    return {
        { "50 000 nested elements", within (nestedElements ("<a>", "</a>", deep)) },
        { "one level deeper than is read", within (nestedElements ("<a>", "</a>", justTooDeep)) },
        { "deep, with '>' and '/>' in attribute values", within (nestedElements ("<a v=\"/>\" w='>'>", "</a>", deep)) },
        { "deep, with comments, text and character data between the tags",
          within (nestedElements ("<a><!-- <b/> -->text<![CDATA[<c/>]]>", "<!----></a>", deep)) },
        { "deep, after an error the reader reads on past", within ("<x \"/>" + nestedElements ("<a>", "</a>", deep)) },
        { "deep and never closed", rootStart + nestedElements ("< a >", "", deep) },
    };
}

} // namespace veldtone::testing
