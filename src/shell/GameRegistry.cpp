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
#include "sorting_games/HouseGameScene.h"
#include "sorting_games/ProfessionGameScene.h"
#include "sorting_games/SeasonGameScene.h"
#include "sorting_games/Shape2GameScene.h"
#include "sorting_games/Shape3GameScene.h"
#include "sorting_games/WeatherGameScene.h"
#include "quizzes/AlphabetTestScene.h"
#include "quizzes/CountingGameScene.h"
#include "quizzes/LogicGameScene.h"
#include "quizzes/QuizGameScene.h"

namespace tandorel {
namespace {

using SceneFactory = engine::RefPtr<engine::Scene> (*)();

struct GameEntry {
    std::string_view name;
    SceneFactory create;  // none while the game is not part of the build
};

constexpr GameEntry kGames[] = {
    {"ColorPairGame", &ColorPairGame::createScene},
    {"ColorPatternGame", &ColorPatternGame::createScene},
    {"DirtyClothGame", &DirtyClothGame::createScene},
    {"FlipFlopsGame", &FlipFlopsGame::createScene},
    {"HangClothGame", &HangClothGame::createScene},
    {"HarvestFruitGameScene", &HarvestFruitGameScene::createScene},
    {"MatchClothGame", &MatchClothGame::createScene},
    {"MatchNumberGame", &MatchNumberGame::createScene},
    {"ShapeGameScene", &ShapeGameScene::createScene},
    {"ShapePuzzleGame", &ShapePuzzleGame::createScene},
    {"WhatTimeGame", &WhatTimeGame::createScene},
    {"AlphabetTestScene", &AlphabetTestScene::createScene},
    {"CountingGameScene", &CountingGameScene::createScene},
    {"LogicGameScene", &LogicGameScene::createScene},
    {"QuizGameScene", &QuizGameScene::createScene},
    {"HouseGameScene", &HouseGameScene::createScene},
    {"ProfessionGameScene", &ProfessionGameScene::createScene},
    {"SeasonGameScene", &SeasonGameScene::createScene},
    {"Shape2GameScene", &Shape2GameScene::createScene},
    {"Shape3GameScene", &Shape3GameScene::createScene},
    {"WeatherGameScene", &WeatherGameScene::createScene},
};

constexpr bool sameOrderAsTheRegistry() {
    if (std::size(kGames) != gameSceneNames.size())
        return false;
    for (size_t i = 0; i < gameSceneNames.size(); ++i) {
        if (kGames[i].name != gameSceneNames[i])
            return false;
    }
    return true;
}
static_assert(sameOrderAsTheRegistry());

// The game's factory; none for a name outside the registry or a game not built.
SceneFactory factoryOf(std::string_view name) {
    for (const GameEntry& entry : kGames) {
        if (entry.name == name)
            return entry.create;
    }
    return nullptr;
}

}  // namespace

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
    if (candidates.empty())
        return std::nullopt;
    uint32_t r = engine::random32();
    return std::string(candidates[r % candidates.size()]);
}

engine::RefPtr<engine::Scene> createGameScene(std::string_view name) {
    SceneFactory create = factoryOf(name);
    return create ? create() : nullptr;
}

bool isGameBuilt(std::string_view name) {
    return factoryOf(name) != nullptr;
}

}  // namespace tandorel
