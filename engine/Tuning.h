#pragma once

#include "engine/PublishedSlot.h"

#include <array>
#include <memory>

namespace veldtone
{

/** The pitch of every MIDI note. A pitch is kept on the equal-tempered note
    scale (69 is 440 Hz, one unit a semitone), so that the voice bends and
    converts it exactly as it always converted a plain note number: the
    default table holds each note's own number and plays bit for bit what
    the instrument played before it knew tunings. */
struct TuningTable
{
    static constexpr int numNotes = 128;

    /** Equal temperament at A4 = 440 Hz, every key playing. */
    TuningTable() noexcept;

    /** The pitch that sounds at `frequencyHz`, on the equal-tempered note scale. */
    static double pitchOfFrequency (double frequencyHz) noexcept;

    /** The frequency of a key's pitch, in Hz. */
    double frequencyOf (int note) const noexcept;

    std::array<double, numNotes> pitch {};

    /** False for keys that play nothing. */
    std::array<bool, numNotes> playable {};
};

/** The tuning the voices read, published to the audio thread through a
    PublishedSlot: the table is built on the message thread and handed over
    by one atomic pointer; the audio thread reads one entry without waiting. */
class TuningSlot
{
public:
    TuningSlot();
    ~TuningSlot();

    /** The pitch of a note (clamped to 0..127). Audio thread; lock- and
        allocation-free. */
    double pitchOf (int note) const noexcept;

    /** False for keys the tuning leaves silent. Audio thread. */
    bool isPlayable (int note) const noexcept;

    /** Makes `table` the tuning (nullptr: equal temperament) and frees the
        tables replaced earlier that nothing can still be reading. Never on
        the audio thread. */
    void publish (std::unique_ptr<TuningTable> table);

    /** How many replaced tables wait to be freed (for inspection). */
    int getNumRetired() const;

private:
    static const TuningTable equalTemperament;

    PublishedSlot<TuningTable> slot { equalTemperament };

    TuningSlot (const TuningSlot&) = delete;
    TuningSlot& operator= (const TuningSlot&) = delete;
};

} // namespace veldtone
