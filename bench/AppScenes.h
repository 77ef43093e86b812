#pragma once

// The app's scenes for the benchmarks: every scene of the shell, the
// learning scenes and every game of the catalogue, and the app booted headless
// on the sample asset folder, past its splash.
#include <functional>
#include <string>
#include <vector>

#include "app/AdmobHelper.h"
#include "app/GameApp.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/FontMetrics.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "learning/AlphabetLearningScene.h"
#include "learning/LearningGame.h"
#include "shell/GameRegistry.h"
#include "shell/MainMenuScene.h"
#include "shell/ParentMenuScene.h"
#include "shell/SettingGameScene.h"
#include "shell/SplashScreen.h"
#include "shell/StartMenuScene.h"
#include "shell/TestMenuScene.h"
#include "testing/HostMethods.h"

namespace tandorel::bench {

struct SceneEntry {
    std::string name;
    std::function<engine::RefPtr<engine::Scene>()> create;
};

inline std::vector<SceneEntry> allScenes() {
    std::vector<SceneEntry> scenes{
        {"SplashScreen", SplashScreen::createScene},
        {"StartMenuScene", StartMenuScene::createScene},
        {"MainMenuScene", MainMenuScene::createScene},
        {"TestMenuScene", TestMenuScene::createScene},
        {"SettingGameScene", SettingGameScene::createScene},
        {"ParentMenuScene", ParentMenuScene::createScene},
        {"AlphabetLearningScene", AlphabetLearningScene::createScene},
        {"LearningGame", LearningGame::createScene},
    };
    for (auto name : gameSceneNames) {
        std::string game(name);
        scenes.push_back({game, [game] { return createGameScene(game); }});
    }
    return scenes;
}

// The app, booted on the sample folder through its start hook and left on
// its start menu once the splash has loaded the shared art.
class BootedApp {
  public:
    static constexpr uint32_t kSeed = 20240;
    static constexpr double kSplashSeconds = 5;

    BootedApp() : harness_({1280, 720}) {
        engine::FileUtils::instance().setAssetRoot(TANDOREL_SAMPLE_ASSETS);
        harness_.registerHost(HostActivityClassName, testing::kHostMethods);
        harness_.setRandomSeed(kSeed);
    }

    void boot() {
        harness_.boot(nativeEntry());
        harness_.advanceSeconds(kSplashSeconds);
    }

    engine::testing::Harness& harness() { return harness_; }

    // Forgets every picture, atlas and font, then loads the shared art again
    // as the splash does.
    static void makeCold() {
        engine::SpriteFrameCache::instance().removeAll();
        engine::TextureCache::instance().removeAllTextures();
        engine::FontMetrics::instance().purge();
        for (auto stem : SplashScreen::kPreloadStems) {
            engine::SpriteFrameCache::instance().addSpriteFramesWithFile(std::string(stem) +
                                                                         ".plist");
        }
    }

    // Shows the scene at once, without a fade.
    void show(engine::RefPtr<engine::Scene> scene) {
        engine::Director::instance().replaceScene(std::move(scene));
        harness_.advanceFrames(1);
    }

  private:
    engine::testing::Harness harness_;
};

}  // namespace tandorel::bench
