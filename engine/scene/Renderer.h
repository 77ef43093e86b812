#pragma once

namespace engine {

class Director;

// Draws the scene graph once a frame; the desktop back end provides one.
// Headless runs have none.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void drawFrame(Director& director) = 0;
};

}  // namespace engine
