/*
 * Bends the progress that an inner interval action receives, calling its update directly instead
 * of advancing it.
 */
#include "engine/actions/EaseActions.h"

namespace engine {
namespace {
constexpr float kBackOvershoot = 1.70158f;
}

void EaseAction::start(Node* target) {
    IntervalAction::start(target);
    inner_->start(target);
}

void EaseAction::stop() {
    inner_->stop();
    IntervalAction::stop();
}

void EaseAction::update(float t) {
    // Passing exactly 1 lets actions that test for 1.0f land on their end value.
    inner_->update(t >= 1 ? 1.0f : ease(t));
}

// At t = 0.5 this gives about -0.088, behind the start.
float EaseBackIn::ease(float t) const {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

float EaseBackOut::ease(float t) const {
    float u = t - 1;
    return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
}

}  // namespace engine
