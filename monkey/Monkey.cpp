#include "monkey/Monkey.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "app/AdmobHelper.h"
#include "app/GameApp.h"
#include "app/NativeMethods.h"
#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/BackgroundWork.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/testing/ClassName.h"
#include "engine/testing/Harness.h"
#include "shell/GameRegistry.h"
#include "shell/MainMenuScene.h"
#include "shell/StartMenuScene.h"
#include "shell/TestMenuScene.h"
#include "testing/HostMethods.h"

namespace tandorel::monkey {
namespace {

using engine::Vec2;
using engine::testing::className;

// A frame waits at most this long for loading in the background.
constexpr double kMostLoadingWaitSeconds = 10;

// The shell's scenes that a child can reach from the start menu. The
// parents' menu is left out: its button is built hidden.
const char* const kShellScenes[] = {"SplashScreen", "StartMenuScene", "MainMenuScene",
                                    "TestMenuScene", "SettingGameScene"};

// The picture of every home button.
constexpr std::string_view kHomePicture = "res/btn_home.png";

// The layer of the running scene, if it has one.
engine::Node* runningLayer() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (scene == nullptr || scene->getChildren().empty())
        return nullptr;
    return scene->getChildren().front().get();
}

class Driver {
  public:
    Driver(const Options& options, size_t startMenuNodes, Report& report)
        : options_(options),
          startMenuNodes_(startMenuNodes),
          report_(report),
          harness_(options.screen),
          random_(options.seed * 2654435761u + 1) {}

    void run() {
        if (!options_.assetRoot.empty())
            engine::FileUtils::instance().setAssetRoot(options_.assetRoot);
        host_ = harness_.registerHost(HostActivityClassName, testing::kHostMethods);
        harness_.setRandomSeed(options_.seed);
        harness_.setFrameObserver([this] {
            ++report_.frames;
            if (report_.failures.empty())
                checkFrame();
        });
        // The menus open where an earlier visit left them.
        writeSetting(settings::kLearnPage, static_cast<int32_t>(options_.seed % 18));
        writeSetting(settings::kTestPage, static_cast<int32_t>(options_.seed % 19));
        // Whatever is alive before the first scene is built is not the app's.
        nodesBeforeLaunch_ = engine::Node::liveCount();
        app_ = &nativeEntry();
        app_->surfaceAttributes();
        app_->didFinishLaunching();
        frames(1);
        for (int i = 0; i < options_.events && report_.failures.empty(); ++i) {
            oneEvent();
            ++report_.events;
        }
        // Home at the end, so that the memory of every visit can be weighed.
        for (int i = 0; i < 30 && report_.failures.empty(); ++i) {
            if (!runningLayer() || className(*runningLayer()) == "StartMenuScene")
                break;
            log("back");
            harness_.backKey();
            frames(40);
        }
        endChecks();
    }

  private:
    int below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
    float between(float a, float b) {
        return a + (b - a) * static_cast<float>(random_() % 10001) / 10000.0f;
    }
    Vec2 anywhere() {
        return {between(0, options_.screen.width), between(0, options_.screen.height)};
    }

    void log(const std::string& line) {
        report_.eventLog.push_back(line);
        if (options_.printEvents)
            std::fprintf(stderr, "%s\n", line.c_str());
    }

    static std::string at(Vec2 p) {
        std::ostringstream s;
        s << p.x << " " << p.y;
        return s.str();
    }

    void oneEvent() {
        // Where pictures are tinted, a child mostly sorts them by colour.
        if (below(5) < 4 && (dragOntoSilhouette() || dragByColour())) {
            frames(1 + below(10));
            return;
        }
        int pick = below(100);
        if (pick < 31) {
            tapAButton();
        } else if (pick < 33) {
            homeAndBackTogether();
        } else if (pick < 35) {
            twoButtonsAtOnce();
        } else if (pick < 45) {
            dragPictureOntoPicture();
        } else if (pick < 50) {
            tapAPicture();
        } else if (pick < 55) {
            Vec2 p = anywhere();
            log("tap " + at(p));
            harness_.tap(p);
        } else if (pick < 65) {
            Vec2 from = anywhere(), to = anywhere();
            int steps = 1 + below(20);
            log("drag " + at(from) + " -> " + at(to) + " in " + std::to_string(steps));
            harness_.drag(from, to, steps);
        } else if (pick < 70) {
            Vec2 p = anywhere();
            int held = below(300);
            log("long press " + at(p) + " for " + std::to_string(held) + " frames");
            harness_.press(p);
            frames(held);
            harness_.release(p);
        } else if (pick < 75) {
            Vec2 from = anywhere();
            Vec2 to = from + Vec2{between(-600, 600), between(-40, 40)};
            log("flick " + at(from) + " -> " + at(to));
            harness_.drag(from, to, 2);
        } else if (pick < 84) {
            log("back");
            harness_.backKey(below(2) == 0 ? engine::KeyCode::Escape : engine::KeyCode::Backspace);
        } else if (pick < 92) {
            int wait = below(240);
            log("wait " + std::to_string(wait) + " frames");
            frames(wait);
            return;
        } else if (pick < 95) {
            int away = below(120);
            log("background for " + std::to_string(away) + " frames");
            app_->didEnterBackground();
            frames(away);
            app_->willEnterForeground();
        } else {
            bool click = below(2) == 0;
            log(click ? "host clickAds" : "host loadAdsFalse");
            std::thread host([click] { click ? nativeClickAds() : nativeLoadAdsFalse(1); });
            host.join();
        }
        frames(1 + below(10));
    }

    // Carries one picture onto another, as a child sorting things would.
    void dragPictureOntoPicture() {
        auto pictures = harness_.findAll([](const engine::Node& n) {
            return dynamic_cast<const engine::Sprite*>(&n) && n.isVisibleOnScreen();
        });
        if (pictures.size() < 2)
            return;
        engine::Node* from =
            pictures[static_cast<size_t>(below(static_cast<int>(pictures.size())))];
        engine::Node* to = pictures[static_cast<size_t>(below(static_cast<int>(pictures.size())))];
        Vec2 a = engine::testing::Harness::screenCenter(from);
        Vec2 b = engine::testing::Harness::screenCenter(to);
        int steps = 1 + below(15);
        log("drag picture " + at(a) + " -> " + at(b) + " in " + std::to_string(steps));
        harness_.drag(a, b, steps);
    }

    // Carries the picture drawn on top that has a darkened copy (a card and
    // its silhouette) onto that copy; false when the scene has no such pair.
    bool dragOntoSilhouette() {
        auto shown = harness_.findAll([](const engine::Node& n) {
            return dynamic_cast<const engine::Sprite*>(&n) && n.isVisibleOnScreen() &&
                   engine::testing::Harness::screenBox(&n).size.width > 0;
        });
        auto pictureOf = [](const engine::Node* n) {
            return static_cast<const engine::Sprite*>(n)->getPictureName();
        };
        for (auto card = shown.rbegin(); card != shown.rend(); ++card) {
            if ((*card)->getColor() != engine::kWhite)
                continue;
            for (engine::Node* copy : shown) {
                if (copy->getColor() == engine::kWhite || pictureOf(copy) != pictureOf(*card))
                    continue;
                Vec2 a = engine::testing::Harness::screenCenter(*card);
                Vec2 b = engine::testing::Harness::screenCenter(copy);
                log("drag onto silhouette " + at(a) + " -> " + at(b));
                harness_.drag(a, b, 1 + below(15));
                return true;
            }
        }
        return false;
    }

    // Carries a tinted picture onto another of the same tint; false when the
    // scene has no such pair.
    bool dragByColour() {
        auto tinted = harness_.findAll([](const engine::Node& n) {
            return dynamic_cast<const engine::Sprite*>(&n) && n.isVisibleOnScreen() &&
                   n.getColor() != engine::kWhite;
        });
        if (tinted.size() < 2)
            return false;
        engine::Node* from = tinted[static_cast<size_t>(below(static_cast<int>(tinted.size())))];
        std::vector<engine::Node*> sameColour;
        for (engine::Node* n : tinted) {
            if (n != from && n->getColor() == from->getColor())
                sameColour.push_back(n);
        }
        if (sameColour.empty())
            return false;
        engine::Node* to =
            sameColour[static_cast<size_t>(below(static_cast<int>(sameColour.size())))];
        Vec2 a = engine::testing::Harness::screenCenter(from);
        Vec2 b = engine::testing::Harness::screenCenter(to);
        log("drag by colour " + at(a) + " -> " + at(b));
        harness_.drag(a, b, 1 + below(15));
        return true;
    }

    // A tap on a picture on the screen: a page of a menu, a card, a piece.
    void tapAPicture() {
        auto pictures = harness_.findAll([this](const engine::Node& n) {
            if (!dynamic_cast<const engine::Sprite*>(&n) || !n.isVisibleOnScreen())
                return false;
            Vec2 c = engine::testing::Harness::screenCenter(&n);
            return c.x >= 0 && c.y >= 0 && c.x <= options_.screen.width &&
                   c.y <= options_.screen.height;
        });
        if (pictures.empty())
            return;
        engine::Node* picture =
            pictures[static_cast<size_t>(below(static_cast<int>(pictures.size())))];
        Vec2 p = engine::testing::Harness::screenCenter(picture);
        log("tap picture at " + at(p));
        harness_.tap(p);
    }

    std::vector<engine::Node*> tappableButtons() const {
        return harness_.findAll([](const engine::Node& n) {
            auto* b = dynamic_cast<const engine::Button*>(&n);
            return b && b->isEnabled() && b->isVisibleOnScreen();
        });
    }

    engine::Node* anyOf(const std::vector<engine::Node*>& nodes) {
        return nodes[static_cast<size_t>(below(static_cast<int>(nodes.size())))];
    }

    void tapAButton() {
        auto buttons = tappableButtons();
        if (buttons.empty()) {
            log("wait 10 frames (no button)");
            frames(10);
            return;
        }
        Vec2 p = engine::testing::Harness::screenCenter(anyOf(buttons));
        log("tap button at " + at(p));
        harness_.tap(p);
    }

    // The home button (or, where there is none, any button) and the back key
    // in the same frame, as a child pressing both at once.
    void homeAndBackTogether() {
        auto buttons = tappableButtons();
        auto homes = harness_.findAll([](const engine::Node& n) {
            auto* b = dynamic_cast<const engine::Button*>(&n);
            return b && b->isEnabled() && b->isVisibleOnScreen() && b->getNormalPicture() &&
                   b->getNormalPicture()->getPictureName() == kHomePicture;
        });
        if (!homes.empty())
            buttons = homes;
        if (buttons.empty())
            return;
        Vec2 p = engine::testing::Harness::screenCenter(anyOf(buttons));
        log("tap button at " + at(p) + " and back in one frame");
        harness_.inOneFrame([&] {
            harness_.tap(p);
            harness_.backKey();
        });
    }

    // Two buttons tapped so quickly that both land in one frame.
    void twoButtonsAtOnce() {
        auto buttons = tappableButtons();
        if (buttons.size() < 2)
            return;
        Vec2 a = engine::testing::Harness::screenCenter(anyOf(buttons));
        Vec2 b = engine::testing::Harness::screenCenter(anyOf(buttons));
        log("tap buttons at " + at(a) + " and " + at(b) + " in one frame");
        harness_.inOneFrame([&] {
            harness_.tap(a);
            harness_.tap(b);
        });
    }

    // Each frame first waits for the pictures and atlases loading in the
    // background, so that a seed replays the same frames on any machine.
    void frames(int n) {
        for (int i = 0; i < n && report_.failures.empty(); ++i) {
            engine::BackgroundWork::waitUntilIdle(kMostLoadingWaitSeconds);
            harness_.advanceFrames(1);
        }
    }

    void fail(const std::string& what) {
        report_.failures.push_back("frame " + std::to_string(report_.frames) + ": " + what);
    }

    void checkFrame() {
        auto& director = engine::Director::instance();
        engine::Node* layer = runningLayer();
        if (director.getRunningScene() == nullptr)
            return fail("no running scene");
        if (layer == nullptr)
            return fail("the running scene has no layer");
        std::string name = className(*layer);
        ++report_.scenesVisited[name];
        report_.peakNodes = std::max(report_.peakNodes, engine::Node::liveCount());
        size_t work = director.getActionManager().size() + director.getScheduler().size();
        report_.peakFrameWork = std::max(report_.peakFrameWork, work);

        const std::string path = engine::KeyValueStore::instance().filePath();
        if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
            std::fclose(file);
            if (!engine::KeyValueStore::readFile(path))
                fail("the store file does not read back whole");
        }

        // A fresh start menu, the fade over: nothing but its own nodes is alive,
        // on the first visit as on every other.
        bool home = name == "StartMenuScene" && !director.isInTransition();
        if (home && !wasHome_) {
            size_t nodes = engine::Node::liveCount() - nodesBeforeLaunch_;
            if (nodes > startMenuNodes_) {
                fail(std::to_string(nodes) + " nodes are alive at the start menu, which holds " +
                     std::to_string(startMenuNodes_));
            }
        }
        wasHome_ = home;
    }

    void endChecks() {
        report_.simulatedSeconds = engine::Director::instance().getTotalTime();
        for (const auto& call : host_->calls())
            ++report_.hostCalls[call.method];
        std::set<std::string> known;
        for (const auto& row : settings::table())
            known.insert(row.key);
        for (auto name : gameSceneNames)
            known.insert(std::string(name));
        for (const auto& [key, value] : engine::KeyValueStore::instance().entries()) {
            if (!known.count(key)) {
                fail("the store holds an unknown key \"" + key + "\"");
                continue;
            }
            settings::Type expected = settings::Type::Bool;
            for (const auto& row : settings::table()) {
                if (key == row.key)
                    expected = row.type;
            }
            bool right =
                (expected == settings::Type::Bool && std::holds_alternative<bool>(value)) ||
                (expected == settings::Type::Int && std::holds_alternative<int32_t>(value)) ||
                (expected == settings::Type::Double && std::holds_alternative<double>(value));
            if (!right)
                fail("the store holds \"" + key + "\" with the wrong type");
        }
    }

    const Options& options_;
    const size_t startMenuNodes_;
    Report& report_;
    engine::testing::Harness harness_;
    std::mt19937 random_;
    GameApp* app_ = nullptr;
    std::shared_ptr<engine::RecordingHost> host_;
    size_t nodesBeforeLaunch_ = 0;
    bool wasHome_ = false;
};

// How many nodes a start menu holds on its own, on the asset folder of the
// run, at the moment the monkey weighs it: the frame its fade ends in.
size_t startMenuNodes(const std::string& assetRoot) {
    engine::testing::Harness probe;
    if (!assetRoot.empty())
        engine::FileUtils::instance().setAssetRoot(assetRoot);
    const size_t before = engine::Node::liveCount();
    auto& director = engine::Director::instance();
    probe.runScene(engine::Scene::create());
    director.replaceScene(StartMenuScene::createScene(), PageMenu::kFadeSeconds);
    probe.advanceFrames(1);
    probe.advanceUntil([&director] { return !director.isInTransition(); });
    return engine::Node::liveCount() - before;
}

}  // namespace

std::set<std::string> scenesToVisit() {
    std::set<std::string> scenes(std::begin(kShellScenes), std::end(kShellScenes));
    for (auto name : gameSceneNames)
        scenes.insert(std::string(name));
    // And the scenes behind the learn and test menus' pages: the tests and
    // the learning scenes. The menus are made only to read their settings;
    // nothing is built.
    for (engine::RefPtr<PageMenu> menu :
         {engine::RefPtr<PageMenu>(engine::make<MainMenuScene>()),
          engine::RefPtr<PageMenu>(engine::make<TestMenuScene>())}) {
        const PageMenuSettings& pages = menu->settings();
        for (int page = 0; page < pages.pageCount; ++page)
            scenes.insert(std::string(pages.sceneNameForPage(page)));
    }
    return scenes;
}

Report run(const Options& options) {
    Report report;
    report.seed = options.seed;
    const size_t menuNodes = startMenuNodes(options.assetRoot);
    Driver(options, menuNodes, report).run();
    return report;
}

}  // namespace tandorel::monkey
