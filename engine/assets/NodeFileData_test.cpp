/*
 * Checks parsing and timeline sampling from two kinds of input. The learn_scene.csb fixture stands
 * for a complete file and feeds the tests of the tree, the samples and the playing time, while
 * short inline JSON isolates a single rule each. Most tests are tables whose loop prints the row
 * on failure, so a new case is usually just a new row. Expected fixture values are written out
 * here, so changing the fixture means changing them as well.
 */
#include "engine/assets/NodeFileData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/testing/FormatFixture.h"

namespace engine {
namespace {

NodeFileData learnScene() {
    std::optional<NodeFileData> data = NodeFileData::parse(formatFixture("learn_scene.csb"));
    // EXPECT is used because ASSERT can return only from a void function. If parsing fails, the
    // test is marked as failed and goes on with an empty NodeFileData.
    EXPECT_TRUE(data.has_value());
    return data.value_or(NodeFileData{});
}

// Interpolated numbers may differ from the written ones in the last bits.
bool closeTo(const TimelineValue& value, const TimelineValue& expected) {
    constexpr float kTolerance = 1e-4f;
    // Comparing the alternatives first makes the std::get calls below sound, since they throw when
    // expected holds another type. It also means a number never matches a flag.
    if (value.index() != expected.index())
        return false;
    if (const Vec2* point = std::get_if<Vec2>(&value)) {
        return (*point - std::get<Vec2>(expected)).length() < kTolerance;
    }
    if (const float* number = std::get_if<float>(&value)) {
        return std::fabs(*number - std::get<float>(expected)) < kTolerance;
    }
    // Only flags and pictures get here. They are not blended, so they must match exactly.
    return value == expected;
}

TEST(NodeFileData, ReadsThePagesOfTheLearnMenu) {
    NodeFileData data = learnScene();
    const NodeData& root = data.root;
    EXPECT_EQ(root.type, NodeType::Node);
    EXPECT_EQ(root.name, "carousel");
    EXPECT_EQ(root.contentSize, (Size{2400, 800}));
    // ASSERT stops the test here, because the lines below index children 0 to 3.
    ASSERT_EQ(root.children.size(), 4u);
    for (int page = 0; page < 3; ++page) {
        const NodeData& node = root.children[page];
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(node.type, NodeType::Sprite);
        EXPECT_EQ(node.name, "bg_scene_" + std::to_string(page));
        EXPECT_EQ(node.tag, 100 + page);
        EXPECT_EQ(node.picture.file, "res/learn/scene_" + std::to_string(page) + ".png");
        // The pages stand 800 apart, with centres at x = 400, 1200 and 2000.
        EXPECT_EQ(node.position, (Vec2{400.0f + 800 * page, 420}));
        EXPECT_EQ(node.anchor, (Vec2{0.5f, 0.5f}));
    }
    EXPECT_EQ(root.children[0].contentSize, (Size{600, 700}));
    // A sprite without a written size must report none, not a zero size, so that the two cases can
    // be told apart.
    EXPECT_EQ(root.children[2].contentSize, std::nullopt);
    EXPECT_EQ(root.children[1].scaleX, 0.9f);
    EXPECT_EQ(root.children[1].scaleY, 0.9f);
    EXPECT_EQ(root.children[1].localZ, 1);

    const NodeData& star = root.children[1].children.at(0);
    EXPECT_EQ(star.picture, (SpritePicture{"", "star.png"}));
    // Only a sprite may hold a picture, so the star is one, and its anchor differs from the (0.5,
    // 0.5) sprites start with. This shows that the file's anchor wins over the type's default.
    EXPECT_EQ(star.anchor, (Vec2{0.5f, 0}));
    EXPECT_EQ(star.rotation, 15);
    EXPECT_EQ(star.opacity, 200);
    EXPECT_EQ(star.color, (Color3{255, 230, 120}));

    const NodeData& shade = root.children[3];
    EXPECT_EQ(shade.type, NodeType::Layer);
    EXPECT_EQ(shade.anchor, Vec2{});
    EXPECT_FALSE(shade.visible);
    EXPECT_EQ(shade.opacity, 0);
}

TEST(NodeFileData, AbsentFieldsTakeTheDefaultsOfTheirType) {
    std::optional<NodeFileData> plain = NodeFileData::parse(R"({"root": {}})");
    ASSERT_TRUE(plain.has_value());
    // Ties the reader to the member initialisers in the header: if either side changes a default
    // for a plain node, this comparison fails.
    EXPECT_EQ(*plain, NodeFileData{});
    EXPECT_EQ(plain->root.tag, -1);

    std::optional<NodeFileData> sprite = NodeFileData::parse(R"({"root": {"type": "Sprite"}})");
    ASSERT_TRUE(sprite.has_value());
    EXPECT_EQ(sprite->root.anchor, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->root.picture, SpritePicture{});
}

TEST(NodeFileData, SamplesTheTimelineAtAnyFrame) {
    struct Row {
        const char* name;
        const char* node;
        TimelineProperty property;
        float frame;
        TimelineValue expected;
    };
    // Each expected value must hold the same alternative as the sample, hence 64.0f for opacity
    // and not a byte. The star's rise from 650 to 690 over 60 frames gives 670 at frame 30. Its
    // rotation starts at 15 and gains 3 degrees a frame, giving 16.5 at 0.5 and 195 at 60.
    const Row rows[] = {
        {"first keyframe", "bg_scene_1/star", TimelineProperty::Position, 0, Vec2{300, 650}},
        {"halfway up", "bg_scene_1/star", TimelineProperty::Position, 30, Vec2{300, 670}},
        {"top", "bg_scene_1/star", TimelineProperty::Position, 60, Vec2{300, 690}},
        {"on the way down", "bg_scene_1/star", TimelineProperty::Position, 105, Vec2{300, 660}},
        {"before the first", "bg_scene_1/star", TimelineProperty::Position, -5, Vec2{300, 650}},
        {"after the last", "bg_scene_1/star", TimelineProperty::Position, 500, Vec2{300, 650}},
        {"half a turn", "bg_scene_1/star", TimelineProperty::Rotation, 60, 195.0f},
        {"a fraction of a frame", "bg_scene_1/star", TimelineProperty::Rotation, 0.5f, 16.5f},
        {"picture just before its change", "bg_scene_1/star", TimelineProperty::Picture, 59.9f,
         SpritePicture{"", "star.png"}},
        {"picture at its change", "bg_scene_1/star", TimelineProperty::Picture, 60,
         SpritePicture{"", "star_shine.png"}},
        {"step holds", "bg_scene_0", TimelineProperty::Scale, 89, Vec2{1, 1}},
        {"step ends on its next keyframe", "bg_scene_0", TimelineProperty::Scale, 90,
         Vec2{1.1f, 1.1f}},
        {"hidden until shown", "shade", TimelineProperty::Visible, 99.5f, false},
        {"shown", "shade", TimelineProperty::Visible, 100, true},
        {"fading in", "shade", TimelineProperty::Opacity, 110, 64.0f},
        {"clear before its first keyframe", "shade", TimelineProperty::Opacity, 50, 0.0f},
    };
    NodeFileData data = learnScene();
    for (const Row& row : rows) {
        std::optional<TimelineValue> value =
            data.timeline.sample(row.node, row.property, row.frame);
        ASSERT_TRUE(value.has_value()) << row.name;
        EXPECT_TRUE(closeTo(*value, row.expected)) << row.name;
    }
}

// Three different misses: a node with no track for the property, a node animated only in other
// properties, and an existing child named without its parent.
TEST(NodeFileData, APropertyWithoutTrackHasNoSample) {
    NodeFileData data = learnScene();
    EXPECT_FALSE(data.timeline.sample("bg_scene_2", TimelineProperty::Position, 0).has_value());
    EXPECT_FALSE(data.timeline.sample("bg_scene_1/star", TimelineProperty::Scale, 0).has_value());
    EXPECT_FALSE(data.timeline.sample("star", TimelineProperty::Position, 0).has_value())
        << "a child is addressed by its whole path";
}

// Without sorting, the first stored keyframe would be the one at 60, and frame 30, not being after
// it, would give 90. Sorted, it lies halfway between 0 and 90.
TEST(NodeFileData, KeyframesWrittenOutOfOrderAreSorted) {
    std::optional<NodeFileData> data = NodeFileData::parse(R"({"root": {},
        "timeline": {"duration": 60, "tracks": [{"node": "", "property": "rotation",
        "keyframes": [{"frame": 60, "value": 90}, {"frame": 0, "value": 0}]}]}})");
    ASSERT_TRUE(data.has_value());
    std::optional<TimelineValue> halfway =
        data->timeline.sample("", TimelineProperty::Rotation, 30);
    EXPECT_TRUE(halfway && closeTo(*halfway, 45.0f));
}

TEST(NodeFileData, MapsPlayingTimeToFrames) {
    struct Row {
        const char* name;
        double seconds;
        float startFrame;
        float speed;
        bool loop;
        float expected;
    };
    // The fixture: 60 frames a second, 120 frames long.
    const Row rows[] = {
        {"one second at speed 0.7", 1.0, 0, 0.7f, true, 42},
        {"looping past the end wraps", 3.0, 0, 0.7f, true, 6},
        {"without looping it stops at the last frame", 3.0, 0, 0.7f, false, 120},
        {"from a later frame", 0.5, 10, 1, true, 40},
        {"a whole cycle is frame 0 again", 2.0, 0, 1, true, 0},
        {"backwards without looping stops at 0", 1.0, 0, -1, false, 0},
        {"backwards looping wraps from the end", 0.5, 0, -1, true, 90},
    };
    TimelineData timeline = learnScene().timeline;
    for (const Row& row : rows) {
        // The tolerance is needed because 0.7f is not exactly 0.7, so the products are slightly
        // off the whole frames.
        EXPECT_NEAR(timeline.frameAtTime(row.seconds, row.startFrame, row.speed, row.loop),
                    row.expected, 1e-3)
            << row.name;
    }
    EXPECT_EQ(TimelineData{}.frameAtTime(5, 3, 1, true), 0) << "no length";
    // As a double this frame is just under 120, but the nearest float is 120 itself. It checks
    // that the result is then moved down to the next smaller float, because a looping frame must
    // not equal the length.
    float beforeTheEnd = timeline.frameAtTime(2.0 - 1e-12, 0, 1, true);
    EXPECT_LT(beforeTheEnd, 120) << "a looping frame stays below the length";
}

// Each row is well-formed JSON with one thing wrong, so a row that parses points at the check that
// let it through. New rows should keep to that, since a second mistake would hide whether the
// first is still caught.
TEST(NodeFileData, RejectsAFieldOfTheWrongKindOrOutOfRange) {
    // Some rows sit just past a limit: opacity 256 exceeds a byte, tag 3000000000 exceeds the int
    // maximum of 2147483647, and 1e39 fits a double but not a float. Near the end, two keyframes
    // share frame 4, and two tracks animate the same property of the root at different frames.
    const char* rows[] = {
        R"({"root": {"type": "Button"}})",
        R"({"root": {"type": 1}})",
        R"({"root": {"name": 3}})",
        R"({"root": {"tag": 1.5}})",
        R"({"root": {"tag": 3000000000}})",
        R"({"root": {"position": [1]}})",
        R"({"root": {"position": "1, 2"}})",
        R"({"root": {"position": [1, 1e39]}})",
        R"({"root": {"anchor": [0, "a"]}})",
        R"({"root": {"scale": 2}})",
        R"({"root": {"rotation": "15"}})",
        R"({"root": {"size": [-1, 2]}})",
        R"({"root": {"z": true}})",
        R"({"root": {"visible": 1}})",
        R"({"root": {"opacity": 256}})",
        R"({"root": {"opacity": -1}})",
        R"({"root": {"color": [255, 255]}})",
        R"({"root": {"color": [0, 0, 300]}})",
        R"({"root": {"file": "a.png"}})",
        R"({"root": {"type": "Sprite", "file": "a.png", "spriteFrame": "a.png"}})",
        R"({"root": {"type": "Sprite", "spriteFrame": 5}})",
        R"({"root": {"children": {}}})",
        R"({"root": {"children": [1]}})",
        R"({"root": {}, "timeline": []})",
        R"({"root": {}, "timeline": {"frameRate": 0}})",
        R"({"root": {}, "timeline": {"frameRate": "60"}})",
        R"({"root": {}, "timeline": {"duration": -1}})",
        R"({"root": {}, "timeline": {"tracks": {}}})",
        R"({"root": {}, "timeline": {"tracks": [{"property": "rotation",
            "keyframes": [{"frame": 0, "value": 1}]}]}})",
        R"({"root": {}, "timeline": {"tracks": [{"node": "nobody", "property": "rotation",
            "keyframes": [{"frame": 0, "value": 1}]}]}})",
        R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "colour",
            "keyframes": [{"frame": 0, "value": 1}]}]}})",
        R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "rotation",
            "keyframes": []}]}})",
        R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "rotation",
            "keyframes": [{"frame": 0}]}]}})",
        R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "rotation",
            "keyframes": [{"frame": -1, "value": 1}]}]}})",
        R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "position",
            "keyframes": [{"frame": 0, "value": 5}]}]}})",
        R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "opacity",
            "keyframes": [{"frame": 0, "value": 300}]}]}})",
        R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "visible",
            "keyframes": [{"frame": 0, "value": "yes"}]}]}})",
        R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "picture",
            "keyframes": [{"frame": 0, "value": "star.png"}]}]}})",
        R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "picture",
            "keyframes": [{"frame": 0, "value": {"file": "a", "spriteFrame": "b"}}]}]}})",
        R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "rotation",
            "keyframes": [{"frame": 0, "value": 1, "interpolation": "cubic"}]}]}})",
        R"({"root": {}, "timeline": {"tracks": [{"node": "", "property": "rotation",
            "keyframes": [{"frame": 4, "value": 1}, {"frame": 4, "value": 2}]}]}})",
        R"({"root": {}, "timeline": {"tracks": [
            {"node": "", "property": "rotation", "keyframes": [{"frame": 0, "value": 1}]},
            {"node": "", "property": "rotation", "keyframes": [{"frame": 9, "value": 2}]}]}})",
    };
    for (const char* row : rows) {
        EXPECT_FALSE(NodeFileData::parse(row).has_value()) << row;
    }
}

TEST(NodeFileData, RejectsBytesThatAreNoNodeFile) {
    // Mixes text that is not JSON, such as the empty string, the unclosed object and the lone
    // byte, with valid JSON that has no usable root object. Both kinds must give none without
    // throwing.
    const char* rows[] = {"", "null", "[]", "{}", R"({"root": 5})", R"({"root": {})", "\xff"};
    for (const char* row : rows) {
        EXPECT_FALSE(NodeFileData::parse(row).has_value()) << row;
    }
}

// Builds a chain of nodes in which depth counts the root: 1 gives {"root": {}} and 2 gives
// {"root": {"children": [{}]}}. Both loops run depth - 1 times, so every opened bracket is closed
// and only the depth can make parse refuse the text.
std::string nested(int depth) {
    std::string text = R"({"root": )";
    for (int i = 1; i < depth; ++i)
        text += R"({"children": [)";
    text += "{}";
    for (int i = 1; i < depth; ++i)
        text += "]}";
    return text + "}";
}

TEST(NodeFileData, RefusesTreesDeeperThanItsLimit) {
    // Tests the limit from both sides, 64 and 65 levels. The 100000-level text then shows that
    // extreme nesting is refused too, with readNode's recursion ending at the first level past the
    // limit.
    EXPECT_TRUE(NodeFileData::parse(nested(NodeFileData::kMaximumDepth)).has_value());
    EXPECT_FALSE(NodeFileData::parse(nested(NodeFileData::kMaximumDepth + 1)).has_value());
    EXPECT_FALSE(NodeFileData::parse(nested(100000)).has_value());
}

TEST(NodeFileData, ATruncatedFileGivesNoData) {
    std::string file = formatFixture("learn_scene.csb");
    // Trailing spaces and line ends are left out, because a cut among them would still leave a
    // complete document that parses. Adding 1 turns the position of the last meaningful character
    // into a length.
    size_t complete = file.find_last_not_of(" \r\n") + 1;
    // The loop stops short of the complete length. Each shorter piece lacks at least the closing
    // brace of the outer object, so none of them may parse.
    for (size_t length = 0; length < complete; ++length) {
        EXPECT_FALSE(NodeFileData::parse(file.substr(0, length)).has_value())
            << "cut after " << length << " bytes";
    }
}

}  // namespace
}  // namespace engine
