#pragma once

// Where a scene leads. Declared here, among the services every scene uses,
// and defined by the shell, which knows every scene: the games, the tests and
// the learning scenes leave through these without depending on the menus,
// and the shell's registry is the one place that names every game.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"

namespace tandorel {

// New scenes of the shell, each as its own scene factory makes it.
engine::RefPtr<engine::Scene> createSplashScene();
engine::RefPtr<engine::Scene> createStartMenuScene();
engine::RefPtr<engine::Scene> createLearnMenuScene();
engine::RefPtr<engine::Scene> createTestMenuScene();

// The switched-on games in the registry's order, other than `excluded` when
// one is given. The excluded game is left out whatever its flag.
std::vector<std::string_view> switchedOnGames(
    std::optional<std::string_view> excluded = std::nullopt);

// A new scene of the named game; none for a name outside the registry.
engine::RefPtr<engine::Scene> createGameScene(std::string_view name);

}  // namespace tandorel
