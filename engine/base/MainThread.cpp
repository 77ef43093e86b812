#include "engine/base/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct TaskQueue {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
};

// Constant-initialised, so it is destroyed after every singleton made later:
// a loading thread that a singleton joins at exit may still post to it.
constinit TaskQueue taskQueue;

TaskQueue& queue() {
    return taskQueue;
}

// Set during static initialisation, which runs on the thread that loads the
// engine, so that a worker can never become the main thread by asking first.
std::atomic<std::thread::id> mainThreadId{std::this_thread::get_id()};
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
    for (auto& task : ready)
        task();
}

void discardMainThreadTasks() {
    auto& q = queue();
    std::lock_guard lock(q.mutex);
    q.tasks.clear();
}

void markMainThread() {
    mainThreadId.store(std::this_thread::get_id());
}

bool isMainThread() {
    return mainThreadId.load() == std::this_thread::get_id();
}

}  // namespace engine
