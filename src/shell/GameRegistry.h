#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Navigation.h"
#include "engine/scene/Node.h"

namespace tandorel {

// The registry also opens the games by name and lists the switched-on ones
// (declared with the other ways out of a scene, in app/Navigation.h).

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

// A random one of switchedOnGames(excluded); none when no game qualifies.
std::optional<std::string> chooseRandomGame(
    std::optional<std::string_view> excluded = std::nullopt);

// Whether createGameScene makes a scene of the named game, answered without
// making one.
bool isGameBuilt(std::string_view name);

}  // namespace tandorel
