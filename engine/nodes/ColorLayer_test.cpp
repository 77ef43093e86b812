/*
 * Checks the size a colour layer takes when none is given, the size it keeps when one is, and a
 * gradient's default direction.
 */
#include "engine/nodes/ColorLayer.h"

#include <gtest/gtest.h>

#include "engine/testing/Harness.h"

namespace engine {
namespace {

TEST(ColorLayer, CoversTheScreenFromItsCornerUnlessGivenASize) {
    testing::Harness harness({1024, 768});
    auto dim = ColorLayer::create({0, 0, 0, 100});
    // The size comes from the harness screen, so 1024 by 768 here and 1280 by 720 in the gradient
    // test, whose harness gets no size.
    EXPECT_EQ(dim->getContentSize(), Size(1024, 768));
    EXPECT_EQ(dim->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(dim->getOpacity(), 100);
    EXPECT_EQ(dim->getColor(), (Color3{0, 0, 0}));
    auto sized = ColorLayer::create({10, 20, 30, 255}, {50, 60});
    EXPECT_EQ(sized->getBoundingBox(), Rect(0, 0, 50, 60));
}

TEST(GradientLayer, RunsFromTheTopEdgeDownByDefault) {
    testing::Harness harness;
    auto gradient = GradientLayer::create({180, 255, 180, 255}, {230, 255, 230, 255});
    EXPECT_EQ(gradient->getDirection(), Vec2(0, -1));
    EXPECT_EQ(gradient->getStartColor(), (Color4{180, 255, 180, 255}));
    EXPECT_EQ(gradient->getContentSize(), Size(1280, 720));
}

}  // namespace
}  // namespace engine
