#pragma once

#include <vector>

#include "engine/assets/SpriteFrame.h"
#include "engine/scene/Action.h"

namespace engine {

// A frame animation: shows each frame in turn for a fixed time, once. Run
// it under RepeatForever to loop it.
class Animate : public IntervalAction {
  public:
    Animate(std::vector<RefPtr<SpriteFrame>> frames, double secondsPerFrame)
        : IntervalAction(secondsPerFrame * static_cast<double>(frames.size())),
          frames_(std::move(frames)) {}
    static RefPtr<Animate> create(std::vector<RefPtr<SpriteFrame>> frames, double secondsPerFrame) {
        return make<Animate>(std::move(frames), secondsPerFrame);
    }
    void start(Node* target) override;
    void update(float t) override;
    const std::vector<RefPtr<SpriteFrame>>& frames() const { return frames_; }

  private:
    std::vector<RefPtr<SpriteFrame>> frames_;
    int shown_ = -1;
};

}  // namespace engine
