/*
 * Checks label sizes with and without a font file. The fallback tests rely on exact numbers, while
 * the test with a real font compares two ways of naming it, since its glyph widths are not fixed
 * here.
 */
#include "engine/nodes/Label.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/FileUtils.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(Label, WithoutItsFontEachLetterIsAFixedShareOfTheSize) {
    testing::Harness harness;
    // 25 code points, Vietnamese letters each counting once.
    auto label = Label::createWithTTF("Nhấn và giữ trong 3 giây.", "fonts/victoria.ttf", 40);
    EXPECT_FALSE(label->hasFont());
    // 25 letters at 0.55 of size 40 make 550, and the height is 48. The outline of 5 below is
    // added on both sides, giving 560 by 58.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 25 * 0.55f * 40);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 1.2f * 40);
    label->enableOutline({255, 255, 255, 200}, 5);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 25 * 0.55f * 40 + 10);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 1.2f * 40 + 10);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST(Label, WithItsFontTheSizeComesFromTheFontThroughTheSearchPath) {
    if (!std::filesystem::exists(kDejaVu))
        GTEST_SKIP() << "no DejaVu font on this machine";
    testing::Harness harness;
    // The root becomes the truetype directory, so the bare name resolves through the search path
    // "dejavu" and the longer one directly from the root.
    FileUtils::instance().setAssetRoot(
        std::filesystem::path(kDejaVu).parent_path().parent_path().string());
    FileUtils::instance().addSearchPath("dejavu");
    auto bare = Label::createWithTTF("Thoát Game?", "DejaVuSans.ttf", 100);
    auto full = Label::createWithTTF("Thoát Game?", "dejavu/DejaVuSans.ttf", 100);
    EXPECT_TRUE(bare->hasFont());
    EXPECT_EQ(bare->getContentSize(), full->getContentSize());
    // Measured, not the fallback.
    EXPECT_NE(bare->getContentSize().width, 11 * 0.55f * 100);
    EXPECT_GT(bare->getContentSize().width, 0);
}

TEST(Label, NewTextIsMeasuredAgainAndTheScaleStays) {
    testing::Harness harness;
    auto label = Label::createWithTTF("ab", "missing.ttf", 10);
    label->setScale(0.5f);
    label->setString("abcd");
    EXPECT_FLOAT_EQ(label->getContentSize().width, 4 * 0.55f * 10);
    EXPECT_EQ(label->getScale(), 0.5f);
    label->setString("");
    // Empty text has no height either, unlike a line of text.
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
}

}  // namespace
}  // namespace engine
