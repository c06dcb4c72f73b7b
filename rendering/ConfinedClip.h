#pragma once

#include <juce_graphics/juce_graphics.h>

namespace veldtone
{

/** Confines a context's clip to a shape's reach while it lives, and gives the
    clip back as it was when it goes.

    The software renderer fills a path through a table of its edges that is as
    tall as the clip, whatever the path's own height, and that grows (copied
    whole) when a row crosses more edges than it was made for, as a long
    shallow stroke's rows do. Drawn inside the reach of what is drawn, such a
    table has the rows of the shape alone. The pixels are the same: the rows
    outside the reach have no edges, and an edge is only ever moved when it
    lies beyond the clip's sides, which a reach holding the whole shape keeps
    clear of. A reach must therefore hold everything drawn inside it, with a
    pixel to spare for the antialiased edges (on a display of scale 1.5 the
    reach goes out to the whole device pixels it touches). */
class ConfinedClip
{
public:
    ConfinedClip (juce::Graphics& g, juce::Rectangle<int> reach) : state (g), visible (g.reduceClipRegion (reach)) {}

    /** False when nothing of the reach is inside the clip: nothing drawn would show. */
    bool anythingVisible() const noexcept { return visible; }

private:
    juce::Graphics::ScopedSaveState state;
    bool visible;
};

} // namespace veldtone
