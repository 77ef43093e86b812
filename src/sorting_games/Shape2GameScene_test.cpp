/*
 * Plays Shape2GameScene through a test harness and checks its layout, timing, drops and change of
 * rounds. The layout tests call only the static roundLayout; the game tests use the Shape2Game
 * fixture, whose start must run first because it makes the harness, the scene and the game pointer
 * that the other helpers need. Expected places come from roundLayout for the same screen and box
 * size as the registered pictures, so these sizes must change together. An object is known by its
 * index in getObjectCodes, and its code holds the shape in the tens and the model in the units.
 */
#include "sorting_games/Shape2GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "shell/GameRegistry.h"
#include "testing/GameTesting.h"
#include "testing/SortingTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;
using testing::countEffects;
using testing::sortingPiece;
using testing::sortingRoundNode;
using testing::sortingTarget;

// The number of models of each shape, by shape number from 0. A round takes five different models
// of each chosen shape, so no count may be below 5; shape 6 has exactly five and gives all of
// them.
constexpr int kModelCounts[7] = {7, 8, 6, 8, 7, 6, 5};
constexpr engine::Size kScreen{1920, 1080};
// A box 200 x 240 and objects 60 x 100, so that the box is sized by its
// height and an object by 1.2 times its height.
constexpr engine::Size kBox{200, 240};
// A fifth of the screen's height, 1080 / 5. The object scale below follows from it: an object 100
// high counts as 120, and 216 / 120 = 1.8.
constexpr float kCell = 216;
constexpr float kItemScale = kCell / 120;

// Puts pictures of known size under the names the scene loads. The box must have the size of kBox
// and the objects 60 x 100, or the expected scales and places no longer hold.
void registerPictures() {
    auto& files = engine::FileUtils::instance();
    files.addMemoryFile("res/shape/shape_box.png", engine::testing::solidPng(200, 240));
    // Shapes and models count from 0 here but from 1 in the file names, so shape 0 with model 0 is
    // shape1_1.png.
    for (int s = 0; s < 7; ++s) {
        files.addMemoryFile("res/shape/imodel" + std::to_string(s + 1) + ".png",
                            engine::testing::solidPng(150, 150));
        for (int m = 0; m < kModelCounts[s]; ++m)
            files.addMemoryFile(
                "res/shape/shape" + std::to_string(s + 1) + "_" + std::to_string(m + 1) + ".png",
                engine::testing::solidPng(60, 100));
    }
}

// Takes a code apart and adds 1 to both halves: code 34 is shape 3 and model 4, so its picture is
// shape4_5.png.
std::string pictureOf(int code) {
    return "res/shape/shape" + std::to_string(code / 10 + 1) + "_" + std::to_string(code % 10 + 1) +
           ".png";
}

// Counts the plays of the round's spoken instruction in the audio log. The kind is compared too,
// so that another sort of entry with the same path is not counted.
int voicesSpoken() {
    int count = 0;
    for (const auto& e : engine::AudioEngine::instance().log())
        count += e.kind == engine::AudioLogEntry::Kind::PlayEffect &&
                 e.path == "res/snd/Shape2GameScene.mp3";
    return count;
}

TEST(Shape2Layout, GivesTheGridBoxesAndLineOfAFullHdScreen) {
    auto layout = Shape2GameScene::roundLayout(kScreen, kBox);
    EXPECT_FLOAT_EQ(layout.cell, 216);
    // Columns stand 1.6 cells apart around the middle of the screen: 960 - 2 x 345.6 = 268.8. The
    // rows are 1.4 cells apart, 302.4.
    const float xs[5] = {268.8f, 614.4f, 960, 1305.6f, 1651.2f};
    const float ys[2] = {473.04f, 775.44f};
    for (int i = 0; i < 10; ++i) {
        // Cells count along the lower row first, so i % 5 is the column and i / 5 the row; cell 7
        // is the third of the upper row.
        EXPECT_NEAR(layout.cellCentre(i).x, xs[i % 5], 1e-3) << i;
        EXPECT_NEAR(layout.cellCentre(i).y, ys[i / 5], 1e-3) << i;
    }
    EXPECT_NEAR(layout.boxScale * kBox.height, 237.6f, 1e-3);
    EXPECT_NEAR(layout.boxRowY, 129.6f, 1e-3);
    EXPECT_NEAR(layout.instructionY, 981.72f, 1e-3);
    // The boxes share the width with equal gaps between them and at both edges. A box is 198 wide
    // here, so two boxes leave three gaps of 508, and the centre of slot 1 is at 2 x 508 + 1.5 x
    // 198 = 1313.
    const float bw = 200 * 237.6f / 240;
    const float gap2 = (1920 - 2 * bw) / 3;
    EXPECT_NEAR(layout.boxSlot(1, 2, 1920).x, 2 * gap2 + 1.5f * bw, 1e-3);
    // Three boxes leave four gaps of 331.5, which puts the centre of the last slot at 3 x 331.5 +
    // 2.5 x 198 = 1489.5.
    const float gap3 = (1920 - 3 * bw) / 4;
    EXPECT_NEAR(layout.boxSlot(2, 3, 1920).x, 3 * gap3 + 2.5f * bw, 1e-3);
}

TEST(Shape2Layout, SmallBoxesOnAWideLowScreen) {
    // On a wide, low screen the boxes are held by the room under the grid.
    auto layout = Shape2GameScene::roundLayout({2400, 600}, kBox);
    const float u = 120;
    const float y0 = 0.65f * (600 - 2.4f * u);
    EXPECT_FLOAT_EQ(layout.cell, u);
    EXPECT_NEAR(layout.boxScale * kBox.height, std::min(1.1f * u, 0.9f * y0), 1e-3);
    EXPECT_NEAR(layout.boxRowY, std::min(0.6f * u, 0.5f * y0), 1e-3);
}

// Holds one running game and the moves a player makes in it. The helpers find nodes afresh by
// index at each call, because objects come and go during a game.
class Shape2Game : public ::testing::Test {
  protected:
    // A fresh screen for every game, so that one test can play several seeds.
    void start(uint32_t seed = 1) {
        screen.reset();
        screen.emplace(kScreen);
        registerPictures();
        // The seed and the pictures must be in place before createScene, which already draws the
        // first round's shapes and builds its nodes.
        harness().setRandomSeed(seed);
        scene = Shape2GameScene::createScene();
        game = static_cast<Shape2GameScene*>(scene->getChildren().front().get());
        harness().runScene(scene);
    }
    // The box of object i's shape.
    int ownBox(int i) const {
        // A box's index is the position of its shape in getChosenShapes. A shape that was not
        // chosen would give the size of that list, an index with no box.
        const auto& shapes = game->getChosenShapes();
        int shape = game->getObjectCodes()[i] / 10;
        return static_cast<int>(std::find(shapes.begin(), shapes.end(), shape) - shapes.begin());
    }
    void dropOnOwnBox(int i) {
        harness().drag(sortingPiece(harness(), i)->getPosition(),
                       sortingTarget(harness(), ownBox(i))->getPosition());
    }
    // Places the round's shown objects, lowest index first; the number placed.
    int placeAll() {
        // Objects already placed or not yet shown have no piece under their index and are skipped,
        // so the result is the number of drops made and not the number of codes.
        int placed = 0;
        for (int i = 0; i < static_cast<int>(game->getObjectCodes().size()); ++i) {
            if (sortingPiece(harness(), i) != nullptr) {
                dropOnOwnBox(i);
                ++placed;
                // Lets the game run on between two drops. This is too short for the next round to
                // be built, so the codes stay the same for the whole loop.
                harness().advanceFrames();
            }
        }
        return placed;
    }
    // Checks one round's draw: the given number of different shapes and five different models of
    // each. The list sizes are asserted first, as a wrong size would make the later counts
    // meaningless.
    void checkCodes(int shapes, const char* round, uint32_t seed) {
        const auto& chosen = game->getChosenShapes();
        const auto& codes = game->getObjectCodes();
        ASSERT_EQ(static_cast<int>(chosen.size()), shapes) << round << " seed " << seed;
        EXPECT_EQ(std::set<int>(chosen.begin(), chosen.end()).size(), chosen.size()) << seed;
        ASSERT_EQ(static_cast<int>(codes.size()), 5 * shapes) << round << " seed " << seed;
        EXPECT_EQ(std::set<int>(codes.begin(), codes.end()).size(), codes.size()) << seed;
        for (int shape : chosen) {
            EXPECT_EQ(
                std::count_if(codes.begin(), codes.end(), [&](int c) { return c / 10 == shape; }),
                5)
                << round << " seed " << seed;
        }
        // A model number must lie below its own shape's count, or there would be no picture for
        // it. Code 65 would fail, since shape 6 has only models 0 to 4.
        for (int code : codes)
            EXPECT_LT(code % 10, kModelCounts[code / 10]) << code;
    }

    engine::testing::Harness& harness() { return *screen; }

    std::optional<engine::testing::Harness> screen;
    engine::RefPtr<engine::Scene> scene;
    Shape2GameScene* game = nullptr;
};

TEST_F(Shape2Game, FirstRoundSpreadsTenObjectsOfTwoShapesOverTheGrid) {
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        start(seed);
        checkCodes(2, "first", seed);
        auto layout = Shape2GameScene::roundLayout(kScreen, kBox);
        for (int j = 0; j < 2; ++j) {
            // Each box has a model picture showing its shape, tagged 111 + j. It lies at 19 and
            // the box at 17, which leaves 18 for an object sinking between them.
            auto* model =
                static_cast<engine::Sprite*>(sortingRoundNode(harness())->getChildByTag(111 + j));
            ASSERT_NE(model, nullptr);
            EXPECT_EQ(model->getPictureName(),
                      "res/shape/imodel" + std::to_string(game->getChosenShapes()[j] + 1) + ".png");
            EXPECT_EQ(model->getLocalZOrder(), 19);
            EXPECT_EQ(sortingTarget(harness(), j)->getLocalZOrder(), 17);
        }
        // The last object leaves its box at 0.81 s, so after 2.0 s all ten have landed and stopped
        // at their final scale.
        harness().advanceSeconds(2.0);
        for (int i = 0; i < 10; ++i) {
            engine::Sprite* object = sortingPiece(harness(), i);
            ASSERT_NE(object, nullptr) << seed << " " << i;
            EXPECT_EQ(object->getPictureName(), pictureOf(game->getObjectCodes()[i]));
            EXPECT_NEAR(object->getPositionX(), layout.cellCentre(i).x, 1e-2) << i;
            EXPECT_NEAR(object->getPositionY(), layout.cellCentre(i).y, 1e-2) << i;
            EXPECT_FLOAT_EQ(object->getScale(), kItemScale) << i;
            EXPECT_EQ(object->getLocalZOrder(), 10);
        }
        EXPECT_EQ(voicesSpoken(), 1);
    }
}

TEST_F(Shape2Game, EachBoxReleasesItsObjectsOneEveryFifthOfASecond) {
    start();
    // Read before any frame runs, while the objects are still where they were built. Their
    // rotation serves as the sign of release below: 0 means that an object is still waiting.
    const Vec2 boxAt[2] = {sortingTarget(harness(), 0)->getPosition(),
                           sortingTarget(harness(), 1)->getPosition()};
    // Just before its release an object still waits, unturned, in its box.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(sortingPiece(harness(), i)->getPosition(), boxAt[ownBox(i)]) << i;
    harness().advanceFrames(1);
    for (int j = 0; j < 2; ++j) {
        // Rank 0 of each box is on its way after the first frame.
        for (int i = 0; i < 10; ++i) {
            // The first index that belongs to box j is its rank 0. Only that one is checked, since
            // the others of the box leave later.
            if (ownBox(i) != j)
                continue;
            EXPECT_NE(sortingPiece(harness(), i)->getRotation(), 0) << i;
            break;
        }
    }
    // The fifth of each box leaves at 0.81 s.
    harness().advanceSeconds(0.78);
    // One frame and 0.78 s fall just short of 0.81 s, so the last object of each box has not
    // turned yet, which makes two. The next 0.05 s carries the game past that moment.
    int still = 0;
    for (int i = 0; i < 10; ++i)
        still += sortingPiece(harness(), i)->getRotation() == 0;
    EXPECT_EQ(still, 2);
    harness().advanceSeconds(0.05);
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(sortingPiece(harness(), i)->getRotation(), 0) << i;
}

TEST_F(Shape2Game, WrongDropsGoBackToTheirCells) {
    struct Row {
        const char* name;
        // Where the object is let go, from its own box and the other box.
        Vec2 (*where)(const engine::Node& own, const engine::Node& other);
    };
    const Row rows[] = {
        {"on the other box",
         [](const engine::Node&, const engine::Node& other) { return other.getPosition(); }},
        {"just beside its own box, overlapping it",
         [](const engine::Node& own, const engine::Node&) {
             // At its resting scale an object is 60 x 1.8 = 108 wide. Let go 5 beyond the box's
             // edge it still covers 49 of the box, so overlap alone must not count as a right
             // drop.
             engine::Rect box = own.getBoundingBox();
             return Vec2{box.origin.x + box.size.width + 5, own.getPositionY()};
         }},
    };
    start();
    harness().advanceSeconds(2.0);
    for (const Row& row : rows) {
        engine::Sprite* object = sortingPiece(harness(), 0);
        const Vec2 cell = object->getPosition();
        // With two boxes in this round, 1 - k is always the other one.
        const int k = ownBox(0);
        const Vec2 to = row.where(*sortingTarget(harness(), k), *sortingTarget(harness(), 1 - k));
        // The log keeps the sounds of the earlier row, so each row compares with the count before
        // its own drag.
        const int wrongBefore = countEffects("res/snd/wrong_0.mp3");
        harness().drag(cell, to);
        EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), wrongBefore + 1) << row.name;
        EXPECT_EQ(sortingPiece(harness(), 0), object) << row.name;
        EXPECT_NEAR(object->getPositionX(), cell.x, 1e-3) << row.name;
        EXPECT_NEAR(object->getPositionY(), cell.y, 1e-3) << row.name;
        EXPECT_EQ(object->getLocalZOrder(), 10) << row.name;
        EXPECT_EQ(testing::firstEffectStartingWith("res/snd/right_"), "") << row.name;
    }
}

TEST_F(Shape2Game, ARightDropSinksIntoTheBoxUnderItsModelAndIsGoneAfterASecond) {
    start();
    harness().advanceSeconds(2.0);
    engine::Sprite* object = sortingPiece(harness(), 3);
    dropOnOwnBox(3);
    const double dropped = testing::now();
    engine::Node* node = sortingRoundNode(harness());
    // A placed object gives up its tag, 251 + 3, for one that is 20 higher. From then on
    // sortingPiece no longer finds it, although the node stays until it has sunk.
    EXPECT_EQ(node->getChildByTag(254), nullptr);
    ASSERT_EQ(node->getChildByTag(274), object);
    EXPECT_EQ(object->getLocalZOrder(), 90);
    harness().advanceSeconds(0.2);
    const std::string right = testing::firstEffectStartingWith("res/snd/right_");
    EXPECT_TRUE(right == "res/snd/right_0.mp3" || right == "res/snd/right_1.mp3" ||
                right == "res/snd/right_2.mp3")
        << right;
    EXPECT_NEAR(testing::timeOfLastEffect(right) - dropped, 0.1, 0.02);
    EXPECT_EQ(object->getLocalZOrder(), 90);
    // At 0.4 s after the drop the object has gone from 90 down to 18, in front of the box at 17
    // but behind the model at 19.
    harness().advanceSeconds(0.2);
    EXPECT_EQ(object->getLocalZOrder(), 18);
    // This brings the time since the drop to 1.05 s, just past the removal.
    harness().advanceSeconds(0.65);
    EXPECT_EQ(node->getChildByTag(274), nullptr);
}

TEST_F(Shape2Game, TheSecondRoundAddsAMiddleBoxAndRefillsFiveCells) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        start(seed);
        harness().advanceSeconds(2.0);
        // A copy, because the game's own list has changed by the time it is compared.
        const std::vector<int> firstShapes = game->getChosenShapes();
        ASSERT_EQ(placeAll(), 10) << seed;
        harness().advanceSeconds(0.6);
        checkCodes(3, "second", seed);
        EXPECT_EQ(
            std::vector<int>(game->getChosenShapes().begin(), game->getChosenShapes().begin() + 2),
            firstShapes);
        auto layout = Shape2GameScene::roundLayout(kScreen, kBox);
        // The new shape is third in the list but its box stands in the middle slot, at x = 960.
        // Every object of the round starts from there.
        const Vec2 middle = layout.boxSlot(1, 3, 1920);
        ASSERT_NE(sortingTarget(harness(), 2), nullptr);
        EXPECT_EQ(sortingTarget(harness(), 2)->getPosition(), middle);
        EXPECT_EQ(sortingPiece(harness(), 0)->getPosition(), middle);
        // Only ten of the fifteen objects fit the grid; indices 10 to 14 wait until a cell comes
        // free.
        EXPECT_EQ(sortingPiece(harness(), 10), nullptr);
        // The last of the ten lands 0.6 + 9 x 0.2 + 1.0 s after the round is built.
        harness().advanceSeconds(3.45);
        EXPECT_EQ(voicesSpoken(), 1) << seed;
        int labels = 0;
        for (const auto& child : sortingRoundNode(harness())->getChildren())
            labels += dynamic_cast<engine::Label*>(child.get()) != nullptr;
        EXPECT_EQ(labels, 1) << seed;
        for (int j = 0; j < 2; ++j) {
            // The two old boxes move apart to the outer slots, box 0 to slot 0 and box 1 to slot
            // 2, and their models go with them.
            const float x = layout.boxSlot(2 * j, 3, 1920).x;
            EXPECT_NEAR(sortingTarget(harness(), j)->getPositionX(), x, 1e-2) << seed;
            EXPECT_NEAR(sortingRoundNode(harness())->getChildByTag(111 + j)->getPositionX(), x,
                        1e-2);
        }
        for (int i = 0; i < 10; ++i) {
            EXPECT_NEAR(sortingPiece(harness(), i)->getPositionX(), layout.cellCentre(i).x, 1e-2);
            EXPECT_NEAR(sortingPiece(harness(), i)->getPositionY(), layout.cellCentre(i).y, 1e-2);
        }
        for (int i = 0; i < 5; ++i) {
            const Vec2 cell = sortingPiece(harness(), i)->getPosition();
            dropOnOwnBox(i);
            // The refill must be there straight after the drop, in the cell just left. Dropping in
            // index order makes the refill for object i number 10 + i.
            engine::Sprite* refill = sortingPiece(harness(), 10 + i);
            ASSERT_NE(refill, nullptr) << seed << " " << i;
            EXPECT_EQ(refill->getPictureName(), pictureOf(game->getObjectCodes()[10 + i]));
            EXPECT_NEAR(refill->getPositionX(), cell.x, 1e-3);
            EXPECT_NEAR(refill->getPositionY(), cell.y, 1e-3);
            harness().advanceSeconds(1.0);
            EXPECT_FLOAT_EQ(refill->getScale(), kItemScale);
        }
        EXPECT_FALSE(testing::showsEndDialog(harness()));
        // Five objects are left from the grid and five are refills, indices 5 to 14. No codes
        // remain, so these drops bring no more objects.
        EXPECT_EQ(placeAll(), 10) << seed;
        harness().advanceSeconds(4.0);
        EXPECT_TRUE(testing::showsEndDialog(harness())) << seed;
        EXPECT_EQ(countEffects("res/snd/win.wav"), 1) << seed;
    }
}

TEST_F(Shape2Game, TouchIsClosedBetweenTheRounds) {
    start();
    harness().advanceSeconds(2.0);
    ASSERT_EQ(placeAll(), 10);
    // The second round is built 0.6 s after the last drop and opens 2.0 s later.
    harness().advanceSeconds(2.5);
    const Vec2 at = sortingPiece(harness(), 0)->getPosition();
    // A drop on its own box would be accepted if touch were open. At 2.5 s the opening at 2.6 s is
    // still to come, so the object must not move at all.
    harness().drag(at, sortingTarget(harness(), ownBox(0))->getPosition());
    EXPECT_NE(sortingPiece(harness(), 0), nullptr);
    EXPECT_EQ(sortingPiece(harness(), 0)->getPosition(), at);
}

TEST(Shape2Registry, TheRegistryOpensIt) {
    engine::testing::Harness harness(kScreen);
    auto scene = createGameScene("Shape2GameScene");
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    // The cast fails on any other layer, so this also shows that the name leads to the right game.
    EXPECT_NE(dynamic_cast<Shape2GameScene*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
