/*
 * Keeps one count of pending work for the whole process, guarded by a mutex; begin() raises it,
 * end() lowers it, and reaching zero wakes the threads blocked in waitUntilIdle().
 */
#include "engine/base/BackgroundWork.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace engine {
namespace {
struct Counter {
    std::mutex mutex;
    std::condition_variable idle;
    int pending = 0;
};

// Made before the texture cache (which touches it first), so destroyed after
// its loading thread has been joined.
Counter& counterInstance() {
    static Counter instance;
    return instance;
}

}  // namespace

void BackgroundWork::begin() {
    Counter& counter = counterInstance();
    std::lock_guard lock(counter.mutex);
    ++counter.pending;
}

void BackgroundWork::end() {
    Counter& counter = counterInstance();
    std::lock_guard lock(counter.mutex);
    // An end without a begin leaves the count at 0; a negative count would never satisfy the wait.
    if (counter.pending > 0)
        --counter.pending;
    if (counter.pending == 0)
        counter.idle.notify_all();
}

int BackgroundWork::pending() {
    Counter& counter = counterInstance();
    std::lock_guard lock(counter.mutex);
    return counter.pending;
}

bool BackgroundWork::waitUntilIdle(double maxSeconds) {
    Counter& counter = counterInstance();
    std::unique_lock lock(counter.mutex);
    // Releases the lock while asleep, so end() can get in, and answers with the condition's value
    // when time runs out.
    return counter.idle.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                                 [&counter] { return counter.pending == 0; });
}

}  // namespace engine
