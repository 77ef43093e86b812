#pragma once

#include <array>
#include <string_view>

#include "engine/base/Color.h"

namespace tandorel {

// A colour the games tint their pictures with, and its spoken name in
// "res/items/color/".
struct GameColor {
    engine::Color3 color;
    std::string_view nameVoice;
};

// The game colours by colour number.
inline constexpr std::array<GameColor, 9> kColorTable{{
    {{150, 40, 140}, "purple.mp3"},
    {{40, 90, 245}, "blue.mp3"},
    {{120, 255, 0}, "green.mp3"},
    {{250, 240, 30}, "yellow.mp3"},
    {{247, 147, 30}, "orange.mp3"},
    {{237, 28, 36}, "red.mp3"},
    {{245, 35, 170}, "pink.mp3"},
    {{135, 135, 135}, "gray.mp3"},
    {{20, 20, 20}, "black.mp3"},
}};

}  // namespace tandorel
