/*
 * Scales a picture by screen size over picture size on each axis by itself, so it fills the screen
 * exactly but may lose its proportions. The picture needs a width and height above zero, since
 * both are divisors.
 */
#include "app/StretchedBackground.h"

#include "engine/nodes/Sprite.h"

namespace tandorel {

engine::Vec2 addStretchedBackground(engine::Node* layer, const std::string& picture,
                                    engine::Size visibleSize, int z, int tag) {
    auto background = engine::Sprite::create(picture);
    const engine::Size size = background->getContentSize();
    const engine::Vec2 scale{visibleSize.width / size.width, visibleSize.height / size.height};
    background->setScale(scale.x, scale.y);
    background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    layer->addChild(background, z, tag);
    return scale;
}

}  // namespace tandorel
