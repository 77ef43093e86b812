#pragma once

#include <string>

#include "engine/assets/SpriteFrame.h"
#include "engine/assets/Texture.h"
#include "engine/scene/Node.h"

namespace engine {

// A picture placed by its centre. A picture or frame that cannot be found
// still makes a sprite: a 100 x 100 placeholder, marked missing, that keeps
// the name it was asked for (the desktop draws it as a labelled box).
class Sprite : public Node {
  public:
    static constexpr float kPlaceholderSize = 100;

    Sprite();
    // A sprite with no picture and no size.
    static RefPtr<Sprite> create();
    // From a picture file, through the search path and the texture cache.
    static RefPtr<Sprite> create(const std::string& file);
    static RefPtr<Sprite> createWithTexture(RefPtr<Texture> texture);
    // From a frame of the sprite-frame cache, looked up by name.
    static RefPtr<Sprite> createWithSpriteFrameName(const std::string& name);
    static RefPtr<Sprite> createWithSpriteFrame(RefPtr<SpriteFrame> frame);

    // Shows the whole texture; the content size becomes the texture's.
    void setTexture(RefPtr<Texture> texture);
    const RefPtr<Texture>& getTexture() const { return texture_; }
    // Shows a frame; the content size becomes the frame's original size.
    void setSpriteFrame(RefPtr<SpriteFrame> frame);
    void setSpriteFrame(const std::string& frameName);
    const RefPtr<SpriteFrame>& getSpriteFrame() const { return frame_; }
    void setDisplayFrame(const RefPtr<SpriteFrame>& frame) override { setSpriteFrame(frame); }

    // Mirroring across the vertical axis (x) or the horizontal one (y).
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    // True when the picture asked for was not found.
    bool isMissing() const { return missing_; }
    // The file or frame name the sprite was made from.
    const std::string& getPictureName() const { return pictureName_; }

  private:
    void showPlaceholder(const std::string& name);

    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool missing_ = false;
    std::string pictureName_;
};

}  // namespace engine
