#pragma once

#include "engine/base/Geometry.h"

namespace engine::desktop {

// How the visible size, in points with y up, is shown on an output of pixels
// counted from the top-left corner: scaled by one factor to fit, centred.
class ScreenFit {
  public:
    ScreenFit(Size visibleSize, Size outputSize);

    // Pixels per point.
    float scale() const { return scale_; }
    // The part of the output the screen covers, in pixels from the top-left.
    Rect viewport() const { return viewport_; }
    // From screen points to output pixels.
    Transform pointsToOutput() const;
    // From output pixels back to screen points.
    Vec2 toPoints(Vec2 pixel) const;

  private:
    Size visible_;
    float scale_ = 1;
    Rect viewport_;
};

}  // namespace engine::desktop
