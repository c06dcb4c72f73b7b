/*
 * Parks the message thread by trying the framework's lock repeatedly while a short-lived second
 * thread watches for a stopped loop or a passed deadline and aborts the wait. Both threads share
 * locals of acquire(), so the watching thread is joined before those go out of scope. Only a
 * granted lock sets locked, and release() exits the lock only then, so releasing after a vain
 * wait, or twice, does nothing.
 */
#include "processor/MessageThreadLock.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace veldtone
{
namespace
{
bool messageLoopHasStopped()
{
    const auto* manager = juce::MessageManager::getInstanceWithoutCreating();
    return manager == nullptr || manager->hasStopMessageBeenSent();
}
} // namespace

MessageThreadLock::MessageThreadLock()
{
    acquire();
}

MessageThreadLock::~MessageThreadLock()
{
    release();
}

void MessageThreadLock::acquire()
{
    if (locked)
        return;

    auto* manager = juce::MessageManager::getInstanceWithoutCreating();

    if (manager == nullptr || manager->isThisTheMessageThread() || manager->currentThreadHasLockedMessageManager())
        return;

    // The framework's lock waits until it is granted or aborted; a watchman
    // aborts it when waiting any longer could only mean a deadlock.
    std::mutex watchLock;
    std::condition_variable wake;
    bool finished = false;
    std::atomic<bool> gaveUp { false };

    std::thread watchman ([&]
    {
        std::unique_lock<std::mutex> guard (watchLock);
        const auto deadline = std::chrono::steady_clock::now() + giveUpAfter;

        while (! finished)
        {
            wake.wait_for (guard, std::chrono::milliseconds (20));

            if (! finished && (gaveUp.load() || messageLoopHasStopped() || std::chrono::steady_clock::now() >= deadline))
            {
                // Set before the abort, so that a tryEnter that fails because of it finds the flag
                // and ends the loop.
                gaveUp.store (true);
                lock.abort();
            }
        }
    });

    while (! gaveUp.load())
    {
        if (lock.tryEnter())
        {
            locked = true;
            break;
        }
    }

    {
        const std::lock_guard<std::mutex> guard (watchLock);
        finished = true;
    }

    wake.notify_one();
    watchman.join();
}

void MessageThreadLock::release() noexcept
{
    if (locked)
    {
        lock.exit();
        locked = false;
    }
}
} // namespace veldtone
