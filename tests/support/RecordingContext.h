#pragma once

// A software renderer that also writes down what it is asked to draw: every
// path and rectangle with the fill that was current, and where every image
// landed. Painting code runs on it unchanged, so tests can count and inspect
// the drawing calls.
//
// Its members are defined in RecordingContext.cpp, the one place that
// instantiates the framework's software renderer templates for it: inline,
// every test that includes this header compiled them once more.

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace veldtone::testing
{

struct RecordedFill
{
    juce::Rectangle<float> bounds; // in the context's coordinates
    juce::Colour colour;           // the solid colour, when the fill was one
    bool solid = true;             // false for gradients and images

    bool operator== (const RecordedFill& other) const noexcept
    {
        return bounds == other.bounds && colour == other.colour && solid == other.solid;
    }
};

class RecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit RecordingContext (const juce::Image& target);
    ~RecordingContext() override;

    /** Like a printer or PDF context, this one wants the drawing calls
        themselves, so painting draws straight through rather than copying
        pictures it keeps; unless asVectorDevice is false, when it records
        what a window's context is asked to draw. */
    bool isVectorDevice() const override;

    bool asVectorDevice = true;

    std::vector<RecordedFill> fills;
    std::vector<juce::Rectangle<float>> images; // where each drawn image landed

    void setFill (const juce::FillType& fill) override;
    void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override;
    void fillRect (const juce::Rectangle<float>& r) override;
    void fillRect (const juce::Rectangle<int>& r, bool replace) override;
    void drawImage (const juce::Image& image, const juce::AffineTransform& transform) override;

private:
    void record (juce::Rectangle<float> bounds);

    juce::FillType current;
};

} // namespace veldtone::testing
