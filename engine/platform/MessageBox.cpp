/*
 * Sends each message box to the installed handler or, with none, to an in-memory log. Both live in
 * one process-wide record behind one mutex, which every function here takes before touching
 * either.
 */
#include "engine/platform/MessageBox.h"

#include <mutex>
#include <utility>

namespace engine {
namespace {

struct MessageBoxes {
    std::mutex mutex;
    std::function<void(const std::string&, const std::string&)> handler;
    std::vector<ShownMessageBox> log;
};

MessageBoxes& messageBoxes() {
    // Built on the first call, which C++ makes thread-safe, so callers need no set-up step.
    static MessageBoxes boxes;
    return boxes;
}

}  // namespace

void showMessageBox(const std::string& message, const std::string& title) {
    auto& boxes = messageBoxes();
    std::unique_lock lock(boxes.mutex);
    if (!boxes.handler) {
        boxes.log.push_back({message, title});
        return;
    }
    // A copy, so that the handler runs unlocked and may itself replace the handler.
    auto handler = boxes.handler;
    lock.unlock();
    handler(message, title);
}

void setMessageBoxHandler(std::function<void(const std::string&, const std::string&)> handler) {
    auto& boxes = messageBoxes();
    std::lock_guard lock(boxes.mutex);
    boxes.handler = std::move(handler);
}

std::vector<ShownMessageBox> shownMessageBoxes() {
    auto& boxes = messageBoxes();
    std::lock_guard lock(boxes.mutex);
    // Copied while the lock is held, so boxes logged later do not change the caller's vector.
    return boxes.log;
}

void clearShownMessageBoxes() {
    auto& boxes = messageBoxes();
    std::lock_guard lock(boxes.mutex);
    boxes.log.clear();
}

}  // namespace engine
