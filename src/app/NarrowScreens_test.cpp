// A host can report a surface of a point or two for a moment while a window
// changes. Every screen of the app, built and played on such surfaces and on
// one resized between frames, carries on.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/AdmobHelper.h"
#include "app/GameApp.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/BackgroundWork.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "learning/AlphabetLearningScene.h"
#include "learning/LearningGame.h"
#include "shell/GameRegistry.h"
#include "shell/MainMenuScene.h"
#include "shell/ParentMenuScene.h"
#include "shell/SettingGameScene.h"
#include "shell/StartMenuScene.h"
#include "shell/TestMenuScene.h"
#include "testing/HostMethods.h"

namespace tandorel {
namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using engine::testing::Harness;

constexpr double kFadeSeconds = 0.5;
constexpr double kPlaySeconds = 4;
constexpr double kTouchInterval = 0.25;
constexpr int kSplashFrames = 600;
constexpr double kMostLoadingWaitSeconds = 30;

struct Screen {
    const char* name;
    Size size;
};
const Screen kNarrowScreens[] = {
    {"1x1", {1, 1}},
    {"1x720", {1, 720}},
    {"1280x1", {1280, 1}},
    {"half a point", {0.5f, 0.5f}},
};
constexpr Size kWideScreen{1280, 720};

// Every screen a child can reach, but the splash, which the boot shows.
std::vector<std::pair<std::string, std::function<engine::RefPtr<engine::Scene>()>>> everyScreen() {
    std::vector<std::pair<std::string, std::function<engine::RefPtr<engine::Scene>()>>> screens = {
        {"start menu", [] { return StartMenuScene::createScene(); }},
        {"settings", [] { return SettingGameScene::createScene(); }},
        {"parents' menu", [] { return ParentMenuScene::createScene(); }},
        {"learn menu", [] { return MainMenuScene::createScene(); }},
        {"test menu", [] { return TestMenuScene::createScene(); }},
        {"letter cards", [] { return AlphabetLearningScene::createScene(); }},
        {"word puzzles", [] { return LearningGame::createScene(); }},
    };
    for (std::string_view name : gameSceneNames)
        screens.push_back({std::string(name), [name] { return createGameScene(name); }});
    return screens;
}

class NarrowScreens : public ::testing::Test {
  protected:
    // Boots the app on the sample folder and waits out the splash.
    void boot(Size screen) {
        harness_.emplace(screen);
        engine::FileUtils::instance().setAssetRoot(SAMPLE_ASSETS_DIR);
        harness_->registerHost(HostActivityClassName, testing::kHostMethods);
        harness_->boot(nativeEntry());
        for (int frame = 0; frame < kSplashFrames && !showsStartMenu(); ++frame) {
            engine::BackgroundWork::waitUntilIdle(kMostLoadingWaitSeconds);
            harness_->advanceFrames(1);
        }
        ASSERT_TRUE(showsStartMenu());
    }

    static bool showsStartMenu() {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        return scene && !scene->getChildren().empty() &&
               dynamic_cast<StartMenuScene*>(scene->getChildren().front().get()) &&
               !engine::Director::instance().isInTransition();
    }

    void open(engine::RefPtr<engine::Scene> scene) {
        ASSERT_TRUE(scene);
        engine::Director::instance().replaceScene(std::move(scene), kFadeSeconds);
        harness_->advanceSeconds(2 * kFadeSeconds);
    }

    // Taps on every picture in turn and drags one onto the next, as a child
    // tries whatever is there; the scene may move on meanwhile.
    void play(double seconds = kPlaySeconds) {
        const double end = engine::Director::instance().getTotalTime() + seconds;
        size_t turn = 0;
        while (engine::Director::instance().getTotalTime() < end) {
            std::vector<Node*> pictures = harness_->findAll([](const Node& n) {
                return dynamic_cast<const engine::Sprite*>(&n) && n.isVisibleOnScreen();
            });
            if (pictures.empty()) {
                harness_->advanceSeconds(kTouchInterval);
                continue;
            }
            const Vec2 from = Harness::screenCenter(pictures[turn % pictures.size()]);
            const Vec2 to = Harness::screenCenter(pictures[(turn + 1) % pictures.size()]);
            if (turn % 2 == 0)
                harness_->tap(from);
            else
                harness_->drag(from, to, 4);
            ++turn;
            harness_->advanceSeconds(kTouchInterval);
        }
    }

    std::optional<Harness> harness_;
};

TEST_F(NarrowScreens, EveryScreenIsBuiltAndPlayedOnASurfaceOfAPointOrTwo) {
    for (const Screen& screen : kNarrowScreens) {
        SCOPED_TRACE(screen.name);
        boot(screen.size);
        for (auto& [name, create] : everyScreen()) {
            SCOPED_TRACE(name);
            harness_->setRandomSeed(static_cast<uint32_t>(name.size()));
            open(create());
            play();
            EXPECT_NE(engine::Director::instance().getRunningScene(), nullptr);
        }
        harness_.reset();
    }
}

TEST_F(NarrowScreens, EveryScreenCarriesOnWhenTheSurfaceShrinksAndGrowsBetweenFrames) {
    boot(kWideScreen);
    for (auto& [name, create] : everyScreen()) {
        SCOPED_TRACE(name);
        // Built on the wide screen, then played on each narrow one in turn...
        harness_->setScreen(kWideScreen, {{0, 0}, kWideScreen});
        open(create());
        for (const Screen& screen : kNarrowScreens) {
            SCOPED_TRACE(screen.name);
            harness_->setScreen(screen.size, {{0, 0}, screen.size});
            play(kPlaySeconds / 8);
            harness_->setScreen(kWideScreen, {{0, 0}, kWideScreen});
            play(kPlaySeconds / 8);
        }
        // ...and the other way round.
        harness_->setScreen(kNarrowScreens[0].size, {{0, 0}, kNarrowScreens[0].size});
        open(create());
        harness_->setScreen(kWideScreen, {{0, 0}, kWideScreen});
        play();
    }
}

}  // namespace
}  // namespace tandorel
