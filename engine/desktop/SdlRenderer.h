#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine::desktop {

class OffscreenSurface;

// Draws the director's scenes with an SDL renderer, a window's or an
// offscreen one. The visible size is scaled to fit the output, centred, with
// black bars on the sides it does not fill. Pictures need their pixels kept
// by the texture cache; a picture without them, or missing, is drawn as a
// labelled box. A label whose font file is missing is drawn in the fallback
// font. Main thread only.
class SdlRenderer : public Renderer {
  public:
    // The font labels fall back to when theirs is missing.
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Draws into `target`, which must outlive the renderer.
    explicit SdlRenderer(SDL_Renderer* target);
    // Draws into an offscreen surface, which must outlive the renderer; with
    // the surface's pixels at hand it blends tinted and faded pictures itself.
    explicit SdlRenderer(OffscreenSurface& surface);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the output and draws the scene the fade shows at this moment,
    // then the fade's black cover over it.
    void drawFrame(Director& director) override;

    // Fills a rectangle given in screen points.
    void fillRect(Rect points, Color4 color);
    // Writes a line of text centred in a rectangle given in screen points, in
    // the fallback font.
    void drawText(const std::string& text, Rect points, int fontSize, Color4 color);

  private:
    SdlRenderer(SDL_Renderer* target, SDL_Surface* pixels);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::desktop
