// The offscreen tour of the app on the sample asset folder: its screenshots
// show the splash, the start menu, the settings page and the start menu again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

    static bool near(Pixel a, Pixel b) {
        return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24;
    }

    std::string folder_;
};

TEST_F(DesktopTourTest, ScreenshotsShowEachScreenOfTheTour) {
    engine::desktop::DesktopOptions options;
    options.offscreen = true;
    options.script = TOUR_SCRIPT;
    options.screenshots = folder_;
    engine::desktop::DesktopApp app{"tandorel-tour-test", HostActivityClassName, SAMPLE_ASSETS_DIR,
                                    []() -> engine::Application& { return nativeEntry(); }};
    ASSERT_EQ(engine::desktop::runDesktop(options, app), 0);

    // The splash's orange sign stands in the middle of the screen.
    constexpr Pixel kSplashSign{243, 163, 58};
    // The start menu's gear turns about its cream hub, below the middle.
    constexpr Pixel kGearHub{255, 246, 223};
    constexpr int kGearX = 640, kGearY = 720 - 112;
    EXPECT_TRUE(near(at("1-splash", 330, 330), kSplashSign));
    EXPECT_TRUE(near(at("2-start-menu", kGearX, kGearY), kGearHub));
    // The settings page's grid of game icons covers the sky of the start menu.
    EXPECT_FALSE(near(at("2-start-menu", 100, 200), kGearHub));
    EXPECT_TRUE(near(at("3-settings", 100, 200), kGearHub));
    // The settings page's hint is written in red across the top.
    bool red = false;
    for (int x = 160; x < 1120 && !red; ++x)
        red = near(at("3-settings", x, 50), {255, 0, 0}) ||
              near(at("3-settings", x, 52), {255, 0, 0});
    EXPECT_TRUE(red);
    EXPECT_TRUE(near(at("4-start-menu-again", kGearX, kGearY), kGearHub));
}

}  // namespace
}  // namespace tandorel
