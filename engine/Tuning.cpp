#include "engine/Tuning.h"

#include <algorithm>
#include <cmath>

namespace veldtone
{

TuningTable::TuningTable() noexcept
{
    for (int note = 0; note < numNotes; ++note)
    {
        pitch[(size_t) note] = (double) note;
        playable[(size_t) note] = true;
    }
}

double TuningTable::pitchOfFrequency (double frequencyHz) noexcept
{
    return 69.0 + 12.0 * std::log2 (frequencyHz / 440.0);
}

double TuningTable::frequencyOf (int note) const noexcept
{
    return 440.0 * std::pow (2.0, (pitch[(size_t) std::clamp (note, 0, numNotes - 1)] - 69.0) / 12.0);
}

//==============================================================================
const TuningTable TuningSlot::equalTemperament {};

TuningSlot::TuningSlot() = default;
TuningSlot::~TuningSlot() = default;

const TuningTable& TuningSlot::acquire() const noexcept
{
    return *current.load();
}

double TuningSlot::pitchOf (int note) const noexcept
{
    readers.fetch_add (1);
    const auto value = acquire().pitch[(size_t) std::clamp (note, 0, TuningTable::numNotes - 1)];
    readers.fetch_sub (1);
    return value;
}

bool TuningSlot::isPlayable (int note) const noexcept
{
    readers.fetch_add (1);
    const auto value = acquire().playable[(size_t) std::clamp (note, 0, TuningTable::numNotes - 1)];
    readers.fetch_sub (1);
    return value;
}

void TuningSlot::publish (std::unique_ptr<TuningTable> table)
{
    const std::lock_guard<std::mutex> guard (publishing);

    current.store (table != nullptr ? table.get() : &equalTemperament);

    if (owned != nullptr)
        retired.push_back (std::move (owned));

    owned = std::move (table);

    // A read that loaded a replaced pointer counted itself in before doing
    // so; seeing no read under way now means every such read has finished.
    if (readers.load() == 0)
        retired.clear();
}

int TuningSlot::getNumRetired() const
{
    const std::lock_guard<std::mutex> guard (publishing);
    return (int) retired.size();
}

} // namespace veldtone
