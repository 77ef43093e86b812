/*
 * Checks how a game is chosen at random, how a scene is built from a game's name, and how a
 * running game gives way to the start menu. Random numbers are queued in the harness before a game
 * is asked for, since the choice takes the number modulo the count of candidates. The last test
 * compares counts of live nodes, so it first measures what a settled start menu costs by itself
 * and then expects that same surplus once a game has been left.
 */
#include "shell/GameRegistry.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "app/AdmobHelper.h"
#include "app/StoredSettings.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "shell/StartMenuScene.h"
#include "testing/HostMethods.h"

namespace tandorel {
namespace {

// Writes the switch of every game in the registry, off as well as on, so nothing depends on what
// was stored before. A name in the list that the registry lacks is silently ignored, and an empty
// list switches all games off.
void switchOnlyOn(std::initializer_list<std::string_view> on) {
    for (std::string_view name : gameSceneNames) {
        setGameOn(std::string(name), std::find(on.begin(), on.end(), name) != on.end());
    }
}

TEST(ChooseRandomGame, PicksByTheRandomNumberAmongTheSwitchedOnCandidatesInRegistryOrder) {
    struct Case {
        const char* excluded;  // none when null
        uint32_t random;
        const char* expected;
    };
    const Case cases[] = {
        {"ColorPairGame", 20, "ColorPatternGame"},  // 20 candidates: 20 mod 20 is the first
        {"ColorPairGame", 25, "MatchClothGame"},    // 25 mod 20 is entry 5 of the candidates
        {nullptr, 0, "ColorPairGame"},
        {nullptr, 20, "WeatherGameScene"},
        {nullptr, 21 + 3, "FlipFlopsGame"},
    };
    // No switch is written here, so with nothing excluded all 21 games are candidates: 20 mod 21
    // is the last entry and 24 mod 21 is entry 3.
    for (const Case& c : cases) {
        engine::testing::Harness harness;
        harness.queueRandomNumbers({c.random});
        std::optional<std::string_view> excluded;
        if (c.excluded)
            excluded = c.excluded;
        EXPECT_EQ(chooseRandomGame(excluded), c.expected) << c.random;
    }
}

TEST(ChooseRandomGame, OnlyOneGameOnIsAlwaysChosenAndNeverWhenExcluded) {
    engine::testing::Harness harness;
    switchOnlyOn({"WhatTimeGame"});
    for (uint32_t r : {0u, 1u, 12345u}) {
        harness.queueRandomNumbers({r});
        EXPECT_EQ(chooseRandomGame(), "WhatTimeGame");
        harness.queueRandomNumbers({r});
        EXPECT_EQ(chooseRandomGame("ColorPairGame"), "WhatTimeGame");
    }
    // The exclusion empties the list of candidates, so the answer is none and no random number is
    // queued for it.
    EXPECT_EQ(chooseRandomGame("WhatTimeGame"), std::nullopt);
}

TEST(ChooseRandomGame, AnExcludedGameThatIsOffLeavesTheOthersAsTheyAre) {
    engine::testing::Harness harness;
    switchOnlyOn({"ColorPairGame", "HangClothGame"});
    // Two candidates remain, so 1 mod 2 picks the second. Were the switched-off game still
    // subtracted from the count, 1 mod 1 would pick ColorPairGame.
    harness.queueRandomNumbers({1});
    EXPECT_EQ(chooseRandomGame("QuizGameScene"), "HangClothGame");
}

TEST(ChooseRandomGame, EveryGameOffGivesNone) {
    engine::testing::Harness harness;
    switchOnlyOn({});
    EXPECT_EQ(chooseRandomGame(), std::nullopt);
}

TEST(CreateGameScene, EachGameGivesASceneHoldingOneLayerOfItsClass) {
    for (std::string_view name : gameSceneNames) {
        engine::testing::Harness harness;
        auto scene = createGameScene(name);
        ASSERT_NE(scene, nullptr) << name;
        ASSERT_EQ(scene->getChildren().size(), 1u) << name;
        // The scene owns the layer; typeid on the dereferenced pointer gives the class it was
        // created as, not Node.
        engine::Node* layer = scene->getChildren().front().get();
        EXPECT_NE(dynamic_cast<engine::Layer*>(layer), nullptr) << name;
        // The class's mangled name holds its plain one.
        EXPECT_NE(std::string(typeid(*layer).name()).find(name), std::string::npos) << name;
    }
}

TEST(CreateGameScene, ANameOutsideTheRegistryGivesNone) {
    engine::testing::Harness harness;
    EXPECT_EQ(createGameScene("NoSuchGame"), nullptr);
    EXPECT_EQ(createGameScene(""), nullptr);
}

std::string layerClass(const engine::testing::Harness& harness) {
    const engine::Scene* scene = harness.scene();
    if (scene == nullptr || scene->getChildren().empty())
        return {};
    const engine::Node& layer = *scene->getChildren().front();
    return typeid(layer).name();
}

// How many nodes are alive with only a settled start menu on the screen.
size_t startMenuNodes() {
    engine::testing::Harness harness;
    // Counted after the harness exists, so the difference leaves out any node the harness itself
    // holds.
    const size_t before = engine::Node::liveCount();
    harness.runScene(StartMenuScene::createScene());
    harness.advanceSeconds(2);
    return engine::Node::liveCount() - before;
}

// The game's home button; none once the game has gone.
engine::Node* homeButton(const engine::testing::Harness& harness) {
    return harness.find([](const engine::Node& n) {
        auto* button = dynamic_cast<const engine::Button*>(&n);
        return button && button->getNormalPicture() &&
               button->getNormalPicture()->getPictureName() == "res/btn_home.png";
    });
}

TEST(EveryGame, TheHomeButtonAndTheBackKeyInOneFrameLeaveNoNodeBehind) {
    const size_t menuNodes = startMenuNodes();
    struct Moment {
        const char* name;
        double seconds;  // after the game appears
    };
    // Without their content some games leave for a menu at once: they are
    // tried as they appear only.
    const Moment moments[] = {{"as the game appears", 0}, {"during the round", 2}};
    for (std::string_view name : gameSceneNames) {
        for (const Moment& moment : moments) {
            engine::testing::Harness harness;
            harness.registerHost(HostActivityClassName, testing::kHostMethods);
            writeSetting(settings::kGameStart, true);
            const size_t nodesBefore = engine::Node::liveCount();
            harness.runScene(createGameScene(name));
            harness.advanceSeconds(moment.seconds);
            engine::Node* home = homeButton(harness);
            // A game that has left within two seconds has no home button to press, so that moment
            // is skipped; at 0 seconds the button must be there.
            if (moment.seconds > 0 && home == nullptr)
                continue;
            ASSERT_NE(home, nullptr) << name << " " << moment.name;
            // Both inputs arrive within the same frame, so two ways out are asked for while the
            // game is still on the screen.
            harness.inOneFrame([&] {
                harness.tap(home);
                harness.backKey();
            });
            harness.advanceSeconds(2);
            ASSERT_EQ(layerClass(harness), typeid(StartMenuScene).name())
                << name << " " << moment.name;
            // Only the start menu's own nodes are alive: neither the game nor
            // the second start menu that the back key asked for holds on to any.
            EXPECT_EQ(engine::Node::liveCount(), nodesBefore + menuNodes)
                << name << " " << moment.name;
        }
    }
}

}  // namespace
}  // namespace tandorel
