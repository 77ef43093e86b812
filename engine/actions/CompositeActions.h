#pragma once

#include <initializer_list>
#include <vector>

#include "engine/scene/Action.h"

namespace engine {

// Runs actions one after another. Time left over when one ends goes to the
// next, and an instant action that the sequence reaches runs in the same
// frame as the step before it ends.
class Sequence : public Action {
  public:
    explicit Sequence(std::vector<RefPtr<Action>> actions) : actions_(std::move(actions)) {}
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<Action>> actions) {
        return make<Sequence>(std::vector<RefPtr<Action>>(actions));
    }
    void start(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return current_ >= actions_.size(); }
    void stop() override;
    double duration() const override;

  private:
    std::vector<RefPtr<Action>> actions_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Runs actions side by side; it ends when the longest ends.
class Spawn : public Action {
  public:
    explicit Spawn(std::vector<RefPtr<Action>> actions) : actions_(std::move(actions)) {}
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<Action>> actions) {
        return make<Spawn>(std::vector<RefPtr<Action>>(actions));
    }
    void start(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return done_; }
    void stop() override;
    double duration() const override;

  private:
    std::vector<RefPtr<Action>> actions_;
    bool done_ = false;
};

// Runs an action a number of times.
class Repeat : public Action {
  public:
    Repeat(RefPtr<Action> action, unsigned times) : action_(std::move(action)), times_(times) {}
    static RefPtr<Repeat> create(RefPtr<Action> action, unsigned times) {
        return make<Repeat>(std::move(action), times);
    }
    void start(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return count_ >= times_; }
    void stop() override;
    double duration() const override { return action_->duration() * times_; }

  private:
    RefPtr<Action> action_;
    unsigned times_;
    unsigned count_ = 0;
};

// Runs an action again and again. A cycle that takes no time runs once a
// frame, never in a busy loop.
class RepeatForever : public Action {
  public:
    explicit RepeatForever(RefPtr<Action> action) : action_(std::move(action)) {}
    static RefPtr<RepeatForever> create(RefPtr<Action> action) {
        return make<RepeatForever>(std::move(action));
    }
    void start(Node* target) override;
    double advance(double dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    double duration() const override { return -1; }

  private:
    RefPtr<Action> action_;
};

}  // namespace engine
