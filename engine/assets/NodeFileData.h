#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

enum class NodeType { Node, Sprite, Layer };

// What a sprite shows: a picture file found through the search path, or a
// frame of the sprite-frame cache. At most one of the two is set.
struct SpritePicture {
    std::string file;
    std::string spriteFrame;

    bool operator==(const SpritePicture&) const = default;
};

// One node of an editor node file, as written; nothing here is a live node.
struct NodeData {
    NodeType type = NodeType::Node;
    std::string name;
    int tag = -1;
    Vec2 position;
    Vec2 anchor;  // a sprite's is (0.5, 0.5) unless the file says otherwise
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0;               // degrees, clockwise
    std::optional<Size> contentSize;  // none: the size the node is born with
    int localZ = 0;
    bool visible = true;
    uint8_t opacity = 255;
    Color3 color = kWhite;
    SpritePicture picture;  // sprites only
    std::vector<NodeData> children;

    bool operator==(const NodeData&) const = default;
};

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible, Picture };

enum class Interpolation { Linear, Step };

// Position and scale are points, rotation and opacity numbers, visible a
// flag, and the picture a sprite picture.
using TimelineValue = std::variant<Vec2, float, bool, SpritePicture>;

struct Keyframe {
    float frame = 0;
    TimelineValue value;
    // How the value goes on to the next keyframe. Visible and picture always
    // step.
    Interpolation interpolation = Interpolation::Linear;

    bool operator==(const Keyframe&) const = default;
};

// The keyframes of one property of one node, in increasing frame order. The
// node is addressed by its path: the names from the root down, joined by "/"
// ("bg_scene_1/star"); the root itself is "".
struct TimelineTrack {
    std::string nodePath;
    TimelineProperty property = TimelineProperty::Position;
    std::vector<Keyframe> keyframes;  // never empty, no two at one frame

    // The value at a frame, fractions allowed: the first keyframe's value
    // before it, the last one's after it, and in between as the earlier
    // keyframe's interpolation says.
    TimelineValue valueAt(float frame) const;

    bool operator==(const TimelineTrack&) const = default;
};

// The animation of a node file, measured in frames.
struct TimelineData {
    float frameRate = 60;               // frames per second
    float duration = 0;                 // length in frames
    std::vector<TimelineTrack> tracks;  // at most one per node and property

    // The value the node's property has at a frame, or none when the
    // timeline does not animate it.
    std::optional<TimelineValue> sample(std::string_view nodePath, TimelineProperty property,
                                        float frame) const;

    // The frame shown `seconds` after playing started from startFrame at the
    // given speed: startFrame + seconds * frameRate * speed. Looping wraps
    // into [0, duration); otherwise it stops at the last frame (or at 0 when
    // played backwards). A timeline without length always shows frame 0.
    float frameAtTime(double seconds, float startFrame, float speed, bool loop) const;

    bool operator==(const TimelineData&) const = default;
};

// An editor node file: a tree of nodes and its timeline.
struct NodeFileData {
    NodeData root;
    TimelineData timeline;  // empty when the file has none

    // Reads the JSON content of a node file. Empty, malformed or truncated
    // bytes, a known field of the wrong kind or out of range, nodes nested
    // deeper than kMaximumDepth, or a track for a node the tree lacks give
    // no data.
    static std::optional<NodeFileData> parse(std::string_view bytes);

    static constexpr int kMaximumDepth = 64;

    bool operator==(const NodeFileData&) const = default;
};

}  // namespace engine
