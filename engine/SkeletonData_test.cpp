/*
 * Checks what the skeleton reader yields for a good pair of JSON and atlas, and which kinds of
 * damage must yield nothing. The inputs are fixture files and short inline texts, all passed
 * through SkeletonData::parse. Each rejection test keeps one of the two inputs good while it
 * varies the other, so a failure to read can be blamed on the varied one. The truncation tests cut
 * a fixture at one byte length after another instead of picking a few cuts.
 */
#include "engine/SkeletonData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/testing/FormatFixture.h"

namespace engine {
namespace {

constexpr const char* kAtlasPath = "res/menu/ConCu.atlas";
// The single region has a property and the last line has its line break; without either, the
// reader would refuse this text and the tests that need a good atlas would fail for the wrong
// reason.
constexpr const char* kOnePageAtlas = "ConCu.png\nsize: 8, 8\nbody\n  xy: 0, 0\n";

// The content expected from the fixture atlas, in file order. The truncation test also uses it as
// the whole that a shorter result must be the beginning of.
const std::vector<AtlasPage> kMenuFigurePages = {
    {"res/menu/ConCu.png", {"body", "head"}},
    {"res/menu/ConCu2.png", {"tail"}},
};

TEST(SkeletonData, ReadsTheMenuFigureWithItsAtlas) {
    std::optional<SkeletonData> skeleton =
        SkeletonData::parse(formatFixture("ConCu.json"), formatFixture("ConCu.atlas"), kAtlasPath);
    ASSERT_TRUE(skeleton.has_value());
    // These values are exact in binary floating point, so plain equality is enough.
    EXPECT_EQ(skeleton->bounds, (Rect{-96.5f, -4, 193, 250}));
    EXPECT_EQ(skeleton->animations,
              (std::vector<SkeletonAnimation>{{"Normal", 2.0f}, {"Normal2", 3.25f}}));
    EXPECT_EQ(skeleton->pages, kMenuFigurePages);
    EXPECT_EQ(skeleton->animationDuration("Normal2"), 3.25f);
    EXPECT_EQ(skeleton->animationDuration("Win"), std::nullopt);
}

TEST(SkeletonData, LoadScaleScalesTheBoxButNotTheTimes) {
    std::optional<SkeletonData> skeleton = SkeletonData::parse(
        formatFixture("ConCu.json"), formatFixture("ConCu.atlas"), kAtlasPath, 0.5f);
    ASSERT_TRUE(skeleton.has_value());
    // Half of the unscaled box {-96.5, -4, 193, 250}: the corner is scaled as well as the size.
    EXPECT_EQ(skeleton->bounds, (Rect{-48.25f, -2, 96.5f, 125}));
    EXPECT_EQ(skeleton->animationDuration("Normal"), 2.0f);
}

TEST(SkeletonData, PagePicturesLieBesideTheAtlas) {
    struct Row {
        const char* atlasPath;
        const char* picture;
    };
    // The last two paths contain no slash, so the picture's name must come back unchanged.
    const Row rows[] = {
        {"res/menu/ConCu.atlas", "res/menu/ConCu.png"},
        {"menu/ConCu.atlas", "menu/ConCu.png"},
        {"ConCu.atlas", "ConCu.png"},
        {"", "ConCu.png"},
    };
    for (const Row& row : rows) {
        // This JSON has no corner and no animations, so the test also relies on both being
        // optional.
        std::optional<SkeletonData> skeleton = SkeletonData::parse(
            R"({"skeleton": {"width": 1, "height": 1}})", kOnePageAtlas, row.atlasPath);
        ASSERT_TRUE(skeleton.has_value()) << row.atlasPath;
        EXPECT_EQ(skeleton->pages.at(0).picture, row.picture) << row.atlasPath;
    }
}

TEST(SkeletonData, ReadsAnAtlasWithWindowsLineEnds) {
    std::string atlas = formatFixture("ConCu.atlas");
    std::string crlf;
    // A blank line becomes a lone carriage return here. Unless the reader trims it, that line
    // would count as a name and the second page would never start.
    for (char c : atlas)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::optional<SkeletonData> skeleton =
        SkeletonData::parse(formatFixture("ConCu.json"), crlf, kAtlasPath);
    ASSERT_TRUE(skeleton.has_value());
    EXPECT_EQ(skeleton->pages, kMenuFigurePages);
}

TEST(SkeletonData, AMissingOrPagelessAtlasGivesNoSkeleton) {
    // In turn: no bytes at all, blank lines without a page, and a property that comes before the
    // first page.
    const char* rows[] = {"", "\n\n  \n", "size: 8, 8\nConCu.png\n"};
    std::string json = formatFixture("ConCu.json");
    for (const char* row : rows) {
        EXPECT_FALSE(SkeletonData::parse(json, row, kAtlasPath).has_value()) << row;
    }
}

TEST(SkeletonData, RejectsJsonThatIsNoSkeleton) {
    // The rows work inward: text that isn't JSON, a wrong or empty top level, a bad box, then bad
    // animations. The 1e39 row is a valid JSON number that a float can't hold.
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
    // White space after the closing brace is left out of the cuts, because a document that lost
    // only that is still complete and would read.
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
    // Counts the cuts that still read, so the checks inside the loop can't pass merely by never
    // being reached.
    int shorterAtlases = 0;
    for (size_t length = 0; length < atlas.size(); ++length) {
        std::string cut = atlas.substr(0, length);
        std::optional<SkeletonData> skeleton = SkeletonData::parse(json, cut, kAtlasPath);
        if (!skeleton)
            continue;
        ++shorterAtlases;
        SCOPED_TRACE("cut after " + std::to_string(length) + " bytes");
        ASSERT_TRUE(cut.ends_with('\n'));
        // This and the size check below must stop the test on failure: the code after them indexes
        // the expected pages and regions by the result's sizes and would run past their ends.
        ASSERT_LE(skeleton->pages.size(), kMenuFigurePages.size());
        for (size_t p = 0; p < skeleton->pages.size(); ++p) {
            const std::vector<std::string>& regions = skeleton->pages[p].regions;
            const std::vector<std::string>& whole = kMenuFigurePages[p].regions;
            EXPECT_EQ(skeleton->pages[p].picture, kMenuFigurePages[p].picture);
            ASSERT_LE(regions.size(), whole.size());
            // Compares only as many names as were read, so a shorter list passes if it is the
            // beginning of the full one.
            EXPECT_TRUE(std::equal(regions.begin(), regions.end(), whole.begin()));
        }
    }
    EXPECT_GT(shorterAtlases, 0) << "a cut after a whole region reads";
}

TEST(SkeletonData, RejectsAnAtlasWithARegionWithoutPropertiesOrAnUnendedLine) {
    // In turn, the region "body" is followed by another region, by a blank line and by the end of
    // the text; in the last row its property lacks the line break.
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

}  // namespace
}  // namespace engine
