#pragma once

#include "engine/scene/Node.h"

namespace engine {

// A rectangle of one colour, placed by its lower-left corner.
class ColorLayer : public Node {
  public:
    // Full-screen when no size is given.
    static RefPtr<ColorLayer> create(Color4 color);
    static RefPtr<ColorLayer> create(Color4 color, Size size);
    bool init() override { return true; }
};

// A rectangle whose colour runs from `start` to `end` along a direction. The
// default direction is from the top edge (start) down to the bottom edge (end).
class GradientLayer : public Node {
  public:
    static RefPtr<GradientLayer> create(Color4 start, Color4 end);
    static RefPtr<GradientLayer> create(Color4 start, Color4 end, Vec2 direction);
    bool init() override { return true; }

    Color4 getStartColor() const { return start_; }
    Color4 getEndColor() const { return end_; }
    // Points from the start colour towards the end colour.
    Vec2 getDirection() const { return direction_; }

  private:
    Color4 start_;
    Color4 end_;
    Vec2 direction_{0, -1};
};

}  // namespace engine
