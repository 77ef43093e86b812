#include "games/FishSprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/Random.h"
#include "engine/testing/Harness.h"

namespace tandorel {
namespace {

using engine::Vec2;

constexpr uint32_t kSentinel = 123456789;

// A running empty scene on a 1280 x 720 screen, for butterflies to fly in.
class Butterfly : public ::testing::Test {
  protected:
    void SetUp() override {
        harness.runScene(engine::Scene::create());
        harness.advanceFrames(1);
    }

    engine::RefPtr<FishSprite> addFish() {
        auto fish = FishSprite::createFish();
        harness.scene()->addChild(fish);
        return fish;
    }

    engine::testing::Harness harness{{1280, 720}};
};

TEST_F(Butterfly, PointsAroundTheScreenFollowTheirDraws) {
    struct Row {
        const char* name;
        std::vector<uint32_t> draws;
        Vec2 point;
    };
    // x = draw % 2560 - 640, y = draw % 1440 - 360; a point inside is pushed
    // out by half the screen, up or down when the third draw is odd, else sideways.
    const Row rows[] = {
        {"lowest corner", {0, 0}, {-640, -360}},
        {"highest corner", {2559, 1439}, {1919, 1079}},
        {"right of the screen", {2000, 700}, {1360, 340}},
        {"on the left edge", {640, 700}, {0, 340}},
        {"on the top edge", {1000, 1080}, {360, 720}},
        {"inside, low half, odd", {1000, 700, 1}, {360, -20}},
        {"inside, high half, odd", {1000, 1000, 3}, {360, 1000}},
        {"inside, left half, even", {1000, 700, 2}, {-280, 340}},
        {"inside, right half, even", {1600, 700, 4}, {1600, 340}},
        {"inside on the middle line, odd", {1000, 720, 5}, {360, 720}},
        {"wraps the draw", {2560 + 5, 1440 + 5}, {-635, -355}},
    };
    for (const Row& row : rows) {
        std::vector<uint32_t> draws = row.draws;
        draws.push_back(kSentinel);
        harness.queueRandomNumbers(draws);
        EXPECT_EQ(FishSprite::getRandomPositionOutOfBox({1280, 720}), row.point) << row.name;
        EXPECT_EQ(engine::random32(), kSentinel) << row.name << ": draws taken";
    }
}

TEST_F(Butterfly, PointsNeverLieInsideTheScreen) {
    harness.setRandomSeed(3);
    for (int i = 0; i < 5000; ++i) {
        Vec2 p = FishSprite::getRandomPositionOutOfBox({1280, 720});
        const bool inside = p.x > 0 && p.x < 1280 && p.y > 0 && p.y < 720;
        ASSERT_FALSE(inside) << i << ": " << p.x << ", " << p.y;
        ASSERT_TRUE(p.x >= -640 && p.x < 1920 && p.y >= -360 && p.y < 1080) << i;
    }
}

TEST_F(Butterfly, AScreenLessThanAPointAcrossGivesItsCorner) {
    harness.queueRandomNumbers({7, 9, kSentinel});
    EXPECT_EQ(FishSprite::getRandomPositionOutOfBox({0.5f, 0}), Vec2(-0.25f, 0));
    EXPECT_EQ(engine::random32(), kSentinel);
}

TEST_F(Butterfly, FliesFromNearItsStartTowardsItsEndTurningAlongTheLine) {
    auto fish = addFish();
    fish->setContentSize({30, 41});
    harness.queueRandomNumbers({
        0,    0,              // start (-640, -360)
        2559, 1439,           // end (1919, 1079)
        5,    7,    3,        // 5 degrees before the line, 7 after, 3 + 5 seconds
        10,   20,             // bend of the second control point
        300,  50,             // placed 100 right of the start and 150 below it
        30,                   // lift of the second control point
        0,    0,    0, 0,     // the next flight: start and end (-640, -360)
        0,    0,    0, 0, 0,  // straight along its line, 5 seconds, no bend
        399,  0,              // placed 199 right of the start and 200 below it
    });
    fish->addPath();

    const double line = std::atan2(-1439.0, 2559.0) * 180 / 3.141592653589793 - 180;
    EXPECT_EQ(fish->getPosition(), Vec2(-540, -510));
    EXPECT_NEAR(fish->getRotation(), line - 5, 1e-3);

    // Halfway along the cubic from (-540, -510) by (-640, -360) and
    // (644.5, 399.5) to (1919 - 30, 1079 + half of 41).
    harness.advanceSeconds(4.0);
    EXPECT_NEAR(fish->getPositionX(), 170.3125f, 0.5f);
    EXPECT_NEAR(fish->getPositionY(), 88.4375f, 0.5f);
    EXPECT_NEAR(fish->getRotation(), line + 1, 0.05);

    // The next flight starts, from near its own start, as soon as this one ends.
    ASSERT_TRUE(harness.advanceUntil([&] { return fish->getPositionX() < 0; }, 4.1));
    EXPECT_EQ(fish->getPosition(), Vec2(-441, -560));
    EXPECT_EQ(fish->getRotation(), -180);
}

TEST_F(Butterfly, AFlightEndsOnItsEndPointAndTheButterflyThatStartedItFliesOn) {
    auto fish = addFish();
    auto other = engine::Sprite::create();
    other->setContentSize({10, 61});
    harness.scene()->addChild(other);
    harness.queueRandomNumbers({0, 0, 200, 200, 0});
    fish->moveWithParabola(*other, {100, 100}, {500, 800}, 10, 30, 1.0f);
    EXPECT_EQ(other->getPosition(), Vec2(100, 100));
    EXPECT_EQ(other->getRotation(), 10);
    EXPECT_EQ(fish->getNumberOfRunningActions(), 0);

    harness.advanceSeconds(1.1);
    EXPECT_EQ(other->getPosition(), Vec2(470, 830));
    EXPECT_EQ(other->getRotation(), 30);
    EXPECT_EQ(fish->getNumberOfRunningActions(), 1);
}

TEST_F(Butterfly, ACatchSucceedsWhenTheDrawReachesTheGivenNumber) {
    struct Row {
        uint32_t draw;
        int n;
        bool caught;
    };
    const Row rows[] = {{3, 3, true}, {2, 3, false}, {13, 3, true}, {19, 10, false}, {0, 0, true}};
    auto fish = addFish();
    for (const Row& row : rows) {
        harness.queueRandomNumbers({row.draw});
        EXPECT_EQ(fish->randomCatch(row.n), row.caught) << row.draw << " against " << row.n;
    }
}

TEST_F(Butterfly, AButterflyOfAFrameHoldsASpriteShowingIt) {
    auto frame = engine::make<engine::SpriteFrame>("wing.png", nullptr, engine::Rect{0, 0, 12, 8},
                                                   false, Vec2{}, engine::Size{12, 8});
    auto fish = FishSprite::createFish(frame);
    ASSERT_EQ(fish->getChildrenCount(), 1u);
    auto* child = dynamic_cast<engine::Sprite*>(fish->getChildren().front().get());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getSpriteFrame(), frame);
    EXPECT_FALSE(fish->getSpriteFrame());
}

}  // namespace
}  // namespace tandorel
