/*
 * Checks the splash screen's loading order, the moment it hands over and what happens when it is
 * left early, using small pictures and atlases held in memory. Two clocks are at work: harness
 * frames move the scene's time by a sixtieth of a second each, while the atlas worker runs in real
 * time. The tests therefore step frames for the textures and the timer, and sleep for the atlases.
 */
#include "shell/SplashScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "shell/StartMenuScene.h"

namespace tandorel {
namespace {

using engine::FileUtils;
using engine::SpriteFrameCache;
using engine::TextureCache;

std::string texturePath(size_t i) {
    return std::string(SplashScreen::kPreloadStems[i]) + ".png";
}

// The number makes each atlas's frame unique, so a name found in the cache tells which atlas was
// loaded.
std::string frameName(size_t i) {
    return "frame_" + std::to_string(i) + ".png";
}

// An atlas of one frame over the whole of its texture.
std::string atlasFor(size_t i) {
    // The 4 x 4 frame matches the 4 x 4 textures made in registerPreloadFiles.
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict><key>" +
           frameName(i) +
           "</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</"
           "key><string>{0,0}</string>"
           "<key>rotated</key><false/><key>sourceSize</key><string>{4,4}</string></dict></dict></"
           "dict></plist>";
}

// The splash's 34 textures and atlases, in memory; `missing` leaves one texture out.
void registerPreloadFiles(int missing = -1) {
    for (size_t i = 0; i < SplashScreen::kPreloadStems.size(); ++i) {
        std::string stem(SplashScreen::kPreloadStems[i]);
        // The default of -1 equals no index, so nothing is left out. The atlas of a missing
        // texture is still registered.
        if (static_cast<int>(i) != missing)
            FileUtils::instance().addMemoryFile(stem + ".png", engine::testing::solidPng(4, 4));
        FileUtils::instance().addMemoryFile(stem + ".plist", atlasFor(i));
    }
    FileUtils::instance().addMemoryFile("res/lumabloom/splash.png",
                                        engine::testing::solidPng(100, 50));
}

bool startMenuShown() {
    auto* scene = engine::Director::instance().getRunningScene();
    return scene && !scene->getChildren().empty() &&
           dynamic_cast<StartMenuScene*>(scene->getChildren().front().get()) != nullptr;
}

class Splash : public ::testing::Test {
  protected:
    // A frame after every texture decode asked for so far has been delivered.
    void frame() {
        // Waiting first makes the result independent of how fast the decoding threads are: a
        // finished texture is delivered in the very next frame.
        TextureCache::instance().waitUntilIdle();
        harness.advanceFrames(1);
        ++frames;
    }
    void waitForAtlases(size_t count) {
        // Each atlas holds one frame, so the frame count is also the number of atlases loaded.
        // After about ten seconds the loop gives up without failing, and the caller's own checks
        // then report the gap.
        for (int i = 0; i < 10000 && SpriteFrameCache::instance().frameCount() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The worker's last flag follows its last atlas closely.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    engine::testing::Harness harness;
    int frames = 0;
};

TEST_F(Splash, LoadsTheTexturesInOrderOneAtATime) {
    registerPreloadFiles();
    harness.runScene(SplashScreen::createScene());
    size_t loaded = 0;
    // 60 frames leave room to spare for 34 textures at one per frame.
    for (int i = 0; i < 60; ++i) {
        frame();
        size_t now = 0;
        // Counts the loaded textures from the start of the list and stops at the first gap.
        while (now < SplashScreen::kPreloadStems.size() &&
               TextureCache::instance().getTextureForKey(texturePath(now)))
            ++now;
        // Only a prefix of the list is ever loaded, one texture more per frame at most.
        for (size_t j = now; j < SplashScreen::kPreloadStems.size(); ++j) {
            EXPECT_EQ(TextureCache::instance().getTextureForKey(texturePath(j)), nullptr) << j;
        }
        EXPECT_LE(now, loaded + 1);
        loaded = now;
    }
    EXPECT_EQ(loaded, SplashScreen::kPreloadStems.size());
}

TEST_F(Splash, HandsOverAtThreeSecondsTwoWhenLoadingIsFast) {
    registerPreloadFiles();
    harness.runScene(SplashScreen::createScene());
    // 40 frames are enough for all 34 textures, after which the worker reads the atlases while the
    // scene's time stands still.
    while (frames < 40)
        frame();
    waitForAtlases(SplashScreen::kPreloadStems.size());
    // 191 frames are 3.183 s, just short of the limit, and the 192nd reaches 3.2 s exactly.
    while (frames < 191)
        frame();
    EXPECT_FALSE(startMenuShown());
    frame();  // 3.2 s
    EXPECT_TRUE(startMenuShown());
    // The start menu is already the running scene while the fade goes on, so both checks hold at
    // once.
    EXPECT_TRUE(engine::Director::instance().isInTransition());
    harness.advanceSeconds(0.5);
    EXPECT_FALSE(engine::Director::instance().isInTransition());
    EXPECT_TRUE(startMenuShown());
    for (size_t i = 0; i < SplashScreen::kPreloadStems.size(); ++i) {
        EXPECT_NE(SpriteFrameCache::instance().getSpriteFrameByName(frameName(i)), nullptr) << i;
    }
}

TEST_F(Splash, HandsOverOnTheFirstFrameAfterTheLastAtlasWhenLoadingIsSlow) {
    registerPreloadFiles();
    // Set before the scene runs, because init starts the loading at once.
    TextureCache::instance().setLoadingHeld(true);
    harness.runScene(SplashScreen::createScene());
    while (frames < 300)
        frame();  // 5 s with no texture loaded
    // The timer has fired by now, but it only made the first of the two calls to openApp.
    EXPECT_FALSE(startMenuShown());
    TextureCache::instance().setLoadingHeld(false);
    // One frame for each texture and one more for the end of the chain, which starts the atlases.
    for (size_t i = 0; i < SplashScreen::kPreloadStems.size() + 1; ++i)
        frame();
    waitForAtlases(SplashScreen::kPreloadStems.size());
    // The worker is done, yet the layer hears of it only in a frame, so the handover waits for the
    // next one.
    EXPECT_FALSE(startMenuShown());
    frame();
    EXPECT_TRUE(startMenuShown());
}

TEST_F(Splash, AMissingTextureEndsTheChainAndTheAtlasesStillLoad) {
    const int missing = 5;
    registerPreloadFiles(missing);
    harness.runScene(SplashScreen::createScene());
    while (frames < 20)
        frame();
    // Textures 0 to 4 loaded before the chain broke at 5, so five atlases can be expected.
    waitForAtlases(missing);
    while (frames < 200)
        frame();
    EXPECT_TRUE(startMenuShown());
    // Starts after the gap: texture 5 was asked for and failed, while the later ones were not even
    // requested.
    for (size_t i = missing + 1; i < SplashScreen::kPreloadStems.size(); ++i) {
        EXPECT_EQ(TextureCache::instance().getTextureForKey(texturePath(i)), nullptr)
            << "requested " << i;
    }
    // Atlases before the gap are in; the rest had no texture and were skipped.
    for (size_t i = 0; i < SplashScreen::kPreloadStems.size(); ++i) {
        bool expected = static_cast<int>(i) < missing;
        EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrameByName(frameName(i)) != nullptr,
                  expected)
            << i;
    }
}

// Not a fixture test, because each case needs a harness with its own screen size. The scale is the
// larger of width / 100 and height / 50; for 768 x 1024 that is 20.48 rather than 7.68.
TEST(SplashPicture, CoversTheScreenCentred) {
    struct Case {
        engine::Size screen;
        float scale;
    };
    // The picture is 100 x 50.
    for (const Case& c :
         {Case{{1280, 720}, 14.4f}, Case{{2340, 1080}, 23.4f}, Case{{768, 1024}, 20.48f}}) {
        engine::testing::Harness screen(c.screen);
        FileUtils::instance().addMemoryFile("res/lumabloom/splash.png",
                                            engine::testing::solidPng(100, 50));
        screen.runScene(SplashScreen::createScene());
        auto* picture = screen.find(
            [](const engine::Node& n) { return dynamic_cast<const engine::Sprite*>(&n); });
        ASSERT_NE(picture, nullptr);
        EXPECT_FLOAT_EQ(picture->getScale(), c.scale);
        EXPECT_EQ(picture->getPosition(), engine::Vec2(c.screen.width / 2, c.screen.height / 2));
        EXPECT_EQ(picture->getLocalZOrder(), 1);
    }
}

TEST_F(Splash, LeavingEarlyEndsTheWorkerCleanly) {
    registerPreloadFiles();
    harness.runScene(SplashScreen::createScene());
    while (frames < 40)
        frame();
    // At frame 40 the textures are in, so the splash is left during or just after its atlas stage,
    // before the timer is due.
    engine::Director::instance().replaceScene(engine::Scene::create());
    frame();
    // The splash, its loaders and the worker are gone; nothing calls back.
    while (frames < 250)
        frame();
    EXPECT_FALSE(startMenuShown());
}

}  // namespace
}  // namespace tandorel
