#include "rendering/VeldtoneLookAndFeel.h"

#include "rendering/JuceCompat.h"
#include "rendering/Palette.h"

#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

juce::Colour alpha (juce::Colour colour, juce::uint8 alphaByte)
{
    return colour.withAlpha (alphaByte);
}

juce::ColourGradient linear (juce::Colour from, juce::Point<float> p, juce::Colour to, juce::Point<float> q)
{
    return juce::ColourGradient (from, p, to, q, false);
}
} // namespace

VeldtoneLookAndFeel::VeldtoneLookAndFeel()
{
    applySkinColours();
}

void VeldtoneLookAndFeel::applySkinColours()
{
    const bool cosmic = Skins::isCosmic (skin);
    const auto text = getTextColour();

    setColour (juce::Slider::textBoxTextColourId, text);
    setColour (juce::Slider::textBoxBackgroundColourId, juce::Colour (cosmic ? 0xE6090823u : 0x3D000000u));
    setColour (juce::Slider::textBoxOutlineColourId, cosmic ? alpha (Palette::violet, 0xBF) : alpha (Palette::brass, 0x6B));
    setColour (juce::ComboBox::textColourId, text);
    setColour (juce::ComboBox::backgroundColourId, juce::Colour (cosmic ? 0xFF0A082Au : 0xFF2A261Fu));
    setColour (juce::ComboBox::outlineColourId, cosmic ? alpha (Palette::violet, 0xD9) : alpha (Palette::brass, 0xA8));
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (cosmic ? 0xFF0A0822u : 0xFF1E1914u));
    setColour (juce::PopupMenu::textColourId, text);
    setColour (juce::PopupMenu::highlightedTextColourId, Palette::white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, cosmic ? juce::Colour (0xFF522480u) : Palette::walnut);

    // The value pop-up of the sliders: the program list's colours, outlined
    // like the program box.
    setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (cosmic ? 0xFF0A0822u : 0xFF1E1914u));
    setColour (juce::BubbleComponent::outlineColourId, cosmic ? alpha (Palette::violet, 0xD9) : alpha (Palette::brass, 0xA8));
    setColour (juce::TooltipWindow::textColourId, text);
}

void VeldtoneLookAndFeel::setSkin (Skin newSkin)
{
    skin = newSkin;
    applySkinColours();
}

juce::Colour VeldtoneLookAndFeel::focusColour() const
{
    return Skins::isCosmic (skin) ? alpha (Palette::white, 0xE6) : alpha (Palette::cream, 0xE6);
}

juce::Colour VeldtoneLookAndFeel::getTextColour() const
{
    return Skins::isCosmic (skin) ? Palette::starlight : Palette::cream;
}

juce::Colour VeldtoneLookAndFeel::blendColours (juce::Colour a, juce::Colour b, float t)
{
    return a.interpolatedWith (b, juce::jlimit (0.0f, 1.0f, t));
}

//==============================================================================
juce::Font VeldtoneLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return veldtone::makeFont (juce::jlimit (13.0f, 19.0f, 0.46f * (float) box.getHeight()));
}

void VeldtoneLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool /*isButtonDown*/,
                                        int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (bounds, 4.0f);

    if (Skins::isCosmic (skin))
    {
        g.setColour (alpha (Palette::cyan, 0x2E));
        g.drawRoundedRectangle (bounds.expanded (1.0f), 4.5f, 2.0f);
    }

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 1.1f);

    if (box.hasKeyboardFocus (false))
    {
        g.setColour (focusColour());
        g.drawRoundedRectangle (bounds.reduced (1.5f), 3.0f, 1.5f);
    }

    const float cx = (float) buttonX + (float) buttonW / 2.0f;
    const float cy = (float) buttonY + (float) buttonH / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (cx - 4.5f, cy - 2.0f, cx + 4.5f, cy - 2.0f, cx, cy + 3.5f);
    g.setColour (Skins::isCosmic (skin) ? Palette::magenta : alpha (Palette::cream, 0xEB));
    g.fillPath (arrow);
}

//==============================================================================
void VeldtoneLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float /*minSliderPos*/, float /*maxSliderPos*/,
                                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearHorizontal)
        return;

    const bool cosmic = Skins::isCosmic (skin);
    const float tx = (float) x + 7.0f;
    const float tw = (float) width - 14.0f;
    const float midY = (float) y + (float) height / 2.0f;
    const juce::Rectangle<float> track (tx, midY, tw, 4.0f);

    g.setColour (alpha (Palette::black, 0xE6));
    g.fillRoundedRectangle (track.expanded (1.1f), 2.5f);

    if (cosmic)
        g.setGradientFill (linear (alpha (Palette::magenta, 0xEB), { tx, midY }, alpha (Palette::cyan, 0xF5), { tx + tw, midY }));
    else
        g.setGradientFill (linear (juce::Colour (0xFF694822u), { tx, midY }, alpha (Palette::brass, 0xDB), { tx + tw, midY }));
    g.fillRoundedRectangle (track, 2.0f);

    g.setColour (alpha (getTextColour(), cosmic ? 0x75 : 0x57));
    for (int i = 0; i <= 12; ++i)
    {
        const auto tickX = (int) std::lround (tx + tw * (float) i / 12.0f);
        g.drawVerticalLine (tickX, midY - 8.0f, midY - 3.0f);
    }

    if (slider.hasKeyboardFocus (false))
    {
        // Around the track and the thumb's travel, inside the slider's bounds.
        const auto travel = juce::Rectangle<float> ((float) x, (float) y, (float) width, (float) height)
                                .expanded (juce::jmin (10.0f, (float) x), 0.0f)
                                .reduced (0.75f);
        g.setColour (focusColour());
        g.drawRoundedRectangle (travel, 4.0f, 1.2f);
    }

    const auto thumb = thumbGeometry (y, height, sliderPos);
    const auto& body = thumb.body;
    const float s = thumb.scale;

    if (cosmic)
    {
        g.setColour (alpha (Palette::cyan, 0x38));
        g.fillRoundedRectangle (thumb.halo, 5.0f * s);
        g.setGradientFill (linear (Palette::white, body.getTopLeft(), Palette::violet, body.getBottomRight()));
        g.fillRoundedRectangle (body, 3.5f * s);
        g.setColour (alpha (Palette::magenta, 0xFA));
        g.drawRoundedRectangle (body, 3.5f * s, 1.3f * s);
    }
    else
    {
        g.setGradientFill (linear (juce::Colour (0xFFEFD39Cu), body.getTopLeft(), juce::Colour (0xFF5B4123u), body.getBottomRight()));
        g.fillRoundedRectangle (body, 2.8f * s);
        g.setColour (alpha (Palette::black, 0xD1));
        g.drawRoundedRectangle (body, 2.8f * s, juce::jmax (0.6f, s));
    }
}

VeldtoneLookAndFeel::ThumbGeometry VeldtoneLookAndFeel::thumbGeometry (int y, int height, float sliderPos)
{
    // At full size the thumb is 16 x 28 with a 4-pixel halo, centred on the
    // track's middle line (2 px below the slider's middle): 36 px in all,
    // which a 40-pixel slider just holds. A shorter slider gets a thumb
    // shrunk by the same factor in both directions, so that nothing of it or
    // its halo falls outside the slider.
    const float trackCentre = (float) y + (float) height / 2.0f + 2.0f;
    const float room = juce::jmin (trackCentre - (float) y, (float) (y + height) - trackCentre);
    const float scale = juce::jlimit (0.0f, 1.0f, room / 18.0f);

    ThumbGeometry geometry;
    geometry.scale = scale;
    geometry.body = juce::Rectangle<float> (16.0f * scale, 28.0f * scale).withCentre ({ sliderPos, trackCentre });
    geometry.halo = geometry.body.expanded (4.0f * scale);
    return geometry;
}

//==============================================================================
int VeldtoneLookAndFeel::getSliderPopupPlacement (juce::Slider& slider)
{
    // Left of the two horizontal sliders lies the mallet emblem, while below
    // one of them is the other. A knob's pop-up is put over the knob itself
    // once the framework has placed it (KnobPopUps): around a knob lie its
    // panel's title, the neighbouring knobs and the read-out.
    return slider.isRotary() ? juce::BubbleComponent::above : juce::BubbleComponent::left;
}

juce::Font VeldtoneLookAndFeel::getSliderPopupFont (juce::Slider& slider)
{
    // 15 px at the design size (a 124-pixel knob, a 40-pixel slider), smaller
    // with the window, so that a knob's pop-up keeps to the lower part of the
    // knob, below the pointer's centre, at the smallest window size.
    const float designHeight = slider.isRotary() ? 124.0f : 40.0f;
    return veldtone::makeFont (juce::jlimit (11.0f, 15.0f, 15.0f * (float) slider.getHeight() / designHeight), juce::Font::bold);
}

void VeldtoneLookAndFeel::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>&,
                                      const juce::Rectangle<float>& body)
{
    // A plate without the framework's arrow: a knob's pop-up stands on the
    // knob it belongs to, a slider's beside its slider.
    const auto plate = body.reduced (0.5f);
    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillRoundedRectangle (plate, 5.0f);
    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.drawRoundedRectangle (plate, 5.0f, 1.0f);
}

//==============================================================================
void VeldtoneLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool isMouseDragging)
{
    // Three short strokes across the corner: in the cosmic skin cyan lines
    // in a magenta glow, in the wooden one brass grooves with a dark edge
    // under each, like the panels' rims. Brighter under the mouse.
    const auto size = (float) juce::jmin (w, h);
    const auto hot = isMouseOver || isMouseDragging;
    const auto thickness = juce::jmax (1.2f, 0.09f * size);
    const auto cosmic = Skins::isCosmic (skin);

    for (int i = 0; i < 3; ++i)
    {
        const auto inset = size * (0.25f + 0.25f * (float) i);
        const juce::Line<float> stroke ((float) w - 1.5f, (float) h - inset, (float) w - inset, (float) h - 1.5f);

        if (cosmic)
        {
            g.setColour (alpha (Palette::magenta, hot ? 0x70 : 0x48));
            g.drawLine (stroke, 2.6f * thickness);
            g.setColour (alpha (Palette::cyan, hot ? 0xFF : 0xD9));
            g.drawLine (stroke, thickness);
        }
        else
        {
            g.setColour (alpha (Palette::ebony.darker (0.6f), 0xE6));
            g.drawLine (stroke.getStart().x, stroke.getStart().y + thickness, stroke.getEnd().x + thickness, stroke.getEnd().y, thickness);
            g.setColour (alpha (Palette::brass, hot ? 0xFF : 0xD9));
            g.drawLine (stroke, thickness);
        }
    }
}

//==============================================================================
VeldtoneLookAndFeel::KnobGeometry VeldtoneLookAndFeel::knobGeometry (int x, int y, int width, int height)
{
    KnobGeometry geometry;
    const float size = juce::jmax ((float) juce::jmin (width, height) - 4.0f, 24.0f);
    geometry.knob = { (float) x + ((float) width - size) / 2.0f, (float) y + ((float) height - size) / 2.0f, size, size };
    geometry.face = geometry.knob.reduced (6.0f);
    geometry.centre = geometry.face.getCentre();

    const float f = juce::jmax (size - 12.0f, 0.0f);
    geometry.pointerWidth = juce::jmax (0.055f * f, 2.4f);
    geometry.pointerLength = 0.34f * f;
    return geometry;
}

juce::Path VeldtoneLookAndFeel::pointerPath (const KnobGeometry& geometry, float angle)
{
    const float w = geometry.pointerWidth;
    const float l = geometry.pointerLength;
    juce::Path pointer;
    pointer.addRoundedRectangle (-w / 2.0f, -l, w, l, 0.48f * w);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (geometry.centre));
    return pointer;
}

void VeldtoneLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float rotaryStartAngle, float rotaryEndAngle,
                                            juce::Slider& slider)
{
    const auto geometry = knobGeometry (x, y, width, height);
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);
    const auto pointer = pointerPath (geometry, angle);
    const bool hot = slider.isMouseOverOrDragging();

    if (Skins::isCosmic (skin))
        drawCosmicKnob (g, geometry, pointer, hot);
    else
        drawWoodenKnob (g, geometry, pointer, hot);

    if (slider.hasKeyboardFocus (false))
        drawKnobFocusRing (g, geometry);
}

VeldtoneLookAndFeel::FocusRingGeometry VeldtoneLookAndFeel::focusRingGeometry (const KnobGeometry& k)
{
    // Over the outer part of the rim and the two pixels between the knob and
    // the edge of its area: a 2 px bright core from 2.5 to 0.5 px inside the
    // knob's edge, in a dark band 2 px wider than it on either side.
    const float edge = k.knob.getWidth() / 2.0f;
    return { edge - 1.5f, 2.0f, edge - 1.25f, 6.5f };
}

void VeldtoneLookAndFeel::drawKnobFocusRing (juce::Graphics& g, const KnobGeometry& k) const
{
    // A bright ring between two dark ones: whatever the rim and the artwork
    // around the knob are, the bright core has dark on both sides of it.
    const auto ring = focusRingGeometry (k);
    const auto circle = [&k] (float radius) {
        return juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (k.centre);
    };

    g.setColour (Skins::isCosmic (skin) ? juce::Colour (0xF205061Au) : juce::Colour (0xF2120804u));
    g.drawEllipse (circle (ring.bandRadius), ring.bandThickness);
    g.setColour (Skins::isCosmic (skin) ? Palette::white : juce::Colour (0xFFFFFAF0u));
    g.drawEllipse (circle (ring.coreRadius), ring.coreThickness);
}

void VeldtoneLookAndFeel::drawCosmicKnob (juce::Graphics& g, const KnobGeometry& k, const juce::Path& pointer, bool hot) const
{
    const auto& K = k.knob;
    const auto& F = k.face;
    const auto C = k.centre;

    for (int i = 5; i >= 1; --i)
    {
        g.setColour (blendColours (Palette::magenta, Palette::cyan, (float) i / 5.0f).withAlpha ((float) (6 - i) * 0.035f));
        g.drawEllipse (K.expanded (1.25f * (float) i), 1.7f);
    }

    auto body = linear (Palette::cyan, K.getTopLeft(), Palette::magenta, K.getBottomRight());
    body.addColour (0.52, Palette::violet);
    g.setGradientFill (body);
    g.fillEllipse (K);

    auto face = linear (juce::Colour (0xFF4A3976u), F.getTopLeft(), juce::Colour (0xFF0C0C27u), F.getBottomRight());
    face.addColour (0.46, juce::Colour (0xFF2B2253u));
    g.setGradientFill (face);
    g.fillEllipse (F);

    g.setColour (alpha (Palette::white, 0x29));
    g.drawEllipse (F.reduced (1.0f), 1.0f);

    const float r = juce::jmax (F.getWidth() - 4.0f, 0.0f) / 2.0f;
    const auto strokeArc = [&] (juce::Colour colour, float from, float to)
    {
        juce::Path arc;
        arc.addCentredArc (C.x, C.y, r, r, 0.0f, from, to, true);
        g.setColour (colour);
        g.strokePath (arc, juce::PathStrokeType (2.0f));
    };
    strokeArc (alpha (Palette::cyan, 0x5C), 1.05f * pi, 1.78f * pi);
    strokeArc (alpha (Palette::magenta, 0x57), 0.08f * pi, 0.82f * pi);

    g.setColour (alpha (Palette::cyan, 0x3D));
    g.strokePath (pointer, juce::PathStrokeType (2.6f * k.pointerWidth));

    g.setColour (hot ? Palette::white : Palette::starlight);
    g.fillPath (pointer);

    g.setColour (Palette::magenta);
    g.fillEllipse (C.x - 2.5f, C.y - 2.5f, 5.0f, 5.0f);
}

void VeldtoneLookAndFeel::drawWoodenKnob (juce::Graphics& g, const KnobGeometry& k, const juce::Path& pointer, bool hot) const
{
    const auto& K = k.knob;
    const auto& F = k.face;
    const auto C = k.centre;

    auto body = linear (juce::Colour (0xFFF4CF87u), K.getTopLeft(), juce::Colour (0xFF4F371Fu), K.getBottomRight());
    body.addColour (0.45, juce::Colour (0xFFB78446u));
    g.setGradientFill (body);
    g.fillEllipse (K);

    // A bronze face, dark enough everywhere for the cream (and, under the
    // mouse, white) pointer to stand out at better than 3 : 1.
    auto face = linear (juce::Colour (0xFF8E6E42u), F.getTopLeft(), juce::Colour (0xFF4A3822u), F.getBottomRight());
    face.addColour (0.45, juce::Colour (0xFF725735u));
    g.setGradientFill (face);
    g.fillEllipse (F);

    g.setColour (alpha (Palette::black, 0xB2));
    g.drawEllipse (K, 1.3f);
    g.drawEllipse (F, 1.0f);

    g.setColour (alpha (Palette::white, 0x24));
    g.drawEllipse (F.reduced (1.2f), 1.0f);

    g.setColour (alpha (Palette::black, 0x38));
    g.strokePath (pointer, juce::PathStrokeType (2.0f * k.pointerWidth));

    g.setColour (hot ? Palette::white : Palette::cream);
    g.fillPath (pointer);

    g.setColour (alpha (Palette::amber, 0xEB));
    g.fillEllipse (C.x - 2.25f, C.y - 2.25f, 4.5f, 4.5f);
}
