/*
 * Checks SkeletonData::parse and the two lookups on its result, animationDuration and pose. The
 * tests build on two inputs: the ConCu fixture pair, read anew by each test that needs it, and
 * small texts written out here. Good input is compared with exact values. Bad input is given one
 * defect at a time, with its partner text kept valid, so a rejection can only come from that
 * defect. Pose tests parse first and then sample the same skeleton at several times.
 */
#include "engine/assets/SkeletonData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/testing/FormatFixture.h"

namespace engine {
namespace {

constexpr const char* kAtlasPath = "res/menu/ConCu.atlas";
// About the smallest atlas that parses: a page, one region with a property, and a closing line
// break. Tests of bad JSON pair it with their rows so that the atlas can't be the cause of the
// failure.
constexpr const char* kOnePageAtlas = "ConCu.png\nsize: 8, 8\nbody\n  xy: 0, 0\n";

// What the ConCu atlas holds, in file order. The truncation test compares shortened atlases with
// it by position, so the order of pages and regions matters as much as the names.
const std::vector<AtlasPage> kMenuFigurePages = {
    {"res/menu/ConCu.png", {"body", "head"}},
    {"res/menu/ConCu2.png", {"tail"}},
};

TEST(SkeletonData, ReadsTheMenuFigureWithItsAtlas) {
    std::optional<SkeletonData> skeleton =
        SkeletonData::parse(formatFixture("ConCu.json"), formatFixture("ConCu.atlas"), kAtlasPath);
    ASSERT_TRUE(skeleton.has_value());
    // The box starts left of and below the skeleton's origin, so negative coordinates must survive
    // reading while a negative width or height is refused.
    EXPECT_EQ(skeleton->bounds, (Rect{-96.5f, -4, 193, 250}));
    EXPECT_EQ(skeleton->animations,
              (std::vector<SkeletonAnimation>{{"Normal", 2.0f, {}}, {"Normal2", 3.25f, {}}}));
    EXPECT_EQ(skeleton->pages, kMenuFigurePages);
    EXPECT_EQ(skeleton->animationDuration("Normal2"), 3.25f);
    // An unknown name gives no value rather than a duration of zero.
    EXPECT_EQ(skeleton->animationDuration("Win"), std::nullopt);
}

TEST(SkeletonData, LoadScaleScalesTheBoxButNotTheTimes) {
    std::optional<SkeletonData> skeleton = SkeletonData::parse(
        formatFixture("ConCu.json"), formatFixture("ConCu.atlas"), kAtlasPath, 0.5f);
    ASSERT_TRUE(skeleton.has_value());
    // Each number of the box is halved, for example -96.5 to -48.25 and 193 to 96.5. These values
    // are exact in binary, so plain equality works.
    EXPECT_EQ(skeleton->bounds, (Rect{-48.25f, -2, 96.5f, 125}));
    EXPECT_EQ(skeleton->animationDuration("Normal"), 2.0f);
}

TEST(SkeletonData, PagePicturesLieBesideTheAtlas) {
    struct Row {
        const char* atlasPath;
        const char* picture;
    };
    // The picture name is always ConCu.png and only the atlas path varies. With no folder in the
    // path, or with an empty path, the picture keeps its bare name.
    const Row rows[] = {
        {"res/menu/ConCu.atlas", "res/menu/ConCu.png"},
        {"menu/ConCu.atlas", "menu/ConCu.png"},
        {"ConCu.atlas", "ConCu.png"},
        {"", "ConCu.png"},
    };
    for (const Row& row : rows) {
        std::optional<SkeletonData> skeleton = SkeletonData::parse(
            R"({"skeleton": {"width": 1, "height": 1}})", kOnePageAtlas, row.atlasPath);
        ASSERT_TRUE(skeleton.has_value()) << row.atlasPath;
        EXPECT_EQ(skeleton->pages.at(0).picture, row.picture) << row.atlasPath;
    }
}

TEST(SkeletonData, ReadsAnAtlasWithWindowsLineEnds) {
    std::string atlas = formatFixture("ConCu.atlas");
    std::string crlf;
    // Both branches must be std::string for the conditional to have one type, which is why even a
    // single character is wrapped.
    for (char c : atlas)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::optional<SkeletonData> skeleton =
        SkeletonData::parse(formatFixture("ConCu.json"), crlf, kAtlasPath);
    ASSERT_TRUE(skeleton.has_value());
    EXPECT_EQ(skeleton->pages, kMenuFigurePages);
}

TEST(SkeletonData, AMissingOrPagelessAtlasGivesNoSkeleton) {
    // An atlas with no bytes, one of blank lines only, and one whose first line is a property, so
    // that no page has been opened for it.
    const char* rows[] = {"", "\n\n  \n", "size: 8, 8\nConCu.png\n"};
    std::string json = formatFixture("ConCu.json");
    for (const char* row : rows) {
        EXPECT_FALSE(SkeletonData::parse(json, row, kAtlasPath).has_value()) << row;
    }
}

// The rows go from no JSON at all, through a wrong or incomplete skeleton object, to faults in the
// animations. The width 1e39 is a valid JSON number but lies beyond the largest float, about
// 3.4e38, so it must be refused rather than become infinite.
TEST(SkeletonData, RejectsJsonThatIsNoSkeleton) {
    const char* rows[] = {
        "",
        "[]",
        "{}",
        R"({"skeleton": 5})",
        R"({"skeleton": {"width": 10}})",
        R"({"skeleton": {"width": "10", "height": 10}})",
        R"({"skeleton": {"width": -1, "height": 10}})",
        R"({"skeleton": {"width": 1e39, "height": 10}})",
        R"({"skeleton": {"width": 10, "height": 10, "x": "left"}})",
        R"({"skeleton": {"width": 10, "height": 10}, "animations": []})",
        R"({"skeleton": {"width": 10, "height": 10}, "animations": {"Normal": 2}})",
        R"({"skeleton": {"width": 10, "height": 10}, "animations": {"Normal": {}}})",
        R"({"skeleton": {"width": 10, "height": 10}, "animations": {"": {"duration": 1}}})",
        R"({"skeleton": {"width": 10, "height": 10},
            "animations": {"Normal": {"duration": -1}}})",
        R"({"skeleton": {"width": 10, "height": 10},
            "animations": {"Normal": {"duration": "2"}}})",
    };
    for (const char* row : rows) {
        EXPECT_FALSE(SkeletonData::parse(row, kOnePageAtlas, kAtlasPath).has_value()) << row;
    }
}

TEST(SkeletonData, ATruncatedSkeletonGivesNoSkeleton) {
    std::string json = formatFixture("ConCu.json");
    std::string atlas = formatFixture("ConCu.atlas");
    // Trailing blanks are left out because a cut that drops only those still leaves whole JSON,
    // which would rightly parse. Every shorter prefix lacks at least the final character of the
    // document.
    size_t complete = json.find_last_not_of(" \r\n") + 1;
    for (size_t length = 0; length < complete; ++length) {
        EXPECT_FALSE(SkeletonData::parse(json.substr(0, length), atlas, kAtlasPath).has_value())
            << "cut after " << length << " bytes";
    }
}

// A line-based atlas cut at a line end reads as a shorter atlas when the cut
// falls after a region's properties; any other cut gives nothing.
TEST(SkeletonData, ATruncatedAtlasGivesNothingOrTheRegionsBeforeTheCut) {
    std::string json = formatFixture("ConCu.json");
    std::string atlas = formatFixture("ConCu.atlas");
    int shorterAtlases = 0;
    // Tries each proper prefix, from empty up to one byte short of the whole atlas.
    for (size_t length = 0; length < atlas.size(); ++length) {
        std::string cut = atlas.substr(0, length);
        std::optional<SkeletonData> skeleton = SkeletonData::parse(json, cut, kAtlasPath);
        if (!skeleton)
            continue;
        ++shorterAtlases;
        SCOPED_TRACE("cut after " + std::to_string(length) + " bytes");
        // A cut in the middle of a line leaves that line unended, so an accepted prefix has to
        // stop just after a line break.
        ASSERT_TRUE(cut.ends_with('\n'));
        // This has to stop the test on failure, since the loop below uses the same index into
        // kMenuFigurePages.
        ASSERT_LE(skeleton->pages.size(), kMenuFigurePages.size());
        for (size_t p = 0; p < skeleton->pages.size(); ++p) {
            const std::vector<std::string>& regions = skeleton->pages[p].regions;
            const std::vector<std::string>& whole = kMenuFigurePages[p].regions;
            EXPECT_EQ(skeleton->pages[p].picture, kMenuFigurePages[p].picture);
            // std::equal takes its length from the first range alone, so a longer list of regions
            // would read past the end of the expected one.
            ASSERT_LE(regions.size(), whole.size());
            EXPECT_TRUE(std::equal(regions.begin(), regions.end(), whole.begin()));
        }
    }
    // Without this the test would also pass if every cut were rejected, as the loop skips those.
    EXPECT_GT(shorterAtlases, 0) << "a cut after a whole region reads";
}

TEST(SkeletonData, RejectsAnAtlasWithARegionWithoutPropertiesOrAnUnendedLine) {
    // In the first three rows body has no properties: another region follows it, then a blank line
    // and a new page, then the end of the text. In the last row the properties are there but the
    // final line break is not.
    const char* rows[] = {
        "ConCu.png\nsize: 8, 8\nbody\nhead\n  xy: 0, 0\n",
        "ConCu.png\nsize: 8, 8\nbody\n\nConCu2.png\ntail\n  xy: 0, 0\n",
        "ConCu.png\nsize: 8, 8\nbody\n",
        "ConCu.png\nsize: 8, 8\nbody\n  xy: 0, 0",
    };
    std::string json = formatFixture("ConCu.json");
    for (const char* row : rows) {
        EXPECT_FALSE(SkeletonData::parse(json, row, kAtlasPath).has_value()) << row;
    }
}

// A figure of two parts on a one-page atlas: an arm that waves and a body.
constexpr const char* kFigureAtlas =
    "figure.png\nsize: 64, 32\nbody\n  xy: 2, 2\n  size: 20, 28\narm\n  bounds: 24, 2, 8, 16\n";
// The body gives no size, anchor or rotation, so defaults are exercised, while the arm gives them
// all. The arm's first and last keys hold only a time, which means no change from the setup: it
// swings out by second 1 and is back by second 2.
constexpr const char* kFigure = R"({
  "skeleton": {"x": -10, "y": 0, "width": 20, "height": 30},
  "parts": [
    {"name": "body", "x": 0, "y": 14},
    {"name": "arm", "x": 8, "y": 20, "width": 4, "height": 8, "anchor": [0.5, 0], "rotation": 10}
  ],
  "animations": {"Wave": {"duration": 2, "parts": {
    "arm": [{"time": 0}, {"time": 1, "x": 2, "rotation": 90, "scaleY": 2}, {"time": 2}]
  }}}
})";

TEST(SkeletonData, ReadsPartsWithTheirRegions) {
    // A load scale of 2 makes scaled and unscaled fields tell apart in the checks below.
    std::optional<SkeletonData> figure =
        SkeletonData::parse(kFigure, kFigureAtlas, "res/figure.atlas", 2);
    ASSERT_TRUE(figure.has_value());
    ASSERT_EQ(figure->regions.size(), 2u);
    // Region bounds count pixels of the picture, so the load scale leaves them alone. The two
    // regions also cover both ways of writing them: xy with size, and a single bounds line.
    EXPECT_EQ(figure->regions[0], (AtlasRegion{"body", 0, {2, 2, 20, 28}}));
    EXPECT_EQ(figure->regions[1], (AtlasRegion{"arm", 0, {24, 2, 8, 16}}));
    ASSERT_EQ(figure->parts.size(), 2u);
    // A part without a size takes its region's; the load scale multiplies both.
    EXPECT_EQ(figure->parts[0], (SkeletonPart{"body", 0, {0, 28}, {40, 56}, {0.5f, 0.5f}, 0}));
    // The place (8, 20) doubles to (16, 40) and the arm's own size of 4 by 8 to 8 by 16; anchor
    // and rotation stay as written.
    EXPECT_EQ(figure->parts[1], (SkeletonPart{"arm", 1, {16, 40}, {8, 16}, {0.5f, 0}, 10}));
}

TEST(SkeletonData, PosesFollowTheKeysInTime) {
    std::optional<SkeletonData> figure = SkeletonData::parse(kFigure, kFigureAtlas, "figure.atlas");
    ASSERT_TRUE(figure.has_value());
    struct Row {
        float time;
        Vec2 arm;
        float rotation;
        float scaleY;
    };
    // At 0.5 the arm is halfway to its second key: x is 8 + 2/2 = 9, rotation 10 + 90/2 = 55 and
    // scaleY 1.5, midway from 1 to 2. Time 1 meets that key exactly. Time 5 is past the last key,
    // whose values are held, so the animation doesn't start over.
    const Row rows[] = {
        {0, {8, 20}, 10, 1},       {0.5f, {9, 20}, 55, 1.5f}, {1, {10, 20}, 100, 2},
        {1.5f, {9, 20}, 55, 1.5f}, {5, {8, 20}, 10, 1},
    };
    for (const Row& row : rows) {
        std::vector<PartPose> pose = figure->pose("Wave", row.time);
        // A pose lists the body too although it has no track, so entries can be indexed in the
        // order of the parts.
        ASSERT_EQ(pose.size(), 2u);
        EXPECT_EQ(pose[0].position, (Vec2{0, 14})) << row.time;  // the body has no keys
        EXPECT_EQ(pose[1].position, row.arm) << row.time;
        EXPECT_FLOAT_EQ(pose[1].rotation, row.rotation) << row.time;
        EXPECT_FLOAT_EQ(pose[1].scale.y, row.scaleY) << row.time;
    }
    // An animation that doesn't exist still yields a full pose, with the arm at its setup place.
    EXPECT_EQ(figure->pose("Sleep", 1)[1].position, (Vec2{8, 20}));
}

TEST(SkeletonData, MalformedPartsOrKeysGiveNoSkeleton) {
    struct Row {
        const char* what;
        const char* json;
    };
    // The atlas has the regions body and arm only. A part that gives no region is matched by its
    // own name, which is why leg fails in the first row, while naming a region doesn't make up for
    // a part without a name.
    const Row rows[] = {
        {"a part naming no region", R"({"skeleton": {"width": 1, "height": 1},
            "parts": [{"name": "leg"}]})"},
        {"two parts of one name", R"({"skeleton": {"width": 1, "height": 1},
            "parts": [{"name": "arm"}, {"name": "arm"}]})"},
        {"a part without a name", R"({"skeleton": {"width": 1, "height": 1},
            "parts": [{"region": "arm"}]})"},
        {"a negative size", R"({"skeleton": {"width": 1, "height": 1},
            "parts": [{"name": "arm", "width": -1}]})"},
        {"keys of an unknown part", R"({"skeleton": {"width": 1, "height": 1},
            "parts": [{"name": "arm"}], "animations": {"Wave": {"duration": 1,
            "parts": {"leg": [{"time": 0}]}}}})"},
        {"keys out of time order", R"({"skeleton": {"width": 1, "height": 1},
            "parts": [{"name": "arm"}], "animations": {"Wave": {"duration": 1,
            "parts": {"arm": [{"time": 1}, {"time": 0.5}]}}}})"},
        {"a key without its time", R"({"skeleton": {"width": 1, "height": 1},
            "parts": [{"name": "arm"}], "animations": {"Wave": {"duration": 1,
            "parts": {"arm": [{"x": 1}]}}}})"},
        {"a rotation of the wrong kind", R"({"skeleton": {"width": 1, "height": 1},
            "parts": [{"name": "arm", "rotation": "up"}]})"},
    };
    for (const Row& row : rows)
        EXPECT_FALSE(SkeletonData::parse(row.json, kFigureAtlas, "figure.atlas")) << row.what;
}

}  // namespace
}  // namespace engine
