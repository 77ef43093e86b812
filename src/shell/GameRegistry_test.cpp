#include "shell/GameRegistry.h"

#include <gtest/gtest.h>

#include "app/StoredSettings.h"
#include "engine/testing/Harness.h"

namespace tandorel {
namespace {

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
    EXPECT_EQ(chooseRandomGame("WhatTimeGame"), std::nullopt);
}

TEST(ChooseRandomGame, AnExcludedGameThatIsOffLeavesTheOthersAsTheyAre) {
    engine::testing::Harness harness;
    switchOnlyOn({"ColorPairGame", "HangClothGame"});
    harness.queueRandomNumbers({1});
    EXPECT_EQ(chooseRandomGame("QuizGameScene"), "HangClothGame");
}

TEST(ChooseRandomGame, EveryGameOffGivesNone) {
    engine::testing::Harness harness;
    switchOnlyOn({});
    EXPECT_EQ(chooseRandomGame(), std::nullopt);
}

TEST(CreateGameScene, EachBuiltGameGivesASceneHoldingOneLayerOfItsClass) {
    for (std::string_view name : gameSceneNames) {
        engine::testing::Harness harness;
        auto scene = createGameScene(name);
        if (!scene)
            continue;
        ASSERT_EQ(scene->getChildren().size(), 1u) << name;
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

}  // namespace
}  // namespace tandorel
