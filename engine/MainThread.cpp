/*
 * Collects tasks posted from any thread in a mutex-guarded list, for the thread that calls
 * runMainThreadTasks.
 */
#include "engine/MainThread.h"

#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct TaskQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
};

TaskQueue& queue() {
    static TaskQueue q;
    return q;
}
}  // namespace

void postToMainThread(std::function<void()> task) {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    q.tasks.push_back(std::move(task));
}

void runMainThreadTasks() {
    std::vector<std::function<void()>> ready;
    {
        auto& q = queue();
        std::lock_guard lock(q.mutex);
        ready.swap(q.tasks);
    }
    // Run without the lock, so a task may post another; that one waits for the next call.
    for (auto& task : ready)
        task();
}

void discardMainThreadTasks() {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    q.tasks.clear();
}

}  // namespace engine
