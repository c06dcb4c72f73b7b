#pragma once

#include <juce_events/juce_events.h>

#include <chrono>

namespace veldtone
{
/** Keeps the framework's message thread out of what the caller is working
    on, for work that hosts may do on any thread of their own: building,
    restoring and destroying the processor while the plug-in's message thread
    runs the parameter tree's timer on it.

    On the message thread itself, on a thread that already holds the message
    manager's lock, and where no message manager exists, it does nothing.
    Anywhere else acquire() waits until the message thread has finished the
    message it is handling and parks it until release(), so no callback is
    half-way through the processor meanwhile.

    It never waits for good: if the message thread's loop has stopped, or if
    it has not come round within giveUpAfter (a host whose message thread is
    itself waiting for the calling thread), acquire() returns without the
    lock. A message thread that is stuck waiting for the caller is in none of
    the processor's callbacks, so going on then is safe.
*/
class MessageThreadLock
{
public:
    /** Acquires at once. */
    MessageThreadLock();

    /** Releases what is held. */
    ~MessageThreadLock();

    void acquire();
    void release() noexcept;

    /** True while this object parks the message thread. */
    bool holdsMessageThread() const noexcept { return locked; }

    static constexpr std::chrono::milliseconds giveUpAfter { 10000 };

    /** Releases a lock when it is built: a member declared after those that
        must be built under the lock. */
    struct ReleaseWhenBuilt
    {
        explicit ReleaseWhenBuilt (MessageThreadLock& lock) noexcept { lock.release(); }
    };

private:
    juce::MessageManager::Lock lock;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadLock)
};
} // namespace veldtone
