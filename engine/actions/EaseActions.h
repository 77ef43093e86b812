#pragma once

#include "engine/scene/Action.h"

namespace engine {

// Runs an interval action along a reshaped time curve.
class EaseAction : public IntervalAction {
  public:
    explicit EaseAction(RefPtr<IntervalAction> inner)
        : IntervalAction(inner->duration()), inner_(std::move(inner)) {}
    void start(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The reshaped progress for progress t; 0 and 1 map to themselves.
    virtual float ease(float t) const = 0;

  private:
    RefPtr<IntervalAction> inner_;
};

// The standard back curve, easing in: it first pulls back a little.
class EaseBackIn : public EaseAction {
  public:
    using EaseAction::EaseAction;
    static RefPtr<EaseBackIn> create(RefPtr<IntervalAction> inner) {
        return make<EaseBackIn>(std::move(inner));
    }
    float ease(float t) const override;
};

// The standard back curve, easing out: it overshoots a little, then settles.
class EaseBackOut : public EaseAction {
  public:
    using EaseAction::EaseAction;
    static RefPtr<EaseBackOut> create(RefPtr<IntervalAction> inner) {
        return make<EaseBackOut>(std::move(inner));
    }
    float ease(float t) const override;
};

}  // namespace engine
