#pragma once

#include "engine/assets/SpriteFrame.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Sprite.h"

namespace tandorel {

// A butterfly: a sprite that flies one random curved path after another,
// each from outside the visible area to outside it, turning a little on the
// way. Its flap animation is run by whoever makes it.
class FishSprite : public engine::Sprite {
  public:
    // Paths start and end up to this far, on each axis, from their random points.
    static constexpr int kStartScatter = 200;
    // A path's end lies this far left of its random end point.
    static constexpr float kEndShiftLeft = 30;

    // A butterfly without a picture.
    static engine::RefPtr<FishSprite> createFish();
    // A butterfly holding one child sprite showing the frame.
    static engine::RefPtr<FishSprite> createFish(engine::RefPtr<engine::SpriteFrame> frame);

    // Starts this butterfly's next flight, between two random points around
    // the visible area, heading along the line between them.
    void addPath();
    // A random point of the area from (-w/2, -h/2) to (3w/2, 3h/2), around
    // the rectangle from the origin to `size`, never strictly inside it.
    static engine::Vec2 getRandomPositionOutOfBox(engine::Size size);
    // Puts `sprite` near `from`, turned to startAngle, and flies it on a
    // curve towards `to` over `duration` seconds while it turns to endAngle;
    // then this butterfly's animationFinished runs.
    void moveWithParabola(engine::Node& sprite, engine::Vec2 from, engine::Vec2 to,
                          float startAngle, float endAngle, float duration);
    // A flight has ended: the next one starts, so a butterfly flies for ever.
    void animationFinished();

    // Draws whether a catch succeeds, with a chance of (10 - n) in ten;
    // keeps the answer and returns it.
    bool randomCatch(int n);

  private:
    bool caught = false;
};

}  // namespace tandorel
