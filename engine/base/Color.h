#pragma once

#include <cstdint>

namespace engine {

// Red, green and blue bytes. A node's colour multiplies its picture.
struct Color3 {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3&) const = default;
};

// Red, green, blue and alpha bytes.
struct Color4 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4&) const = default;
};

// Colour components as floats; particle systems keep whatever scale they are given.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

inline constexpr Color3 kWhite{255, 255, 255};
inline constexpr Color3 kBlack{0, 0, 0};

}  // namespace engine
