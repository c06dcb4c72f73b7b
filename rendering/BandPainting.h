#pragma once

#include <juce_graphics/juce_graphics.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace veldtone
{
/** A software image that several threads may paint at once, each thread in
    rows of its own. Every context it hands out draws in the image's own
    coordinates, clipped to its band's rows, so the picture is pixel for pixel
    what one context over the whole image makes: the software renderer works
    out each row of a fill on its own.

    What is drawn from several threads at once may only fill, stroke and draw
    images: no text (a typeface loads its glyphs unguarded, and the renderer's
    glyph cache and the text layout cache are shared by every thread), and no
    shared state that it changes.

    Made on the thread that owns the image, before the painting threads start;
    the image must keep its size and pixels while it is in use. */
class BandCanvas
{
public:
    explicit BandCanvas (juce::Image& image);

    /** Calls draw with a context that paints the image clipped to rows. */
    void paint (juce::Range<int> rows, const std::function<void (juce::Graphics&)>& draw) const;

    /** The whole width of the image over rows. */
    juce::Rectangle<int> band (juce::Range<int> rows) const noexcept { return { 0, rows.getStart(), width, rows.getLength() }; }

    /** Copies an area of source, an image of the same size and format, onto
        the same place of this one. */
    void copy (const BandCanvas& source, juce::Rectangle<int> area) const;

    int getWidth() const noexcept { return width; }
    int getHeight() const noexcept { return height; }

private:
    juce::Image::BitmapData pixels;
    juce::Image::PixelFormat format;
    int width, height;
};

/** A few helper threads kept for painting in bands, so that a paint does not
    start threads of its own. They start at first use and, between uses, wait
    on a condition with no timeout: an idle pool never wakes. Used from one
    thread at a time (the one that owns it); the threads end with the pool. */
class BandThreads
{
public:
    BandThreads() = default;
    ~BandThreads();

    /** Calls job on up to helpers threads of the pool, here on this thread,
        and returns when here and every job call that started have returned.
        A helper that has not yet taken the job when here returns leaves it
        (so job must not count on being called helpers times). */
    void run (int helpers, const std::function<void()>& job, const std::function<void()>& here);

private:
    void serve();

    std::mutex lock;
    std::condition_variable wake, finished;
    std::vector<std::thread> threads;
    const std::function<void()>* job = nullptr;
    int unclaimed = 0, running = 0;
    bool quitting = false;

    JUCE_DECLARE_NON_COPYABLE (BandThreads)
};

/** Calls paintBand once for each of a few bands of rows that together make
    0 ... height, the bands at once on up to eight threads (this one among
    them), and returns when every band is done. While the other threads start
    on the bands, this one first calls meanwhile, if given. The bands that
    reach into busyRows, rows that cost far more to paint than the rest, are
    handed out first. The other threads come from pool if given, else they
    are started for this call. */
void forEachBand (int height, const std::function<void (juce::Range<int> rows)>& paintBand,
                  const std::function<void()>& meanwhile = {}, juce::Range<int> busyRows = {},
                  BandThreads* pool = nullptr);

/** Paints into image by calling draw once for each of a few horizontal bands
    of it, the bands at once on several threads, as BandCanvas and
    forEachBand describe: draw must keep to fills, strokes and images. */
void paintInBands (juce::Image& image, const std::function<void (juce::Graphics&)>& draw, BandThreads* pool = nullptr);

} // namespace veldtone
