// The offscreen tour of the app on the sample asset folder: its screenshots
// show the splash, the start menu, the settings page and the start menu again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/AdmobHelper.h"
#include "app/GameApp.h"
#include "engine/Image.h"
#include "engine/desktop/DesktopRun.h"

namespace tandorel {
namespace {

namespace fs = std::filesystem;

struct Pixel {
    int r, g, b;
};

class DesktopTourTest : public ::testing::Test {
  protected:
    DesktopTourTest() {
        std::string pattern = (fs::temp_directory_path() / "tandorel-tour-XXXXXX").string();
        folder_ = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~DesktopTourTest() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // The colour at a pixel of a screenshot, counted from its top-left corner.
    Pixel at(const std::string& shot, int x, int y) const {
        std::ifstream file(fs::path(folder_) / (shot + ".png"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        engine::Image image = engine::Image::decodePng(bytes);
        if (image.empty() || x >= image.width() || y >= image.height())
            return {-1, -1, -1};
        const uint8_t* p = image.pixels().data() + (static_cast<size_t>(y) * image.width() + x) * 4;
        return {p[0], p[1], p[2]};
    }

    // Plays a script on the sample asset folder, its screenshots into `shots`.
    int play(const std::string& scriptPath, const std::string& shots,
             std::optional<uint32_t> seed = std::nullopt) const {
        engine::desktop::DesktopOptions options;
        options.script = scriptPath;
        options.screenshots = shots;
        options.seed = seed;
        engine::desktop::DesktopApp app{"tandorel-tour-test", HostActivityClassName,
                                        SAMPLE_ASSETS_DIR,
                                        []() -> engine::Application& { return nativeEntry(); }};
        return engine::desktop::runDesktop(options, app);
    }

    std::string bytesOf(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return {(std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()};
    }

    static bool near(Pixel a, Pixel b) {
        return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
    }

    std::string folder_;
};

TEST_F(DesktopTourTest, ScreenshotsShowEachScreenOfTheTour) {
    ASSERT_EQ(play(TOUR_SCRIPT, folder_), 0);

    // The splash's bright disc fills the middle of the screen.
    constexpr Pixel kSplashDisc{255, 214, 102};
    // The start menu's gear turns about its dark hub, below the middle.
    constexpr Pixel kGearHub{60, 60, 80};
    constexpr int kGearX = 640, kGearY = 720 - 112;
    EXPECT_TRUE(near(at("1-splash", 640, 360), kSplashDisc));
    EXPECT_TRUE(near(at("2-start-menu", kGearX, kGearY), kGearHub));
    // The settings page's grid of game icons (placeholder boxes here) covers it.
    EXPECT_TRUE(near(at("3-settings", kGearX, kGearY - 60), {200, 200, 214}));
    // The settings page's hint is written in red across the top.
    bool red = false;
    for (int x = 160; x < 1120 && !red; ++x)
        red = near(at("3-settings", x, 50), {255, 0, 0}) ||
              near(at("3-settings", x, 52), {255, 0, 0});
    EXPECT_TRUE(red);
    EXPECT_TRUE(near(at("4-start-menu-again", kGearX, kGearY), kGearHub));
}

// The games button opens a random game, and the game's round is laid out by
// random draws: with one seed, two runs show the same screens to the byte.
TEST_F(DesktopTourTest, SameSeedGivesTheSameScreenshots) {
    const fs::path script = fs::path(folder_) / "game.script";
    std::ofstream(script) << "wait 4.5\n"
                             "shot menu\n"
                             "tap 10.3% 21%  # the games button\n"
                             "wait 2\n"
                             "shot game\n"
                             "wait 3\n"
                             "shot later\n";
    const fs::path first = fs::path(folder_) / "first", second = fs::path(folder_) / "second";
    ASSERT_EQ(play(script.string(), first.string(), 20260615), 0);
    ASSERT_EQ(play(script.string(), second.string(), 20260615), 0);
    for (const char* shot : {"menu.png", "game.png", "later.png"}) {
        std::string bytes = bytesOf(first / shot);
        EXPECT_FALSE(bytes.empty()) << shot;
        EXPECT_TRUE(bytes == bytesOf(second / shot)) << shot << " differs between the runs";
    }
    EXPECT_FALSE(bytesOf(first / "menu.png") == bytesOf(first / "game.png"))
        << "the games button opened a game";
}

}  // namespace
}  // namespace tandorel
