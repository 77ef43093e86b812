/*
 * Runs child actions by passing frame time down to them: advance returns the part of dt that the
 * children left unused, so an enclosing action can spend it. A child is started, advanced, and
 * stopped as soon as its isDone turns true. The stop methods therefore only reach children that
 * are still running. Starting a composite again resets its progress, so it can be repeated or
 * nested.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>

namespace engine {
namespace {
// A bound on the cycles one frame may run, whatever the durations say.
constexpr int kMaxCyclesPerStep = 10000;
}  // namespace

// No child starts here. advance starts each one when its turn comes, so an action such as MoveBy
// reads the position its predecessor left.
void Sequence::start(Node* target) {
    Action::start(target);
    current_ = 0;
    currentStarted_ = false;
}

double Sequence::advance(double dt) {
    double remaining = dt;
    while (current_ < actions_.size()) {
        Action* action = actions_[current_].get();
        if (!currentStarted_) {
            action->start(target_);
            currentStarted_ = true;
        }
        // If this child returns 0.1 from a step of 0.4, the next one starts and advances by 0.1 in
        // the same call.
        double left = action->advance(remaining);
        if (!action->isDone())
            return 0;
        action->stop();
        ++current_;
        currentStarted_ = false;
        remaining = left;
    }
    return remaining;
}

void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_)
        actions_[current_]->stop();
    Action::stop();
}

double Sequence::duration() const {
    double total = 0;
    // An endless child reports -1; the clamp keeps it from shortening the sum.
    for (const auto& a : actions_)
        total += std::max(0.0, a->duration());
    return total;
}

void Spawn::start(Node* target) {
    Action::start(target);
    done_ = false;
    for (auto& a : actions_)
        a->start(target);
}

double Spawn::advance(double dt) {
    double left = dt;
    bool allDone = true;
    for (auto& a : actions_) {
        if (a->isDone())
            continue;
        // Each running child gets the full dt and the smallest remainder counts: 0.1 and 0.3 leave
        // 0.1.
        left = std::min(left, a->advance(dt));
        if (a->isDone()) {
            a->stop();
        } else {
            allDone = false;
        }
    }
    done_ = allDone;
    return done_ ? left : 0;
}

void Spawn::stop() {
    for (auto& a : actions_) {
        if (!a->isDone())
            a->stop();
    }
    Action::stop();
}

double Spawn::duration() const {
    double longest = 0;
    for (const auto& a : actions_)
        longest = std::max(longest, a->duration());
    return longest;
}

void Repeat::start(Node* target) {
    Action::start(target);
    count_ = 0;
    if (times_ > 0)
        action_->start(target);
}

double Repeat::advance(double dt) {
    double remaining = dt;
    for (int cycles = 0; count_ < times_ && cycles < kMaxCyclesPerStep; ++cycles) {
        double left = action_->advance(remaining);
        if (!action_->isDone())
            return 0;
        action_->stop();
        ++count_;
        // The last cycle leaves the child stopped, which is why stop tests the same count before
        // stopping it.
        if (count_ < times_)
            action_->start(target_);
        remaining = left;
        // A cycle of no length waits for the next frame before the next one.
        if (action_->duration() <= 0 && count_ < times_)
            return 0;
    }
    // Hitting the cycle cap with repeats still to go gives up the rest of this frame's time.
    return count_ >= times_ ? remaining : 0;
}

void Repeat::stop() {
    if (count_ < times_)
        action_->stop();
    Action::stop();
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    action_->start(target);
}

double RepeatForever::advance(double dt) {
    double remaining = dt;
    for (int cycles = 0; cycles < kMaxCyclesPerStep; ++cycles) {
        double left = action_->advance(remaining);
        if (!action_->isDone())
            return 0;
        action_->stop();
        action_->start(target_);
        remaining = left;
        if (action_->duration() <= 0 || remaining <= kTimeEpsilon)
            return 0;
    }
    return 0;
}

// advance restarts the child right after each cycle, so there is a started one to stop here.
void RepeatForever::stop() {
    action_->stop();
    Action::stop();
}

}  // namespace engine
