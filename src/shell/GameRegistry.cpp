/*
 * Finds games by name: lists those switched on, picks one at random and creates its scene. The
 * factory table is generated from the game list macro and searched by position in the catalogue,
 * so the two must stay in the same order.
 */
#include "shell/GameRegistry.h"

#include <vector>

#include "app/StoredSettings.h"
#include "engine/base/Random.h"
#include "games/ColorPairGame.h"
#include "games/ColorPatternGame.h"
#include "games/DirtyClothGame.h"
#include "games/FlipFlopsGame.h"
#include "games/HangClothGame.h"
#include "games/HarvestFruitGameScene.h"
#include "games/MatchClothGame.h"
#include "games/MatchNumberGame.h"
#include "games/ShapeGameScene.h"
#include "games/ShapePuzzleGame.h"
#include "games/WhatTimeGame.h"
#include "quizzes/AlphabetTestScene.h"
#include "quizzes/CountingGameScene.h"
#include "quizzes/LogicGameScene.h"
#include "quizzes/QuizGameScene.h"
#include "sorting_games/HouseGameScene.h"
#include "sorting_games/ProfessionGameScene.h"
#include "sorting_games/SeasonGameScene.h"
#include "sorting_games/Shape2GameScene.h"
#include "sorting_games/Shape3GameScene.h"
#include "sorting_games/WeatherGameScene.h"

namespace tandorel {
namespace {

using SceneFactory = engine::RefPtr<engine::Scene> (*)();

// By the catalogue's order.
constexpr SceneFactory kFactories[] = {
#define TANDOREL_GAME_FACTORY(Class, ...) &Class::createScene,
    TANDOREL_GAMES(TANDOREL_GAME_FACTORY)
#undef TANDOREL_GAME_FACTORY
};

// The game's factory; none for a name outside the catalogue.
SceneFactory factoryOf(std::string_view name) {
    for (size_t i = 0; i < kGameCatalogue.size(); ++i) {
        if (kGameCatalogue[i].name == name)
            return kFactories[i];
    }
    return nullptr;
}

}  // namespace

// Keeps the order of gameSceneNames. An empty excluded is unequal to every name and so leaves
// nothing out. The result holds views, not copies, of the names.
std::vector<std::string_view> switchedOnGames(std::optional<std::string_view> excluded) {
    std::vector<std::string_view> candidates;
    for (std::string_view name : gameSceneNames) {
        if (isGameOn(std::string(name)) && name != excluded)
            candidates.push_back(name);
    }
    return candidates;
}

std::optional<std::string> chooseRandomGame(std::optional<std::string_view> excluded) {
    std::vector<std::string_view> candidates = switchedOnGames(excluded);
    // Returning here also keeps the modulo below from dividing by zero, and no random number is
    // used up.
    if (candidates.empty())
        return std::nullopt;
    uint32_t r = engine::random32();
    // With three candidates, a draw of 7 picks index 1.
    return std::string(candidates[r % candidates.size()]);
}

engine::RefPtr<engine::Scene> createGameScene(std::string_view name) {
    // A name outside the catalogue yields a null scene, which the caller must be ready for.
    SceneFactory create = factoryOf(name);
    return create ? create() : nullptr;
}

}  // namespace tandorel
