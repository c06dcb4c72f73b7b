#pragma once

#include "engine/Bars.h"
#include "rendering/Skin.h"
#include "rendering/WoodenLogoBoard.h"

#include <array>
#include <cstddef>

/** The design canvas of each skin: the pixel size of that skin's background
    artwork, and where every area, control and bar sits on it. The editor's
    layout scales these rectangles to the window (of the canvas's shape), and the
    artwork generator draws the pictures from the same numbers, so the
    components always sit on the places drawn for them.
*/
namespace veldtone::design
{

/** A rectangle in design pixels. */
struct Rect
{
    int x = 0, y = 0, w = 0, h = 0;

    constexpr int right() const noexcept  { return x + w; }
    constexpr int bottom() const noexcept { return y + h; }
};

/** One bar's horizontal extent and top edge; all bars of a skin share one bottom edge. */
struct BarSpan
{
    int left = 0, right = 0, top = 0;
};

inline constexpr int knobSize = 124;
inline constexpr int numKnobs = 7;

struct Canvas
{
    int width = 0, height = 0;

    // Layout areas
    Rect headerArea, logoArea, performanceArea, toneArea, ambienceArea, malletArea, barArea, versionArea;

    // Controls
    Rect presetBox, velocitySensitivitySlider, dynamicsSlider;

    /** The seven rotary knobs, in parameter order: timbre, brightness, mallet
        hardness, damping, reverb mix, delay time, stereo spread. */
    std::array<Rect, numKnobs> knobs;

    /** The value read-out under each knob, in the order of knobs. */
    std::array<Rect, numKnobs> valueLabels;

    /** The thirteen bars in barNotes order, and their common bottom edge. */
    std::array<BarSpan, numBars> bars;
    int barBottom = 0;

    constexpr Rect bar (int index) const noexcept
    {
        const auto& b = bars[(std::size_t) index];
        return { b.left, b.top, b.right - b.left, barBottom - b.top };
    }
};

inline constexpr Rect knobAt (int x, int y) noexcept { return { x, y, knobSize, knobSize }; }

inline constexpr Canvas cosmic {
    1619, 932,
    { 8, 6, 1603, 154 },      // header
    { 446, 0, 724, 158 },     // logo
    { 15, 166, 494, 274 },    // performance
    { 518, 166, 568, 274 },   // tone: wide enough for the damping knob
    { 1095, 166, 507, 274 },  // ambience
    { 47, 214, 95, 190 },     // mallet
    { 16, 457, 1588, 458 },   // bar frame
    { 1258, 44, 323, 50 },    // version
    { 248, 219, 254, 43 },    // preset box
    { 174, 295, 326, 40 },    // velocity sensitivity
    { 174, 365, 326, 40 },    // dynamics
    { { knobAt (556, 213), knobAt (690, 215), knobAt (824, 217), knobAt (960, 219),
        knobAt (1138, 217), knobAt (1280, 215), knobAt (1422, 213) } },
    { { { 571, 351, 100, 34 }, { 704, 351, 100, 34 }, { 839, 351, 100, 35 }, { 972, 351, 100, 35 },
        { 1150, 351, 101, 35 }, { 1291, 351, 102, 35 }, { 1435, 351, 101, 35 } } },
    { { { 115, 216, 470 }, { 232, 327, 480 }, { 343, 439, 486 }, { 455, 544, 492 }, { 560, 649, 497 },
        { 665, 763, 502 }, { 779, 867, 507 }, { 883, 970, 512 }, { 986, 1079, 517 }, { 1095, 1196, 523 },
        { 1212, 1300, 529 }, { 1316, 1406, 535 }, { 1422, 1517, 542 } } },
    879
};

inline constexpr Canvas wooden {
    1619, 971,
    { 14, 14, 1591, 182 },    // header
    { 392, 22, 810, 164 },    // logo
    { 15, 205, 494, 274 },    // performance
    { 518, 205, 568, 274 },   // tone: wide enough for the damping knob
    { 1095, 205, 507, 274 },  // ambience
    { 47, 262, 95, 205 },     // mallet
    { 16, 496, 1588, 458 },   // bar frame
    { 1238, 88, 340, 52 },    // version
    { 244, 264, 249, 46 },    // preset box
    { 174, 343, 308, 41 },    // velocity sensitivity
    { 174, 415, 308, 40 },    // dynamics
    { { knobAt (546, 266), knobAt (682, 270), knobAt (820, 266), knobAt (956, 266),
        knobAt (1140, 266), knobAt (1280, 268), knobAt (1424, 272) } },
    { { { 559, 403, 100, 32 }, { 695, 401, 101, 34 }, { 834, 401, 101, 34 }, { 970, 403, 100, 32 },
        { 1152, 401, 101, 34 }, { 1293, 401, 101, 34 }, { 1436, 401, 101, 34 } } },
    { { { 65, 161, 536 }, { 177, 271, 539 }, { 287, 384, 542 }, { 400, 499, 545 }, { 515, 613, 548 },
        { 628, 728, 551 }, { 744, 844, 554 }, { 860, 960, 557 }, { 976, 1074, 560 }, { 1090, 1192, 563 },
        { 1207, 1307, 566 }, { 1323, 1424, 569 }, { 1439, 1540, 572 } } },
    905
};

/** The canvas of a skin: 0 is cosmic, anything else wooden. */
inline constexpr const Canvas& canvasFor (Skin skin) noexcept
{
    return Skins::isCosmic (skin) ? cosmic : wooden;
}

//==============================================================================
/** How a caption sits in its box. */
enum class CaptionAlignment { left, centred, right };

/** One caption printed beside a control: its text and where it stands. */
struct Caption
{
    const char* text = "";
    Rect box;
    CaptionAlignment alignment = CaptionAlignment::centred;
};

inline constexpr int numCaptions = 10;

/** The captions of the controls, the same in the artwork and in the drawing
    that stands in for it: "PRESET" first (between the mallet and the program
    box, set right), then the two horizontal sliders' (above each slider, set
    left), then the seven knobs' (centred under each knob, below its read-out),
    in the canvas's knob order. */
inline constexpr std::array<Caption, numCaptions> captionsFor (Skin skin) noexcept
{
    constexpr const char* knobCaptions[numKnobs] = {
        "TIMBRE", "BRIGHTNESS", "MALLET HARDNESS", "DAMPING", "REVERB MIX", "DELAY TIME", "STEREO SPREAD"
    };

    const auto& c = canvasFor (skin);
    const int sliderLift = Skins::isCosmic (skin) ? 24 : 22; // caption top above the slider's top
    const int knobGap = Skins::isCosmic (skin) ? 9 : 10;     // caption top below the read-out's bottom

    const auto sliderCaption = [sliderLift] (const char* text, const Rect& slider) {
        return Caption { text, { slider.x + 7, slider.y - sliderLift, slider.w - 14, 20 }, CaptionAlignment::left };
    };

    std::array<Caption, numCaptions> captions {};
    captions[0] = { "PRESET",
                    { c.malletArea.right() + 4, c.presetBox.y, c.presetBox.x - c.malletArea.right() - 14, c.presetBox.h },
                    CaptionAlignment::right };
    captions[1] = sliderCaption ("VELOCITY SENSITIVITY", c.velocitySensitivitySlider);
    captions[2] = sliderCaption ("DYNAMICS", c.dynamicsSlider);

    for (std::size_t k = 0; k < (std::size_t) numKnobs; ++k)
    {
        const auto& knob = c.knobs[k];
        captions[3 + k] = { knobCaptions[k], { knob.x + knob.w / 2 - 67, c.valueLabels[k].bottom() + knobGap, 134, 20 },
                            CaptionAlignment::centred };
    }

    return captions;
}

//==============================================================================
/** The wooden logo picture's size, and its board's inset and corner radius
    in its pixels (WoodenLogoBoard.h). */
inline constexpr int woodenLogoWidth = woodenLogoBoard::width, woodenLogoHeight = woodenLogoBoard::height;
inline constexpr float woodenLogoBoardInset = woodenLogoBoard::inset, woodenLogoBoardCorner = woodenLogoBoard::corner;

} // namespace veldtone::design
