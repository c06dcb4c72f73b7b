/*
 * Builds the logo menu, opens it and carries out the choice. show passes resultHandler's callback
 * to the menu, and chosen then sorts the result: skins go to the selectSkin action, tuning goes to
 * the processor followed by the tuningChanged action. The default skin is cached here for the
 * ticks, and it changes only through setDefaultSkin, which chosen does not call itself.
 */
#include "editor/EditorMenus.h"

#include "editor/UiSettings.h"

namespace veldtone
{

// The editor, processor and look-and-feel are held by reference and must outlive this object. Both
// actions are called without a check, so neither may be empty.
EditorMenus::EditorMenus (juce::Component& editorComponent, VeldtoneAudioProcessor& processorToTune,
                          juce::LookAndFeel& menuLookAndFeel, Actions actionsToTake)
    : editor (editorComponent), processor (processorToTune), lookAndFeel (menuLookAndFeel),
      actions (std::move (actionsToTake)), defaultSkinChoice (loadDefaultSkin())
{
}

void EditorMenus::setDefaultSkin (Skin skin)
{
    defaultSkinChoice = skin;
    saveDefaultSkin (skin);
}

juce::PopupMenu EditorMenus::createMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    // The IDs are the contract with chosen. The ticks show the cached default, which may not be
    // the skin on show.
    menu.addItem (1, "Set Cosmic as Default", true, Skins::isCosmic (defaultSkinChoice));
    menu.addItem (2, "Set Wooden as Default", true, ! Skins::isCosmic (defaultSkinChoice));
    menu.addSeparator();
    menu.addItem (3, juce::String::fromUTF8 ("Load Scala tuning\xe2\x80\xa6"));
    menu.addItem (4, juce::String::fromUTF8 ("Load keyboard map\xe2\x80\xa6"));
    menu.addItem (5, "Equal temperament", true, processor.getTuningFiles().isEqualTemperament());
    return menu;
}

void EditorMenus::show (juce::Point<int> position)
{
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (&editor)
                             .withTargetScreenArea (editor.localAreaToGlobal (juce::Rectangle<int> (position.x, position.y, 1, 1)));

    createMenu().showMenuAsync (options, resultHandler());
}

std::function<void (int)> EditorMenus::resultHandler()
{
    // The menus live as long as the editor: while it exists, so do they.
    return [safe = juce::Component::SafePointer<juce::Component> (&editor), this] (int result)
    {
        // The captured this is used only after the safe pointer shows that the editor still
        // exists.
        if (safe != nullptr)
            chosen (result);
    };
}

void EditorMenus::chosen (int result)
{
    if (result == 1)
        actions.selectSkin (Skins::cosmic, true);
    else if (result == 2)
        actions.selectSkin (Skins::wooden, true);
    else if (result == 3 || result == 4)
        chooseTuningFile (result == 4);
    else if (result == 5)
    {
        processor.setEqualTemperament();
        actions.tuningChanged();
    }
}

void EditorMenus::chooseTuningFile (bool keyboardMap)
{
    // Held in a member because the chooser must survive after launchAsync returns.
    tuningChooser = std::make_unique<juce::FileChooser> (keyboardMap ? "Load keyboard map" : "Load Scala tuning",
                                                         juce::File(), keyboardMap ? "*.kbm" : "*.scl");

    tuningChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                [safe = juce::Component::SafePointer<juce::Component> (&editor), this, keyboardMap] (const juce::FileChooser& chooser)
                                {
                                    // Cancelling gives an empty File and ends here quietly.
                                    if (safe != nullptr && chooser.getResult() != juce::File())
                                        if (const auto error = loadTuningFile (chooser.getResult(), keyboardMap); error.isNotEmpty())
                                            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                                                    "Tuning not loaded", error, {}, safe);
                                });
}

juce::String EditorMenus::loadTuningFile (const juce::File& file, bool keyboardMap)
{
    // tuningChanged runs even when the file was refused, before the error text goes back to the
    // caller.
    const auto error = keyboardMap ? processor.loadKeyboardMapFile (file) : processor.loadScaleFile (file);
    actions.tuningChanged();
    return error;
}

} // namespace veldtone
