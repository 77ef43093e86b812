#include "engine/desktop/TourScript.h"

#include <gtest/gtest.h>

namespace engine::desktop {
namespace {

constexpr Size kScreen{1000, 500};

TEST(TourScriptTest, ReadsEveryKindOfStep) {
    auto parsed = TourScript::parse(
        "# the splash, then the menu\n"
        "wait 3.5\n"
        "\n"
        "tap 50% 15.5%   # the gear\n"
        "drag 100 200 300 200\n"
        "drag 0 0 10% 10% 1\n"
        "key back\n"
        "key backspace\n"
        "shot start-menu\n");
    ASSERT_TRUE(parsed.steps) << parsed.error;
    const auto& steps = *parsed.steps;
    ASSERT_EQ(steps.size(), 7u);
    EXPECT_EQ(steps[0].kind, TourStep::Kind::Wait);
    EXPECT_DOUBLE_EQ(steps[0].seconds, 3.5);
    EXPECT_EQ(steps[1].kind, TourStep::Kind::Tap);
    EXPECT_EQ(steps[1].from(kScreen), (Vec2{500, 77.5f}));
    EXPECT_EQ(steps[2].from(kScreen), (Vec2{100, 200}));
    EXPECT_EQ(steps[2].to(kScreen), (Vec2{300, 200}));
    EXPECT_DOUBLE_EQ(steps[2].seconds, TourScript::kDefaultDragSeconds);
    EXPECT_EQ(steps[3].to(kScreen), (Vec2{100, 50}));
    EXPECT_DOUBLE_EQ(steps[3].seconds, 1);
    EXPECT_EQ(steps[4].key, KeyCode::Escape);
    EXPECT_EQ(steps[5].key, KeyCode::Backspace);
    EXPECT_EQ(steps[6].kind, TourStep::Kind::Shot);
    EXPECT_EQ(steps[6].name, "start-menu");
}

TEST(TourScriptTest, NamesTheFirstLineItCannotRead) {
    struct Row {
        const char* script;
        const char* line;
    };
    const Row rows[] = {
        {"wait\n", "line 1"},
        {"wait 1\nwait -2\n", "line 2"},
        {"wait 1\n\nwait soon\n", "line 3"},
        {"tap 10\n", "line 1"},
        {"tap 10 x%\n", "line 1"},
        {"key home\n", "line 1"},
        {"shot ../escape\n", "line 1"},
        {"jump 1 2\n", "line 1"},
        {"drag 1 2 3\n", "line 1"},
    };
    for (const Row& row : rows) {
        auto parsed = TourScript::parse(row.script);
        EXPECT_FALSE(parsed.steps) << row.script;
        EXPECT_NE(parsed.error.find(row.line), std::string::npos) << row.script << parsed.error;
    }
}

}  // namespace
}  // namespace engine::desktop
