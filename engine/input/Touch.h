#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// One finger on the screen, in screen points (origin at the lower-left corner).
class Touch {
  public:
    Touch(int id, Vec2 start) : id_(id), start_(start), previous_(start), location_(start) {}

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    // The movement since the previous event of this touch.
    Vec2 getDelta() const { return location_ - previous_; }

    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
    }

  private:
    int id_;
    Vec2 start_;
    Vec2 previous_;
    Vec2 location_;
};

}  // namespace engine
