/*
 * Animates one node property per action. start captures the node's current value, and update
 * computes the new value from that capture and the progress t, so rounding does not build up from
 * frame to frame. The variants with an absolute target let the base class capture first, then
 * derive the relative change from it. That makes start a required step before update, and lets an
 * action be started again from wherever the node is by then.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

// Actions with an end value set it exactly at progress 1. Only at 1: eased
// progress passes beyond 1 on the way and must not snap there.

namespace engine {
namespace {
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The clamp must come before the cast: eased progress can push a channel to 260 or -5, which would
// otherwise wrap around.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

Vec2 bezierPoint(const BezierPath& p, float t) {
    // The path starts at the origin, so its first point adds nothing.
    float u = 1 - t;
    float b = 3 * t * u * u, c = 3 * t * t * u, d = t * t * t;
    return {b * p.control1.x + c * p.control2.x + d * p.end.x,
            b * p.control1.y + c * p.control2.y + d * p.end.y};
}
}  // namespace

void MoveBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getPosition();
}

void MoveBy::update(float t) {
    target_->setPosition(from_ + delta_ * t);
}

void MoveTo::start(Node* target) {
    MoveBy::start(target);
    delta_ = to_ - from_;
}

void MoveTo::update(float t) {
    if (t == 1.0f) {
        target_->setPosition(to_);
        return;
    }
    MoveBy::update(t);
}

void JumpBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (t == 1.0f) {
        target_->setPosition(from_ + delta_);
        return;
    }
    // hop is the progress within the current jump, from 0 up to 1. With 2 jumps, t = 0.25 gives
    // hop 0.5, where 4 * hop * (1 - hop) is 1, so the node is at full height.
    float hop = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    float y = height_ * 4 * hop * (1 - hop) + delta_.y * t;
    target_->setPosition(from_.x + delta_.x * t, from_.y + y);
}

void JumpTo::start(Node* target) {
    JumpBy::start(target);
    delta_ = to_ - from_;
}

void JumpTo::update(float t) {
    if (t == 1.0f) {
        target_->setPosition(to_);
        return;
    }
    JumpBy::update(t);
}

void BezierBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getPosition();
}

void BezierBy::update(float t) {
    if (t == 1.0f) {
        target_->setPosition(from_ + path_.end);
        return;
    }
    target_->setPosition(from_ + bezierPoint(path_, t));
}

void BezierTo::start(Node* target) {
    BezierBy::start(target);
    // Rebuilt from absolute_ on each start, because path_ is overwritten with offsets from the
    // current position.
    path_ = {absolute_.control1 - from_, absolute_.control2 - from_, absolute_.end - from_};
}

void BezierTo::update(float t) {
    if (t == 1.0f) {
        target_->setPosition(absolute_.end);
        return;
    }
    BezierBy::update(t);
}

void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (t == 1.0f) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(lerp(fromX_, endX_, t), lerp(fromY_, endY_, t));
}

// The end scales are worked out from the factors on each start, so running a factor of 2 twice
// from scale 1 ends at 4.
void ScaleBy::start(Node* target) {
    ScaleTo::start(target);
    endX_ = fromX_ * factorX_;
    endY_ = fromY_ * factorY_;
}

void RotateBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getRotation();
}

void RotateBy::update(float t) {
    target_->setRotation(from_ + angle_ * t);
}

void RotateTo::start(Node* target) {
    RotateBy::start(target);
    // Brings the turn into -180..180. From 350 to 10 the difference is -340, which becomes 20, so
    // the node passes through 360 instead of turning back.
    float diff = std::fmod(to_ - from_, 360.0f);
    if (diff > 180)
        diff -= 360;
    if (diff < -180)
        diff += 360;
    angle_ = diff;
}

void RotateTo::update(float t) {
    // The short way may end a full turn off, at 370 for a target of 10; this stores the requested
    // angle.
    if (t == 1.0f) {
        target_->setRotation(to_);
        return;
    }
    RotateBy::update(t);
}

void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    target_->setOpacity(toByte(lerp(from_, to_, t)));
}

void TintTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    target_->setColor({toByte(lerp(from_.r, to_.r, t)), toByte(lerp(from_.g, to_.g, t)),
                       toByte(lerp(from_.b, to_.b, t))});
}

void TintBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getColor();
}

// The amounts may be negative or large: 250 with a change of 20 ends at 255.
void TintBy::update(float t) {
    target_->setColor(
        {toByte(from_.r + dr_ * t), toByte(from_.g + dg_ * t), toByte(from_.b + db_ * t)});
}

}  // namespace engine
