#pragma once

#include <string>

#include "engine/assets/Texture.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// A named picture cut out of a texture, as an atlas describes it. Immutable
// once made, so a worker thread may make and read frames.
class SpriteFrame : public Ref {
  public:
    SpriteFrame(std::string name, RefPtr<Texture> texture, Rect rect, bool rotated, Vec2 offset,
                Size originalSize);
    ~SpriteFrame() override;

    const std::string& getName() const { return name_; }
    const RefPtr<Texture>& getTexture() const { return texture_; }
    // Where the picture lies in the texture, in pixels from the texture's
    // top-left corner, x to the right and y down. The size is the picture's
    // own, unturned; a rotated picture covers height x width in the texture.
    Rect getRect() const { return rect_; }
    // True when the picture is stored in the texture turned a quarter turn
    // clockwise.
    bool isRotated() const { return rotated_; }
    // How far the trimmed picture's centre lies from the centre of the
    // original picture, in points, y up.
    Vec2 getOffset() const { return offset_; }
    // The picture's size before its transparent border was trimmed.
    Size getOriginalSize() const { return originalSize_; }
    // What a sprite showing this frame measures: the original size.
    Size getContentSize() const { return originalSize_; }

  private:
    const std::string name_;
    const RefPtr<Texture> texture_;
    const Rect rect_;
    const bool rotated_;
    const Vec2 offset_;
    const Size originalSize_;
};

}  // namespace engine
