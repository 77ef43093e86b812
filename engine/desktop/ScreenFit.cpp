/*
 * Fits a screen measured in points into an output measured in pixels and converts positions
 * between the two.
 */
#include "engine/desktop/ScreenFit.h"

#include <algorithm>

namespace engine::desktop {

ScreenFit::ScreenFit(Size visibleSize, Size outputSize) : visible_(visibleSize) {
    // An empty visible size would divide by zero, so it keeps scale 1. 1280x720 on 640x640 takes
    // min(0.5, 0.89) = 0.5, a viewport of 640x360 at y 140.
    if (visibleSize.width > 0 && visibleSize.height > 0)
        scale_ =
            std::min(outputSize.width / visibleSize.width, outputSize.height / visibleSize.height);
    Size shown{visibleSize.width * scale_, visibleSize.height * scale_};
    viewport_ = {(outputSize.width - shown.width) / 2, (outputSize.height - shown.height) / 2,
                 shown.width, shown.height};
}

Transform ScreenFit::pointsToOutput() const {
    // y flips: point y 0 is the viewport's bottom edge.
    return {scale_, 0, 0, -scale_, viewport_.minX(), viewport_.minY() + visible_.height * scale_};
}

Vec2 ScreenFit::toPoints(Vec2 pixel) const {
    return pointsToOutput().inverse().apply(pixel);
}

}  // namespace engine::desktop
