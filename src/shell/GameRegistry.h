#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameCatalogue.h"
#include "app/Navigation.h"
#include "engine/scene/Node.h"

namespace tandorel {

// The registry also opens the games by name and lists the switched-on ones
// (declared with the other ways out of a scene, in app/Navigation.h).

// The names of the games the app chooses from, in the catalogue's order.
inline constexpr auto gameSceneNames = [] {
    std::array<std::string_view, kGameCatalogue.size()> names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = kGameCatalogue[i].name;
    return names;
}();

// A random one of switchedOnGames(excluded); none when no game qualifies.
std::optional<std::string> chooseRandomGame(
    std::optional<std::string_view> excluded = std::nullopt);

}  // namespace tandorel
