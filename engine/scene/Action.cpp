/*
 * Turns frame time into action progress: starting rewinds an action, and each advance moves it on
 * or finishes it and returns the unused time.
 */
#include "engine/scene/Action.h"

#include <algorithm>

namespace engine {

void Action::start(Node* target) {
    target_ = target;
}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    done_ = false;
}

double IntervalAction::advance(double dt) {
    if (done_)
        return dt;
    elapsed_ += dt;
    // Sixty steps of 1/60 s may sum to just under 1; the tolerance still ends a 1 s action on the
    // sixtieth. A zero duration ends here too, before the division below.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
        update(1.0f);
        return std::max(0.0, elapsed_ - duration_);
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

void InstantAction::start(Node* target) {
    Action::start(target);
    done_ = false;
}

double InstantAction::advance(double dt) {
    if (!done_) {
        done_ = true;
        perform();
    }
    return dt;
}

}  // namespace engine
