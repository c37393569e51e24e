/*
 * Spreads one task over the calling thread and a set of waiting helpers. Run publishes a pointer
 * to the task and a new round number under the mutex, wakes the helpers, does its own share as
 * index 0, then sleeps until the last helper has counted running down to zero.
 */
#include "HelperThreads.h"

#include <sched.h>

#include <algorithm>
#include <system_error>

HelperThreads::~HelperThreads() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

namespace {

// The cores this process may run on, which a container or taskset may make
// fewer than the machine's.
int UsableCores() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0) return CPU_COUNT(&cores);
    return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace

// Asked once: the system is asked each time, which costs more than a small
// move.
int HelperThreads::ForThisMachine() {
    constexpr int kMostThreads = 8;
    // The calling thread takes one core: 4 usable cores give 3 helpers, 16 give 7, and 1 gives
    // none.
    static const int helpers = std::clamp(UsableCores(), 1, kMostThreads) - 1;
    return helpers;
}

HelperThreads& HelperThreads::Shared() {
    static HelperThreads shared(ForThisMachine());
    return shared;
}

int HelperThreads::Started() {
    std::call_once(starting, [&] {
        threads.reserve(static_cast<std::size_t>(std::max(wanted, 0)));
        for (int index = 1; index <= wanted; ++index) {
            try {
                threads.emplace_back(&HelperThreads::Loop, this, index);
            } catch (const std::system_error&) {
                break;  // the work goes to the threads already running
            }
        }
    });
    return static_cast<int>(threads.size());
}

void HelperThreads::Run(const std::function<void(int)>& work) {
    std::unique_lock<std::mutex> mine(running_task, std::try_to_lock);
    if (!mine.owns_lock() || Started() == 0) {
        work(0);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        task = &work;
        ++round;
        running = static_cast<int>(threads.size());
    }
    wake.notify_all();
    work(0);
    std::unique_lock<std::mutex> lock(mutex);
    // Helpers call through a pointer to the caller's function, so returning before they finish
    // could leave them with a dangling one.
    finished.wait(lock, [&] { return running == 0; });
    task = nullptr;
}

void HelperThreads::Loop(int index) {
    std::uint64_t done = 0;
    for (;;) {
        const std::function<void(int)>* work = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Comparing rounds catches a task handed out before this helper first waited, and
            // keeps a spurious wake-up from running the same task twice.
            wake.wait(lock, [&] { return stopping || round != done; });
            if (stopping) return;
            done = round;
            work = task;
        }
        (*work)(index);
        std::lock_guard<std::mutex> lock(mutex);
        if (--running == 0) finished.notify_one();
    }
}
