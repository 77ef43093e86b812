#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"

namespace tandorel {

// The 21 game scenes the app chooses from, in this order. A name is also the
// key of the game's on/off flag, the stem of its icons on the settings page
// and, for most games, the stem of its instruction voice.
inline constexpr std::array<std::string_view, 21> gameSceneNames{
    "ColorPairGame",       "ColorPatternGame",      "DirtyClothGame",  "FlipFlopsGame",
    "HangClothGame",       "HarvestFruitGameScene", "MatchClothGame",  "MatchNumberGame",
    "ShapeGameScene",      "ShapePuzzleGame",       "WhatTimeGame",    "AlphabetTestScene",
    "CountingGameScene",   "LogicGameScene",        "QuizGameScene",   "HouseGameScene",
    "ProfessionGameScene", "SeasonGameScene",       "Shape2GameScene", "Shape3GameScene",
    "WeatherGameScene",
};

// The switched-on games in the registry's order, other than `excluded` when
// one is given. The excluded game is left out whatever its flag.
std::vector<std::string_view> switchedOnGames(
    std::optional<std::string_view> excluded = std::nullopt);

// A random one of switchedOnGames(excluded); none when no game qualifies.
std::optional<std::string> chooseRandomGame(
    std::optional<std::string_view> excluded = std::nullopt);

// A new scene of the named game; none for a name outside the registry, or of
// a game this build does not have.
engine::RefPtr<engine::Scene> createGameScene(std::string_view name);

// Whether createGameScene makes a scene of the named game, answered without
// making one.
bool isGameBuilt(std::string_view name);

}  // namespace tandorel
