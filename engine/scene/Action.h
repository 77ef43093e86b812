#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something a node does over time. An action instance runs on one node at a
// time; starting it again restarts it from the beginning.
class Action : public Ref {
  public:
    static constexpr int kNoTag = -1;

    // Binds the action to its node and resets its progress.
    virtual void start(Node* target);
    // Advances by dt seconds and answers the part of dt left over after the
    // action finished (0 while it still runs).
    virtual double advance(double dt) = 0;
    virtual bool isDone() const = 0;
    // Called once when the action finishes or is stopped.
    virtual void stop() { target_ = nullptr; }
    // Seconds the action lasts; 0 for instant ones, negative for endless ones.
    virtual double duration() const = 0;

    Node* target() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Node* target_ = nullptr;

  private:
    int tag_ = kNoTag;
};

// An action that lasts a fixed time and maps it to progress 0..1.
class IntervalAction : public Action {
  public:
    explicit IntervalAction(double seconds) : duration_(seconds > 0 ? seconds : 0) {}
    void start(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return done_; }
    double duration() const override { return duration_; }
    // Sets the action's state at progress t; t is exactly 1 at the end.
    virtual void update(float t) = 0;

  private:
    double duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

// An action that does its work at once, in the step that reaches it.
class InstantAction : public Action {
  public:
    void start(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return done_; }
    double duration() const override { return 0; }
    virtual void perform() = 0;

  private:
    bool done_ = false;
};

// Time comparisons allow for the rounding of a frame interval summed up.
inline constexpr double kTimeEpsilon = 1e-6;

}  // namespace engine
