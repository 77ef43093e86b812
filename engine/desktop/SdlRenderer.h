#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Renderer.h"

struct SDL_Renderer;

namespace engine {
class Node;
}

namespace engine::desktop {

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
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears the output and draws the scene the fade shows at this moment,
    // then the fade's black cover over it.
    void drawFrame(Director& director) override;

    // Draws one node tree as if it were the screen, its origin at the
    // screen's lower-left corner.
    void drawTree(Node& root);

    // Fills a rectangle given in screen points.
    void fillRect(Rect points, Color4 color);
    // Writes a line of text centred in a rectangle given in screen points, in
    // the fallback font.
    void drawText(const std::string& text, Rect points, int fontSize, Color4 color);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::desktop
