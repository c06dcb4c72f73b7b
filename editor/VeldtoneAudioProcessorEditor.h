#pragma once

#include "editor/BarButtons.h"
#include "editor/DesignCanvas.h"
#include "editor/KeyboardPlay.h"
#include "editor/UiSettings.h"
#include "engine/Bars.h"
#include "processor/VeldtoneAudioProcessor.h"
#include "rendering/BandPainting.h"
#include "rendering/PlacedText.h"
#include "rendering/Skin.h"
#include "rendering/VeldtoneLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

struct VeldtoneEditorTestAccess;

/** The plug-in's window: the current skin's artwork with the program box,
    nine sliders and seven value read-outs placed on it, and the thirteen bars
    that play notes when pressed. Everything is laid out on the skin's design
    canvas and stretched to the window in x and y separately.
*/
class VeldtoneAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit VeldtoneAudioProcessorEditor (VeldtoneAudioProcessor&);
    ~VeldtoneAudioProcessorEditor() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // Keyboard: Tab moves between the program box and the nine sliders, the
    // letter row plays the bars, everything else goes back to the host.
    bool keyPressed (const juce::KeyPress&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override;
    void focusOfChildComponentChanged (FocusChangeType) override;

    //==============================================================================
    /** Shows another skin; with makeDefault it is also saved as the skin the next editor opens with. */
    void selectSkin (Skin newSkin, bool makeDefault);

    /** Opens the menu that makes a skin the default, at a point in editor coordinates. */
    void showSkinMenu (juce::Point<int> position);

    /** The MIDI note of the bar under the point (left and top edges included, right and bottom not), or -1. */
    int noteAtPosition (juce::Point<int> position) const;

    /** Gives the program box and the read-outs the current skin's colours, refreshes the read-outs and repaints. */
    void applyChildColours();

    /** Writes the rotary knobs' values into their read-outs. */
    void updateValueLabels();

private:
    friend struct VeldtoneEditorTestAccess;
    friend struct VeldtonePaintingTestAccess;

    /** What the editor looks at about 30 times a second: the program box,
        the read-outs, a deferred save of the window's size, the tuning's name
        and the bars that light while their notes sound. */
    void poll();

    /** Called at each refresh of the display the editor is on; polls at the
        first refresh at least pollIntervalMs after the last poll. Riding the
        refresh the window runs anyway costs no wake-up of its own, and what a
        poll asks to repaint is painted in the same refresh. */
    void onDisplayRefresh();
    static constexpr juce::uint32 pollIntervalMs = 33;

    /** Asks for area (editor coordinates) to be repainted; every repaint the
        editor asks for itself goes through here. */
    void requestRepaint (juce::Rectangle<int> area);

    /** Repaints the bars whose lit state changed since the last tick, or whose
        area was painted meanwhile in a state other than the one the last tick saw. */
    void repaintChangedBars();

    /** What bar index can touch when drawn, lit or not, in either mode: its
        rectangle with the outline, glow and shadow margins, in whole pixels. */
    juce::Rectangle<int> barRepaintArea (int index) const;

    std::array<bool, veldtone::numBars> barsLitNow() const;

    void releaseHeldNote();
    void setUpKeyboardAndScreenReader();
    void moveFocus (bool forwards);
    juce::Component* nextInFocusOrder (const juce::Component* focused, bool forwards) noexcept;
    std::array<juce::Component*, 10> focusOrder() noexcept;
    void setupLinearSlider (juce::Slider& slider, juce::Label& label);
    void setupRotaryKnob (juce::Slider& slider, juce::Label& valueLabel);
    void placeValueLabel (juce::Label& label, const veldtone::design::Rect& designBounds, float sx, float sy, float fontScale);
    juce::PopupMenu createSkinMenu();
    static void skinMenuChosen (juce::Component::SafePointer<VeldtoneAudioProcessorEditor> editor, int result);

    /** Asks for a .scl (or .kbm) file with the framework's asynchronous
        chooser and loads it; a refused file is reported in a message box. */
    void chooseTuningFile (bool keyboardMap);
    juce::String loadTuningFile (const juce::File& file, bool keyboardMap);
    std::unique_ptr<juce::FileChooser> tuningChooser;

    std::array<juce::Slider*, 9> parameterSliders() noexcept;
    std::array<juce::Slider*, veldtone::design::numKnobs> rotaryKnobs() noexcept;
    std::array<juce::Label*, veldtone::design::numKnobs> valueLabels() noexcept;

    //==============================================================================
    // Painting

    /** What a part of the procedural picture draws: all of it in its own
        order, or only its fills, strokes and images, or only its text. */
    enum class Layer
    {
        everything,
        shapes,
        text
    };

    static bool drawsShapes (Layer layer) noexcept { return layer != Layer::text; }
    static bool drawsText (Layer layer) noexcept { return layer != Layer::shapes; }

    void drawBackground (juce::Graphics&) const;
    void drawHeader (juce::Graphics&, Layer = Layer::everything) const;
    void drawSectionPanel (juce::Graphics&, juce::Rectangle<float> area, const juce::String& title, Layer = Layer::everything) const;
    void drawMalletEmblem (juce::Graphics&) const;
    void drawControlCaptions (juce::Graphics&) const; // without artwork: the captions the artwork would show
    void drawVersionBadge (juce::Graphics&) const;

    // The texts of the procedural picture, placed as they are drawn.
    juce::Rectangle<int> logoBox() const; // logoArea in whole pixels
    veldtone::PlacedText headerTitle() const; // no text while the logo is shown
    veldtone::PlacedText headerSubtitle() const;
    /** The three section panels in drawing order, with their titles. */
    std::array<std::pair<juce::Rectangle<float>, const char*>, 3> sectionPanels() const;
    veldtone::PlacedText panelTitle (juce::Rectangle<float> area, const juce::String& title) const;
    std::vector<veldtone::PlacedText> controlCaptions() const;

    /** The mallet emblem's handle, from one end to the other, and its head. */
    struct MalletShape
    {
        juce::Line<float> handle;
        juce::Rectangle<float> head;
    };
    MalletShape malletShape() const;

    /** What the header's plate, outlines, stars and logo can touch, and the mallet emblem. */
    juce::Rectangle<int> headerReach() const;
    juce::Rectangle<int> malletReach() const;

    /** Where the parts of the procedural picture draw, bars unlit, in the
        order they are drawn: each part's fills, strokes and images, or its
        text, and whether it belongs to the bar row or to the backdrop under it. */
    struct PictureMark
    {
        juce::Rectangle<int> reach;
        bool text = false;
        bool barRow = false;
    };
    std::vector<PictureMark> proceduralPictureMarks() const;

    /** Whether the procedural picture comes out the same with all its text
        drawn after all its shapes: no text reaches anything that is filled,
        stroked or drawn after it. */
    static bool textCanFollowShapes (const std::vector<PictureMark>& marks);

    /** The rows the procedural bar row and its frame cover: the costliest to paint. */
    juce::Range<int> barRowRows() const;

    /** Paints the procedural picture into barBackdrop (without the bars) and
        stillPicture (with them, unlit), both already at the window's size. */
    void paintProceduralStillPictures();

    /** Image mode's backdrop under the badge: the artwork stretched to the window over black. */
    void drawArtwork (juce::Graphics&, const juce::Image& artwork) const;

    /** Procedural mode's backdrop over its background: header, panels,
        emblem, captions and the bar row's frame. */
    void drawBackdropFeatures (juce::Graphics&, Layer = Layer::everything) const;

    /** The badge's subtitle: the loaded tuning's description, or the
        instrument's own. */
    juce::String badgeSubtitle() const;

    /** Repaints when the processor's tuning is no longer the one the badge names. */
    void showTuningName();
    void drawBars (juce::Graphics&) const;
    /** The thirteen bars alone, without frame and rails, lit as lit says;
        with only, just the bars it marks, in bar order. */
    void drawBarRow (juce::Graphics&, const std::array<bool, veldtone::numBars>& lit,
                     const std::array<bool, veldtone::numBars>* only = nullptr, Layer = Layer::everything) const;
    void drawCrystalBar (juce::Graphics&, juce::Rectangle<float> bounds, int index, bool lit, Layer = Layer::everything) const;
    void drawWoodBar (juce::Graphics&, juce::Rectangle<float> bounds, int index, bool lit, Layer = Layer::everything) const;

    /** What procedural bar index can touch when drawn, lit or not: its
        rectangle with its shadow and glow rings. */
    juce::Rectangle<float> proceduralBarReach (int index) const;
    void drawBarHighlights (juce::Graphics&, const std::array<bool, veldtone::numBars>& lit,
                            const std::array<bool, veldtone::numBars>* only = nullptr) const;

    /** Everything under the lit bars: the stretched artwork with the badge,
        or the procedural picture up to the bars' frame and rails. */
    void drawBarBackdrop (juce::Graphics&) const;

    /** Over the backdrop: the highlights of the lit bars over the artwork, or
        the procedural bars, lit as lit says; with only, just the bars it marks. */
    void drawLitBars (juce::Graphics&, const std::array<bool, veldtone::numBars>& lit,
                      const std::array<bool, veldtone::numBars>* only) const;

    void dropStillPicture();

    /** The still picture with bar index drawn lit over it, and every bar that
        reaches into that bar's area drawn as lit says, in bar order: the
        pixels of barRepaintArea (index) exactly as a paint of everything
        draws them. Made on first use and kept with the still picture. */
    const juce::Image& litBarPatch (int index, const std::array<bool, veldtone::numBars>& lit);

    //==============================================================================
    VeldtoneAudioProcessor& audioProcessor;
    VeldtoneLookAndFeel lookAndFeel;

    Skin skin = Skins::cosmic;
    Skin defaultSkinChoice = Skins::cosmic;

    juce::Image cosmicLogo, woodenLogo, cosmicBackground, woodenBackground;

    juce::ComboBox presetBox;
    juce::Label presetLabel;

    juce::Slider velocitySensitivitySlider, dynamicsSlider, timbreSlider, brightnessSlider, malletHardnessSlider,
                 dampingSlider, reverbMixSlider, delayTimeSlider, stereoSpreadSlider;

    juce::Label velocitySensitivityLabel, dynamicsLabel;
    juce::Label timbreValueLabel, brightnessValueLabel, malletHardnessValueLabel, dampingValueLabel,
                reverbMixValueLabel, delayTimeValueLabel, stereoSpreadValueLabel;

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    std::unique_ptr<SliderAttachment> velocitySensitivityAttachment, dynamicsAttachment, timbreAttachment,
                                      brightnessAttachment, malletHardnessAttachment, dampingAttachment,
                                      reverbMixAttachment, delayTimeAttachment, stereoSpreadAttachment;

    juce::Rectangle<float> headerArea, logoArea, performanceArea, toneArea, ambienceArea, malletArea, barArea, versionArea;
    std::array<juce::Rectangle<float>, veldtone::numBars> barBounds;

    veldtone::KeyboardPlay keyboardPlay { audioProcessor.keyboardState };
    veldtone::SliderKeys sliderKeys;
    std::unique_ptr<veldtone::StandaloneFocus> standaloneFocus;
    veldtone::BarButtons barButtons { audioProcessor.keyboardState };

    int heldNote = -1;
    bool logoPressed = false;
    bool layoutReady = false;
    bool sizeSavePending = false;
    int sizeSaveCountdown = 0;
    veldtone::WindowSize pendingSize { 1280, 768 };
    veldtone::WindowSize savedSize { 1280, 768 };

    // The lit state of each bar at the last tick, and whether a paint since
    // then drew a bar in another state (so the screen may hold a picture of
    // the bar that the next tick must replace even if the state is back).
    std::array<bool, veldtone::numBars> litAtLastTick {};
    std::array<bool, veldtone::numBars> barPaintedInOtherState {};

    // Sees every area the editor asks to repaint (for checking that the
    // partial repaints build up the full picture).
    std::function<void (juce::Rectangle<int>)> repaintObserver;

    // What lies still under the bars, kept between paints and remade when the
    // size, the skin or an image changes: the artwork stretched to the window
    // with the version badge, or without artwork the procedural picture up to
    // the frame and rails (barBackdrop), and that with the thirteen bars drawn
    // unlit (stillPicture; the same picture in image mode). Over them the lit
    // bars' patches, keyed by bar and the lit state of the bars reaching into
    // its area.
    juce::Image stillPicture, barBackdrop, stillPictureSource;
    Skin stillPictureSkin = -1;
    // The tuning the badge names (empty for equal temperament), as the last
    // poll saw it, and as the kept picture shows it.
    juce::String shownTuning, stillPictureTuning;
    unsigned int shownTuningChange = 0;

    /** The knob values the read-outs were last written from (NaN: not yet). */
    std::array<double, veldtone::design::numKnobs> shownKnobValues = []
    {
        std::array<double, veldtone::design::numKnobs> values;
        values.fill (std::numeric_limits<double>::quiet_NaN());
        return values;
    }();
    bool stillPictureImageMode = false;
    std::map<int, juce::Image> litBarPatches;
    juce::Image patchCanvas; // where the patches are drawn, at the window's size
    // The threads that paint a still picture in bands, kept asleep between pictures.
    veldtone::BandThreads bandThreads;

    juce::uint32 lastPollTime = 0;
    unsigned int pollsDone = 0; // read by tests
    juce::VBlankAttachment displayRefresh; // last: it goes first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeldtoneAudioProcessorEditor)
};
