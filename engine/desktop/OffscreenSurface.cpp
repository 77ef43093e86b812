#include "engine/desktop/OffscreenSurface.h"

#include <SDL.h>

#include <vector>

#include "engine/desktop/PngFile.h"

namespace engine::desktop {
namespace {

// The layout of the screen's pixels, the one pictures are uploaded in: the
// software renderer blends tinted and faded pictures quickly only onto it.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

}  // namespace

OffscreenSurface::OffscreenSurface(int width, int height) : width_(width), height_(height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat);
    if (surface_ != nullptr)
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

OffscreenSurface::~OffscreenSurface() {
    // The renderer draws into the surface, so it goes first.
    if (renderer_ != nullptr)
        SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr)
        SDL_FreeSurface(surface_);
}

Color4 OffscreenSurface::pixel(int x, int y) const {
    if (surface_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 255};
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Color4 c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

bool OffscreenSurface::savePng(const std::string& path) const {
    if (surface_ == nullptr)
        return false;
    // PNG wants the bytes as R, G, B, A, the order RGBA32 names on every machine.
    std::vector<uint8_t> rgba(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    if (SDL_ConvertPixels(width_, height_, kPixelFormat, surface_->pixels, surface_->pitch,
                          SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4) != 0)
        return false;
    return writePng(path, width_, height_, rgba.data(), width_ * 4);
}

}  // namespace engine::desktop
