#pragma once

#include <functional>

#include "engine/scene/Action.h"

namespace engine {

// Calls a function.
class CallFunc : public InstantAction {
  public:
    explicit CallFunc(std::function<void()> f) : function_(std::move(f)) {}
    static RefPtr<CallFunc> create(std::function<void()> f) { return make<CallFunc>(std::move(f)); }
    void perform() override;

  private:
    std::function<void()> function_;
};

// Removes the node from its parent, with clean-up.
class RemoveSelf : public InstantAction {
  public:
    static RefPtr<RemoveSelf> create() { return make<RemoveSelf>(); }
    void perform() override;
};

}  // namespace engine
