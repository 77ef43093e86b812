/*
 * Plays the profession game in a harness and checks how it differs from a round with objects drawn
 * in beforehand: all seven tools of each worker are loose and the workers start bare. Pictures
 * and, where one is used, the random seed are set before the scene is created, because that is
 * when workers and tools are drawn. The tests find tools by index and follow them through drops,
 * refills and the end of the game. A placed tool becomes its worker's child and no longer counts
 * as shown.
 */
#include "sorting_games/ProfessionGameScene.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "shell/GameRegistry.h"
#include "sorting_games/frame/SortingRound.h"
#include "testing/GameTesting.h"
#include "testing/SortingTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;
using testing::countEffects;
using testing::ownTargetOf;
using testing::sortingPiece;
using testing::sortingRoundNode;
using testing::sortingTarget;

const std::string kFolder = "res/profession/";
// Three workers with seven tools each.
constexpr int kPieces = 21;
const char* const kWorkers[] = {"chef", "doctor", "fireman", "policeman", "teacher", "worker"};

// Workers 400 x 400 and tools 60 x 60.
void registerPictures() {
    auto& files = engine::FileUtils::instance();
    for (const char* worker : kWorkers) {
        files.addMemoryFile(kFolder + worker + ".png", engine::testing::solidPng(400, 400));
        for (int j = 0; j < 7; ++j)
            files.addMemoryFile(kFolder + worker + "_" + std::to_string(j) + ".png",
                                engine::testing::solidPng(60, 60));
    }
}

// Counts the tools still waiting in cells. Comparing it before and after a drop tells whether a
// refill came.
int shownPieces(const engine::testing::Harness& harness) {
    int shown = 0;
    for (int i = 0; i < kPieces; ++i)
        shown += sortingPiece(harness, i) != nullptr;
    return shown;
}

TEST(ProfessionRound, EveryRoundHasAllSevenToolsOfEachWorkerAndBareWorkers) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // 24 cells: every tool is shown from the start.
        engine::testing::Harness harness({2048, 1536}, {0, 0, 2048, 1536});
        registerPictures();
        harness.setRandomSeed(seed);
        harness.runScene(ProfessionGameScene::createScene());
        harness.advanceSeconds(1.0);
        std::set<std::string> workers;
        for (int k = 0; k < 3; ++k) {
            engine::Sprite* worker = sortingTarget(harness, k);
            ASSERT_NE(worker, nullptr) << seed;
            workers.insert(testing::kindOfPicture(*worker, kFolder));
            // No tool is drawn in beforehand, since all seven of a worker's tools are loose.
            EXPECT_EQ(worker->getChildrenCount(), 0u) << seed;
            EXPECT_EQ(worker->getLocalZOrder(), k == 1 ? 18 : 17) << seed;
        }
        EXPECT_EQ(workers.size(), 3u) << seed;
        // Tool numbers are gathered per worker in sets. There are 21 tools, so three full sets of
        // seven leave no room for a duplicate.
        std::map<std::string, std::set<int>> tools;
        for (int i = 0; i < kPieces; ++i) {
            engine::Sprite* tool = sortingPiece(harness, i);
            // A missing tool must stop the test here, because the next line uses the pointer.
            ASSERT_NE(tool, nullptr) << seed << " tool " << i;
            tools[testing::kindOfPicture(*tool, kFolder)].insert(testing::numberOfPicture(*tool));
            EXPECT_EQ(tool->getLocalZOrder(), testing::numberOfPicture(*tool) + 10) << seed;
        }
        ASSERT_EQ(tools.size(), 3u) << seed;
        for (const auto& [worker, numbers] : tools) {
            EXPECT_TRUE(workers.count(worker)) << seed << worker;
            EXPECT_EQ(numbers, (std::set<int>{0, 1, 2, 3, 4, 5, 6})) << seed << worker;
        }
    }
}

TEST(ProfessionRound, NamesTheWorkersAfterTheLongerInstruction) {
    struct Row {
        bool voice;
        double first;
    };
    // With the voice on, the names are due at 4.2, 5.4 and 6.6 seconds, which is why seven seconds
    // are played. Without it they come at 1.1, 2.3 and 3.5.
    for (const Row& row : {Row{true, 4.2}, Row{false, 1.1}}) {
        engine::testing::Harness harness({1920, 1080}, {0, 0, 1920, 1080});
        writeSetting(settings::kVoiceEnabled, row.voice);
        registerPictures();
        harness.runScene(ProfessionGameScene::createScene());
        const double start = testing::now();
        harness.advanceSeconds(7);
        // The instruction voice plays once, or not at all when voices are off.
        EXPECT_EQ(countEffects("res/snd/ProfessionGameScene.mp3"), row.voice ? 1 : 0);
        for (int k = 0; k < 3; ++k) {
            const std::string name = testing::kindOfPicture(*sortingTarget(harness, k), kFolder);
            EXPECT_NEAR(testing::timeOfLastEffect(kFolder + "snd_" + name + ".mp3") - start,
                        row.first + 1.2 * k, 0.02)
                << "voice " << row.voice << " worker " << k;
        }
    }
}

TEST(ProfessionRound, RefillsAsManyCellsAsTheToolsOutnumberThem) {
    struct Row {
        engine::Size size;
        int shownAtFirst;
        int refills;
    };
    // The screens have 8, 16 and 24 cells. With 21 tools that leaves 21 - 8 = 13 and 21 - 16 = 5
    // to come in later; on the last screen all 21 are shown and three cells stay empty.
    for (const Row& row :
         {Row{{1920, 1080}, 8, 13}, Row{{1920, 1200}, 16, 5}, Row{{2048, 1536}, 21, 0}}) {
        engine::testing::Harness harness(row.size, {0, 0, row.size.width, row.size.height});
        registerPictures();
        harness.setRandomSeed(4);
        harness.runScene(ProfessionGameScene::createScene());
        harness.advanceSeconds(1.0);
        EXPECT_EQ(shownPieces(harness), row.shownAtFirst) << row.size.height;
        int refills = 0;
        for (int drop = 0; drop < kPieces; ++drop) {
            const int before = shownPieces(harness);
            ASSERT_TRUE(testing::placeNextPiece(harness, kFolder, kPieces)) << row.size.height;
            // The dropped tool leaves the count and a refill restores it, so an unchanged number
            // is one refill.
            refills += shownPieces(harness) == before;
        }
        EXPECT_EQ(refills, row.refills) << row.size.height;
    }
}

class ProfessionGame : public ::testing::Test {
  protected:
    void SetUp() override {
        registerPictures();
        harness.setRandomSeed(9);
        harness.runScene(ProfessionGameScene::createScene());
        // Lets the tools reach their full size before a test drags them.
        harness.advanceSeconds(1.0);
    }
    // Tool i must be on screen, because the lookup result is used without a null check.
    int ownWorker(int i) const { return ownTargetOf(harness, *sortingPiece(harness, i), kFolder); }

    engine::testing::Harness harness{{1920, 1080}, {0, 0, 1920, 1080}};
};

TEST_F(ProfessionGame, AToolOnAnotherWorkerGoesBack) {
    const Vec2 cell = sortingPiece(harness, 0)->getPosition();
    // Two steps on modulo 3 never lead back to the tool's own worker: from worker 1 they lead to
    // worker 0.
    testing::dragPieceOnto(harness, 0, (ownWorker(0) + 2) % 3);
    EXPECT_NEAR(sortingPiece(harness, 0)->getPositionX(), cell.x, 1e-3);
    EXPECT_NEAR(sortingPiece(harness, 0)->getPositionY(), cell.y, 1e-3);
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1);
}

TEST_F(ProfessionGame, ARightToolGoesToItsSpotOnTheWorker) {
    // Every worker's spots, by tool.
    const std::map<std::string, std::vector<Vec2>> spots{
        {"chef", {{127, 322}, {355, 339}, {24, 78}, {309, 164}, {242, 78}, {352, 51}, {309, 152}}},
        {"doctor",
         {{354, 329}, {113, 333}, {54, 257}, {364, 156}, {92, 65}, {138, 186}, {346, 39}}},
        {"fireman",
         {{76, 293}, {360, 323}, {206, 261}, {283, 80}, {153, 311}, {324, 205}, {249, 352}}},
        {"policeman",
         {{79, 271}, {279, 91}, {213, 196}, {96, 350}, {314, 326}, {356, 239}, {202, 296}}},
        {"teacher",
         {{217, 279}, {332, 342}, {304, 181}, {239, 166}, {208, 71}, {338, 57}, {359, 198}}},
        {"worker", {{201, 351}, {347, 305}, {42, 321}, {340, 57}, {328, 204}, {57, 94}, {97, 203}}},
    };
    // The pointers and the number are taken before the drop, as index 0 no longer finds the tool
    // once it is under its worker.
    engine::Sprite* tool = sortingPiece(harness, 0);
    engine::Sprite* worker = sortingTarget(harness, ownWorker(0));
    const int number = testing::numberOfPicture(*tool);
    testing::dragPieceOnto(harness, 0, ownWorker(0));
    EXPECT_EQ(tool->getParent(), worker);
    EXPECT_EQ(tool->getLocalZOrder(), number + 35);
    // The flight must be over after 0.7 seconds. Position and scale are then in the worker
    // picture's units, so scale 1 means the worker's own scale on screen.
    harness.advanceSeconds(0.7);
    const Vec2 spot = spots.at(testing::kindOfPicture(*tool, kFolder))[number];
    EXPECT_NEAR(tool->getPositionX(), spot.x, 1e-3);
    EXPECT_NEAR(tool->getPositionY(), spot.y, 1e-3);
    EXPECT_FLOAT_EQ(tool->getScale(), 1);
}

TEST_F(ProfessionGame, TheLastToolEndsTheGameAndTheWorkersShrinkAway) {
    // The body is empty because the condition itself makes the drop; it turns false when no tool
    // is left to place.
    while (testing::placeNextPiece(harness, kFolder, kPieces)) {
    }
    // The workers must have shrunk and been removed within 2.2 seconds of the last drop, and the
    // dialog must be up a second later.
    harness.advanceSeconds(2.2);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(sortingTarget(harness, k), nullptr) << k;
    harness.advanceSeconds(1.0);
    EXPECT_TRUE(testing::showsEndDialog(harness));
    EXPECT_EQ(countEffects("res/snd/win.wav"), 1);
}

TEST(ProfessionRegistry, TheRegistryOpensTheProfessionGame) {
    engine::testing::Harness harness({1920, 1080});
    auto scene = createGameScene("ProfessionGameScene");
    ASSERT_NE(scene, nullptr);
    // An empty scene must stop the test before front() is called.
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<ProfessionGameScene*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
