#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// Where a part stands at one moment of an animation, against its setup:
// moved by an offset, turned by more degrees (clockwise), scaled by factors.
struct PartKey {
    float time = 0;  // seconds into the animation
    Vec2 offset;
    float rotation = 0;
    Vec2 scale{1, 1};

    bool operator==(const PartKey&) const = default;
};

// The keys of one part in one animation, by time.
struct PartTrack {
    int part = 0;  // index into SkeletonData::parts
    std::vector<PartKey> keys;

    bool operator==(const PartTrack&) const = default;
};

struct SkeletonAnimation {
    std::string name;
    float duration = 0;  // seconds
    std::vector<PartTrack> tracks;

    bool operator==(const SkeletonAnimation&) const = default;
};

// A rectangle of an atlas page picture, in pixels from its top-left corner.
struct AtlasRegion {
    std::string name;
    int page = 0;  // index into SkeletonData::pages
    Rect bounds;

    bool operator==(const AtlasRegion&) const = default;
};

// A picture of the figure: an atlas region drawn with its anchor at a place
// of the skeleton, in the skeleton's units (y up from its origin).
struct SkeletonPart {
    std::string name;
    int region = 0;  // index into SkeletonData::regions
    Vec2 position;
    Size size;
    Vec2 anchor{0.5f, 0.5f};
    float rotation = 0;  // degrees, clockwise

    bool operator==(const SkeletonPart&) const = default;
};

// Where a part is drawn at a moment: its setup moved, turned and scaled by
// the animation's keys at that time.
struct PartPose {
    int part = 0;
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};

    bool operator==(const PartPose&) const = default;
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
    std::vector<AtlasRegion> regions;           // every page's, in file order
    std::vector<SkeletonPart> parts;            // in drawing order

    // How long the named animation lasts, or none when there is no such
    // animation.
    std::optional<float> animationDuration(std::string_view name) const;

    // Every part where the named animation puts it `time` seconds in: each
    // key's values are met at its time, linearly in between, and held before
    // the first key and after the last. A part without keys, or an unknown
    // animation, keeps its setup.
    std::vector<PartPose> pose(std::string_view animation, float time) const;

    // Reads a skeleton from its JSON and its atlas text. The box, the parts'
    // places and sizes and the keys' offsets are multiplied by loadScale
    // (times are not). Page pictures are taken relative to the folder of
    // atlasPath. Empty, malformed or truncated JSON, a field of the wrong kind,
    // a part naming no region of the atlas or two parts of one name, keys of
    // an unknown part or out of time order, or an atlas that is missing
    // (empty bytes), has no page, or looks cut short (a region without
    // properties, a last line without its line break) give no skeleton.
    static std::optional<SkeletonData> parse(std::string_view json, std::string_view atlas,
                                             std::string_view atlasPath, float loadScale = 1);

    bool operator==(const SkeletonData&) const = default;
};

}  // namespace engine
