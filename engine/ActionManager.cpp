#include "engine/ActionManager.h"

#include <algorithm>

namespace engine {

void ActionManager::add(Node* target, RefPtr<Action> action) {
    action->start(target);
    auto entry = std::make_unique<RunningAction>();
    entry->target = RefPtr<Node>(target);
    entry->action = std::move(action);
    entry->startFrame = currentFrame_;
    target->runningActions_.push_back(&order_.add(std::move(entry)));
    ++running_;
}

void ActionManager::retire(RunningAction& entry, bool unlist) {
    if (entry.removed)
        return;
    entry.removed = true;
    --running_;
    if (unlist)
        std::erase(entry.target->runningActions_, &entry);
    if (entry.action->target())
        entry.action->stop();
    // During the run of actions the entry stays until the run ends: the step
    // under way may belong to it.
    if (ticking_)
        order_.keepUntilCompacted();
    else
        order_.free(entry);
}

void ActionManager::remove(Action* action) {
    Node* target = action ? action->target() : nullptr;
    if (target == nullptr)
        return;
    for (RunningAction* entry : target->runningActions_) {
        if (entry->action.get() == action) {
            retire(*entry, true);
            return;
        }
    }
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (RunningAction* entry : target->runningActions_) {
        if (entry->action->getTag() == tag) {
            retire(*entry, true);
            return;
        }
    }
}

void ActionManager::removeAllFrom(Node* target) {
    if (target->runningActions_.empty())
        return;
    // Letting go of the last action may free the node.
    RefPtr<Node> keep(target);
    std::vector<RunningAction*> own = std::move(target->runningActions_);
    target->runningActions_.clear();
    for (RunningAction* entry : own)
        retire(*entry, false);
}

Action* ActionManager::getByTag(const Node* target, int tag) const {
    for (RunningAction* entry : target->runningActions_) {
        if (entry->action->getTag() == tag)
            return entry->action.get();
    }
    return nullptr;
}

int ActionManager::countFor(const Node* target) const {
    return static_cast<int>(target->runningActions_.size());
}

void ActionManager::tick(double dt) {
    const uint64_t frame = currentFrame_;
    ticking_ = true;
    // Actions started during the run go after `count` and wait for the next frame.
    const size_t count = order_.places();
    for (size_t i = 0; i < count; ++i) {
        RunningAction* entry = order_.at(i);
        if (entry == nullptr || entry->removed || entry->startFrame >= frame ||
            !entry->target->isActive())
            continue;
        // The entry, and so its node and action, stays in place while the
        // step runs, whatever the step removes.
        Action& action = *entry->action;
        action.advance(dt);
        if (!entry->removed && action.isDone())
            retire(*entry, true);
    }
    ticking_ = false;
    order_.compact();
}

void ActionManager::clear() {
    if (ticking_) {
        for (size_t i = 0; i < order_.places(); ++i) {
            if (RunningAction* entry = order_.at(i))
                retire(*entry, true);
        }
        return;
    }
    // Freed after the list is empty, so that a dying node finds it so.
    auto old = order_.takeAll();
    running_ = 0;
    for (auto& entry : old) {
        if (!entry || entry->removed)
            continue;
        entry->removed = true;
        entry->target->runningActions_.clear();
        if (entry->action->target())
            entry->action->stop();
    }
}

}  // namespace engine
