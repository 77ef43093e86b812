/*
 * Checks how a sprite gets its size, picture and name from a file, a frame name or a frame object,
 * and how a running animation swaps its frames. Each test begins with its own testing::Harness,
 * and the animation test also uses it to run a scene and step time. Frames come from frameOfSize
 * with chosen names and sizes, so a size or a name is enough to tell which frame a sprite shows.
 */
#include "engine/nodes/Sprite.h"

#include <gtest/gtest.h>

#include "engine/actions/Animate.h"
#include "engine/actions/CompositeActions.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"

namespace engine {
namespace {

// The size goes in twice, as the rectangle's and as the last argument, so the two agree. The sizes
// used here fit in the 64 x 64 texture.
RefPtr<SpriteFrame> frameOfSize(const std::string& name, Size size) {
    auto texture = make<Texture>("sheet.png", 64, 64);
    return make<SpriteFrame>(name, texture, Rect{0, 0, size.width, size.height}, false, Vec2{},
                             size);
}

TEST(Sprite, TakesItsSizeFromItsPictureAndStandsOnItsCentre) {
    testing::Harness harness;
    FileUtils::instance().addMemoryFile("res/shirt.png", testing::solidPng(30, 20));
    // Lets the bare name "shirt.png" find "res/shirt.png", so it must be set before the sprite is
    // created.
    FileUtils::instance().addSearchPath("res");
    auto sprite = Sprite::create("shirt.png");
    EXPECT_FALSE(sprite->isMissing());
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Bare and "res/" names are one picture.
    EXPECT_EQ(Sprite::create("res/shirt.png")->getTexture(), sprite->getTexture());
}

TEST(Sprite, AMissingPictureOrFrameIsAPlaceholderThatKeepsItsName) {
    testing::Harness harness;
    for (auto sprite :
         {Sprite::create("res/none.png"), Sprite::createWithSpriteFrameName("none.png")}) {
        EXPECT_TRUE(sprite->isMissing());
        EXPECT_EQ(sprite->getContentSize(), Size(100, 100));
        // Looks for a part of the name because the first sprite was asked for with "res/" in front
        // and the second without.
        EXPECT_EQ(sprite->getPictureName().find("none.png") != std::string::npos, true);
    }
}

TEST(Sprite, ChangingTheFrameChangesTheSize) {
    testing::Harness harness;
    auto sprite = Sprite::createWithSpriteFrame(frameOfSize("a.png", {10, 12}));
    EXPECT_EQ(sprite->getContentSize(), Size(10, 12));
    // Both sides change, so a width or a height left over from the first frame would show.
    sprite->setSpriteFrame(frameOfSize("b.png", {40, 8}));
    EXPECT_EQ(sprite->getContentSize(), Size(40, 8));
    EXPECT_EQ(sprite->getSpriteFrame()->getName(), "b.png");
}

TEST(Sprite, MirroringLeavesTheBoxAlone) {
    testing::Harness harness;
    auto sprite = Sprite::createWithSpriteFrame(frameOfSize("a.png", {10, 12}));
    sprite->setPosition(50, 50);
    Rect before = sprite->getBoundingBox();
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
    EXPECT_EQ(sprite->getBoundingBox(), before);
}

TEST(Sprite, FrameAnimationShowsEachFrameForItsTimeAndLoops) {
    testing::Harness harness;
    auto scene = Scene::create();
    harness.runScene(scene);
    auto sprite = Sprite::create();
    scene->addChild(sprite);
    std::vector<RefPtr<SpriteFrame>> frames{frameOfSize("f0", {1, 1}), frameOfSize("f1", {2, 2}),
                                            frameOfSize("f2", {3, 3})};
    sprite->runAction(RepeatForever::create(Animate::create(frames, 0.1)));
    // Each frame shows for 6 frames of 1/60 s; looked at in the middle of each.
    std::vector<std::string> shown;
    // Three frames in is the middle of f0. The looks then fall on frames 3, 9, 15, 21 and 27,
    // between the changes at 6, 12, 18 and 24, so a small rounding of 0.1 s does not matter.
    harness.advanceFrames(3);
    for (int i = 0; i < 5; ++i) {
        shown.push_back(sprite->getSpriteFrame()->getName());
        harness.advanceFrames(6);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"f0", "f1", "f2", "f0", "f1"}));
}

}  // namespace
}  // namespace engine
