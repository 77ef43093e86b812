/*
 * Walks the mascot across a simulated 1280 x 720 screen and checks its size, its path and which
 * frame shows as the clock moves on. The times add up through the test, so a wait added early
 * shifts the frames expected later.
 */
#include "quizzes/Mascot.h"

#include <gtest/gtest.h>

#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "games/frame/GameFrame.h"
#include "testing/CardTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;

TEST(Mascot, WalksInFromTheLeftFacingRightAndLoopsItsFramesForEver) {
    engine::testing::Harness harness({1280, 720});
    testing::registerLogicAtlases();
    auto scene = engine::Scene::create();
    auto board = engine::Node::create();
    scene->addChild(board);
    harness.runScene(scene);
    auto& mascot = static_cast<engine::Sprite&>(addMascot(*board, {1280, 720}, {200, 180}));

    EXPECT_EQ(board->getChildByTag(GameFrame::kMascotTag), &mascot);
    EXPECT_EQ(mascot.getLocalZOrder(), 20);
    EXPECT_TRUE(mascot.isFlippedX());
    // 0.4 of the screen tall.
    EXPECT_FLOAT_EQ(mascot.getScale(), 720 * 0.4f / testing::kMascotFrameHeight);
    EXPECT_EQ(mascot.getPosition(), Vec2(-320, 0));
    EXPECT_EQ(mascot.getPictureName(), "halloween_35.png");
    harness.advanceSeconds(0.5);
    EXPECT_GT(mascot.getPositionX(), -320);
    EXPECT_LT(mascot.getPositionX(), 200);
    harness.advanceSeconds(0.5);
    EXPECT_EQ(mascot.getPosition(), Vec2(200, 180));

    // A frame every 0.2 s, round and round: frame 5 after a second, and the
    // same again a 7.2 s cycle later.
    harness.advanceSeconds(0.1);
    // 1.1 s have passed, which is 5.5 frames, so the check falls in the middle of frame 5 and not
    // on a change of frame. After 36 * 0.2 = 7.2 s more the count is 41.5, which is 5.5 again.
    EXPECT_EQ(mascot.getPictureName(), "halloween_5.png");
    harness.advanceSeconds(7.2);
    EXPECT_EQ(mascot.getPictureName(), "halloween_5.png");
    harness.advanceSeconds(0.2);
    EXPECT_EQ(mascot.getPictureName(), "halloween_6.png");
    EXPECT_EQ(mascot.getPosition(), Vec2(200, 180));
}

}  // namespace
}  // namespace tandorel
