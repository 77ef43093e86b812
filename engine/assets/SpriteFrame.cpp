/*
 * Making a frame adds one frame reference to its texture and destroying it removes that one, so
 * the texture cache can tell frames from other holders.
 */
#include "engine/assets/SpriteFrame.h"

#include <utility>

namespace engine {

SpriteFrame::SpriteFrame(std::string name, RefPtr<Texture> texture, Rect rect, bool rotated,
                         Vec2 offset, Size originalSize)
    : name_(std::move(name)),
      texture_(std::move(texture)),
      rect_(rect),
      rotated_(rotated),
      offset_(offset),
      originalSize_(originalSize) {
    if (texture_)
        texture_->addFrameReference();
}

SpriteFrame::~SpriteFrame() {
    if (texture_)
        texture_->removeFrameReference();
}

}  // namespace engine
