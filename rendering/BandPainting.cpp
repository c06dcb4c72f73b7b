#include "rendering/BandPainting.h"

#include <algorithm>
#include <atomic>
#if JUCE_LINUX
 #include <sched.h>
#endif
#include <system_error>
#include <thread>
#include <vector>

namespace
{
/** A second view of a software image's pixels, for one band's renderer: its
    own pixel data object, so that renderers on different threads share no
    listener list (the image's own would be told of every fill). */
class SharedPixelsView final : public juce::ImagePixelData
{
public:
    SharedPixelsView (const juce::Image::BitmapData& pixels, juce::Image::PixelFormat format, int w, int h)
        : juce::ImagePixelData (format, w, h), data (pixels.data), lineStride (pixels.lineStride), pixelStride (pixels.pixelStride)
    {
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer> (juce::Image (*this));
    }

    Ptr clone() override
    {
        juce::Image copy (pixelFormat, width, height, false, juce::SoftwareImageType());
        juce::Image::BitmapData target (copy, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            std::copy_n (data + (size_t) y * (size_t) lineStride, (size_t) width * (size_t) pixelStride, target.getLinePointer (y));
        return copy.getPixelData();
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode) override
    {
        const auto offset = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
        bitmap.data = data + offset;
        bitmap.size = (size_t) height * (size_t) lineStride - offset;
        bitmap.pixelFormat = pixelFormat;
        bitmap.lineStride = lineStride;
        bitmap.pixelStride = pixelStride;
    }

private:
    juce::uint8* data;
    int lineStride, pixelStride;
};

/** The processors this process may run on: fewer than the machine has when
    the host, or whoever started it, keeps it to some of them. Painting
    threads beyond those only take turns on them, and every band builds the
    paths that reach it over again. */
int processorsToPaintOn()
{
#if JUCE_LINUX
    cpu_set_t allowed;
    CPU_ZERO (&allowed);
    if (sched_getaffinity (0, sizeof (allowed), &allowed) == 0 && CPU_COUNT (&allowed) > 0)
        return CPU_COUNT (&allowed);
#endif
    return (int) std::thread::hardware_concurrency();
}
} // namespace

veldtone::BandCanvas::BandCanvas (juce::Image& image)
    : pixels (image, juce::Image::BitmapData::readWrite), format (image.getFormat()), width (image.getWidth()), height (image.getHeight())
{
}

void veldtone::BandCanvas::paint (juce::Range<int> rows, const std::function<void (juce::Graphics&)>& draw) const
{
    juce::Image view (*new SharedPixelsView (pixels, format, width, height));
    juce::Graphics g (view);
    g.reduceClipRegion (0, rows.getStart(), width, rows.getLength());
    draw (g);
}

void veldtone::BandCanvas::copy (const BandCanvas& source, juce::Rectangle<int> area) const
{
    jassert (source.width == width && source.height == height && source.format == format);
    const auto clipped = area.getIntersection ({ width, height });
    const auto offset = (size_t) clipped.getX() * (size_t) pixels.pixelStride;
    const auto rowBytes = (size_t) clipped.getWidth() * (size_t) pixels.pixelStride;

    for (auto y = clipped.getY(); y < clipped.getBottom(); ++y)
        std::copy_n (source.pixels.getLinePointer (y) + offset, rowBytes, pixels.getLinePointer (y) + offset);
}

veldtone::BandThreads::~BandThreads()
{
    {
        const std::scoped_lock hold (lock);
        quitting = true;
    }
    wake.notify_all();

    for (auto& thread : threads)
        thread.join();
}

void veldtone::BandThreads::run (int helpers, const std::function<void()>& work, const std::function<void()>& here)
{
    while ((int) threads.size() < helpers)
    {
        // Without a thread to be had, fewer helpers do the job.
        try
        {
            threads.emplace_back ([this] { serve(); });
        }
        catch (const std::system_error&)
        {
            break;
        }
    }

    {
        const std::scoped_lock hold (lock);
        job = &work;
        unclaimed = juce::jmin (helpers, (int) threads.size());
    }
    wake.notify_all();

    here();

    std::unique_lock<std::mutex> hold (lock);
    unclaimed = 0;
    finished.wait (hold, [this] { return running == 0; });
    job = nullptr;
}

void veldtone::BandThreads::serve()
{
    std::unique_lock<std::mutex> hold (lock);

    for (;;)
    {
        wake.wait (hold, [this] { return quitting || unclaimed > 0; });
        if (quitting)
            return;

        --unclaimed;
        ++running;
        const auto* current = job;

        hold.unlock();
        (*current)();
        hold.lock();

        if (--running == 0)
            finished.notify_all();
    }
}

void veldtone::forEachBand (int height, const std::function<void (juce::Range<int> rows)>& paintBand,
                            const std::function<void()>& meanwhile, juce::Range<int> busyRows, BandThreads* pool)
{
    static const auto threads = juce::jlimit (1, 8, processorsToPaintOn());

    // Twice as many bands as threads, each thread taking the next band left
    // until none is: some rows cost far more than others (the bar row of the
    // procedural skins), and a thread done with cheap bands takes another.
    // That measured a little faster than a band per thread; cutting finer
    // still did not, as every band builds the paths that reach it over again.
    const auto bands = juce::jlimit (1, 2 * threads, height / 24);
    const auto workers = juce::jmin (threads, bands);

    const auto rowsOf = [height, bands] (int band) { return juce::Range<int> (height * band / bands, height * (band + 1) / bands); };

    // The bands over the busy rows go first: taken last, one of them would
    // keep its thread busy long after the others are done.
    std::vector<int> order;
    order.reserve ((size_t) bands);
    for (int band = 0; band < bands; ++band)
        if (rowsOf (band).intersects (busyRows))
            order.push_back (band);
    for (int band = 0; band < bands; ++band)
        if (! rowsOf (band).intersects (busyRows))
            order.push_back (band);

    std::atomic<int> nextBand { 0 };

    const auto work = [&]
    {
        for (auto next = nextBand++; next < bands; next = nextBand++)
            paintBand (rowsOf (order[(size_t) next]));
    };

    if (pool != nullptr)
    {
        pool->run (workers - 1, work, [&] {
            if (meanwhile)
                meanwhile();
            work();
        });
        return;
    }

    std::vector<std::thread> helpers;
    helpers.reserve ((size_t) juce::jmax (0, workers - 1));
    for (int i = 1; i < workers; ++i)
    {
        // Without a thread to be had, this one paints what is left.
        try
        {
            helpers.emplace_back (work);
        }
        catch (const std::system_error&)
        {
            break;
        }
    }

    if (meanwhile)
        meanwhile();

    work();

    for (auto& helper : helpers)
        helper.join();
}

void veldtone::paintInBands (juce::Image& image, const std::function<void (juce::Graphics&)>& draw, BandThreads* pool)
{
    if (image.getPixelData() == nullptr)
        return;

    const BandCanvas canvas (image);
    forEachBand (image.getHeight(), [&] (juce::Range<int> rows) { canvas.paint (rows, draw); }, {}, {}, pool);
}
