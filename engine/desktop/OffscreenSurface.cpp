/*
 * Ties one SDL surface to a software renderer, so that what is drawn lands in plain memory, where
 * single pixels are read back or the whole picture goes to the PNG writer.
 */
#include "engine/desktop/OffscreenSurface.h"

#include <SDL.h>

#include "engine/desktop/PngFile.h"

namespace engine::desktop {

OffscreenSurface::OffscreenSurface(int width, int height) : width_(width), height_(height) {
    // RGBA32 lays the bytes out as R, G, B, A on every machine: what PNG wants.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // A failed surface leaves the renderer null too, so isValid() need only test the renderer.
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
    // Rows are pitch bytes apart: with a pitch of 256, pixel (2, 1) starts at byte 256 + 2 * 4 =
    // 264.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool OffscreenSurface::savePng(const std::string& path) const {
    if (surface_ == nullptr)
        return false;
    return writePng(path, width_, height_, static_cast<const uint8_t*>(surface_->pixels),
                    surface_->pitch);
}

}  // namespace engine::desktop
