/*
 * Lays out glyph rows from a small atlas held in memory and compares the sprites' frames, places
 * and colours with values worked out by hand. The two glyphs differ in both width and height, so a
 * mix-up of the two measures, or of one glyph's size with the other's, changes the numbers. The
 * naming of frames is tested apart, without the atlas.
 */
#include "learning/GlyphText.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"

namespace tandorel {
namespace {

// Two glyphs of different sizes: "wide.png" 40 x 20 and "tall.png" 10 x 60.
constexpr const char* kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>wide.png</key><dict><key>frame</key><string>{{0,0},{40,20}}</string></dict>
    <key>tall.png</key><dict><key>frame</key><string>{{0,20},{10,60}}</string></dict>
  </dict>
  <key>metadata</key><dict>
    <key>format</key><integer>2</integer>
    <key>textureFileName</key><string>glyphs.png</string>
    <key>size</key><string>{64,96}</string>
  </dict>
</dict></plist>)";

// Three different channel values, so that swapped channels would show.
constexpr engine::Color3 kInk{10, 20, 30};

class GlyphRow : public ::testing::Test {
  protected:
    // The picture and the frame list both have to be in place before the list is added, as the
    // list names the picture as its texture. The assertion stops a test whose atlas did not load,
    // rather than letting it fail later on its sprites.
    void SetUp() override {
        auto& files = engine::FileUtils::instance();
        files.addMemoryFile("glyphs/glyphs.png", engine::testing::solidPng(64, 96));
        files.addMemoryFile("glyphs/glyphs.plist", kAtlas);
        ASSERT_EQ(
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile("glyphs/glyphs.plist"),
            engine::AtlasResult::Added);
    }

    // "w" and "t" name the two glyphs; every other token is a gap.
    static std::optional<GlyphLook> lookOf(const std::string& token) {
        if (token == "w")
            return GlyphLook{"wide.png", kInk};
        if (token == "t")
            return GlyphLook{"tall.png", kInk};
        return std::nullopt;
    }

    // As a member it is built before SetUp runs and destroyed after the test body, so the engine
    // objects used in between live inside its lifetime.
    engine::testing::Harness harness;
};

TEST_F(GlyphRow, SetsEachGlyphHalfItsWidthAfterTheRowsEndAndGapsBetweenWords) {
    auto row = engine::Node::create();
    // The share of -0.3 lowers each centre by its own glyph's height: 0.3 * 20 = 6 for "w" and 0.3
    // * 60 = 18 for "t".
    float length = drawGlyphRow(*row, "w t - w", lookOf, -0.3f);

    // w: 0 to 40, then 6; t: 46 to 56, then 6; the gap: 62 to 92; w: 92 to 132, then 6.
    EXPECT_FLOAT_EQ(length, 138);
    struct Glyph {
        const char* frame;
        engine::Vec2 centre;
    };
    const Glyph expected[] = {
        {"wide.png", {20, -6}},
        {"tall.png", {51, -18}},
        {"wide.png", {112, -6}},
    };
    // Four tokens give three children, since a gap adds none. This has to hold before the loop
    // indexes the children.
    ASSERT_EQ(row->getChildrenCount(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        auto* glyph = dynamic_cast<engine::Sprite*>(row->getChildren()[i].get());
        ASSERT_NE(glyph, nullptr) << i;
        EXPECT_EQ(glyph->getPictureName(), expected[i].frame) << i;
        EXPECT_FALSE(glyph->isMissing()) << i;
        EXPECT_FLOAT_EQ(glyph->getPositionX(), expected[i].centre.x) << i;
        EXPECT_FLOAT_EQ(glyph->getPositionY(), expected[i].centre.y) << i;
        EXPECT_EQ(glyph->getColor(), kInk) << i;
        EXPECT_EQ(glyph->getLocalZOrder(), 0) << i;
    }
}

TEST_F(GlyphRow, GlyphsSitOnTheLineWhenTheyAreNotLowered) {
    auto row = engine::Node::create();
    // The width 10 plus the spacing 6 that follows even the last letter. The centre then lies at
    // half the width, 5.
    EXPECT_FLOAT_EQ(drawGlyphRow(*row, "t", lookOf, 0), 16);
    EXPECT_EQ(row->getChildren().front()->getPosition(), (engine::Vec2{5, 0}));
}

TEST(GlyphFrameName, JoinsFamilyNumberAndRedMark) {
    struct Case {
        const char* family;
        int glyph;
        bool red;
        const char* name;
    };
    // The red mark goes between number and extension, and the number is written without padding.
    const Case cases[] = {
        {"char_", 45, false, "char_45.png"},
        {"char_", 45, true, "char_45_red.png"},
        {"char_", 0, false, "char_0.png"},
        {"wchar_", 126, false, "wchar_126.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(glyphFrameName(c.family, c.glyph, c.red), c.name) << c.name;
}

}  // namespace
}  // namespace tandorel
