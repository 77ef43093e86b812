#include "sorting_games/frame/Reparent.h"

namespace tandorel {
namespace {

// The scale and turn that a node's own space has on the screen, through all
// its parents (none: the screen itself).
struct ScreenScale {
    float x = 1;
    float y = 1;
    float rotation = 0;
};

ScreenScale screenScaleOf(const engine::Node* node) {
    ScreenScale scale;
    for (; node != nullptr; node = node->getParent()) {
        scale.x *= node->getScaleX();
        scale.y *= node->getScaleY();
        scale.rotation += node->getRotation();
    }
    return scale;
}

}  // namespace

void reparentInPlace(engine::Node& node, engine::Node& newParent, int z, bool cleanup) {
    engine::Node* oldParent = node.getParent();
    const engine::Vec2 onScreen =
        oldParent ? oldParent->convertToWorldSpace(node.getPosition()) : node.getPosition();
    const ScreenScale from = screenScaleOf(oldParent);
    const ScreenScale to = screenScaleOf(&newParent);
    engine::RefPtr<engine::Node> keep(&node);
    node.removeFromParent(cleanup);
    newParent.addChild(keep, z);
    node.setPosition(newParent.convertToNodeSpace(onScreen));
    // A parent shrunk to nothing shows nothing to keep; the node keeps its
    // own scale rather than an endless one.
    if (to.x != 0 && to.y != 0)
        node.setScale(node.getScaleX() * from.x / to.x, node.getScaleY() * from.y / to.y);
    node.setRotation(node.getRotation() + from.rotation - to.rotation);
}

}  // namespace tandorel
