/*
 * Runs two tables of command lines through DesktopOptions::parse. Each accepted row carries a
 * predicate over the options it should give; each refused row must give no options and a non-empty
 * error. A failure prints the row's name or arguments, since one loop checks them all.
 */
#include "engine/desktop/DesktopOptions.h"

#include <gtest/gtest.h>

namespace engine::desktop {
namespace {

TEST(DesktopOptionsTest, ReadsEachOption) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::function<bool(const DesktopOptions&)> holds;
    };
    const Row rows[] = {
        {"defaults",
         {},
         [](const DesktopOptions& o) {
             return o.screen == Size{1280, 720} && o.safeArea() == Rect{0, 0, 1280, 720} &&
                    !o.offscreen && !o.window && !o.seed && o.assets.empty() && o.installed.empty();
         }},
        {"size",
         {"--size", "1920x1080"},
         [](const DesktopOptions& o) {
             return o.screen == Size{1920, 1080};
         }},
        {"phone",
         {"--phone"},
         [](const DesktopOptions& o) {
             return o.screen == Size{2340, 1080};
         }},
        {"cut-out with its width",
         {"--phone", "--cutout", "120"},
         [](const DesktopOptions& o) {
             // 120 points are taken from the left of 2340, which leaves a width of 2220.
             return o.safeArea() == Rect{120, 0, 2220, 1080};
         }},
        {"cut-out alone",
         {"--cutout", "--offscreen"},
         [](const DesktopOptions& o) {
             // The argument after --cutout is an option, so the default of 80 applies and
             // --offscreen is still read; 1280 less 80 is 1200.
             return o.safeArea() == Rect{80, 0, 1200, 720} && o.offscreen;
         }},
        {"installed packages",
         {"--installed", "a.b,c.d"},
         [](const DesktopOptions& o) {
             return o.installed == std::vector<std::string>{"a.b", "c.d"};
         }},
        {"files",
         {"--res", "/x/res", "--script", "t.txt", "--screenshots", "out"},
         [](const DesktopOptions& o) {
             return o.assets == "/x/res" && o.script == "t.txt" && o.screenshots == "out";
         }},
        {"a script watched in the window",
         {"--script", "t.txt", "--window"},
         [](const DesktopOptions& o) { return o.window && !o.offscreen; }},
        {"seed",
         {"--seed", "4294967295"},
         [](const DesktopOptions& o) { return o.seed == 4294967295u; }},
        {"seed zero", {"--seed", "0"}, [](const DesktopOptions& o) { return o.seed == 0u; }},
    };
    for (const Row& row : rows) {
        auto parsed = DesktopOptions::parse(row.arguments);
        // Ends the test on a failure, as the next line reads the optional.
        ASSERT_TRUE(parsed.options) << row.name << ": " << parsed.error;
        EXPECT_TRUE(row.holds(*parsed.options)) << row.name;
    }
}

// The rows cover several ways a value can be bad: absent, too small (0x720), followed by other
// text (12abc, 2.5) or one past the largest seed (4294967296). The last pair is refused only
// because the two options stand together.
TEST(DesktopOptionsTest, RefusesWhatItCannotUse) {
    const std::vector<std::string> rows[] = {
        {"--size", "1280"},
        {"--size", "0x720"},
        {"--size"},
        {"--cutout", "wide"},
        {"--res"},
        {"--fullscreen"},
        {"--size", "-5x5"},
        {"--seed"},
        {"--seed", "x"},
        {"--seed", "-1"},
        {"--seed", "12abc"},
        {"--seed", "2.5"},
        {"--seed", "4294967296"},
        {"--window", "--offscreen"},
    };
    for (const auto& arguments : rows) {
        auto parsed = DesktopOptions::parse(arguments);
        // A row may hold the option alone, so the second argument is printed only if there is one.
        EXPECT_FALSE(parsed.options)
            << arguments[0] << (arguments.size() > 1 ? " " + arguments[1] : "");
        EXPECT_FALSE(parsed.error.empty());
    }
}

}  // namespace
}  // namespace engine::desktop
