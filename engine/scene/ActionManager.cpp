#include "engine/scene/ActionManager.h"

#include <utility>

namespace engine {

void ActionManager::add(Node* target, RefPtr<Action> action) {
    action->start(target);
    RunningAction& entry = order_.emplace(RefPtr<Node>(target), std::move(action), currentFrame_);
    entry.previousOfTarget = target->lastAction_;
    if (target->lastAction_ != nullptr)
        target->lastAction_->nextOfTarget = &entry;
    else
        target->firstAction_ = &entry;
    target->lastAction_ = &entry;
    ++target->actionCount_;
    ++running_;
}

void ActionManager::unlink(RunningAction& entry) {
    Node& target = *entry.target;
    (entry.previousOfTarget ? entry.previousOfTarget->nextOfTarget : target.firstAction_) =
        entry.nextOfTarget;
    (entry.nextOfTarget ? entry.nextOfTarget->previousOfTarget : target.lastAction_) =
        entry.previousOfTarget;
    entry.previousOfTarget = entry.nextOfTarget = nullptr;
    --target.actionCount_;
}

void ActionManager::retire(RunningAction& entry, bool unlist) {
    if (entry.removed)
        return;
    entry.removed = true;
    --running_;
    if (unlist)
        unlink(entry);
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
    for (RunningAction* entry = target->firstAction_; entry; entry = entry->nextOfTarget) {
        if (entry->action.get() == action) {
            retire(*entry, true);
            return;
        }
    }
}

void ActionManager::removeByTag(Node* target, int tag) {
    for (RunningAction* entry = target->firstAction_; entry; entry = entry->nextOfTarget) {
        if (entry->action->getTag() == tag) {
            retire(*entry, true);
            return;
        }
    }
}

void ActionManager::removeAllFrom(Node* target) {
    if (target->firstAction_ == nullptr)
        return;
    // Letting go of the last action may free the node.
    RefPtr<Node> keep(target);
    RunningAction* entry = std::exchange(target->firstAction_, nullptr);
    target->lastAction_ = nullptr;
    target->actionCount_ = 0;
    while (entry != nullptr) {
        RunningAction* next = entry->nextOfTarget;
        entry->previousOfTarget = entry->nextOfTarget = nullptr;
        retire(*entry, false);
        entry = next;
    }
}

Action* ActionManager::getByTag(const Node* target, int tag) const {
    for (RunningAction* entry = target->firstAction_; entry; entry = entry->nextOfTarget) {
        if (entry->action->getTag() == tag)
            return entry->action.get();
    }
    return nullptr;
}

int ActionManager::countFor(const Node* target) const {
    return target->actionCount_;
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
    for (size_t i = 0; i < order_.places(); ++i) {
        RunningAction* entry = order_.at(i);
        if (entry == nullptr || entry->removed)
            continue;
        entry->removed = true;
        Node& target = *entry->target;
        target.firstAction_ = target.lastAction_ = nullptr;
        target.actionCount_ = 0;
        if (entry->action->target())
            entry->action->stop();
    }
    running_ = 0;
    // Freed once the list is empty, so that a dying node finds it so.
    order_.clear();
}

}  // namespace engine
