/*
 * Turns touch and key events into listener calls, visiting nodes in reverse drawing order. A touch
 * that begins gathers claims from listeners whose onBegan returns true, and its later events go to
 * those claims alone. Handlers may alter the tree or drop the touch, so the loops run over local
 * lists that hold references and check the current state before each call. Keys keep no state
 * between events.
 */
#include "engine/scene/EventDispatcher.h"

#include <algorithm>

namespace engine {

void collectInDrawingOrder(Node* root, bool visibleOnly, std::vector<Node*>& out) {
    // A hidden node takes its whole subtree with it, visible children included.
    if (visibleOnly && !root->isVisible())
        return;
    const auto& children = root->getChildren();
    size_t i = 0;
    // Relies on getChildren() being sorted by z: children at -1, 0 and 2 give -1, this node, 0, 2,
    // with i carried into the second loop.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectInDrawingOrder(children[i].get(), visibleOnly, out);
    }
    out.push_back(root);
    for (; i < children.size(); ++i)
        collectInDrawingOrder(children[i].get(), visibleOnly, out);
}

void EventDispatcher::touchBegan(Node* scene, int id, Vec2 location) {
    if (touch_ || scene == nullptr)
        return;  // another finger is already the touch
    touch_.emplace(id, location);
    claims_.clear();

    std::vector<Node*> nodes;
    collectInDrawingOrder(scene, true, nodes);
    // The references keep nodes and listeners alive if an earlier handler removes them; nodes
    // holds bare pointers.
    std::vector<Claim> candidates;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        for (const auto& listener : (*it)->touchListeners()) {
            candidates.push_back({RefPtr<Node>(*it), listener});
        }
    }
    for (auto& c : candidates) {
        if (!touch_)
            return;  // a handler dropped the touch
        if (!c.listener->isEnabled() || !c.listener->onBegan || !c.node->isRunning())
            continue;
        // A listener that declines hears nothing more of this touch and cannot swallow it.
        if (!c.listener->onBegan(*touch_))
            continue;
        claims_.push_back(c);
        if (c.listener->swallowsTouches())
            break;
    }
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    if (!touch_ || touch_->getId() != id)
        return;
    touch_->moveTo(location);
    // A copy, because a handler that drops the touch clears claims_ during the loop.
    auto claims = claims_;
    for (auto& c : claims) {
        if (!touch_)
            return;
        if (c.node->isRunning() && c.listener->onMoved)
            c.listener->onMoved(*touch_);
    }
}

void EventDispatcher::touchEnded(int id, Vec2 location) {
    finishTouch(id, location, false);
}

void EventDispatcher::touchCancelled(int id, Vec2 location) {
    finishTouch(id, location, true);
}

void EventDispatcher::finishTouch(int id, Vec2 location, bool cancelled) {
    if (!touch_ || touch_->getId() != id)
        return;
    touch_->moveTo(location);
    // The touch is copied and the members are cleared before any handler runs, so handlers already
    // find no touch in progress.
    Touch touch = *touch_;
    auto claims = std::move(claims_);
    touch_.reset();
    claims_.clear();
    for (auto& c : claims) {
        if (!c.node->isRunning())
            continue;
        auto& handler = cancelled ? c.listener->onCancelled : c.listener->onEnded;
        if (handler)
            handler(touch);
    }
}

void EventDispatcher::keyPressed(Node* scene, KeyCode key) {
    deliverKey(scene, key, false);
}

void EventDispatcher::keyReleased(Node* scene, KeyCode key) {
    deliverKey(scene, key, true);
}

void EventDispatcher::deliverKey(Node* scene, KeyCode key, bool released) {
    if (scene == nullptr)
        return;
    std::vector<Node*> nodes;
    // Unlike touches, keys also reach hidden nodes.
    collectInDrawingOrder(scene, false, nodes);
    std::vector<std::pair<RefPtr<Node>, RefPtr<KeyboardListener>>> targets;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        for (const auto& l : (*it)->keyboardListeners())
            targets.emplace_back(RefPtr<Node>(*it), l);
    }
    for (auto& [node, listener] : targets) {
        auto& handler = released ? listener->onReleased : listener->onPressed;
        // Tested at delivery, so a node that an earlier handler took out of the scene is skipped.
        if (node->isRunning() && handler)
            handler(key);
    }
}

void EventDispatcher::dropTouch() {
    touch_.reset();
    claims_.clear();
}

}  // namespace engine
