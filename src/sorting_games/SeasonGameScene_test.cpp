/*
 * Runs the season game in a test harness and checks what a player would meet: the sides of the two
 * scenes, the order and gap of their voices, the pictures already placed at the start, and the way
 * in through the registry. Sprites are found by picture name, and the expected spots are written
 * out again here, so a change to the game's table has to be repeated in this file.
 */
#include "sorting_games/SeasonGameScene.h"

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

// Where each picture of each season stands in its scene, in the scene picture's pixels.
const Vec2 kSpots[2][7] = {
    {{264, 426}, {264, 355}, {251, 136}, {93, 683}, {77, 450}, {108, 287}, {57, 257}},
    {{73, 450}, {180, 695}, {314, 538}, {155, 103}, {307, 216}, {309, 453}, {208, 409}},
};
// Same order as kSpots, so one index picks both a season's name and its spots.
const char* const kNames[2] = {"summer", "winter"};

// The predicate accepts sprites only, which makes the downcast of a found node valid; a null
// result stays null.
engine::Sprite* findPicture(const engine::testing::Harness& harness, const std::string& name) {
    return static_cast<engine::Sprite*>(harness.find([&](const engine::Node& n) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(&n);
        return sprite && sprite->getPictureName() == name;
    }));
}

TEST(SeasonGameScene, WinterStandsLeftSummerRightAndWinterIsAnnouncedFirst) {
    engine::testing::Harness harness({1280, 720});
    harness.runScene(SeasonGameScene::createScene());
    engine::Sprite* winter = findPicture(harness, "res/weather/winter.png");
    engine::Sprite* summer = findPicture(harness, "res/weather/summer.png");
    ASSERT_NE(winter, nullptr);
    ASSERT_NE(summer, nullptr);
    EXPECT_LT(winter->getPositionX(), summer->getPositionX());
    harness.advanceSeconds(4.5);
    double winterAt = tandorel::testing::timeOfLastEffect("res/weather/winter.mp3");
    double summerAt = tandorel::testing::timeOfLastEffect("res/weather/summer.mp3");
    ASSERT_GT(winterAt, 0);
    // The signed difference checks order as well as gap: winter has to start about 1.2 seconds
    // before summer.
    EXPECT_NEAR(summerAt - winterAt, 1.2, 0.02);
}

TEST(SeasonGameScene, PreDrawsPicturesOnTheirSpots) {
    // Several seeds vary the random draw; the seed is printed when the child count is wrong.
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        engine::testing::Harness harness({1280, 720});
        harness.setRandomSeed(seed);
        harness.runScene(SeasonGameScene::createScene());
        const engine::Sprite* scenes[2] = {findPicture(harness, "res/weather/summer.png"),
                                           findPicture(harness, "res/weather/winter.png")};
        for (int s = 0; s < 2; ++s) {
            ASSERT_EQ(scenes[s]->getChildrenCount(), 2u) << seed;
            for (const auto& child : scenes[s]->getChildren()) {
                const std::string& name =
                    static_cast<engine::Sprite*>(child.get())->getPictureName();
                const std::string stem = std::string("res/weather/") + kNames[s] + "_";
                ASSERT_EQ(name.rfind(stem, 0), 0u) << name;
                // The number after the stem is the spot's index: "res/weather/summer_3.png" leaves
                // "3.png", and stoi stops at the dot and gives 3.
                int p = std::stoi(name.substr(stem.size()));
                EXPECT_EQ(child->getPosition(), kSpots[s][p]) << name;
            }
        }
    }
}

TEST(SeasonGameScene, TheRegistryOpensIt) {
    engine::testing::Harness harness;
    auto scene = createGameScene("SeasonGameScene");
    ASSERT_NE(scene, nullptr);
    // Checked before front(), which must not be called on an empty list.
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<SeasonGameScene*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
