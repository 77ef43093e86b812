/*
 * Checks how command-line words become a DesktopOptions or a refusal, without opening a window or
 * starting a run. Two tables drive the parser: one pairs arguments with a predicate over the
 * resulting options, the other pairs them with text the error must contain. The asset rows need
 * real paths on disk, so a fixture builds a small folder tree before each test. A last test looks
 * for option names in the help text.
 */
#include "engine/desktop/DesktopOptions.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/testing/TestPng.h"

namespace engine::desktop {
namespace {

namespace fs = std::filesystem;

// A folder holding an asset folder "res", and a file beside it.
class DesktopOptionsTest : public ::testing::Test {
  protected:
    DesktopOptionsTest() : folder_(temporary_.path().string()) {
        fs::create_directories(temporary_.path() / "res");
        // Gives --res a path that exists but is no folder, which has to be refused just as a
        // missing one is.
        testing::writeFile(temporary_.path() / "file", "not a folder");
    }
    std::string path(const char* part) const { return (temporary_.path() / part).string(); }

    // Must stay declared before folder_: members are initialized in declaration order, and folder_
    // is built from this one's path.
    testing::TemporaryFolder temporary_{"desktop-options"};
    const std::string folder_;
};

TEST_F(DesktopOptionsTest, ReadsEachOption) {
    // The predicate is a std::function, not a plain function pointer, because the asset rows
    // capture the fixture to compare with its paths.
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
             // The cut-out moves the left edge and narrows the width by the same amount: 2340 -
             // 120 = 2220.
             return o.safeArea() == Rect{120, 0, 2220, 1080};
         }},
        {"cut-out alone",
         {"--cutout", "--offscreen"},
         [](const DesktopOptions& o) {
             // The word after --cutout is another option, so it is not taken as a width: the
             // cut-out gets 80 points, leaving 1280 - 80 = 1200, and --offscreen still counts.
             return o.safeArea() == Rect{80, 0, 1200, 720} && o.offscreen;
         }},
        {"installed packages",
         {"--installed", "a.b,c.d"},
         [](const DesktopOptions& o) {
             return o.installed == std::vector<std::string>{"a.b", "c.d"};
         }},
        {"files",
         {"--res", path("res"), "--script", "t.txt", "--screenshots", "out"},
         [this](const DesktopOptions& o) {
             return o.assets == path("res") && o.script == "t.txt" && o.screenshots == "out";
         }},
        {"the folder that holds res", {"--res", folder_}, [this](const DesktopOptions& o) {
             // The holding folder is kept as given; folderOfAssets resolves it to the asset root
             // when the run starts.
             return o.assets == folder_;
         }},
        {"a cut-out of half the screen",
         {"--cutout", "640"},
         [](const DesktopOptions& o) { return o.safeArea() == Rect{640, 0, 640, 720}; }},
        {"a wide cut-out on a screen given after it",
         {"--cutout", "5000", "--size", "20000x720"},
         [](const DesktopOptions& o) { return o.safeArea() == Rect{5000, 0, 15000, 720}; }},
        {"help", {"--size", "10x10", "--help"}, [](const DesktopOptions& o) { return o.help; }},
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
        // Asserts rather than expects, since the next line dereferences the optional, which is
        // undefined when it is empty.
        ASSERT_TRUE(parsed.options) << row.name << ": " << parsed.error;
        EXPECT_TRUE(row.holds(*parsed.options)) << row.name;
    }
}

// Each refusal is one line that names what it could not use.
TEST_F(DesktopOptionsTest, RefusesWhatItCannotUse) {
    struct Row {
        std::vector<std::string> arguments;
        std::string named;  // what the error names
    };
    // A cut-out may take half the screen's width at most: 640 of 1280 passes above, 5000 does not.
    // The limit follows the final size even when --size comes later, so 76 fails on a width of
    // 150, whose half is 75. Seeds stop at 4294967295, the largest uint32_t.
    const Row rows[] = {
        {{"--size", "1280"}, "1280"},
        {{"--size", "0x720"}, "0x720"},
        {{"--size", "0x0"}, "1 point or more: 0x0"},
        {{"--size", "x720"}, "x720"},
        {{"--size", ""}, "--size"},
        {{"--size"}, "--size"},
        {{"--size", "-5x5"}, "-5x5"},
        {{"--size", "200000x5"}, "200000x5"},
        {{"--cutout", "wide"}, "wide"},
        {{"--cutout", "5000"}, "640 points: 5000"},
        {{"--cutout", "76", "--size", "150x100"}, "75 points: 76"},
        {{"--res"}, "--res"},
        {{"--res", "/nonexistent"}, "/nonexistent"},
        {{"--res", path("file")}, path("file")},
        {{"--res", path("res/nothing")}, path("res/nothing")},
        {{"--fullscreen"}, "--fullscreen"},
        {{"stray"}, "stray"},
        {{"--seed"}, "--seed"},
        {{"--seed", "x"}, "x"},
        {{"--seed", "-1"}, "-1"},
        {{"--seed", "12abc"}, "12abc"},
        {{"--seed", "2.5"}, "2.5"},
        {{"--seed", "4294967296"}, "4294967296"},
        {{"--window", "--offscreen"}, "--window and --offscreen"},
    };
    for (const Row& row : rows) {
        std::string shown;
        for (const auto& word : row.arguments)
            shown += " " + word;
        auto parsed = DesktopOptions::parse(row.arguments);
        EXPECT_FALSE(parsed.options) << shown;
        // Searches for a part of the message, so the wording around it can change freely.
        EXPECT_NE(parsed.error.find(row.named), std::string::npos) << shown << ": " << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << shown << ": " << parsed.error;
    }
}

TEST(DesktopOptionsUsageTest, ListsEveryOptionItReads) {
    const std::string usage = DesktopOptions::usage();
    // The space after each name keeps a longer option that merely begins with it from matching.
    for (const char* option : {"--size ", "--phone ", "--cutout ", "--res ", "--installed ",
                               "--offscreen ", "--script ", "--window ", "--screenshots ",
                               "--seed ", "--help "}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace engine::desktop
