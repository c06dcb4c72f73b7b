// The editor repaints only what changed: a screen built up from nothing but
// the areas the editor asks to have repainted (each painted with the clip of
// that area, as a window's back buffer is) must equal, pixel for pixel, the
// same state drawn straight through in order by a freshly made editor, after
// every step of every event sequence, on displays of scale 1, 1.5 and 2. And
// a tick that finds nothing changed asks for nothing.

#include "support/PaintCase.h"
#include "support/PaintingTestAccess.h"
#include "support/PixelCompare.h"
#include "support/EditorFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace PartialRepaintTest
{
namespace
{

namespace
{
using Access = veldtone::testing::PaintingProbe;
using veldtone::testing::difference;

using veldtone::testing::caseName;
using ScreenCase = veldtone::testing::PaintCase;

class PartialRepaint : public veldtone::testing::EditorFixture, public ::testing::WithParamInterface<ScreenCase>
{
public:
    using EditorFixture::editor;
    using EditorFixture::processor;

protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        const auto c = GetParam();
        procedural = c.procedural;
        editor->selectSkin (c.skin, false);
        editor->setSize (c.width, c.height);
        dropArtworkIfProcedural (*editor);

        Access::observeRepaints (*editor, [this] (juce::Rectangle<int> area) { asked.add (area); });

        // The window opens with one complete paint.
        screen = juce::Image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        asked.add (editor->getLocalBounds());
        flush();
    }

    void dropArtworkIfProcedural (VeldtoneAudioProcessorEditor& e) const
    {
        if (procedural)
            Access::cosmicBackground (e) = Access::woodenBackground (e) = juce::Image();
    }

    /** Paints what the editor asked for onto the screen, with the clip of the
        asked region, as the window system does with its back buffer. A new
        size is a new buffer whose old contents are lost: filled with a colour
        no paint makes, so that any pixel left unpainted shows. */
public:
    void flush()
    {
        // On a display of scale s the back buffer has s device pixels to a
        // window pixel; an asked area is repainted over every device pixel it
        // touches, and the paint is drawn in window pixels through a scale.
        const auto scale = GetParam().scale;
        const auto width = Access::deviceSize (editor->getWidth(), scale), height = Access::deviceSize (editor->getHeight(), scale);
        if (screen.getWidth() != width || screen.getHeight() != height)
        {
            screen = juce::Image (juce::Image::ARGB, width, height, true);
            screen.clear (screen.getBounds(), juce::Colour (0xFF00FF01u));
        }

        if (! asked.isEmpty())
        {
            juce::RectangleList<int> device;
            for (const auto& area : asked)
                device.add ((area.toFloat() * scale).getSmallestIntegerContainer());

            juce::Graphics g (screen);
            g.reduceClipRegion (device);
            if (scale != 1.0f)
                g.addTransform (juce::AffineTransform::scale (scale));
            Access::paint (*editor, g);
        }

        asked.clear();
    }

    /** The device pixels that lie wholly inside the window: at a scale that
        makes a fraction of a device pixel of the window's edge, the last row
        and column are the window's only in part. */
    juce::Rectangle<int> wholePixels() const
    {
        const auto scale = GetParam().scale;
        return { (int) std::floor ((float) editor->getWidth() * scale), (int) std::floor ((float) editor->getHeight() * scale) };
    }

protected:
    /** The same state drawn straight through, in order, by an editor made
        afresh: nothing kept from the editor's paints, nothing copied from
        them. What lies under the lit bars depends on the scene but not on
        which bars are lit: it is drawn once for each scene (skin, size,
        images and badge text; the layout follows from the skin and the
        size) and the lit bars drawn straight over a copy of it, once for
        each state of the lit bars (steps come back to states seen before,
        all bars unlit most often). The first time, the whole picture is
        drawn straight through as well and must be the same. */
    juce::Image completePaint()
    {
        VeldtoneAudioProcessorEditor fresh (*processor);
        fresh.selectSkin (Access::skin (*editor), false);
        fresh.setSize (editor->getWidth(), editor->getHeight());
        dropArtworkIfProcedural (fresh);

        const auto& scene = Access::picture (fresh).scene();
        const auto kept = std::find_if (backdrops.begin(), backdrops.end(), [&] (const Backdrop& b) { return b.shows (scene); });

        if (kept != backdrops.end())
        {
            const auto lit = Access::barRow (fresh).litNow();
            auto& drawn = kept->pictures;
            const auto same = std::find_if (drawn.begin(), drawn.end(), [&lit] (const auto& p) { return p.first == lit; });
            if (same != drawn.end())
                return same->second;
            drawn.emplace_back (lit, withLitBars (kept->image, fresh));
            return drawn.back().second;
        }

        Backdrop backdrop { scene, canvas (fresh), {} };
        {
            juce::Graphics g (backdrop.image);
            if (GetParam().scale != 1.0f)
                g.addTransform (juce::AffineTransform::scale (GetParam().scale));
            veldtone::SkinPainter (scene).drawBarBackdrop (g);
        }

        auto whole = Access::paintInOrder (fresh, GetParam().scale);
        const auto d = difference (withLitBars (backdrop.image, fresh), whole);
        EXPECT_FALSE (d.any()) << "the lit bars drawn over the backdrop differ from the picture drawn straight through in "
                               << d.count << " pixels within " << d.bounds.toString();
        backdrop.pictures.emplace_back (Access::barRow (fresh).litNow(), whole);
        backdrops.push_back (std::move (backdrop));
        return whole;
    }

private:
    struct Backdrop
    {
        veldtone::SkinScene scene;
        juce::Image image;
        std::vector<std::pair<veldtone::BarLights, juce::Image>> pictures; // the complete paints drawn over it, by lit bars

        bool shows (const veldtone::SkinScene& other) const
        {
            const auto& a = scene.images;
            const auto& b = other.images;
            return scene.skin == other.skin && scene.layout.width == other.layout.width && scene.layout.height == other.layout.height
                && scene.badgeSubtitle == other.badgeSubtitle
                && a.cosmicLogo == b.cosmicLogo && a.woodenLogo == b.woodenLogo
                && a.cosmicBackground == b.cosmicBackground && a.woodenBackground == b.woodenBackground
                && a.cosmicLogo2x == b.cosmicLogo2x && a.woodenLogo2x == b.woodenLogo2x
                && a.cosmicBackground2x == b.cosmicBackground2x && a.woodenBackground2x == b.woodenBackground2x;
        }
    };

    std::vector<Backdrop> backdrops;

    juce::Image canvas (const VeldtoneAudioProcessorEditor& e) const
    {
        const auto scale = GetParam().scale;
        return juce::Image (juce::Image::ARGB, Access::deviceSize (e.getWidth(), scale), Access::deviceSize (e.getHeight(), scale), true);
    }

    /** e's lit bars drawn straight over a copy of its backdrop. */
    juce::Image withLitBars (const juce::Image& backdrop, const VeldtoneAudioProcessorEditor& e) const
    {
        auto image = backdrop.createCopy();
        juce::Graphics g (image);
        if (GetParam().scale != 1.0f)
            g.addTransform (juce::AffineTransform::scale (GetParam().scale));
        veldtone::SkinPainter (Access::picture (e).scene()).drawLitBars (g, Access::barRow (e).litNow());
        return image;
    }

public:
    void mouse (bool down, int bar)
    {
        const auto position = Access::barBounds (*editor, bar).getCentre();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), position,
                                      juce::ModifierKeys (down ? juce::ModifierKeys::leftButtonModifier : 0),
                                      1.0f, 0.0f, 0.0f, 0.0f, 0.0f, editor.get(), editor.get(), now, position, now, 1, false);
        if (down)
            editor->mouseDown (event);
        else
            editor->mouseUp (event);
    }

    void midi (const juce::MidiMessage& message)
    {
        // As the audio thread hands incoming MIDI to the keyboard state.
        juce::MidiBuffer buffer;
        buffer.addEvent (message, 0);
        processor->keyboardState.processNextMidiBuffer (buffer, 0, 64, false);
    }

    bool procedural = false;

public:
    juce::RectangleList<int> asked;
    juce::Image screen;
};

struct Step
{
    const char* what;
    std::function<void (PartialRepaint&)> act;
};

struct Sequence
{
    const char* name;
    std::vector<Step> steps;
};

int barNote (int i) { return veldtone::barNotes[(size_t) i]; }

const std::vector<Sequence>& sequences()
{
    using T = PartialRepaint;
    static const std::vector<Sequence> all {
        { "one MIDI note", {
            { "note on C4", [] (T& t) { t.midi (juce::MidiMessage::noteOn (1, barNote (0), 0.8f)); } },
            { "note off C4", [] (T& t) { t.midi (juce::MidiMessage::noteOff (1, barNote (0))); } } } },
        { "neighbours and a chord", {
            { "on F#4", [] (T& t) { t.midi (juce::MidiMessage::noteOn (1, barNote (3), 0.8f)); } },
            { "on E4 and G4 (both neighbours)", [] (T& t) { t.midi (juce::MidiMessage::noteOn (2, barNote (2), 0.5f));
                                                            t.midi (juce::MidiMessage::noteOn (3, barNote (4), 0.5f)); } },
            { "off F#4 between two lit bars", [] (T& t) { t.midi (juce::MidiMessage::noteOff (1, barNote (3))); } },
            { "on A5, off E4", [] (T& t) { t.midi (juce::MidiMessage::noteOn (1, barNote (12), 1.0f));
                                           t.midi (juce::MidiMessage::noteOff (2, barNote (2))); } },
            { "all notes off", [] (T& t) { t.processor->keyboardState.allNotesOff (0); } } } },
        { "mouse notes", {
            { "press D5", [] (T& t) { t.mouse (true, 8); } },
            { "release", [] (T& t) { t.mouse (false, 8); } },
            { "press C4 while MIDI holds D4", [] (T& t) { t.midi (juce::MidiMessage::noteOn (1, barNote (1), 0.7f)); t.mouse (true, 0); } },
            { "release the mouse, keep MIDI", [] (T& t) { t.mouse (false, 0); } },
            { "MIDI off", [] (T& t) { t.midi (juce::MidiMessage::noteOff (1, barNote (1))); } } } },
        { "every bar at once", {
            { "thirteen on", [] (T& t) { for (int i = 0; i < veldtone::numBars; ++i)
                                             t.midi (juce::MidiMessage::noteOn (1, barNote (i), 0.6f)); } },
            { "every other off", [] (T& t) { for (int i = 0; i < veldtone::numBars; i += 2)
                                                 t.midi (juce::MidiMessage::noteOff (1, barNote (i))); } },
            { "the rest off", [] (T& t) { t.processor->keyboardState.allNotesOff (0); } } } },
        { "skin flips with notes held", {
            { "on B4", [] (T& t) { t.midi (juce::MidiMessage::noteOn (1, barNote (6), 0.8f)); } },
            { "other skin", [] (T& t) { t.editor->selectSkin (Skins::isCosmic (Access::skin (*t.editor)) ? Skins::wooden : Skins::cosmic, false); } },
            { "on C5 in the other skin", [] (T& t) { t.midi (juce::MidiMessage::noteOn (1, barNote (7), 0.8f)); } },
            { "back to the first skin", [] (T& t) { t.editor->selectSkin (t.GetParam().skin, false); } },
            { "off B4", [] (T& t) { t.midi (juce::MidiMessage::noteOff (1, barNote (6))); } },
            { "off C5", [] (T& t) { t.midi (juce::MidiMessage::noteOff (1, barNote (7))); } } } },
        { "resizes with notes held", {
            { "on G5", [] (T& t) { t.midi (juce::MidiMessage::noteOn (1, barNote (11), 0.8f)); } },
            { "smaller", [] (T& t) { t.editor->setSize (1001, 613); } },
            { "on F#5 at the new size", [] (T& t) { t.midi (juce::MidiMessage::noteOn (1, barNote (10), 0.8f)); } },
            { "largest", [] (T& t) { t.editor->setSize (1600, 960); } },
            { "off G5", [] (T& t) { t.midi (juce::MidiMessage::noteOff (1, barNote (11))); } },
            { "back to the first size", [] (T& t) { t.editor->setSize (t.GetParam().width, t.GetParam().height); } },
            { "off F#5", [] (T& t) { t.midi (juce::MidiMessage::noteOff (1, barNote (10))); } } } },
        { "programs and a state restore", {
            { "on A4", [] (T& t) { t.midi (juce::MidiMessage::noteOn (1, barNote (5), 0.8f)); } },
            { "program 3 from the box", [] (T& t) { t.processor->applyFactoryPreset (3); } },
            { "a saved state comes back", [] (T& t) {
                  VeldtoneAudioProcessor other;
                  other.applyFactoryPreset (5);
                  juce::MemoryBlock block;
                  other.getStateInformation (block);
                  t.processor->setStateInformation (block.getData(), (int) block.getSize()); } },
            { "off A4", [] (T& t) { t.midi (juce::MidiMessage::noteOff (1, barNote (5))); } } } },
        { "a tuning renames the badge", {
            { "on C5", [] (T& t) { t.midi (juce::MidiMessage::noteOn (1, barNote (7), 0.8f)); } },
            { "a scale is loaded", [] (T& t) {
                  veldtone::TuningFiles files;
                  files.hasScale = true;
                  files.scaleFileName = "slendro.scl";
                  files.scaleText = "! slendro.scl\nSlendro, five tones\n5\n240.0\n480.0\n720.0\n960.0\n2/1\n";
                  ASSERT_TRUE (t.processor->setTuningFiles (files).isEmpty()); } },
            { "off C5", [] (T& t) { t.midi (juce::MidiMessage::noteOff (1, barNote (7))); } },
            { "back to equal temperament", [] (T& t) { t.processor->setEqualTemperament(); } } } },
        { "a repaint from elsewhere catches a note between ticks", {
            // A knob or read-out over the bars' area repaints while a note
            // is down; the note ends before the next tick sees it.
            { "on E5, a repaint over it, off again", [] (T& t) {
                  t.midi (juce::MidiMessage::noteOn (1, barNote (9), 0.8f));
                  t.asked.add (Access::barBounds (*t.editor, 9).getSmallestIntegerContainer().withHeight (40));
                  t.flush();
                  t.midi (juce::MidiMessage::noteOff (1, barNote (9))); } },
            { "and the other way round", [] (T& t) {
                  t.midi (juce::MidiMessage::noteOn (1, barNote (9), 0.8f));
                  Access::tick (*t.editor);
                  t.flush();
                  t.midi (juce::MidiMessage::noteOff (1, barNote (9)));
                  t.asked.add (Access::barBounds (*t.editor, 9).getSmallestIntegerContainer().withTrimmedTop (100));
                  t.flush();
                  t.midi (juce::MidiMessage::noteOn (1, barNote (9), 0.8f)); } },
            { "off", [] (T& t) { t.midi (juce::MidiMessage::noteOff (1, barNote (9))); } } } },
    };
    return all;
}

TEST_P (PartialRepaint, TheScreenBuiltFromPartialRepaintsIsACompletePaint)
{
    for (const auto& sequence : sequences())
    {
        SCOPED_TRACE (sequence.name);

        for (const auto& step : sequence.steps)
        {
            step.act (*this);
            Access::tick (*editor);
            flush();

            const auto d = difference (screen.getClippedImage (wholePixels()), completePaint().getClippedImage (wholePixels()));
            EXPECT_FALSE (d.any()) << step.what << ": " << d.count << " pixels differ within " << d.bounds.toString();

            // With nothing changed since, a tick asks for no repaint at all.
            Access::tick (*editor);
            EXPECT_TRUE (asked.isEmpty()) << step.what << ": an idle tick asked for " << asked.getBounds().toString();
            flush();
        }

        processor->keyboardState.allNotesOff (0);
        Access::tick (*editor);
        flush();
    }
}

TEST_P (PartialRepaint, ANoteAsksOnlyForItsBarAndTheMarginOfItsGlow)
{
    const auto window = editor->getWidth() * editor->getHeight();

    for (int i = 0; i < veldtone::numBars; ++i)
    {
        for (const bool on : { true, false })
        {
            midi (on ? juce::MidiMessage::noteOn (1, barNote (i), 0.8f) : juce::MidiMessage::noteOff (1, barNote (i)));
            Access::tick (*editor);

            const auto bar = Access::barBounds (*editor, i);
            const auto allowed = bar.expanded (16.0f).getSmallestIntegerContainer();
            ASSERT_FALSE (asked.isEmpty()) << "bar " << i << (on ? " on" : " off");
            EXPECT_TRUE (allowed.contains (asked.getBounds())) << "bar " << i << ": " << asked.getBounds().toString();
            EXPECT_TRUE (asked.getBounds().contains (bar.getSmallestIntegerContainer()));
            EXPECT_LT (asked.getBounds().getWidth() * asked.getBounds().getHeight(), window / 20);
            flush();
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Skins, PartialRepaint,
                          ::testing::Values (ScreenCase { Skins::cosmic, false, 1280, 768 }, ScreenCase { Skins::wooden, false, 1280, 768 },
                                             ScreenCase { Skins::cosmic, true, 1280, 768 }, ScreenCase { Skins::wooden, true, 1280, 768 },
                                             ScreenCase { Skins::cosmic, false, 960, 570 }, ScreenCase { Skins::wooden, true, 960, 570 },
                                             ScreenCase { Skins::cosmic, true, 1600, 960 },
                                             ScreenCase { Skins::cosmic, false, 1280, 768, 2.0f }, ScreenCase { Skins::wooden, true, 1280, 768, 2.0f },
                                             ScreenCase { Skins::wooden, false, 960, 570, 1.5f }, ScreenCase { Skins::cosmic, true, 1100, 660, 1.5f }),
                          [] (const auto& p) { return caseName (p.param); });

} // namespace

} // namespace
} // namespace PartialRepaintTest
