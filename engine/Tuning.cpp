/*
 * Converts between frequencies and fractional note numbers, and passes voice lookups and table
 * replacements on to the slot holding the current tuning.
 */
#include "engine/Tuning.h"

#include <algorithm>
#include <cmath>

namespace veldtone
{

TuningTable::TuningTable() noexcept
{
    // The member initialisers alone would leave every key silent at pitch 0.
    for (int note = 0; note < numNotes; ++note)
    {
        pitch[(size_t) note] = (double) note;
        playable[(size_t) note] = true;
    }
}

double TuningTable::pitchOfFrequency (double frequencyHz) noexcept
{
    // 880 Hz gives log2 (2) = 1, hence 81; 0 Hz gives minus infinity.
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

double TuningSlot::pitchOf (int note) const noexcept
{
    // Clamped while still signed: -1 becomes 0, where casting first would wrap it to a huge index.
    const auto index = (size_t) std::clamp (note, 0, TuningTable::numNotes - 1);
    return slot.read ([index] (const TuningTable& table) { return table.pitch[index]; });
}

bool TuningSlot::isPlayable (int note) const noexcept
{
    const auto index = (size_t) std::clamp (note, 0, TuningTable::numNotes - 1);
    // The entry is returned by value, so no reference to the table outlives the read.
    return slot.read ([index] (const TuningTable& table) { return table.playable[index]; });
}

void TuningSlot::publish (std::unique_ptr<TuningTable> table)
{
    slot.publish (std::move (table));
}

int TuningSlot::getNumRetired() const
{
    return slot.getNumRetired();
}

} // namespace veldtone
