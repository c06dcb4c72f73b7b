#pragma once

#include "rendering/Skin.h"

#include <juce_core/juce_core.h>

#include <memory>

/** The per-user UI settings file: the skin an editor opens with and the last
    window size. Every read and write opens the file anew, so several editors
    share it; nothing here reports an error, and a file that cannot be used
    reads as absent.
*/
namespace veldtone
{

struct WindowSize
{
    int width = 1280;
    int height = 768;

    bool operator== (const WindowSize& other) const noexcept { return width == other.width && height == other.height; }
    bool operator!= (const WindowSize& other) const noexcept { return ! operator== (other); }
};

namespace WindowLimits
{
    inline constexpr int minWidth = 960, maxWidth = 1600;
    inline constexpr int minHeight = 570, maxHeight = 960;
} // namespace WindowLimits

/** Clamps a size to the editor's resize limits. */
WindowSize clampWindowSize (WindowSize size) noexcept;

/** The current location, where every write goes. */
juce::File settingsFile();

/** The older location: read when the current file is missing or unusable, never written. */
juce::File legacySettingsFile();

//==============================================================================
/** What one settings document says. `usable` is false for text that does not
    parse or whose root is not a VeldtoneUI element (ignoring case); the
    other fields then hold the defaults.
*/
struct UiSettingsReading
{
    bool usable = false;
    Skin defaultSkin = Skins::cosmic;
    WindowSize windowSize;
};

/** Reads a settings document from its text. Never throws, never crashes. */
UiSettingsReading readUiSettings (const juce::String& documentText);

/** Reads a settings file; a missing file, a directory, an unreadable file or
    one that is not strictly UTF-8 (see isStrictUtf8) is not usable. */
UiSettingsReading readUiSettings (const juce::File& file);

/** The settings element of a file, or null when the file is missing, a
    directory, unparsable or has another root. */
std::unique_ptr<juce::XmlElement> parseUiSettingsFile (const juce::File& file);

/** The leading integer of a text: optional white space and sign, then digits
    (no digits gives 0); saturates instead of overflowing. */
int leadingInteger (const juce::String& text) noexcept;

//==============================================================================
/** The default skin: from the current file, else the legacy one, else cosmic. */
Skin loadDefaultSkin();

/** The saved window size, clamped: from the current file, else the legacy one, else 1280 x 768. */
WindowSize loadWindowSize();

/** Stores the size, clamped to the limits, keeping the file's other attributes. */
void saveWindowSize (int width, int height);

/** Stores "cosmic" or "wooden" as the default skin, keeping the file's other attributes. */
void saveDefaultSkin (Skin skin);

/** The element a save modifies: the current file's when it exists and is
    usable, else the legacy file's when the current one does not exist and
    the legacy one is usable, else a new empty VeldtoneUI element. */
std::unique_ptr<juce::XmlElement> openSettingsForUpdate();

} // namespace veldtone
