/*
 * Collapses a node at once and starts its eased growth, returning before that has played.
 */
#include "games/frame/Grow.h"

#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"

namespace tandorel {
namespace {

constexpr double kGrowSeconds = 1.0;

}  // namespace

// ScaleTo starts from the node's current scale, so the zero must be set first.
void growTo(engine::Node& node, float scale) {
    node.setScale(0);
    node.runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kGrowSeconds, scale)));
}

}  // namespace tandorel
