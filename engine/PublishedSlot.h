#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace veldtone
{

/** A table the audio thread reads while another thread may replace it. The
    table is built away from the audio thread and handed over by one atomic
    pointer; the audio thread only ever loads that pointer and reads from the
    table, never waits and never frees. A replaced table is freed later, by a
    publishing thread, once no read that could have seen it is still under
    way. Until a table is published, reads see `fallback`, which must outlive
    the slot. */
template <typename Table>
class PublishedSlot
{
public:
    explicit PublishedSlot (const Table& fallbackTable) noexcept
        : fallback (fallbackTable), current (&fallbackTable)
    {
    }

    /** Calls `reader` with the current table and returns what it returns.
        Audio thread; lock- and allocation-free as long as `reader` is. */
    template <typename Reader>
    auto read (Reader&& reader) const noexcept
    {
        readers.fetch_add (1);
        const auto result = reader (*current.load());
        readers.fetch_sub (1);
        return result;
    }

    /** Makes `table` the current one (nullptr: the fallback) and frees the
        tables replaced earlier that nothing can still be reading. Never on
        the audio thread. */
    void publish (std::unique_ptr<Table> table)
    {
        const std::lock_guard<std::mutex> guard (publishing);

        current.store (table != nullptr ? table.get() : &fallback);

        if (owned != nullptr)
            retired.push_back (std::move (owned));

        owned = std::move (table);

        // A read that loaded a replaced pointer counted itself in before
        // doing so; seeing no read under way now means every such read has
        // finished.
        if (readers.load() == 0)
            retired.clear();
    }

    /** How many replaced tables wait to be freed (for inspection). */
    int getNumRetired() const
    {
        const std::lock_guard<std::mutex> guard (publishing);
        return (int) retired.size();
    }

private:
    const Table& fallback;
    std::atomic<const Table*> current;

    // Reads of the audio thread under way: a replaced table may go once this
    // has been seen at zero after the replacement.
    mutable std::atomic<int> readers { 0 };

    // Publishing threads only (the host may restore a state on a thread of
    // its own while the editor changes something).
    mutable std::mutex publishing;
    std::unique_ptr<Table> owned;
    std::vector<std::unique_ptr<Table>> retired;

    PublishedSlot (const PublishedSlot&) = delete;
    PublishedSlot& operator= (const PublishedSlot&) = delete;
};

} // namespace veldtone
