#pragma once

#include "rendering/BandPainting.h"
#include "rendering/BarDisplay.h"
#include "rendering/SkinPainting.h"

#include <juce_graphics/juce_graphics.h>

#include <map>

namespace veldtone
{

/** The picture behind the editor's controls, painted from a scene and kept
    between paints, with the bookkeeping that tells which parts of the window
    must be painted again when the lit bars change.

    Everything but the lit bars depends only on the scene: it is drawn once
    (with the bars unlit) into still pictures at the window's size in device
    pixels (two to a window pixel on a display of scale 2) and copied from
    there, and a lit bar is a patch kept per bar and per lit state of the
    bars reaching into its area. The procedural still pictures and the
    stretched artwork are painted in bands on a few threads kept asleep
    between pictures. Whatever is kept, a paint gives the picture that
    drawing the scene straight through in order gives (SkinPainter::drawEverything).

    Owned and used by one thread, the message thread of the editor that shows it.
*/
class WindowPicture
{
public:
    WindowPicture() = default;

    /** What is shown. A change made here shows at the next paint, which
        remakes the kept pictures when the size, the skin, the current skin's
        images or the badge's text differ from those they were made for, as
        does a paint onto a context of another density of device pixels; the
        caller asks for the repaint. */
    SkinScene& scene() noexcept { return shown; }
    const SkinScene& scene() const noexcept { return shown; }

    /** Paints the part of the picture that g's clip covers, the bars lit as lit says. */
    void paint (juce::Graphics& g, const BarLights& lit);

    /** What bar index can touch when drawn: the area to repaint when its lit state changes. */
    juce::Rectangle<int> barRepaintArea (int index) const;

    /** The bars whose areas must be repainted now that the bars are lit as
        lit says: those whose lit state changed since the last call, and those
        that a paint since then drew in a state other than the last call saw
        (the screen may hold that picture even if the state is back). */
    BarLights barsToRepaint (const BarLights& lit);

    /** Takes lit as the state the screen shows, without asking for anything. */
    void setLitBarsShown (const BarLights& lit) noexcept { litAtLastCheck = lit; }

private:
    /** What the kept pictures were made from, and for what density of
        device pixels: scale of them to a window pixel. */
    struct KeptFor
    {
        int width = 0, height = 0;
        float scale = 1.0f;
        Skin skin = -1;
        bool imageMode = false;
        juce::Image source; // the artwork, or in procedural mode the logo, at the size used
        juce::String badgeSubtitle;

        static KeptFor scene (const SkinScene&, float scale);

        /** Whether the pictures made for this still show scene at scale. */
        bool shows (const SkinScene&, float scale) const;

        /** The kept pictures' size in device pixels: the window's, rounded up. */
        juce::Rectangle<int> deviceBounds() const noexcept;
    };

    void makeStillPictures (float scale);
    void paintProceduralStillPictures();
    void dropKeptPictures();

    /** The still picture with bar index drawn lit over it, and every bar that
        reaches into that bar's area drawn as lit says, in bar order: the
        pixels of barRepaintArea (index) exactly as a paint of everything
        draws them. Made on first use and kept with the still picture. */
    const juce::Image& litBarPatch (int index, const BarLights& lit);

    /** The device pixels of the kept pictures that an area of the window covers, in part or whole. */
    juce::Rectangle<int> toDevice (juce::Rectangle<int> area) const noexcept;

    SkinScene shown;

    // What lies still under the bars, kept in device pixels (as many to a
    // window pixel as the context painted on has): the artwork stretched to
    // the window with the version badge, or without artwork the procedural picture up to
    // the frame and rails (barBackdrop), and that with the thirteen bars drawn
    // unlit (stillPicture; the same picture in image mode). Over them the lit
    // bars' patches, keyed by bar and the lit state of the bars reaching into
    // its area.
    juce::Image stillPicture, barBackdrop;
    KeptFor kept;
    std::map<int, juce::Image> litBarPatches;
    juce::Image patchCanvas; // where the patches are drawn, at the still pictures' size
    BandThreads bandThreads;

    // The lit state of each bar at the last check, and whether a paint since
    // then drew a bar in another state.
    BarLights litAtLastCheck {};
    BarLights barPaintedInOtherState {};

    JUCE_DECLARE_NON_COPYABLE (WindowPicture)
};

} // namespace veldtone
