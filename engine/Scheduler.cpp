/*
 * Runs per-frame update callbacks in order of priority, then the timers that have come due. While
 * tick walks the lists, entries are only flagged as removed and new updates wait in a pending
 * list; once the walk ends, compact erases the flagged ones and the pending ones are sorted in. An
 * entry first runs in a frame later than the one it was added in, and one whose node is inactive
 * is passed over.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

// A target that is not a Node has a null node here and is always active.
bool Scheduler::active(Node* node) {
    return node == nullptr || node->isActive();
}

void Scheduler::scheduleUpdate(Ref* target, int priority, Callback callback) {
    // A target has at most one update; registering it again replaces the old one.
    unscheduleUpdate(target);
    Update u{RefPtr<Ref>(target), dynamic_cast<Node*>(target), priority, nextOrder_++,
             currentFrame_,       std::move(callback)};
    // The list must not move under a running tick.
    if (ticking_) {
        pendingUpdates_.push_back(std::move(u));
    } else {
        insertUpdate(std::move(u));
    }
}

void Scheduler::insertUpdate(Update u) {
    // upper_bound lands behind equal priorities, so those keep the order they were registered in.
    auto pos =
        std::upper_bound(updates_.begin(), updates_.end(), u,
                         [](const Update& a, const Update& b) { return a.priority < b.priority; });
    updates_.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (auto& u : updates_) {
        if (!u.removed && u.target.get() == target)
            u.removed = true;
    }
    // tick does not walk the pending list, so its entries can go at once.
    std::erase_if(pendingUpdates_, [&](const Update& u) { return u.target.get() == target; });
    if (!ticking_)
        compact();
}

bool Scheduler::hasUpdate(const Ref* target) const {
    auto matches = [&](const Update& u) { return !u.removed && u.target.get() == target; };
    return std::any_of(updates_.begin(), updates_.end(), matches) ||
           std::any_of(pendingUpdates_.begin(), pendingUpdates_.end(), matches);
}

void Scheduler::schedule(Ref* target, const std::string& key, Callback callback, float interval,
                         unsigned repeat, float delay) {
    // The same target and key name one timer: scheduling it again starts its time and count
    // afresh.
    unschedule(target, key);
    timers_.push_back({RefPtr<Ref>(target), dynamic_cast<Node*>(target), key, std::move(callback),
                       std::max(0.0f, interval), std::max(0.0f, delay), repeat, 0, 0, delay > 0,
                       currentFrame_});
}

// No repeats means a single firing. Without a delay it comes in the next frame's tick.
void Scheduler::scheduleOnce(Ref* target, const std::string& key, Callback callback, float delay) {
    schedule(target, key, std::move(callback), 0, 0, delay);
}

void Scheduler::unschedule(const Ref* target, const std::string& key) {
    for (auto& t : timers_) {
        if (!t.removed && t.target.get() == target && t.key == key)
            t.removed = true;
    }
    if (!ticking_)
        compact();
}

bool Scheduler::isScheduled(const Ref* target, const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) {
        return !t.removed && t.target.get() == target && t.key == key;
    });
}

void Scheduler::unscheduleAllFor(const Ref* target) {
    for (auto& u : updates_) {
        if (u.target.get() == target)
            u.removed = true;
    }
    std::erase_if(pendingUpdates_, [&](const Update& u) { return u.target.get() == target; });
    for (auto& t : timers_) {
        if (t.target.get() == target)
            t.removed = true;
    }
    if (!ticking_)
        compact();
}

void Scheduler::tick(double dt) {
    const uint64_t frame = currentFrame_;
    ticking_ = true;
    for (size_t i = 0; i < updates_.size(); ++i) {
        if (updates_[i].removed || updates_[i].startFrame >= frame)
            continue;
        if (!active(updates_[i].node))
            continue;
        // The target and a copy of the callback are held here, as the callback may unschedule
        // itself or release its target.
        RefPtr<Ref> keep = updates_[i].target;
        Callback callback = updates_[i].callback;
        callback(static_cast<float>(dt));
    }
    // Timers added by timer callbacks lie beyond this count and wait for the next tick.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (timers_[i].removed || timers_[i].startFrame >= frame)
            continue;
        if (!active(timers_[i].node))
            continue;
        Timer& t = timers_[i];
        t.elapsed += dt;
        double due = t.waitingForDelay ? t.delay : t.interval;
        // The tolerance lets a sum of frame times that rounding left just short of the due time
        // still fire in its frame.
        if (t.elapsed + kTimeEpsilon < due)
            continue;
        // The excess carries over so that firings do not drift: 0.51 s against an interval of 0.5
        // leaves 0.01. A timer fires at most once a tick, so after a 1.2 s frame the remaining 0.7
        // fires in the next one.
        t.elapsed = std::max(0.0, t.elapsed - due);
        t.waitingForDelay = false;
        double firedAfter = due;
        ++t.fired;
        // The first firing is not a repeat, so a repeat of 2 fires three times.
        bool last = t.repeat != kRepeatForever && t.fired > t.repeat;
        if (last)
            t.removed = true;
        // `t` must not be used after the callback: scheduling a timer there may move the whole
        // list.
        RefPtr<Ref> keep = t.target;
        Callback callback = t.callback;
        callback(static_cast<float>(firedAfter));
    }
    ticking_ = false;
    compact();
    for (auto& u : pendingUpdates_)
        insertUpdate(std::move(u));
    pendingUpdates_.clear();
}

void Scheduler::compact() {
    std::erase_if(updates_, [](const Update& u) { return u.removed; });
    std::erase_if(timers_, [](const Timer& t) { return t.removed; });
}

void Scheduler::clear() {
    // Released after the lists are empty, so that a dying target finds them so.
    auto oldUpdates = std::move(updates_);
    auto oldPending = std::move(pendingUpdates_);
    auto oldTimers = std::move(timers_);
    updates_.clear();
    pendingUpdates_.clear();
    timers_.clear();
}

}  // namespace engine
