#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

struct SkeletonAnimation {
    std::string name;
    float duration = 0;  // seconds

    bool operator==(const SkeletonAnimation&) const = default;
};

// One picture of a skeleton's atlas and the names of the regions cut from it.
struct AtlasPage {
    std::string picture;  // beside the atlas file: "res/menu/ConCu.png"
    std::vector<std::string> regions;

    bool operator==(const AtlasPage&) const = default;
};

// What the app needs to know of a skeletal animation before it plays it:
// its box, the animations it offers and the pictures it draws from.
struct SkeletonData {
    // The skeleton's box in its own coordinates. The skeleton's origin, the
    // point a skeleton node is placed by, is (0, 0); the box's lower-left
    // corner is bounds.origin.
    Rect bounds;
    std::vector<SkeletonAnimation> animations;  // by name, in byte order
    std::vector<AtlasPage> pages;               // in file order

    // How long the named animation lasts, or none when there is no such
    // animation.
    std::optional<float> animationDuration(std::string_view name) const;

    // Reads a skeleton from its JSON and its atlas text. The box is
    // multiplied by loadScale (times are not). Page pictures are taken
    // relative to the folder of atlasPath. Empty, malformed or truncated JSON,
    // a field of the wrong kind, or an atlas that is missing (empty bytes),
    // has no page, or looks cut short (a region without properties, a last
    // line without its line break) give no skeleton.
    static std::optional<SkeletonData> parse(std::string_view json, std::string_view atlas,
                                             std::string_view atlasPath, float loadScale = 1);

    bool operator==(const SkeletonData&) const = default;
};

}  // namespace engine
