#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/EntryList.h"
#include "engine/scene/Action.h"
#include "engine/scene/Node.h"

namespace engine {

// One started action: it holds its node and itself alive until it is
// removed, and a removal during the frame's run of actions waits for the run
// to end before it lets go. A node's running actions are chained in the
// order they were started.
struct RunningAction {
    RefPtr<Node> target;
    RefPtr<Action> action;
    uint64_t startFrame = 0;
    RunningAction* previousOfTarget = nullptr;
    RunningAction* nextOfTarget = nullptr;
    size_t place = 0;  // in the order of starting
    bool removed = false;
};

// Runs every node's actions, once a frame, in the order they were started.
// A running action keeps its node alive. Each node lists its own actions, so
// stopping or finding them costs only as many steps as the node has actions.
class ActionManager {
  public:
    void add(Node* target, RefPtr<Action> action);
    void remove(Action* action);
    void removeByTag(Node* target, int tag);
    void removeAllFrom(Node* target);
    Action* getByTag(const Node* target, int tag) const;
    int countFor(const Node* target) const;
    // Called by the director as a frame begins; actions started during a
    // frame take their first step in the next one.
    void beginFrame(uint64_t frame) { currentFrame_ = frame; }
    uint64_t currentFrame() const { return currentFrame_; }
    // Steps every action started in an earlier frame whose node is active.
    void tick(double dt);
    void clear();
    // Running actions.
    size_t size() const { return running_; }

  private:
    // Marks the action removed and stops it; `unlist` takes it off its
    // node's chain too.
    void retire(RunningAction& entry, bool unlist);
    static void unlink(RunningAction& entry);

    EntryList<RunningAction> order_;
    size_t running_ = 0;
    bool ticking_ = false;
    uint64_t currentFrame_ = 0;
};

}  // namespace engine
