/*
 * Notes drawing calls and then passes them on unchanged to the software renderer, so the target is
 * still painted. The fill set last is remembered and stored with each path or rectangle that
 * follows, while images go to their own list.
 */
#include "support/RecordingContext.h"

namespace veldtone::testing
{

RecordingContext::RecordingContext (const juce::Image& target) : juce::LowLevelGraphicsSoftwareRenderer (target) {}

RecordingContext::~RecordingContext() = default;

bool RecordingContext::isVectorDevice() const { return asVectorDevice; }

void RecordingContext::setFill (const juce::FillType& fill)
{
    current = fill;
    juce::LowLevelGraphicsSoftwareRenderer::setFill (fill);
}

void RecordingContext::fillPath (const juce::Path& path, const juce::AffineTransform& transform)
{
    // Clipping plays no part here, so a path that is clipped away entirely is still recorded.
    record (path.getBoundsTransformed (transform));
    juce::LowLevelGraphicsSoftwareRenderer::fillPath (path, transform);
}

void RecordingContext::fillRect (const juce::Rectangle<float>& r)
{
    record (r);
    juce::LowLevelGraphicsSoftwareRenderer::fillRect (r);
}

void RecordingContext::fillRect (const juce::Rectangle<int>& r, bool replace)
{
    record (r.toFloat());
    juce::LowLevelGraphicsSoftwareRenderer::fillRect (r, replace);
}

void RecordingContext::drawImage (const juce::Image& image, const juce::AffineTransform& transform)
{
    // A 10 by 10 image scaled by 2 is noted as 20 by 20; a rotated one as its bounding box.
    images.push_back (image.getBounds().toFloat().transformedBy (transform));
    juce::LowLevelGraphicsSoftwareRenderer::drawImage (image, transform);
}

void RecordingContext::record (juce::Rectangle<float> bounds)
{
    fills.push_back ({ bounds, current.colour, current.isColour() });
}

} // namespace veldtone::testing
