#include "engine/ActionManager.h"

#include <algorithm>

namespace engine {

void ActionManager::add(Node* target, RefPtr<Action> action) {
    action->start(target);
    ++target->actionCount_;
    entries_.push_back({RefPtr<Node>(target), std::move(action), currentFrame_, false});
}

void ActionManager::markRemoved(Entry& entry) {
    if (entry.removed)
        return;
    entry.removed = true;
    ++removedCount_;
    --entry.target->actionCount_;
    if (entry.action->target())
        entry.action->stop();
    if (!ticking_)
        compact();
}

void ActionManager::remove(Action* action) {
    for (auto& e : entries_) {
        if (!e.removed && e.action.get() == action) {
            // The entry may hold the last reference to its node or action.
            RefPtr<Node> keepNode = e.target;
            RefPtr<Action> keepAction = e.action;
            markRemoved(e);
            return;
        }
    }
}

void ActionManager::removeByTag(Node* target, int tag) {
    if (target->actionCount_ == 0)
        return;
    RefPtr<Node> keep(target);
    for (auto& e : entries_) {
        if (!e.removed && e.target.get() == target && e.action->getTag() == tag) {
            markRemoved(e);
            return;
        }
    }
}

void ActionManager::removeAllFrom(Node* target) {
    if (target->actionCount_ == 0)
        return;
    RefPtr<Node> keep(target);
    // Marking may compact the list when not ticking, so look again each time.
    for (;;) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return !e.removed && e.target.get() == target;
        });
        if (it == entries_.end())
            return;
        markRemoved(*it);
    }
}

Action* ActionManager::getByTag(const Node* target, int tag) const {
    if (target->actionCount_ == 0)
        return nullptr;
    for (const auto& e : entries_) {
        if (!e.removed && e.target.get() == target && e.action->getTag() == tag) {
            return e.action.get();
        }
    }
    return nullptr;
}

int ActionManager::countFor(const Node* target) const {
    return target->actionCount_;
}

void ActionManager::tick(double dt) {
    const uint64_t frame = currentFrame_;
    ticking_ = true;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].startFrame >= frame)
            continue;
        if (!entries_[i].target->isActive())
            continue;
        // Held for the step: the step may remove the node or the action.
        RefPtr<Node> target = entries_[i].target;
        RefPtr<Action> action = entries_[i].action;
        action->advance(dt);
        if (action->isDone() && !entries_[i].removed)
            markRemoved(entries_[i]);
    }
    ticking_ = false;
    compact();
}

void ActionManager::compact() {
    if (removedCount_ == 0)
        return;
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    removedCount_ = 0;
}

void ActionManager::clear() {
    auto old = std::move(entries_);
    entries_.clear();
    removedCount_ = 0;
    for (auto& e : old) {
        if (!e.removed) {
            --e.target->actionCount_;
            if (e.action->target())
                e.action->stop();
        }
    }
}

}  // namespace engine
