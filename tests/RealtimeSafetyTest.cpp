// The audio thread must never wait on the memory allocator or on a lock of
// ours. This program replaces the global operator new and delete, the C
// allocator (the framework's own containers call it directly) and the
// pthread lock calls with counting versions that note what a thread flagged
// as the audio thread does, then renders a long stretch of notes, pitch bends,
// editor-pressed bars, bursts of more notes than there are voices (so that
// voices are stolen) and bursts of MIDI program changes and learned
// controllers, while the message thread changes programs, restores states,
// learns and forgets controllers and passes on what MIDI changed.
#include "engine/Bars.h"
#include "processor/VeldtoneAudioProcessor.h"
#include "support/BlockRender.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <new>
#include <pthread.h>
#include <thread>
#include <type_traits>
#include <vector>

namespace
{
thread_local bool onAudioThread = false;
std::atomic<long> audioThreadAllocations { 0 };
std::atomic<long> audioThreadDeallocations { 0 };
std::atomic<long> audioThreadMallocs { 0 };
std::atomic<long> audioThreadFrees { 0 };

/** The locks the audio thread took, by address (written only by that thread,
    read after it has been joined). */
constexpr int maxLocks = 64;
const void* lockedOnAudioThread[maxLocks] {};
int numLockedOnAudioThread = 0;

void noteLock (const void* lock)
{
    if (! onAudioThread)
        return;

    for (int i = 0; i < numLockedOnAudioThread; ++i)
        if (lockedOnAudioThread[i] == lock)
            return;

    if (numLockedOnAudioThread < maxLocks)
        lockedOnAudioThread[numLockedOnAudioThread++] = lock;
}

void* allocate (std::size_t size)
{
    if (onAudioThread)
        audioThreadAllocations.fetch_add (1, std::memory_order_relaxed);

    return std::malloc (size == 0 ? 1 : size);
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (onAudioThread)
        audioThreadAllocations.fetch_add (1, std::memory_order_relaxed);

    void* p = nullptr;
    const auto a = juce::jmax (sizeof (void*), static_cast<std::size_t> (alignment));
    return posix_memalign (&p, a, size == 0 ? 1 : size) == 0 ? p : nullptr;
}

void release (void* p) noexcept
{
    if (p != nullptr && onAudioThread)
        audioThreadDeallocations.fetch_add (1, std::memory_order_relaxed);

    std::free (p);
}

template <typename Function>
Function realFunction (const char* name)
{
    return reinterpret_cast<Function> (dlsym (RTLD_NEXT, name));
}
} // namespace

//==============================================================================
// The C allocator is counted only where no sanitizer brings its own.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define VELDTONE_COUNT_C_ALLOCATOR 0
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define VELDTONE_COUNT_C_ALLOCATOR 0
 #endif
#endif
#ifndef VELDTONE_COUNT_C_ALLOCATOR
 #define VELDTONE_COUNT_C_ALLOCATOR 1
#endif

#if VELDTONE_COUNT_C_ALLOCATOR
// glibc's own entry points, under the names it exports for interposers.
extern "C" void* __libc_malloc (std::size_t);
extern "C" void* __libc_calloc (std::size_t, std::size_t);
extern "C" void* __libc_realloc (void*, std::size_t);
extern "C" void __libc_free (void*);

extern "C" void* malloc (std::size_t size)
{
    if (onAudioThread)
        audioThreadMallocs.fetch_add (1, std::memory_order_relaxed);

    return __libc_malloc (size);
}

extern "C" void* calloc (std::size_t count, std::size_t size)
{
    if (onAudioThread)
        audioThreadMallocs.fetch_add (1, std::memory_order_relaxed);

    return __libc_calloc (count, size);
}

extern "C" void* realloc (void* p, std::size_t size)
{
    if (onAudioThread)
        audioThreadMallocs.fetch_add (1, std::memory_order_relaxed);

    return __libc_realloc (p, size);
}

extern "C" void free (void* p)
{
    if (p != nullptr && onAudioThread)
        audioThreadFrees.fetch_add (1, std::memory_order_relaxed);

    __libc_free (p);
}
#endif

//==============================================================================
void* operator new (std::size_t size)
{
    if (auto* p = allocate (size))
        return p;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    if (auto* p = allocate (size))
        return p;

    throw std::bad_alloc();
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size); }

void* operator new (std::size_t size, std::align_val_t alignment)
{
    if (auto* p = allocateAligned (size, alignment))
        return p;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    if (auto* p = allocateAligned (size, alignment))
        return p;

    throw std::bad_alloc();
}

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept { return allocateAligned (size, alignment); }

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, std::size_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }

//==============================================================================
// The framework's critical sections, std::mutex and friends all end up here.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    static const auto real = realFunction<int (*) (pthread_mutex_t*)> ("pthread_mutex_lock");
    noteLock (mutex);
    return real (mutex);
}

extern "C" int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    static const auto real = realFunction<int (*) (pthread_mutex_t*)> ("pthread_mutex_trylock");
    noteLock (mutex);
    return real (mutex);
}

extern "C" int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
{
    static const auto real = realFunction<int (*) (pthread_rwlock_t*)> ("pthread_rwlock_rdlock");
    noteLock (lock);
    return real (lock);
}

extern "C" int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
{
    static const auto real = realFunction<int (*) (pthread_rwlock_t*)> ("pthread_rwlock_wrlock");
    noteLock (lock);
    return real (lock);
}

//==============================================================================
namespace
{
/** The framework objects whose own locks the audio thread may take: the
    keyboard state's while it merges the bars' notes, and the synthesiser's
    while it renders. Anything else (a lock of ours, the allocator's, one
    inside another framework object) is a fault. */
struct AllowedLock
{
    const char* owner;
    const void* begin;
    std::size_t size;
};

template <typename Processor, typename = void>
struct HasSynth : std::false_type {};

template <typename Processor>
struct HasSynth<Processor, std::void_t<decltype (std::declval<Processor&>().synth)>> : std::true_type {};

template <typename Processor>
std::vector<AllowedLock> allowedLocks (Processor& processor)
{
    std::vector<AllowedLock> allowed { { "keyboardState", &processor.keyboardState, sizeof (processor.keyboardState) } };

    if constexpr (HasSynth<Processor>::value)
        allowed.push_back ({ "synth", &processor.synth, sizeof (processor.synth) });

    return allowed;
}

bool isInside (const void* lock, const AllowedLock& owner)
{
    const auto* p = static_cast<const char*> (lock);
    const auto* begin = static_cast<const char*> (owner.begin);
    return p >= begin && p < begin + owner.size;
}
} // namespace

TEST (RealtimeSafety, TheAudioThreadNeitherAllocatesNorTakesALockOfOurs)
{
    // Tunings swapped in while notes play: a scale alone, a map alone (keys
    // falling silent), both, and back to equal temperament; half the saved
    // states carry one of them.
    const veldtone::TuningFiles tunings[] = {
        { true, "5 equal\n5\n240.0\n480.0\n720.0\n960.0\n2/1\n", "five.scl", false, {}, {} },
        { false, {}, {}, true, "12\n0\n127\n60\n69\n432.0\n12\n0\nx\n2\nx\n4\n5\nx\n7\nx\n9\nx\n11\n", "a432.kbm" },
        { true, "just\n7\n9/8\n5/4\n4/3\n3/2\n5/3\n15/8\n2\n", "just.scl", true, "7\n0\n127\n60\n60\n250.0\n7\n0\n1\nx\n3\n4\n5\n6\n", "seven.kbm" },
        {},
    };

    std::vector<juce::MemoryBlock> states (7);
    {
        VeldtoneAudioProcessor source;
        for (int i = 0; i < 7; ++i)
        {
            source.applyFactoryPreset (6 - i);
            EXPECT_EQ (source.setTuningFiles (tunings[(size_t) i % 4]), juce::String());

            // Every other state binds controllers, the other half has none.
            if (i % 2 == 0)
                source.midiLearn.forget (veldtone::parameterTable[(size_t) i].id);
            else
                source.midiLearn.bind (veldtone::parameterTable[(size_t) i].id, 74);
            source.getStateInformation (states[(size_t) i]);
        }
    }

    VeldtoneAudioProcessor processor;
    processor.midiLearn.bind (veldtone::ParameterIDs::timbre, 74);
    processor.midiLearn.bind (veldtone::ParameterIDs::brightness, 1);
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 128;
    constexpr int numBlocks = (int) (30.0 * sampleRate / blockSize); // half a minute of audio
    processor.setPlayConfigDetails (0, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    std::atomic<int> blocksRendered { 0 };
    std::atomic<int> messageRounds { 0 };
    std::atomic<bool> audioDone { false };
    std::atomic<bool> finite { true };
    std::atomic<int> notesStruckWithEveryVoiceBusy { 0 };

    std::thread audio ([&]
    {
        // Everything the render loop needs is made before the flag goes up.
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (8192);
        onAudioThread = true;

        // At least the half minute, and on until the message thread has done
        // a fair share of its work alongside. How long that takes depends on
        // how the threads share the machine, so the bound is on the clock
        // (generous, for a loaded machine).
        const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::minutes (2);
        for (int block = 0; block < numBlocks || (messageRounds.load() < 400 && std::chrono::steady_clock::now() < giveUpAt); ++block)
        {
            midi.clear();
            const auto note = veldtone::barNotes[(size_t) (block % veldtone::numBars)];

            if (block % 4 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note + (block / 52) % 3 - 1, (juce::uint8) (20 + block % 100)), block % blockSize);
            if (block % 4 == 2)
                midi.addEvent (juce::MidiMessage::noteOff (1, note + (block / 52) % 3 - 1), 0);
            if (block % 3 == 0)
                midi.addEvent (juce::MidiMessage::pitchWheel (1, (block * 613) % 16384), 1);
            if (block % 997 == 0)
                midi.addEvent (juce::MidiMessage::allNotesOff (1), 2);

            // Now and then 32 notes under the pedal, two per block: from the
            // 25th on (sooner, with the bars above still ringing) each steals.
            const auto burst = block % 1500 - 700;
            if (burst == 0)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 3);
            if (burst >= 0 && burst < 16)
            {
                if (veldtone::testing::countActiveVoices (processor.synth) == veldtone::VeldtoneSynth::numVoices)
                    notesStruckWithEveryVoiceBusy.fetch_add (1);

                for (int i = 0; i < 2; ++i)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 36 + burst * 2 + i, (juce::uint8) 100), 4 + i * 50);
            }
            if (burst == 16)
                for (int n = 36; n < 68; ++n)
                    midi.addEvent (juce::MidiMessage::noteOff (1, n), 5);
            if (burst == 400)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 3);

            // Now and then program changes (two of nine out of range) and a
            // learned controller turned, one of them in 14-bit pairs.
            const auto midiBurst = block % 600;
            if (midiBurst < 12)
            {
                midi.addEvent (juce::MidiMessage::programChange (1 + block % 16, (block / 600 + midiBurst) % 9), (midiBurst * 37) % blockSize);

                for (int i = 0; i < 6; ++i)
                {
                    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, (block * 7 + i * 20) % 128), i * 20);
                    midi.addEvent (juce::MidiMessage::controllerEvent (2, 1, (block + i) % 128), i * 20 + 1);
                    midi.addEvent (juce::MidiMessage::controllerEvent (2, 33, (block * 3 + i) % 128), i * 20 + 2);
                }
            }

            buffer.clear();
            processor.processBlock (buffer, midi);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (buffer.getSample (channel, i)))
                        finite.store (false);

            blocksRendered.store (block + 1);
        }

        onAudioThread = false;
        audioDone.store (true);
    });

    // The message thread: programs, state restores, tunings and bars pressed from the
    // editor, for as long as the audio thread renders.
    int round = 0;
    while (! audioDone.load())
    {
        const auto* someParameter = veldtone::parameterTable[(size_t) (round / 8) % veldtone::parameterTable.size()].id;

        switch (round % 8)
        {
            case 0: processor.applyFactoryPreset (round % 7); break;
            case 1: processor.setStateInformation (states[(size_t) (round % 7)].getData(), (int) states[(size_t) (round % 7)].getSize()); break;
            case 2: processor.keyboardState.noteOn (1, veldtone::barNotes[(size_t) (round % 13)], 0.92f); break;
            case 3: processor.setTuningFiles (tunings[(size_t) (round / 5) % 4]); break;
            case 4: processor.midiInput.deliverPendingChanges(); break;
            case 5: processor.midiLearn.arm (someParameter); break;
            case 6: (round / 8) % 3 == 0 ? processor.midiLearn.forget (someParameter) : (void) processor.midiLearn.bind (someParameter, 2 + round % 90); break;
            default: processor.keyboardState.noteOff (1, veldtone::barNotes[(size_t) ((round + 11) % 13)], 0.0f); break;
        }

        messageRounds.store (++round);
        std::this_thread::sleep_for (std::chrono::microseconds (50));
    }

    audio.join();

    // Replaced tables are freed on the message thread once no read is under way.
    processor.setTuningFiles (tunings[0]);
    processor.setTuningFiles (tunings[2]);
    EXPECT_EQ (processor.synth.getTuning().getNumRetired(), 0);

    EXPECT_TRUE (finite.load());
    EXPECT_GE (round, 400) << "the message thread hardly ran alongside the audio thread";
    EXPECT_GE (blocksRendered.load(), numBlocks);
    EXPECT_GT (notesStruckWithEveryVoiceBusy.load(), 0) << "no voice was ever stolen";
    EXPECT_EQ (audioThreadAllocations.load(), 0);
    EXPECT_EQ (audioThreadDeallocations.load(), 0);
    EXPECT_EQ (audioThreadMallocs.load(), 0);
    EXPECT_EQ (audioThreadFrees.load(), 0);

    const auto allowed = allowedLocks (processor);

    for (int i = 0; i < numLockedOnAudioThread; ++i)
    {
        bool known = false;

        for (const auto& owner : allowed)
            known = known || isInside (lockedOnAudioThread[i], owner);

        // The tuning lives inside the synthesiser, but its lock is ours.
        const AllowedLock tuning { "tuning", &processor.synth.getTuning(), sizeof (veldtone::TuningSlot) };
        EXPECT_FALSE (isInside (lockedOnAudioThread[i], tuning)) << "the audio thread took the tuning's lock";

        EXPECT_TRUE (known) << "the audio thread took a lock at " << lockedOnAudioThread[i]
                            << " that belongs to neither the keyboard state nor the synthesiser";
    }

    processor.releaseResources();
}

TEST (RealtimeSafety, TheCountersSeeAnAllocationOnTheAudioThread)
{
    // The instruments above must not be blind: an allocation and a lock of
    // our own on a flagged thread are both seen.
    const auto allocationsBefore = audioThreadAllocations.load();
    const auto mallocsBefore = audioThreadMallocs.load();
    const auto freesBefore = audioThreadFrees.load();
    const auto locksBefore = numLockedOnAudioThread;
    std::mutex ours;

    std::thread flagged ([&]
    {
        onAudioThread = true;
        auto* p = new std::vector<int> (16);
        {
            const std::lock_guard<std::mutex> guard (ours);
            p->push_back (1);
        }
        delete p;

        void* volatile block = std::malloc (24);
        std::free (block);
        onAudioThread = false;
    });
    flagged.join();

    EXPECT_GE (audioThreadAllocations.load() - allocationsBefore, 2);
    if (VELDTONE_COUNT_C_ALLOCATOR)
    {
        EXPECT_GE (audioThreadMallocs.load() - mallocsBefore, 3);
        EXPECT_GE (audioThreadFrees.load() - freesBefore, 3);
    }

    bool seen = false;
    for (int i = locksBefore; i < numLockedOnAudioThread; ++i)
        seen = seen || lockedOnAudioThread[i] == static_cast<const void*> (ours.native_handle());
    EXPECT_TRUE (seen);
}
