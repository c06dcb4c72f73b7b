/*
 * Stores the default skin and the window size as attributes of one small XML file in the user's
 * application data folder. Reading goes from bytes through strict UTF-8 decoding, a text check,
 * the parser and a root tag check; failing one of them makes the file unusable, and defaults or
 * the second location take over. Saving loads the existing element, changes only its own
 * attributes and replaces the file through a temporary one. Saves go to settingsFile(); the legacy
 * location is only read. Sizes are clamped both on reading and on saving.
 */
#include "editor/UiSettings.h"

#include "engine/TextDecoding.h"
#include "processor/XmlTextChecks.h"

#include <limits>

namespace veldtone
{
namespace
{
const char* const rootTag = "VeldtoneUI";

juce::File settingsFolderBelowAppData (const char* vendorFolder)
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (vendorFolder)
        .getChildFile ("Veldtone")
        .getChildFile ("ui-settings.xml");
}

/** Text the framework's XML reader cannot be trusted with (a damaged or
    foreign file) counts as unparsable. */
std::unique_ptr<juce::XmlElement> parseDocument (const juce::String& text)
{
    if (! isReadableXmlText (text))
        return {};

    return juce::XmlDocument::parse (text);
}

std::unique_ptr<juce::XmlElement> usableElement (std::unique_ptr<juce::XmlElement> element)
{
    if (element != nullptr && element->hasTagName (rootTag))
        return element;

    return {};
}

UiSettingsReading readElement (const juce::XmlElement* element)
{
    UiSettingsReading reading;

    if (element == nullptr)
        return reading;

    reading.usable = true;
    // Anything other than "wooden", in whatever case, selects the cosmic skin, a missing attribute
    // included.
    reading.defaultSkin = element->getStringAttribute ("defaultSkin").equalsIgnoreCase ("wooden") ? Skins::wooden
                                                                                                : Skins::cosmic;

    // The fallback serves a missing attribute only. One that is present without a leading number
    // reads as 0, which clampWindowSize then brings within the limits.
    const auto attributeOr = [element] (const char* name, int fallback)
    {
        return element->hasAttribute (name) ? leadingInteger (element->getStringAttribute (name)) : fallback;
    };

    reading.windowSize = clampWindowSize ({ attributeOr ("windowWidth", 1280), attributeOr ("windowHeight", 768) });
    return reading;
}

/** The first of the two locations that holds a usable file decides. */
UiSettingsReading readFirstUsable()
{
    // Values of the two files are not mixed: if the first is usable but lacks an attribute, the
    // built-in default applies, not the second file's value.
    for (const auto& candidate : { settingsFile(), legacySettingsFile() })
    {
        auto reading = readUiSettings (candidate);

        if (reading.usable)
            return reading;
    }

    return {};
}

/** Writes the whole text to a hidden file beside the target and moves it
    over the target only when every byte has reached it, so that a full disk
    or a file-size limit never leaves a cut-off file in place of a good one
    (the framework's replaceWithText moves whatever part was written). */
void writeSettings (const juce::XmlElement& element)
{
    const auto file = settingsFile();
    (void) file.getParentDirectory().createDirectory();

    // Built in memory first, so that the exact byte count is known for the size comparison before
    // the move.
    juce::MemoryOutputStream text;
    text.writeText (element.toString(), false, false, "\r\n");

    // An early return leaves the target as it was, and the destructor of this object deletes the
    // temporary file. The inner block closes the stream before the file is measured and moved.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temporary.getFile());

        if (out.failedToOpen() || ! out.write (text.getData(), text.getDataSize()))
            return;

        // The stream buffers, so write can succeed before the bytes reach the disk; a late failure
        // shows only in the status after the flush.
        out.flush();

        if (out.getStatus().failed())
            return;
    }

    if (temporary.getFile().getSize() == (juce::int64) text.getDataSize())
        (void) temporary.overwriteTargetFileWithTemporary();
}
} // namespace

WindowSize clampWindowSize (WindowSize size) noexcept
{
    return { juce::jlimit (WindowLimits::minWidth, WindowLimits::maxWidth, size.width),
             juce::jlimit (WindowLimits::minHeight, WindowLimits::maxHeight, size.height) };
}

juce::File settingsFile()
{
    return settingsFolderBelowAppData ("Farrowlight");
}

juce::File legacySettingsFile()
{
    return settingsFolderBelowAppData ("Farrowlight Audio");
}

// Reads optional white space, one sign and then digits, stopping at the first other character: "
// +42px" gives 42, "12.9" gives 12, and text without leading digits gives 0.
int leadingInteger (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();

    while (! p.isEmpty() && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r'))
        ++p;

    bool negative = false;

    if (*p == '-' || *p == '+')
    {
        negative = (*p == '-');
        ++p;
    }

    // One above the largest int, so that -2147483648 can still be reached; a positive value is cut
    // to 2147483647 at the end. Applying the limit after every digit keeps the product small, so a
    // long run of digits cannot overflow.
    constexpr long long limit = (long long) std::numeric_limits<int>::max() + 1;
    long long value = 0;

    for (; *p >= '0' && *p <= '9'; ++p)
        value = juce::jmin (limit, value * 10 + (long long) (*p - '0'));

    if (negative)
        value = -value;

    return (int) juce::jlimit ((long long) std::numeric_limits<int>::min(),
                               (long long) std::numeric_limits<int>::max(), value);
}

UiSettingsReading readUiSettings (const juce::String& documentText)
{
    return readElement (usableElement (parseDocument (documentText)).get());
}

UiSettingsReading readUiSettings (const juce::File& file)
{
    return readElement (parseUiSettingsFile (file).get());
}

std::unique_ptr<juce::XmlElement> parseUiSettingsFile (const juce::File& file)
{
    if (! file.existsAsFile())
        return {};

    // The file is written as UTF-8; one that is not strictly that (after a
    // byte-order mark an editor may have added) is not usable.
    juce::MemoryBlock bytes;

    if (! file.loadFileAsData (bytes))
        return {};

    const auto* start = static_cast<const char*> (bytes.getData());
    auto size = bytes.getSize();

    // The size is tested first because the mark check reads three bytes.
    if (size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (start))
    {
        start += 3;
        size -= 3;
    }

    const auto text = utf8Text (start, size);
    return text.has_value() ? usableElement (parseDocument (*text)) : nullptr;
}

Skin loadDefaultSkin()
{
    return readFirstUsable().defaultSkin;
}

WindowSize loadWindowSize()
{
    return readFirstUsable().windowSize;
}

// Starting from the stored element keeps what the caller does not set: saving a window size
// retains the skin, and the other way round. While only the legacy file exists, its values are
// carried into the new location by the first save. The result is never null, so callers use it
// unchecked.
std::unique_ptr<juce::XmlElement> openSettingsForUpdate()
{
    const auto current = settingsFile();
    const auto source = current.existsAsFile() ? current : legacySettingsFile();

    if (auto element = parseUiSettingsFile (source))
        return element;

    return std::make_unique<juce::XmlElement> (rootTag);
}

void saveWindowSize (int width, int height)
{
    const auto size = clampWindowSize ({ width, height });
    auto element = openSettingsForUpdate();
    element->setAttribute ("windowWidth", size.width);
    element->setAttribute ("windowHeight", size.height);
    writeSettings (*element);
}

void saveDefaultSkin (Skin skin)
{
    auto element = openSettingsForUpdate();
    element->setAttribute ("defaultSkin", Skins::isCosmic (skin) ? "cosmic" : "wooden");
    writeSettings (*element);
}

} // namespace veldtone
