/*
 * Builds layers of one colour or of a gradient, sized in points; without a given size they take
 * the director's visible size at creation.
 */
#include "engine/nodes/ColorLayer.h"

#include "engine/scene/Director.h"

namespace engine {

RefPtr<ColorLayer> ColorLayer::create(Color4 color) {
    return create(color, Director::instance().getVisibleSize());
}

RefPtr<ColorLayer> ColorLayer::create(Color4 color, Size size) {
    auto layer = createNode<ColorLayer>();
    // The colour is split: red, green and blue become the node's colour, alpha its opacity.
    layer->setColor({color.r, color.g, color.b});
    layer->setOpacity(color.a);
    layer->setContentSize(size);
    return layer;
}

RefPtr<GradientLayer> GradientLayer::create(Color4 start, Color4 end) {
    // The y axis points up, so -1 runs downwards.
    return create(start, end, {0, -1});
}

RefPtr<GradientLayer> GradientLayer::create(Color4 start, Color4 end, Vec2 direction) {
    auto layer = createNode<GradientLayer>();
    layer->start_ = start;
    layer->end_ = end;
    layer->direction_ = direction;
    layer->setContentSize(Director::instance().getVisibleSize());
    return layer;
}

}  // namespace engine
