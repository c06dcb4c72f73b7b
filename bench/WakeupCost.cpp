// What a number of wake-ups a second costs on this machine with nothing else
// to do: a timer thread sleeps until the next tick, writes a byte into a
// pipe and waits to hear back; the main thread sleeps in poll() on the pipe,
// reads the byte and answers. That is the hand-off by which a GUI toolkit's
// timer wakes its message thread, with no work done on either side. Prints
// the process's CPU use as a percentage of one core, so that an idle window's
// figure can be read against the floor its wake-ups alone cost here.
//
// Usage: WakeupCost [WAKEUPS_PER_SECOND] [SECONDS]

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

int main (int argc, char** argv)
{
    const double rate = argc > 1 ? std::atof (argv[1]) : 100.0;
    const double seconds = argc > 2 ? std::atof (argv[2]) : 10.0;

    if (! (rate > 0.0 && rate <= 10000.0 && seconds > 0.0 && seconds <= 3600.0))
    {
        std::fprintf (stderr, "usage: %s [WAKEUPS_PER_SECOND (0-10000]] [SECONDS (0-3600]]\n", argv[0]);
        return 2;
    }

    int fds[2];
    if (pipe (fds) != 0)
        return 1;

    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (1.0 / rate));
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (seconds));

    std::mutex lock;
    std::condition_variable answered;
    bool answer = false;
    std::atomic<bool> stop { false };

    std::thread timer ([&]
    {
        auto next = Clock::now();
        while (! stop)
        {
            next += period;
            std::this_thread::sleep_until (next);
            const char byte = 1;
            if (write (fds[1], &byte, 1) != 1)
                break;
            std::unique_lock<std::mutex> held (lock);
            answered.wait_for (held, std::chrono::milliseconds (300), [&] { return answer; });
            answer = false;
        }
    });

    const auto cpuAtStart = std::clock();
    while (Clock::now() < end)
    {
        pollfd wanted { fds[0], POLLIN, 0 };
        if (poll (&wanted, 1, 1000) == 1)
        {
            char byte;
            if (read (fds[0], &byte, 1) != 1)
                break;
            {
                std::lock_guard<std::mutex> held (lock);
                answer = true;
            }
            answered.notify_one();
        }
    }
    const auto cpuUsed = double (std::clock() - cpuAtStart) / CLOCKS_PER_SEC;

    stop = true;
    timer.join();
    std::printf ("%.0f wake-ups a second with nothing to do: %.2f %% of a core\n", rate, 100.0 * cpuUsed / seconds);
    return 0;
}
