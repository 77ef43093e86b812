#pragma once

#include <optional>
#include <vector>

#include "engine/input/Listeners.h"
#include "engine/scene/Node.h"

namespace engine {

// Delivers touches and keys to the listeners of the running scene, front to
// back: the node drawn last hears first. One touch at a time.
class EventDispatcher {
  public:
    void touchBegan(Node* scene, int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);
    void keyPressed(Node* scene, KeyCode key);
    void keyReleased(Node* scene, KeyCode key);
    // Forgets the touch in progress; its later events reach nobody.
    void dropTouch();
    bool hasTouch() const { return touch_.has_value(); }

  private:
    struct Claim {
        RefPtr<Node> node;
        RefPtr<TouchListener> listener;
    };
    void finishTouch(int id, Vec2 location, bool cancelled);
    void deliverKey(Node* scene, KeyCode key, bool released);

    std::optional<Touch> touch_;
    std::vector<Claim> claims_;
};

// The nodes of a tree in drawing order: children below z 0, the node, then the
// other children, each in order of z and insertion.
void collectInDrawingOrder(Node* root, bool visibleOnly, std::vector<Node*>& out);

}  // namespace engine
