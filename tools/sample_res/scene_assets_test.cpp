// Every scene of the build, walked headless on the sample asset folder the
// way a child plays it, asks for no file the folder lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/AdmobHelper.h"
#include "app/GameApp.h"
#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/MissingAssets.h"
#include "engine/base/BackgroundWork.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "learning/AlphabetLearningScene.h"
#include "learning/ItemList.h"
#include "learning/LearningGame.h"
#include "shell/GameRegistry.h"
#include "shell/MainMenuScene.h"
#include "shell/ParentMenuScene.h"
#include "shell/SettingGameScene.h"
#include "shell/StartMenuScene.h"
#include "shell/TestMenuScene.h"
#include "testing/GameTesting.h"
#include "testing/HostMethods.h"

namespace tandorel {
namespace {

using engine::MissingAssets;
using engine::Node;
using engine::Vec2;
using engine::testing::Harness;

constexpr engine::Size kScreen{1280, 720};
// How long a child plays one scene before the walk moves on.
constexpr double kPlaySeconds = 60;
constexpr double kFadeSeconds = 0.5;
constexpr int kSplashFrames = 600;
constexpr double kMostLoadingWaitSeconds = 30;
// Each game is played from a few seeds, for the pieces its rounds draw.
constexpr uint32_t kSeeds[] = {1, 2, 3};
// The tags the games give their pieces and targets, from their bases.
constexpr int kTargetTags[] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
constexpr int kPieceTagBases[] = {151, 251};
constexpr int kMostPieces = 40;
constexpr int kLetterCount = 29;
constexpr int kQuizCategories = 18;
// A letter card has spoken its words and drawn them by then.
constexpr double kLetterCardSeconds = 9;

std::string describe(const std::vector<MissingAssets::Entry>& entries) {
    std::string text;
    for (const auto& entry : entries)
        text += "  " + std::string(MissingAssets::kindName(entry.kind)) + " " + entry.name + "\n";
    return text;
}

class SceneAssetsTest : public ::testing::Test {
  protected:
    SceneAssetsTest() : harness_(kScreen) {
        engine::FileUtils::instance().setAssetRoot(SAMPLE_ASSETS_DIR);
        harness_.registerHost(HostActivityClassName, testing::kHostMethods);
        GameApp& app = nativeEntry();
        app.surfaceAttributes();
        app.didFinishLaunching();
        // The splash loads every atlas the scenes draw from, on threads of its
        // own: each frame waits for them.
        for (int frame = 0;
             frame < kSplashFrames && !(harness_scene_is<StartMenuScene>() &&
                                        !engine::Director::instance().isInTransition());
             ++frame) {
            engine::BackgroundWork::waitUntilIdle(kMostLoadingWaitSeconds);
            harness_.advanceFrames(1);
        }
        EXPECT_TRUE(harness_scene_is<StartMenuScene>()) << "the splash never opened the start menu";
    }

    template <class L>
    static bool harness_scene_is() {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        return scene && !scene->getChildren().empty() &&
               dynamic_cast<L*>(scene->getChildren().front().get()) != nullptr;
    }

    void open(engine::RefPtr<engine::Scene> scene) {
        ASSERT_TRUE(scene);
        engine::Director::instance().replaceScene(std::move(scene), kFadeSeconds);
        harness_.advanceSeconds(1.5);
    }

    std::vector<Node*> pictures(const std::function<bool(const Node&)>& also) const {
        return harness_.findAll([&](const Node& n) {
            if (!dynamic_cast<const engine::Sprite*>(&n) || !n.isVisibleOnScreen() || !also(n))
                return false;
            Vec2 c = Harness::screenCenter(&n);
            return c.x >= 0 && c.y >= 0 && c.x <= kScreen.width && c.y <= kScreen.height;
        });
    }

    bool tagged(const Node& n, const int* tags, size_t count) const {
        return std::find(tags, tags + count, n.getTag()) != tags + count;
    }

    static bool isPiece(const Node& n) {
        for (int base : kPieceTagBases) {
            if (n.getTag() >= base && n.getTag() < base + kMostPieces)
                return true;
        }
        return false;
    }

    // A child's round: every loose piece carried onto every target until it
    // stays, pictures of one tint carried together, and taps on what is
    // left; until the end dialog shows or the time is up.
    void play() {
        const double end = testing::now() + kPlaySeconds;
        while (testing::now() < end && !testing::showsEndDialog(harness_)) {
            bool moved = false;
            for (Node* piece : pictures(isPiece)) {
                Vec2 from = Harness::screenCenter(piece);
                int tag = piece->getTag();
                for (Node* target : pictures([this](const Node& n) {
                         return tagged(n, kTargetTags, std::size(kTargetTags)) ||
                                n.getColor() != engine::kWhite;
                     })) {
                    if (target == piece)
                        continue;
                    harness_.drag(from, Harness::screenCenter(target), 6);
                    harness_.advanceSeconds(0.4);
                    moved = true;
                    // The scene may have moved on, or the piece stayed.
                    if (testing::showsEndDialog(harness_) || !stillThere(piece) ||
                        piece->getTag() != tag)
                        break;
                }
                break;
            }
            if (!moved) {
                auto all = pictures([](const Node&) { return true; });
                if (all.empty()) {
                    harness_.advanceSeconds(0.5);
                    continue;
                }
                Node* picture = all[static_cast<size_t>(tap_++) % all.size()];
                harness_.tap(Harness::screenCenter(picture));
                harness_.advanceSeconds(0.6);
            }
        }
        // The celebration and the end dialog.
        harness_.advanceSeconds(4);
    }

    bool stillThere(const Node* node) const {
        return harness_.find([node](const Node& n) { return &n == node; }) != nullptr;
    }

    void expectNothingMissing(const std::string& where) {
        auto missing = MissingAssets::instance().entries();
        for (const auto& entry : missing)
            allMissing_.insert(entry);
        EXPECT_TRUE(missing.empty()) << where << " asked for what the sample lacks:\n"
                                     << describe(missing);
        MissingAssets::instance().clear();
    }

    ~SceneAssetsTest() override {
        if (std::getenv("SAMPLE_MISSING_LIST"))
            std::cerr << "ALL MISSING\n" << describe({allMissing_.begin(), allMissing_.end()});
    }

    Harness harness_;
    std::set<MissingAssets::Entry> allMissing_;
    size_t tap_ = 0;
};

TEST_F(SceneAssetsTest, TheMenusFindEverything) {
    expectNothingMissing("the splash and the start menu");
    open(SettingGameScene::createScene());
    expectNothingMissing("the settings page");
    open(ParentMenuScene::createScene());
    expectNothingMissing("the parents' menu");
    open(MainMenuScene::createScene());
    harness_.drag({900, 360}, {200, 360}, 10);
    harness_.advanceSeconds(2);
    expectNothingMissing("the learn menu");
    open(TestMenuScene::createScene());
    harness_.drag({900, 360}, {200, 360}, 10);
    harness_.advanceSeconds(2);
    expectNothingMissing("the test menu");
}

TEST_F(SceneAssetsTest, TheLetterCardsFindEverything) {
    open(AlphabetLearningScene::createScene());
    // Card after card through the whole alphabet, by the arrow that points on.
    Node* next = harness_.find([](const Node& n) {
        auto* button = dynamic_cast<const engine::Button*>(&n);
        return button && button->getNormalPicture()->getPictureName() == "res/btn_previous.png" &&
               button->getScaleX() < 0;
    });
    ASSERT_TRUE(next);
    for (int card = 0; card < kLetterCount; ++card) {
        harness_.advanceSeconds(kLetterCardSeconds);
        harness_.tap(next);
    }
    expectNothingMissing("the letter cards");
}

TEST_F(SceneAssetsTest, EveryTopicsWordPuzzlesFindEverything) {
    for (int topic = 0; topic < 18; ++topic) {
        if (topic == 8)
            continue;
        writeSetting(settings::kLearnPage, topic);
        open(LearningGame::createScene());
        play();
        expectNothingMissing("the word puzzles of topic " + std::to_string(topic));
    }
}

TEST_F(SceneAssetsTest, EveryGameOfTheRegistryFindsEverything) {
    for (uint32_t seed : kSeeds) {
        for (std::string_view name : gameSceneNames) {
            if (!createGameScene(name))
                continue;
            harness_.setRandomSeed(seed);
            open(createGameScene(name));
            play();
            expectNothingMissing(std::string(name) + " from seed " + std::to_string(seed));
        }
    }
}

TEST_F(SceneAssetsTest, EveryQuizCategoryFindsEverything) {
    // As the test menu opens the quiz: its page, in test mode.
    writeSetting(settings::kGameStart, false);
    for (int category = 0; category < kQuizCategories; ++category) {
        writeSetting(settings::kTestPage, category);
        open(createGameScene("QuizGameScene"));
        play();
        expectNothingMissing("the quiz of category " + std::to_string(category));
    }
}

TEST_F(SceneAssetsTest, EveryCardListFillsTheWholeGrid) {
    // The card game deals a card on each of its nine cells.
    constexpr int kGridCells = 9;
    int lists = 0;
    for (const auto& file : std::filesystem::directory_iterator(
             std::filesystem::path(SAMPLE_ASSETS_DIR) / "res" / "itemss")) {
        int cards = 0;
        readItemList("res/itemss/" + file.path().filename().string(), "item",
                     [&](const ItemEntry&) { ++cards; });
        EXPECT_GE(cards, kGridCells) << file.path().filename();
        ++lists;
    }
    EXPECT_EQ(lists, 12);
}

}  // namespace
}  // namespace tandorel
