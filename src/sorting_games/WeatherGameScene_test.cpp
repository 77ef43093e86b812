/*
 * Runs the weather game in a test harness and checks its layout, the order of its announcements,
 * its pre-drawn pictures and its entry in the registry. Pictures are looked up by file name, so
 * the tests read the node tree rather than the game's members. The spots are written out again
 * here, so a number changed by mistake in the game's table makes a test fail.
 */
#include "sorting_games/WeatherGameScene.h"

#include <gtest/gtest.h>

#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "shell/GameRegistry.h"
#include "testing/GameTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;

// Where each picture of each time of day stands in its scene, in the scene picture's pixels.
const Vec2 kSpots[2][7] = {
    {{195, 247}, {92, 568}, {185, 526}, {147, 109}, {100, 291}, {95, 427}, {213, 393}},
    {{67, 543}, {104, 424}, {223, 543}, {113, 275}, {156, 105}, {243, 419}, {256, 291}},
};
const char* const kNames[2] = {"night", "day"};

// The predicate accepts nothing but sprites, which is what makes the downcast of the found node
// valid.
engine::Sprite* findPicture(const engine::testing::Harness& harness, const std::string& name) {
    return static_cast<engine::Sprite*>(harness.find([&](const engine::Node& n) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(&n);
        return sprite && sprite->getPictureName() == name;
    }));
}

TEST(WeatherGameScene, DayStandsLeftNightRightAndNightIsAnnouncedFirst) {
    engine::testing::Harness harness({1280, 720});
    harness.runScene(WeatherGameScene::createScene());
    engine::Sprite* day = findPicture(harness, "res/weather/bg_day.png");
    engine::Sprite* night = findPicture(harness, "res/weather/bg_night.png");
    ASSERT_NE(day, nullptr);
    ASSERT_NE(night, nullptr);
    EXPECT_LT(day->getPositionX(), night->getPositionX());
    harness.advanceSeconds(4.5);
    double nightAt = tandorel::testing::timeOfLastEffect("res/weather/night.mp3");
    double dayAt = tandorel::testing::timeOfLastEffect("res/weather/day.mp3");
    ASSERT_GT(nightAt, 0);
    // The difference is signed: were day announced first, it would be about -1.2 and fail.
    EXPECT_NEAR(dayAt - nightAt, 1.2, 0.02);
}

TEST(WeatherGameScene, PreDrawsPicturesOnTheirSpots) {
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        engine::testing::Harness harness({1280, 720});
        // The round is dealt while the scene is created, so the seed has to be set before that.
        harness.setRandomSeed(seed);
        harness.runScene(WeatherGameScene::createScene());
        const engine::Sprite* scenes[2] = {findPicture(harness, "res/weather/bg_night.png"),
                                           findPicture(harness, "res/weather/bg_day.png")};
        for (int s = 0; s < 2; ++s) {
            ASSERT_EQ(scenes[s]->getChildrenCount(), 2u) << seed;
            for (const auto& child : scenes[s]->getChildren()) {
                const std::string& name =
                    static_cast<engine::Sprite*>(child.get())->getPictureName();
                // For night the stem is "res/weather/night_". With "res/weather/night_3.png" the
                // rest is "3.png", and stoi stops at the dot and gives 3, the row's index in
                // kSpots. The prefix is checked first because substr would otherwise cut the wrong
                // part.
                const std::string stem = std::string("res/weather/") + kNames[s] + "_";
                ASSERT_EQ(name.rfind(stem, 0), 0u) << name;
                int p = std::stoi(name.substr(stem.size()));
                EXPECT_EQ(child->getPosition(), kSpots[s][p]) << name;
            }
        }
    }
}

TEST(WeatherGameScene, TheRegistryOpensIt) {
    engine::testing::Harness harness;
    auto scene = createGameScene("WeatherGameScene");
    ASSERT_NE(scene, nullptr);
    // front() on an empty list is undefined, so the test has to stop here if the scene has no
    // child.
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<WeatherGameScene*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
