#pragma once

namespace engine::desktop {

// When the frames of a window run are due: each one frame interval after the
// one before. A frame that ends past its time moves the times on from itself,
// so that it is not followed by a burst of frames catching up.
class FramePace {
  public:
    // How long to wait, from `now`, before the next frame, once the frame
    // before it has ended; times in seconds on one steady clock.
    double waitAfterFrame(double now, double interval);

  private:
    bool started_ = false;
    double next_ = 0;
};

}  // namespace engine::desktop
