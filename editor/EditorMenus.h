#pragma once

#include "processor/VeldtoneAudioProcessor.h"
#include "rendering/Skin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace veldtone
{

/** The menu behind the logo: which skin the next editor opens with (the
    default, saved in the UI settings file), and the tuning: a Scala scale or
    keyboard map loaded from a file through the framework's asynchronous
    chooser (a refused file is reported in a message box), or equal
    temperament. Drawn with the editor's look-and-feel; its choices arrive
    after it closes, and do nothing once the editor has gone.
*/
class EditorMenus
{
public:
    /** What the editor does for a choice: show a skin (and save it as the
        default), and show a tuning that has changed. */
    struct Actions
    {
        std::function<void (Skin skin, bool makeDefault)> selectSkin;
        std::function<void()> tuningChanged;
    };

    EditorMenus (juce::Component& editor, VeldtoneAudioProcessor& processor, juce::LookAndFeel& lookAndFeel, Actions actions);

    /** The skin the settings file names as the default: ticked in the menu. */
    Skin defaultSkin() const noexcept { return defaultSkinChoice; }

    /** Makes skin the default and saves it. */
    void setDefaultSkin (Skin skin);

    /** The menu as it opens now. */
    juce::PopupMenu createMenu();

    /** Opens the menu at a point in editor coordinates. */
    void show (juce::Point<int> position);

    /** What the open menu calls with the chosen item's ID (0: dismissed). It
        holds a safe pointer to the editor and does nothing once that has gone. */
    std::function<void (int result)> resultHandler();

    /** Loads a .scl (or, with keyboardMap, a .kbm) file into the processor:
        an empty text, or why the file was refused. */
    juce::String loadTuningFile (const juce::File& file, bool keyboardMap);

private:
    void chosen (int result);
    void chooseTuningFile (bool keyboardMap);

    juce::Component& editor;
    VeldtoneAudioProcessor& processor;
    juce::LookAndFeel& lookAndFeel;
    Actions actions;
    Skin defaultSkinChoice;
    std::unique_ptr<juce::FileChooser> tuningChooser;

    JUCE_DECLARE_NON_COPYABLE (EditorMenus)
};

} // namespace veldtone
