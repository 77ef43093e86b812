// The offscreen tour of the app on the sample asset folder: its screenshots
// show the splash, the start menu, the settings page and the start menu again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/AdmobHelper.h"
#include "app/GameApp.h"
#include "engine/assets/Image.h"
#include "engine/desktop/DesktopRun.h"
#include "engine/testing/TemporaryFolder.h"

namespace tandorel {
namespace {

namespace fs = std::filesystem;

// The seed the README gives for the sample tour.
constexpr uint32_t kSampleTourSeed = 7;

struct Pixel {
    int r, g, b;
};

class DesktopTourTest : public ::testing::Test {
  protected:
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
             std::optional<uint32_t> seed = std::nullopt, bool drawEveryFrame = false) const {
        engine::desktop::DesktopOptions options;
        options.drawEveryFrame = drawEveryFrame;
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

    // Whether the screenshot holds a run of pixels of exactly this colour,
    // as a box drawn in its place would.
    bool holdsRunOf(const std::string& shot, Pixel colour, int run) const {
        std::ifstream file(fs::path(folder_) / (shot + ".png"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        engine::Image image = engine::Image::decodePng(bytes);
        for (int y = 0; y < image.height(); ++y) {
            int length = 0;
            for (int x = 0; x < image.width(); ++x) {
                const uint8_t* p =
                    image.pixels().data() + (static_cast<size_t>(y) * image.width() + x) * 4;
                bool same = p[0] == colour.r && p[1] == colour.g && p[2] == colour.b;
                length = same ? length + 1 : 0;
                if (length >= run)
                    return true;
            }
        }
        return false;
    }

    engine::testing::TemporaryFolder temporary_{"tandorel-tour"};
    std::string folder_ = temporary_.path().string();
};

TEST_F(DesktopTourTest, ScreenshotsShowEachScreenOfTheTour) {
    ASSERT_EQ(play(TOUR_SCRIPT, folder_), 0);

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

// Offscreen only the frames a screenshot takes are drawn. Through the
// sample tour's fades, pictures loading in the background and pictures let
// go between scenes, every screenshot is the one drawing every frame gives.
TEST_F(DesktopTourTest, SampleTourShotsAreTheBytesThatDrawingEveryFrameGives) {
    const fs::path skipping = fs::path(folder_) / "skipping", every = fs::path(folder_) / "every";
    ASSERT_EQ(play(SAMPLE_TOUR_SCRIPT, skipping.string(), kSampleTourSeed), 0);
    ASSERT_EQ(play(SAMPLE_TOUR_SCRIPT, every.string(), kSampleTourSeed, true), 0);
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(every)) {
        const fs::path name = entry.path().filename();
        std::string drawn = bytesOf(entry.path());
        EXPECT_FALSE(drawn.empty()) << name;
        EXPECT_TRUE(drawn == bytesOf(skipping / name)) << name << " differs";
        ++shots;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(skipping), fs::directory_iterator()), shots)
        << "both runs took the same screenshots";
}

// The sample tour, seeded: a scene of each kind, the letter cards, a word
// puzzle, a game of each series to its end dialog, the three tests and the
// card game, all drawn from the
// sample folder's pictures where each scene puts them.
TEST_F(DesktopTourTest, SampleTourShowsEveryKindOfScreenWithItsPictures) {
    ASSERT_EQ(play(SAMPLE_TOUR_SCRIPT, folder_, kSampleTourSeed), 0);
    const char* shots[] = {"01-splash",
                           "02-start-menu",
                           "03-learn-menu",
                           "04-learn-menu-letters",
                           "05-letter-cards",
                           "06-word-puzzle",
                           "07-test-menu",
                           "08-settings",
                           "09-settings-one-game",
                           "10-dirty-cloth-game",
                           "11-dirty-cloth-end-dialog",
                           "12-weather-game",
                           "13-weather-end-dialog",
                           "14-letter-test",
                           "15-counting-test",
                           "16-picture-quiz",
                           "17-card-game"};
    // Missing pictures are light grey boxes, skeletons without parts green ones.
    constexpr Pixel kPlaceholderFill{200, 200, 214};
    constexpr Pixel kBareSkeletonFill{150, 215, 200};
    for (const char* shot : shots) {
        EXPECT_TRUE(fs::exists(fs::path(folder_) / (std::string(shot) + ".png"))) << shot;
        EXPECT_FALSE(holdsRunOf(shot, kPlaceholderFill, 12)) << shot << " draws a placeholder";
        EXPECT_FALSE(holdsRunOf(shot, kBareSkeletonFill, 12)) << shot << " draws a bare skeleton";
    }
    struct Known {
        const char* shot;
        const char* what;
        int x, y;  // from the top-left corner
        Pixel colour;
    };
    const Known known[] = {
        {"02-start-menu", "the owl's belly on its hill", 1020, 180, {243, 215, 168}},
        {"02-start-menu", "the learn sign's blue", 1070, 467, {65, 137, 226}},
        {"05-letter-cards", "the letter a's orange card", 255, 430, {238, 157, 50}},
        {"06-word-puzzle", "the letter board", 640, 100, {255, 246, 223}},
        {"09-settings-one-game", "the dirty shirts' icon, on", 460, 620, {244, 127, 172}},
        {"09-settings-one-game", "the paint icon, dimmed", 280, 620, {133, 133, 133}},
        {"10-dirty-cloth-game", "the basket", 640, 650, {211, 160, 109}},
        {"11-dirty-cloth-end-dialog", "the next button's ring", 963, 278, {171, 224, 158}},
        {"12-weather-game", "the night sky on the right", 1024, 650, {55, 70, 147}},
        {"12-weather-game", "the day's meadow on the left", 256, 690, {124, 201, 90}},
        {"13-weather-end-dialog", "the next button's ring", 963, 278, {171, 224, 158}},
        {"14-letter-test", "the letter board", 640, 80, {255, 246, 223}},
        {"15-counting-test", "a number button", 640, 690, {63, 137, 225}},
        {"16-picture-quiz", "a card", 565, 380, {251, 246, 231}},
        {"17-card-game", "a silhouette's pale slot", 660, 360, {232, 220, 245}},
    };
    for (const Known& k : known) {
        Pixel seen = at(k.shot, k.x, k.y);
        EXPECT_TRUE(near(seen, k.colour)) << k.shot << ": " << k.what << " is (" << seen.r << ", "
                                          << seen.g << ", " << seen.b << ")";
    }
}

}  // namespace
}  // namespace tandorel
