/*
 * Runs per-frame callbacks and keyed timers, and keeps each target's registrations reachable from
 * the target itself. Entries live in the update lists and the timer list, while a Registrations
 * record, held in a node's extras or in byTarget_, points to them; both sides must change
 * together. While tick() runs, removal just marks an entry, and compact() clears the marked ones
 * afterwards; at other times the entry is freed at once. Callbacks may therefore schedule and
 * unschedule freely during the run.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace engine {

bool Scheduler::active(Node* node) {
    return node == nullptr || node->isActive();
}

// An empty record counts as none, so a non-null result has an update or at least one timer. Only
// looks: unlike obtain(), it adds no entry to byTarget_.
Scheduler::Registrations* Scheduler::find(const Ref* target) const {
    if (auto* node = dynamic_cast<const Node*>(target)) {
        if (!node->extras_ || node->extras_->scheduled.empty())
            return nullptr;
        return &node->extras_->scheduled;
    }
    auto found = byTarget_.find(target);
    return found == byTarget_.end() ? nullptr : const_cast<Registrations*>(&found->second);
}

Scheduler::Registrations& Scheduler::obtain(Ref* target) {
    if (auto* node = dynamic_cast<Node*>(target))
        return node->extras().scheduled;
    return byTarget_[target];
}

// For a target that is not a node this may destroy `own`, so callers must not use the reference
// afterwards.
void Scheduler::forgetIfEmpty(const Ref* target, Registrations& own) {
    if (own.empty() && dynamic_cast<const Node*>(target) == nullptr)
        byTarget_.erase(target);
}

// Resets a node's pointers alone, not the entries or the counts; clear() deals with those and with
// byTarget_.
void Scheduler::forgetAll(Ref& target) {
    if (auto* node = dynamic_cast<Node*>(&target); node != nullptr && node->extras_)
        node->extras_->scheduled = {};
}

// --- Updates ----------------------------------------------------------------------

void Scheduler::scheduleUpdate(Ref* target, int priority, Callback callback) {
    // Keeps one update per target. Registering again replaces the old one and moves the target to
    // the end of its priority.
    unscheduleUpdate(target);
    // Appended: registrations come in order, so each list stays in it. One
    // made during the run goes after the place the run has reached and waits
    // for the next frame by its start frame.
    obtain(target).update =
        &updates_[priority].emplace(RefPtr<Ref>(target), dynamic_cast<Node*>(target), priority,
                                    currentFrame_, std::move(callback));
    ++updateCount_;
}

// The early return keeps the count right when clear(), called from a callback, meets an entry that
// was already marked.
void Scheduler::retireUpdate(Update& update) {
    if (update.removed)
        return;
    update.removed = true;
    --updateCount_;
    // A list left empty goes at the next compaction.
    EntryList<Update>& list = updates_.find(update.priority)->second;
    if (ticking_)
        list.keepUntilCompacted();
    else
        list.free(update);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    Registrations* own = find(target);
    if (own == nullptr || own->update == nullptr)
        return;
    // The record lets go of the entry before it is retired, so it does not point at one that has
    // been freed.
    Update* update = std::exchange(own->update, nullptr);
    forgetIfEmpty(target, *own);
    retireUpdate(*update);
}

bool Scheduler::hasUpdate(const Ref* target) const {
    const Registrations* own = find(target);
    return own != nullptr && own->update != nullptr;
}

// --- Timers -----------------------------------------------------------------------

void Scheduler::schedule(Ref* target, const std::string& key, Callback callback, float interval,
                         unsigned repeat, float delay) {
    // A key already in use is replaced, and the new timer joins the end of the target's chain.
    unschedule(target, key);
    Timer& timer = timers_.emplace(
        RefPtr<Ref>(target), dynamic_cast<Node*>(target), key, std::move(callback),
        std::max(0.0f, interval), std::max(0.0f, delay), repeat, 0u, 0.0, delay > 0, currentFrame_);
    Registrations& own = obtain(target);
    timer.previousOfTarget = own.lastTimer;
    (own.lastTimer ? own.lastTimer->nextOfTarget : own.firstTimer) = &timer;
    own.lastTimer = &timer;
    ++timerCount_;
}

void Scheduler::scheduleOnce(Ref* target, const std::string& key, Callback callback, float delay) {
    // Zero repeats end the timer at its first firing, because fired becomes 1, which exceeds 0.
    schedule(target, key, std::move(callback), 0, 0, delay);
}

void Scheduler::retireTimer(Timer& timer) {
    if (timer.removed)
        return;
    timer.removed = true;
    --timerCount_;
    if (ticking_)
        timers_.keepUntilCompacted();
    else
        timers_.free(timer);
}

void Scheduler::unschedule(const Ref* target, const std::string& key) {
    Registrations* own = find(target);
    if (own == nullptr)
        return;
    for (Timer* timer = own->firstTimer; timer; timer = timer->nextOfTarget) {
        if (timer->key == key) {
            // Returning here is required: outside a tick the timer is freed by now, and its next
            // pointer can't be read.
            dropTimer(target, *own, *timer);
            return;
        }
    }
}

void Scheduler::dropTimer(const Ref* target, Registrations& own, Timer& timer) {
    (timer.previousOfTarget ? timer.previousOfTarget->nextOfTarget : own.firstTimer) =
        timer.nextOfTarget;
    (timer.nextOfTarget ? timer.nextOfTarget->previousOfTarget : own.lastTimer) =
        timer.previousOfTarget;
    // Unlinked on both sides first, with the record's first or last pointer standing in for a
    // missing neighbour; only then can forgetIfEmpty() tell whether anything remains.
    timer.previousOfTarget = timer.nextOfTarget = nullptr;
    forgetIfEmpty(target, own);
    retireTimer(timer);
}

bool Scheduler::isScheduled(const Ref* target, const std::string& key) const {
    const Registrations* own = find(target);
    if (own == nullptr)
        return false;
    for (const Timer* timer = own->firstTimer; timer; timer = timer->nextOfTarget) {
        if (timer->key == key)
            return true;
    }
    return false;
}

void Scheduler::unscheduleAllFor(const Ref* target) {
    Registrations* found = find(target);
    if (found == nullptr)
        return;
    // The record is emptied in one move and `own` walks the detached chain, so nothing reached
    // from the target leads to entries being freed below.
    Registrations own = std::exchange(*found, {});
    forgetIfEmpty(target, *found);
    if (own.update != nullptr)
        retireUpdate(*own.update);
    for (Timer* timer = own.firstTimer; timer != nullptr;) {
        // Read before retiring, which may free the timer.
        Timer* next = timer->nextOfTarget;
        timer->previousOfTarget = timer->nextOfTarget = nullptr;
        retireTimer(*timer);
        timer = next;
    }
}

// --- The frame --------------------------------------------------------------------

void Scheduler::tick(double dt) {
    // An entry registered in frame 7 has start frame 7 and is skipped by that frame's tick; it
    // first qualifies in frame 8.
    const uint64_t frame = currentFrame_;
    ticking_ = true;
    // The callbacks run from their entries, which stay in place until the run
    // ends; lists may grow meanwhile, so they are walked by index.
    for (auto& [priority, list] : updates_) {
        for (size_t i = 0; i < list.places(); ++i) {
            Update* update = list.at(i);
            if (update == nullptr || update->removed || update->startFrame >= frame ||
                !active(update->node))
                continue;
            update->callback(static_cast<float>(dt));
        }
    }
    // Fixed before the loop, so timers added by timer callbacks lie beyond it; the start frame
    // holds back those added by the updates above.
    const size_t count = timers_.places();
    for (size_t i = 0; i < count; ++i) {
        Timer* timer = timers_.at(i);
        if (timer == nullptr || timer->removed || timer->startFrame >= frame ||
            !active(timer->node))
            continue;
        timer->elapsed += dt;
        double due = timer->waitingForDelay ? timer->delay : timer->interval;
        if (timer->elapsed + kTimeEpsilon < due)
            continue;
        // The surplus carries over: with an interval of 0.5 and steps of 0.2, the timer fires at
        // 0.6 and keeps 0.1. The clamp covers a firing let through slightly early by the epsilon.
        timer->elapsed = std::max(0.0, timer->elapsed - due);
        timer->waitingForDelay = false;
        ++timer->fired;
        // With repeat 2, the third firing makes fired 3 and drops the timer. Its entry is merely
        // marked, as ticking_ is set, so the callback below can still run from it.
        if (timer->repeat != kRepeatForever && timer->fired > timer->repeat) {
            // Gone before its last call, which may schedule the key again.
            dropTimer(timer->target.get(), *find(timer->target.get()), *timer);
        }
        timer->callback(static_cast<float>(due));
    }
    ticking_ = false;
    compact();
}

void Scheduler::compact() {
    for (auto list = updates_.begin(); list != updates_.end();) {
        // Registrations hold pointers to entries across frames, so this relies on live entries
        // keeping their addresses.
        list->second.compact();
        list = list->second.places() == 0 ? updates_.erase(list) : std::next(list);
    }
    timers_.compact();
}

void Scheduler::clear() {
    // The nodes' own registrations are emptied first.
    for (auto& [priority, list] : updates_) {
        for (size_t i = 0; i < list.places(); ++i) {
            if (Update* update = list.at(i); update != nullptr && !update->removed)
                forgetAll(*update->target);
        }
    }
    for (size_t i = 0; i < timers_.places(); ++i) {
        if (Timer* timer = timers_.at(i); timer != nullptr && !timer->removed)
            forgetAll(*timer->target);
    }
    byTarget_.clear();
    // Called from a callback, so the entries are marked and left for the compaction that ends the
    // tick.
    if (ticking_) {
        for (auto& [priority, list] : updates_) {
            for (size_t i = 0; i < list.places(); ++i) {
                if (Update* update = list.at(i))
                    retireUpdate(*update);
            }
        }
        for (size_t i = 0; i < timers_.places(); ++i) {
            if (Timer* timer = timers_.at(i))
                retireTimer(*timer);
        }
        return;
    }
    // Released after the lists are empty, so that a dying target finds them so.
    auto oldUpdates = std::move(updates_);
    updates_.clear();
    // Set directly, since these entries are dropped wholesale and do not pass through the retire
    // methods. The old updates go when the function returns, after the timers.
    updateCount_ = 0;
    timerCount_ = 0;
    timers_.clear();
}

}  // namespace engine
