#pragma once

#include <cstdint>
#include <vector>

#include "engine/Action.h"
#include "engine/Node.h"

namespace engine {

// Runs every node's actions, once a frame, in the order they were started.
// A running action keeps its node alive.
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
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        RefPtr<Node> target;
        RefPtr<Action> action;
        uint64_t startFrame = 0;
        bool removed = false;
    };
    void markRemoved(Entry& entry);
    void compact();

    std::vector<Entry> entries_;
    bool ticking_ = false;
    uint64_t currentFrame_ = 0;
    size_t removedCount_ = 0;
};

}  // namespace engine
