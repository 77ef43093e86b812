#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Color.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine::desktop {

// A picture in memory with SDL's software renderer drawing into it: the
// screen of a run without a display, and of the pixel tests. Needs no video
// driver.
class OffscreenSurface {
  public:
    OffscreenSurface(int width, int height);
    ~OffscreenSurface();
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    // The pixels its renderer draws into, laid out as 32-bit ARGB words.
    SDL_Surface* pixels() const { return surface_; }

    // False when SDL could not make the surface or its renderer.
    bool isValid() const { return renderer_ != nullptr; }
    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The colour at a pixel, counted from the top-left corner; black outside.
    Color4 pixel(int x, int y) const;
    // Writes what has been drawn as a PNG file; answers whether it was written.
    bool savePng(const std::string& path) const;

  private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace engine::desktop
