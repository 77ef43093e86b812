/*
 * Turns the JSON text of a node file into a NodeFileData and samples the timeline it holds. parse
 * builds the JSON tree, then readNode walks the nodes recursively, and readTimeline follows
 * because a track is accepted only when findNode reaches its node in the finished tree. The
 * readers fill a struct owned by their caller and return false at the first bad value; parse then
 * drops everything, so half-filled data does not get out. Sampling relies on what the readers
 * establish, above all that a track's keyframes are sorted and no two share a frame.
 */
#include "engine/assets/NodeFileData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using Json = nlohmann::json;

struct TypeName {
    const char* name;
    NodeType type;
};

// The exact, case-sensitive spellings accepted in a node's "type" field. A spelling without a row
// makes readNode refuse the node, so a new NodeType can be read from a file only once it has a row
// here.
constexpr TypeName kTypeNames[] = {
    {"Node", NodeType::Node},
    {"Sprite", NodeType::Sprite},
    {"Layer", NodeType::Layer},
};

struct PropertyName {
    const char* name;
    TimelineProperty property;
};

constexpr PropertyName kPropertyNames[] = {
    {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
    {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
    {"visible", TimelineProperty::Visible},   {"picture", TimelineProperty::Picture},
};

struct InterpolationName {
    const char* name;
    Interpolation interpolation;
};

constexpr InterpolationName kInterpolationNames[] = {
    {"linear", Interpolation::Linear},
    {"step", Interpolation::Step},
};

// Linear search by exact name over any table whose rows have a name member. The returned pointer
// refers into the constant table, so it stays valid after the searched string is gone; null means
// the name is unknown.
template <class Row, size_t count>
const Row* findRow(const Row (&table)[count], std::string_view name) {
    for (const Row& row : table) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

// Null means the key is absent. A key written with the JSON value null still counts as present, so
// the readers go on to check its kind and refuse it. On a value that is not an object the lookup
// finds nothing, which is why callers check for an object first.
const Json* findField(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Every conversion below answers none for a value of the wrong kind or out
// of range, so that a bad field rejects the file instead of turning into a
// surprising number.
std::optional<float> asFloat(const Json& value) {
    if (!value.is_number())
        return std::nullopt;
    double number = value.get<double>();
    // The range is checked while the number is still a double, because converting a double beyond
    // the float range is undefined. 1e39, for example, fits a double but exceeds the largest
    // float, about 3.4e38.
    if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(number);
}

// Accepts whole numbers only: 1.5 is refused, and so is 1.0, because the parser stores both as
// floating point.
std::optional<int64_t> asInteger(const Json& value, int64_t lowest, int64_t highest) {
    // The parser stores non-negative integers as unsigned, so they are compared in uint64_t before
    // the cast; a value above the int64_t range would otherwise wrap to a negative one. This
    // branch does not look at lowest and casts highest to unsigned, so it relies on lowest being
    // at most zero and highest not being negative, as in both callers here.
    if (value.is_number_unsigned()) {
        uint64_t number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(highest))
            return std::nullopt;
        return static_cast<int64_t>(number);
    }
    if (!value.is_number_integer())
        return std::nullopt;
    int64_t number = value.get<int64_t>();
    if (number < lowest || number > highest)
        return std::nullopt;
    return number;
}

std::optional<int> asInt(const Json& value) {
    std::optional<int64_t> number =
        asInteger(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (!number)
        return std::nullopt;
    return static_cast<int>(*number);
}

std::optional<uint8_t> asByte(const Json& value) {
    std::optional<int64_t> number = asInteger(value, 0, 255);
    if (!number)
        return std::nullopt;
    return static_cast<uint8_t>(*number);
}

std::optional<bool> asBool(const Json& value) {
    if (!value.is_boolean())
        return std::nullopt;
    return value.get<bool>();
}

std::optional<std::string> asString(const Json& value) {
    if (!value.is_string())
        return std::nullopt;
    return value.get<std::string>();
}

std::optional<Vec2> asPoint(const Json& value) {
    if (!value.is_array() || value.size() != 2)
        return std::nullopt;
    std::optional<float> x = asFloat(value[0]);
    std::optional<float> y = asFloat(value[1]);
    if (!x || !y)
        return std::nullopt;
    return Vec2{*x, *y};
}

// Reads the same two-number array as a point and additionally refuses negative sides; zero is
// allowed.
std::optional<Size> asSize(const Json& value) {
    std::optional<Vec2> size = asPoint(value);
    if (!size || size->x < 0 || size->y < 0)
        return std::nullopt;
    return Size{size->x, size->y};
}

std::optional<Color3> asColor(const Json& value) {
    if (!value.is_array() || value.size() != 3)
        return std::nullopt;
    std::optional<uint8_t> r = asByte(value[0]);
    std::optional<uint8_t> g = asByte(value[1]);
    std::optional<uint8_t> b = asByte(value[2]);
    if (!r || !g || !b)
        return std::nullopt;
    return Color3{*r, *g, *b};
}

// A picture names a file or a sprite frame, never both.
std::optional<SpritePicture> asPicture(const Json& object) {
    SpritePicture picture;
    const Json* file = findField(object, "file");
    const Json* frame = findField(object, "spriteFrame");
    if (file && frame)
        return std::nullopt;
    if (file && !file->is_string())
        return std::nullopt;
    if (frame && !frame->is_string())
        return std::nullopt;
    if (file)
        picture.file = file->get<std::string>();
    if (frame)
        picture.spriteFrame = frame->get<std::string>();
    return picture;
}

// Stores the field when it is present and sound; false when it is present
// and not. An absent field leaves out as it was.
template <class T, class Convert>
bool readField(const Json& object, const char* key, T& out, Convert convert) {
    const Json* value = findField(object, key);
    if (!value)
        return true;
    // The conversion goes to a temporary first, so out keeps its earlier value when the field is
    // bad as well as when it is absent. That lets callers put the default in out before the call.
    auto converted = convert(*value);
    if (!converted)
        return false;
    out = *converted;
    return true;
}

bool readNode(const Json& json, int depth, NodeData& node) {
    // The depth test comes before any recursion, so it also bounds the stack used by nested
    // children. The root is depth 1, so a node at depth 64 is read and one at depth 65 fails the
    // whole file.
    if (!json.is_object() || depth > NodeFileData::kMaximumDepth)
        return false;
    std::string typeName = "Node";
    if (!readField(json, "type", typeName, asString))
        return false;
    const TypeName* type = findRow(kTypeNames, typeName);
    if (!type)
        return false;
    node.type = type->type;
    // Sprites stand on their centre, everything else on its lower-left corner.
    if (node.type == NodeType::Sprite)
        node.anchor = {0.5f, 0.5f};

    Vec2 scale{1, 1};
    Size size;
    // The chain stops at the first unsound field, leaving later ones unread; node is then partly
    // filled, which is harmless only because the caller discards it.
    bool fieldsSound =
        readField(json, "name", node.name, asString) && readField(json, "tag", node.tag, asInt) &&
        readField(json, "position", node.position, asPoint) &&
        readField(json, "anchor", node.anchor, asPoint) &&
        readField(json, "scale", scale, asPoint) &&
        readField(json, "rotation", node.rotation, asFloat) &&
        readField(json, "size", size, asSize) && readField(json, "z", node.localZ, asInt) &&
        readField(json, "visible", node.visible, asBool) &&
        readField(json, "opacity", node.opacity, asByte) &&
        readField(json, "color", node.color, asColor);
    if (!fieldsSound)
        return false;
    node.scaleX = scale.x;
    node.scaleY = scale.y;
    // readField succeeds for an absent size too, so presence has to be asked separately. Without
    // this test a node with no "size" would get an explicit default Size instead of none.
    if (json.contains("size"))
        node.contentSize = size;

    std::optional<SpritePicture> picture = asPicture(json);
    if (!picture)
        return false;
    // Only sprites may carry a picture; a "file" or "spriteFrame" on another type fails the file
    // instead of being ignored.
    if (node.type != NodeType::Sprite && *picture != SpritePicture{})
        return false;
    node.picture = *picture;

    const Json* children = findField(json, "children");
    if (!children)
        return true;
    if (!children->is_array())
        return false;
    // Sized once up front, so each recursive call fills its child in place and the references stay
    // valid throughout the loop.
    node.children.resize(children->size());
    for (size_t i = 0; i < children->size(); ++i) {
        if (!readNode((*children)[i], depth + 1, node.children[i]))
            return false;
    }
    return true;
}

// Takes one name off the front of the path per round and steps to the first child with that name:
// "a/b" looks for "a" under the root, then "b" under that. An empty path gives the root, whose own
// name is not consulted. When siblings share a name, the later ones cannot be reached by path. The
// result points into the tree under root.
const NodeData* findNode(const NodeData& root, std::string_view path) {
    const NodeData* node = &root;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        // Without a slash, substr(0, npos) above has taken the whole rest as the name, so the path
        // becomes empty and this is the last round.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        auto child = std::find_if(node->children.begin(), node->children.end(),
                                  [&](const NodeData& c) { return c.name == name; });
        if (child == node->children.end())
            return nullptr;
        node = &*child;
    }
    return node;
}

// The property decides which alternative of the variant is stored. interpolate and the users of a
// sample depend on that pairing, so a new property needs its case here.
std::optional<TimelineValue> asValue(const Json& value, TimelineProperty property) {
    switch (property) {
        case TimelineProperty::Position:
        case TimelineProperty::Scale:
            if (auto point = asPoint(value))
                return *point;
            return std::nullopt;
        case TimelineProperty::Rotation:
            if (auto number = asFloat(value))
                return *number;
            return std::nullopt;
        case TimelineProperty::Opacity:
            // Opacity is kept as a float, unlike the byte in NodeData, so that values between two
            // keyframes can be fractions. The range is still that of a byte.
            if (auto number = asFloat(value); number && *number >= 0 && *number <= 255) {
                return *number;
            }
            return std::nullopt;
        case TimelineProperty::Visible:
            if (auto flag = asBool(value))
                return *flag;
            return std::nullopt;
        case TimelineProperty::Picture:
            // asPicture looks keys up without checking the kind, so a plain string such as
            // "star.png" would otherwise pass as an empty picture.
            if (!value.is_object())
                return std::nullopt;
            if (auto picture = asPicture(value))
                return *picture;
            return std::nullopt;
    }
    return std::nullopt;
}

bool readKeyframe(const Json& json, TimelineProperty property, Keyframe& keyframe) {
    if (!json.is_object())
        return false;
    const Json* frame = findField(json, "frame");
    const Json* value = findField(json, "value");
    if (!frame || !value)
        return false;
    std::optional<float> frameNumber = asFloat(*frame);
    if (!frameNumber || *frameNumber < 0)
        return false;
    keyframe.frame = *frameNumber;
    std::optional<TimelineValue> converted = asValue(*value, property);
    if (!converted)
        return false;
    keyframe.value = *converted;
    std::string interpolation = "linear";
    if (!readField(json, "interpolation", interpolation, asString))
        return false;
    const InterpolationName* row = findRow(kInterpolationNames, interpolation);
    if (!row)
        return false;
    keyframe.interpolation = row->interpolation;
    return true;
}

// A track must have its node, property and at least one keyframe; none of them has a default. root
// must already be fully read, because the path is resolved against it.
bool readTrack(const Json& json, const NodeData& root, TimelineTrack& track) {
    if (!json.is_object())
        return false;
    const Json* node = findField(json, "node");
    const Json* property = findField(json, "property");
    const Json* keyframes = findField(json, "keyframes");
    if (!node || !node->is_string() || !property || !property->is_string())
        return false;
    if (!keyframes || !keyframes->is_array() || keyframes->empty())
        return false;
    track.nodePath = node->get<std::string>();
    if (!findNode(root, track.nodePath))
        return false;
    const PropertyName* row = findRow(kPropertyNames, property->get<std::string>());
    if (!row)
        return false;
    // Set before the keyframes are read, since it selects how each of their values is converted.
    track.property = row->property;

    track.keyframes.resize(keyframes->size());
    for (size_t i = 0; i < keyframes->size(); ++i) {
        if (!readKeyframe((*keyframes)[i], track.property, track.keyframes[i]))
            return false;
    }
    auto byFrame = [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; };
    // valueAt searches by bisection and so needs this order, while the file may list keyframes in
    // any order. Sorting also brings equal frames next to each other, which the duplicate check
    // below depends on. Refusing duplicates keeps the divisor in valueAt above zero.
    std::stable_sort(track.keyframes.begin(), track.keyframes.end(), byFrame);
    auto sameFrame = [](const Keyframe& a, const Keyframe& b) { return a.frame == b.frame; };
    return std::adjacent_find(track.keyframes.begin(), track.keyframes.end(), sameFrame) ==
           track.keyframes.end();
}

bool readTimeline(const Json& json, const NodeData& root, TimelineData& timeline) {
    if (!json.is_object())
        return false;
    // The range test runs for an absent field as well, where it sees the default from
    // TimelineData; those defaults, 60 and 0, pass.
    if (!readField(json, "frameRate", timeline.frameRate, asFloat) || timeline.frameRate <= 0) {
        return false;
    }
    if (!readField(json, "duration", timeline.duration, asFloat) || timeline.duration < 0) {
        return false;
    }
    const Json* tracks = findField(json, "tracks");
    if (!tracks)
        return true;
    if (!tracks->is_array())
        return false;
    timeline.tracks.resize(tracks->size());
    for (size_t i = 0; i < tracks->size(); ++i) {
        TimelineTrack& track = timeline.tracks[i];
        if (!readTrack((*tracks)[i], root, track))
            return false;
        // Compares the track with those already read. Two tracks for the same path and property
        // would leave it to their order which one sample finds.
        for (size_t j = 0; j < i; ++j) {
            const TimelineTrack& other = timeline.tracks[j];
            if (other.nodePath == track.nodePath && other.property == track.property)
                return false;
        }
    }
    return true;
}

// Blends points and numbers; amount 0 gives from and amount 1 gives to. Flags and pictures have
// nothing in between, so they fall through and hold from even when their keyframe says linear.
TimelineValue interpolate(const TimelineValue& from, const TimelineValue& to, float amount) {
    if (const Vec2* a = std::get_if<Vec2>(&from)) {
        if (const Vec2* b = std::get_if<Vec2>(&to))
            return *a + (*b - *a) * amount;
    }
    if (const float* a = std::get_if<float>(&from)) {
        if (const float* b = std::get_if<float>(&to))
            return *a + (*b - *a) * amount;
    }
    return from;
}

}  // namespace

TimelineValue TimelineTrack::valueAt(float frame) const {
    if (keyframes.empty())
        return {};
    // Written so that a frame that is not a number shows the first keyframe.
    if (!(frame > keyframes.front().frame))
        return keyframes.front().value;
    if (frame >= keyframes.back().frame)
        return keyframes.back().value;
    // Finds the first keyframe strictly after frame. The two early returns above leave only frames
    // strictly between the first and the last, so next is neither begin nor end and next - 1
    // exists. With keyframes at 0 and 60, frame 30 gives next = 60, before = 0 and an amount of
    // 0.5.
    auto next = std::upper_bound(keyframes.begin(), keyframes.end(), frame,
                                 [](float f, const Keyframe& k) { return f < k.frame; });
    const Keyframe& before = *(next - 1);
    if (before.interpolation == Interpolation::Step)
        return before.value;
    float amount = (frame - before.frame) / (next->frame - before.frame);
    return interpolate(before.value, next->value, amount);
}

std::optional<TimelineValue> TimelineData::sample(std::string_view nodePath,
                                                  TimelineProperty property, float frame) const {
    for (const TimelineTrack& track : tracks) {
        // Paths are compared as text, without consulting the node tree, so the caller must spell
        // the path as the track does.
        if (track.nodePath == nodePath && track.property == property)
            return track.valueAt(frame);
    }
    return std::nullopt;
}

float TimelineData::frameAtTime(double seconds, float startFrame, float speed, bool loop) const {
    // seconds is a double, so the product is computed in double and long playing times keep their
    // precision until the final cast.
    double frame = startFrame + seconds * frameRate * speed;
    if (!std::isfinite(frame) || !(duration > 0))
        return 0;
    if (!loop)
        return static_cast<float>(std::clamp(frame, 0.0, static_cast<double>(duration)));
    // fmod keeps the sign of the frame, so backwards play needs the shift below. At frame -30 of a
    // 120-frame timeline the remainder is -30, and adding the length gives 90.
    double wrapped = std::fmod(frame, static_cast<double>(duration));
    if (wrapped < 0)
        wrapped += duration;
    // A remainder just short of the length can round up to it.
    float result = static_cast<float>(wrapped);
    return result < duration ? result : std::nextafter(duration, 0.0f);
}

std::optional<NodeFileData> NodeFileData::parse(std::string_view bytes) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next line tests.
    Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded() || !json.is_object())
        return std::nullopt;
    const Json* root = findField(json, "root");
    if (!root)
        return std::nullopt;
    NodeFileData data;
    if (!readNode(*root, 1, data.root))
        return std::nullopt;
    const Json* timeline = findField(json, "timeline");
    if (timeline && !readTimeline(*timeline, data.root, data.timeline))
        return std::nullopt;
    return data;
}

}  // namespace engine
