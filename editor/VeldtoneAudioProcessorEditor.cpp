/*
 * Hands the framework's paint, layout, mouse, key and focus callbacks to the parts the editor
 * owns, and carries a skin change through them. The skin member is the shared state: limits,
 * layout, scene and colours are derived from it, so it is set before they are refreshed. resized()
 * places the controls and bars and fills the scene that paint() draws.
 */
#include "editor/VeldtoneAudioProcessorEditor.h"

#include "editor/EditorLayout.h"

VeldtoneAudioProcessorEditor::VeldtoneAudioProcessorEditor (VeldtoneAudioProcessor& p)
    : juce::AudioProcessorEditor (&p),
      audioProcessor (p)
{
    skin = menus.defaultSkin();
    lookAndFeel.skin = skin;
    lookAndFeel.applySkinColours();

    setLookAndFeel (&lookAndFeel);
    setOpaque (true);
    setResizable (true, true);

    // Every size the window takes has the skin's shape: a saved size is
    // fitted to it, and the constrainer keeps it through every resize.
    const auto sizes = veldtone::windowSizesFor (skin);
    setResizeLimits (sizes.minimum.width, sizes.minimum.height, sizes.maximum.width, sizes.maximum.height);
    constrainToSkin();

    // The editor takes the focus when clicked, so that the keyboard plays;
    // Tab stays among its own controls.
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    const auto size = sizes.fitted (sizeSaver.savedSize());
    // Runs resized() before layoutReady is set, so this size is not queued for saving.
    setSize (size.width, size.height);

    picture.scene().images = veldtone::SkinImages::embedded();
    applySkinColours();

    layoutReady = true;
    // The fitted size now counts as the one on file, so opening an editor writes nothing.
    sizeSaver = veldtone::WindowSizeSaver ({ getWidth(), getHeight() });
    poll.start();
}

VeldtoneAudioProcessorEditor::~VeldtoneAudioProcessorEditor()
{
    // A size changed within the last 15 polls, about half a second, may still be waiting.
    sizeSaver.flush();
    // The member lookAndFeel is destroyed before the base class, which must not keep pointing to
    // it.
    setLookAndFeel (nullptr);
}

//==============================================================================
void VeldtoneAudioProcessorEditor::paint (juce::Graphics& g)
{
    picture.paint (g, barRow.litNow());
    windowFit.painted();
}

void VeldtoneAudioProcessorEditor::resized()
{
    const auto layout = veldtone::layoutFor (skin, getWidth(), getHeight());

    controls.place (layout);
    barRow.place (layout);

    auto& scene = picture.scene();
    scene.skin = skin;
    scene.layout = layout;

    // Every area moved: the whole picture is new.
    repaints.requestAll();

    // A new height from a skin change is saved like a drag; returning to the saved size cancels
    // the waiting save.
    if (layoutReady)
        sizeSaver.sizeChanged ({ getWidth(), getHeight() });
}

void VeldtoneAudioProcessorEditor::selectSkin (Skin newSkin, bool makeDefault)
{
    skin = newSkin;
    lookAndFeel.skin = newSkin;
    lookAndFeel.applySkinColours();

    if (makeDefault)
        menus.setDefaultSkin (newSkin);

    // The window keeps its width and takes the new skin's shape.
    constrainToSkin();
    const auto size = veldtone::windowSizesFor (newSkin).withWidth (getWidth());

    // setSize() does not call resized() for an unchanged size, and the new skin's layout would be
    // missing.
    if (size.width == getWidth() && size.height == getHeight())
        resized();
    else
        setSize (size.width, size.height);

    applySkinColours();
}

void VeldtoneAudioProcessorEditor::parentHierarchyChanged()
{
    windowFit.hierarchyChanged();
}

void VeldtoneAudioProcessorEditor::constrainToSkin()
{
    veldtone::constrainToSkin (*getConstrainer(), skin);
    const auto sizes = veldtone::windowSizesFor (skin);
    // In the constructor there is no window yet, so this only stores the ratio; later calls
    // publish it at once.
    windowFit.limitsChanged (sizes.aspectWidth, sizes.aspectHeight);
}

void VeldtoneAudioProcessorEditor::applySkinColours()
{
    controls.applySkinColours (skin);
    sendLookAndFeelChange();
    repaints.requestAll();
}

//==============================================================================
void VeldtoneAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    const auto& logo = picture.scene().layout.logoArea;
    // Right and bottom edges are outside: an area from x = 10 to 50 takes 10 but not 50. The flag
    // outlives the press position, so dragging off the logo plays no bars.
    logoPressed = logo.getX() <= (float) e.x && (float) e.x < logo.getRight() && logo.getY() <= (float) e.y && (float) e.y < logo.getBottom();

    if (logoPressed)
    {
        if (e.mods.isRightButtonDown())
            menus.show ({ e.x, e.y });
        else
            selectSkin (Skins::isCosmic (skin) ? Skins::wooden : Skins::cosmic, false);
    }
    else if (! e.mods.isRightButtonDown())
    {
        barRow.press ({ e.x, e.y });
    }
}

void VeldtoneAudioProcessorEditor::mouseDrag (const juce::MouseEvent& e)
{
    if (! logoPressed && ! e.mods.isRightButtonDown())
        barRow.drag ({ e.x, e.y });
}

void VeldtoneAudioProcessorEditor::mouseUp (const juce::MouseEvent&)
{
    barRow.release();
    logoPressed = false;
}

//==============================================================================
bool VeldtoneAudioProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();

    if (learnMenu.keyPressed (key))
        return true;

    // Shift only reverses the direction; with Ctrl, Alt or Command the key goes on to the bars'
    // keyboard.
    if (key.getKeyCode() == juce::KeyPress::tabKey && ! (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown()))
    {
        controls.nextInFocusOrder (juce::Component::getCurrentlyFocusedComponent(), ! mods.isShiftDown())->grabKeyboardFocus();
        return true;
    }

    return barRow.keyboard().keyPressed (key);
}

bool VeldtoneAudioProcessorEditor::keyStateChanged (bool)
{
    // Key releases are reported here, not through keyPressed().
    return barRow.keyboard().keyStateChanged();
}

void VeldtoneAudioProcessorEditor::focusLost (FocusChangeType)
{
    // Focus in a child counts too, so clicking a slider keeps held notes. Once focus leaves the
    // editor, key releases no longer arrive and notes would hang.
    if (! hasKeyboardFocus (true))
        barRow.keyboard().releaseAll();
}

void VeldtoneAudioProcessorEditor::focusOfChildComponentChanged (FocusChangeType)
{
    // A child losing focus to another window does not trigger the editor's own focusLost().
    if (! hasKeyboardFocus (true))
        barRow.keyboard().releaseAll();

    // The focus outline moves from one control to another.
    repaint();
}
