/*
 * Checks the house game's layout numbers, then plays its scene in a harness that advances time by
 * given seconds and drags between given screen points. The tests that play a round register the
 * pictures as memory files first, and where a random seed is set it also comes first, because
 * creating the scene already draws the rooms and objects. Rooms and loose objects are then found
 * by index and compared with SortingRound::roundLayout, and sounds are checked by count and time.
 * A placed object moves under its room, so looking up its old index gives null.
 */
#include "sorting_games/HouseGameScene.h"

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
using testing::dragPieceOnto;
using testing::ownTargetOf;
using testing::sortingPiece;
using testing::sortingRoundNode;
using testing::sortingTarget;

const std::string kFolder = "res/house/";
constexpr int kPieces = 15;
// Slots of each room, numbered from 0 as in the picture names. Five of them are loose in a round,
// so no count may be below five: the kitchen keeps 8 - 5 = 3 objects drawn in, the bedroom none.
const std::map<std::string, int> kSlotCounts{
    {"kitchen", 8}, {"living", 5}, {"bathroom", 7}, {"bedroom", 5}, {"store", 12}};

// Rooms 400 x 400 and objects 50 x 80, so that an object's scale shows it is
// fitted by its larger side.
void registerPictures() {
    auto& files = engine::FileUtils::instance();
    for (const auto& [room, slots] : kSlotCounts) {
        files.addMemoryFile(kFolder + room + ".png", engine::testing::solidPng(400, 400));
        for (int j = 0; j < slots; ++j)
            files.addMemoryFile(kFolder + room + "_" + std::to_string(j) + ".png",
                                engine::testing::solidPng(50, 80));
    }
}

struct Screen {
    const char* name;
    engine::Size size;
};

// The expected numbers follow from the width and height. At 1920 x 1080 a room is three tenths of
// the width, 576, and its top edge is at 950.4, which leaves a band of 374.4 below it for the
// cells. One row of 201.6 fits into that band; at 1920 x 1200 the band is 480 and two rows fit.
TEST(HouseLayout, SizesTheRoomsCellsAndGridFromTheSafeArea) {
    struct Row {
        engine::Rect area;
        float room, band, cell;
        int columns, rows;
    };
    for (const Row& row : {
             Row{{0, 0, 1920, 1080}, 576, 374.4f, 201.6f, 8, 1},
             Row{{0, 0, 1920, 1200}, 576, 480, 201.6f, 8, 2},
             Row{{0, 0, 2048, 1536}, 614.4f, 737.28f, 215.04f, 8, 3},
         }) {
        auto layout = SortingRound::roundLayout(row.area);
        const std::string name =
            std::to_string(row.area.size.width) + "x" + std::to_string(row.area.size.height);
        EXPECT_NEAR(layout.targetSize, row.room, 1e-3) << name;
        EXPECT_NEAR(layout.gridHeight, row.band, 1e-3) << name;
        EXPECT_NEAR(layout.cell, row.cell, 1e-3) << name;
        EXPECT_EQ(layout.columns, row.columns) << name;
        EXPECT_EQ(layout.rows, row.rows) << name;
        EXPECT_EQ(layout.visibleCount, row.columns * row.rows) << name;
    }
    // Cells and rooms of a safe area that does not start at the origin.
    auto layout = SortingRound::roundLayout({60, 30, 1920, 1080});
    // Eight cells leave 1920 - 1612.8 = 307.2 of the width, split into nine gaps of about 34.13,
    // one at either end and seven between cells.
    const float gap = (1920 - 8 * 201.6f) / 9;
    EXPECT_NEAR(layout.cellCentre(0).x, 60 + gap + 100.8f, 1e-3);
    // Eight gaps, seven whole cells and a half one lie left of the last centre, which makes
    // fifteen halves of 100.8.
    EXPECT_NEAR(layout.cellCentre(7).x, 60 + 8 * gap + 15 * 100.8f, 1e-3);
    // The single row is centred in the band: (374.4 - 201.6) / 2 = 86.4 is left below it, so the
    // centre is at 30 + 86.4 + 100.8 = 217.2.
    EXPECT_NEAR(layout.cellCentre(0).y, 30 + (374.4f - 201.6f) / 2 + 100.8f, 1e-3);
    // Three rooms of 576 leave 192 of the width, so four gaps of 48, and half a room is 288.
    EXPECT_NEAR(layout.targetCentre(0).x, 60 + 48 + 288, 1e-3);
    EXPECT_NEAR(layout.targetCentre(2).x, 60 + 3 * 48 + 5 * 288, 1e-3);
    EXPECT_NEAR(layout.targetCentre(1).y, 30 + 950.4f - 288, 1e-3);
}

// Each seed gets its own harness, so no round sees nodes of the one before. The seed is streamed
// into the messages to let a failing round be repeated.
TEST(HouseRound, KeepsItsRulesOverManySeeds) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        engine::testing::Harness harness({1920, 1080}, {0, 0, 1920, 1080});
        registerPictures();
        harness.setRandomSeed(seed);
        harness.runScene(HouseGameScene::createScene());
        harness.advanceSeconds(1.0);

        // Names go into a set, where a room chosen twice would collapse into one entry and make
        // the size check below fail.
        std::set<std::string> rooms;
        for (int k = 0; k < 3; ++k) {
            engine::Sprite* room = sortingTarget(harness, k);
            ASSERT_NE(room, nullptr) << seed;
            rooms.insert(testing::kindOfPicture(*room, kFolder));
            // The middle room lies one step above its neighbours.
            EXPECT_EQ(room->getLocalZOrder(), k == 1 ? 18 : 17) << seed;
            EXPECT_FLOAT_EQ(room->getScale(), 576.0f / 400) << seed;
            // Every object of the room that is not loose is drawn on it.
            const int drawn = static_cast<int>(room->getChildrenCount());
            EXPECT_EQ(drawn, kSlotCounts.at(testing::kindOfPicture(*room, kFolder)) - 5) << seed;
            for (const auto& object : room->getChildren())
                EXPECT_EQ(object->getLocalZOrder(),
                          testing::numberOfPicture(static_cast<engine::Sprite&>(*object)) + 35)
                    << seed;
        }
        EXPECT_EQ(rooms.size(), 3u) << seed;

        // The first eight objects lie in the eight cells, fitted by their
        // larger side, five of each room between shown and unshown.
        auto layout = SortingRound::roundLayout({0, 0, 1920, 1080});
        for (int i = 0; i < 8; ++i) {
            engine::Sprite* piece = sortingPiece(harness, i);
            ASSERT_NE(piece, nullptr) << seed << " piece " << i;
            EXPECT_EQ(piece->getPosition(), layout.cellCentre(i)) << seed;
            // The larger side is 80, so the scale is 201.6 / 80 = 2.52. Fitting by the width of 50
            // would give 4.032 instead.
            EXPECT_FLOAT_EQ(piece->getScale(), 201.6f / 80) << seed;
            EXPECT_EQ(piece->getLocalZOrder(), testing::numberOfPicture(*piece) + 10) << seed;
            // A result of 0 or more means that the object's own room is among the three on screen.
            EXPECT_GE(ownTargetOf(harness, *piece, kFolder), 0) << seed;
        }
        // Index 8 is the ninth object; with eight cells it has no node until a drop frees a cell.
        EXPECT_EQ(sortingPiece(harness, 8), nullptr) << seed;
    }
}

class HouseGame : public ::testing::Test {
  protected:
    // The safe area is the whole screen. The screen, pictures and seed must be set before the
    // scene is created, since its layout and random choices are made then.
    void start(engine::Size size = {1920, 1080}, uint32_t seed = 5) {
        harness.setScreen(size, {0, 0, size.width, size.height});
        registerPictures();
        harness.setRandomSeed(seed);
        harness.runScene(HouseGameScene::createScene());
    }
    // Piece i must be on screen, because the lookup result is used without a null check.
    int ownRoom(int i) const { return ownTargetOf(harness, *sortingPiece(harness, i), kFolder); }
    // With three rooms, one step on modulo 3 is never the object's own room: from room 2 it leads
    // to room 0.
    int otherRoom(int i) const { return (ownRoom(i) + 1) % 3; }
    // Places every shown piece, lowest index first, and counts the drops.
    int placeAll() {
        int drops = 0;
        // Objects that come in as refills are placed in their turn, so the count can reach fifteen
        // although only eight cells exist on the default screen.
        while (testing::placeNextPiece(harness, kFolder, kPieces))
            ++drops;
        return drops;
    }

    engine::testing::Harness harness{{1920, 1080}, {0, 0, 1920, 1080}};
};

TEST_F(HouseGame, SpeaksItsInstructionAndNamesTheRoomsOnTheirTimetable) {
    struct Row {
        bool voice;
        double first;
    };
    // With the voice on, the names are due 2.5, 3.7 and 4.9 seconds after the start, and without
    // it at 1.1, 2.3 and 3.5. The six seconds below cover both timetables.
    for (const Row& row : {Row{true, 2.5}, Row{false, 1.1}}) {
        engine::testing::Harness screen{{1920, 1080}, {0, 0, 1920, 1080}};
        // Written before the scene is created, so that the round starts with this setting.
        writeSetting(settings::kVoiceEnabled, row.voice);
        registerPictures();
        screen.runScene(HouseGameScene::createScene());
        const double start = testing::now();
        screen.advanceSeconds(6);
        EXPECT_EQ(countEffects("res/snd/HouseGameScene.mp3"), row.voice ? 1 : 0);
        for (int k = 0; k < 3; ++k) {
            const std::string name = testing::kindOfPicture(*sortingTarget(screen, k), kFolder);
            EXPECT_NEAR(testing::timeOfLastEffect(kFolder + "snd_" + name + ".mp3") - start,
                        row.first + 1.2 * k, 0.02)
                << "voice " << row.voice << " room " << k;
        }
    }
}

TEST_F(HouseGame, ARoomPulsesWhenItIsNamed) {
    writeSetting(settings::kVoiceEnabled, false);
    start();
    // The first room is named after 1.1 seconds and is at the height of its pulse half a second
    // later, at 1.2 * 1.44 = 1.728. After another 0.6 seconds it must be back at 1.44.
    harness.advanceSeconds(1.1 + 0.5);
    EXPECT_NEAR(sortingTarget(harness, 0)->getScale(), 1.2f * 576 / 400, 0.02);
    harness.advanceSeconds(0.6);
    EXPECT_NEAR(sortingTarget(harness, 0)->getScale(), 576.0f / 400, 1e-4);
}

TEST_F(HouseGame, AnObjectOnAnotherRoomOrBetweenRoomsGoesBack) {
    start();
    harness.advanceSeconds(1.0);
    const Vec2 cell = sortingPiece(harness, 0)->getPosition();
    const int z = sortingPiece(harness, 0)->getLocalZOrder();
    // The second point is above the middle room, whose resting top edge is at 950.4. Both drops
    // must count as wrong and bring back the position as well as the z order that dragging may
    // have changed.
    for (Vec2 to : {sortingTarget(harness, otherRoom(0))->getPosition(), Vec2{960, 1000}}) {
        harness.drag(cell, to);
        EXPECT_NEAR(sortingPiece(harness, 0)->getPositionX(), cell.x, 1e-3);
        EXPECT_NEAR(sortingPiece(harness, 0)->getPositionY(), cell.y, 1e-3);
        EXPECT_EQ(sortingPiece(harness, 0)->getLocalZOrder(), z);
    }
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 2);
}

TEST_F(HouseGame, AnObjectWithItsCentreJustInsideItsRoomFliesToItsSlot) {
    start();
    harness.advanceSeconds(1.0);
    engine::Sprite* piece = sortingPiece(harness, 0);
    engine::Sprite* room = sortingTarget(harness, ownRoom(0));
    const int slot = testing::numberOfPicture(*piece);
    const engine::Rect box = room->getBoundingBox();
    const Vec2 cell = piece->getPosition();
    // One unit inside the corner is enough, although most of the object's picture is then outside
    // the room: the centre decides.
    harness.drag(cell, {box.origin.x + 1, box.origin.y + 1});
    // The drop is taken to have happened one frame before the drag returns, and the sound's time
    // is measured from there.
    const double drop = testing::now() - harness.frameInterval();
    EXPECT_EQ(piece->getParent(), room);
    EXPECT_EQ(piece->getLocalZOrder(), slot + 35);
    harness.advanceSeconds(0.7);
    // The scale is now relative to the room, so 1 means that the object is drawn at the room's own
    // scale.
    EXPECT_FLOAT_EQ(piece->getScale(), 1);
    const std::string right = testing::firstEffectStartingWith("res/snd/right_");
    EXPECT_TRUE(right == "res/snd/right_0.mp3" || right == "res/snd/right_1.mp3" ||
                right == "res/snd/right_2.mp3")
        << right;
    EXPECT_NEAR(testing::timeOfLastEffect(right), drop + 0.1, 1e-6);
    EXPECT_EQ(countEffects("res/snd/magic.mp3"), 1);
    // The next object comes into the freed cell.
    engine::Sprite* next = sortingPiece(harness, 8);
    ASSERT_NE(next, nullptr);
    EXPECT_NEAR(next->getPositionX(), cell.x, 1e-3);
    EXPECT_NEAR(next->getPositionY(), cell.y, 1e-3);
    // Together with the 0.7 seconds above this makes 1.1 since the drop, by when the new object
    // must have grown to its full 2.52.
    harness.advanceSeconds(0.4);
    EXPECT_FLOAT_EQ(next->getScale(), 201.6f / 80);
}

TEST_F(HouseGame, AnObjectKeepsItsPlaceAndSizeOnScreenWhenItEntersItsRoom) {
    start();
    harness.advanceSeconds(1.0);
    engine::Sprite* piece = sortingPiece(harness, 3);
    engine::Sprite* room = sortingTarget(harness, ownRoom(3));
    harness.press(piece->getPosition());
    harness.move(room->getPosition() + Vec2(40, -25));
    const engine::Rect before = engine::testing::Harness::screenBox(piece);
    // The release names the room's centre, while the last move went 40 to the right of it and 25
    // below. The box must still be the one from before the release, so neither the release point
    // nor the change of parent may shift or resize the object.
    harness.release(room->getPosition());
    ASSERT_EQ(piece->getParent(), room);
    EXPECT_TRUE(testing::sameBox(engine::testing::Harness::screenBox(piece), before));
}

TEST_F(HouseGame, ADropDuringAPulseIsJudgedAgainstTheEnlargedRoom) {
    writeSetting(settings::kVoiceEnabled, false);
    start();
    harness.advanceSeconds(1.0);
    const int k = ownRoom(0);
    // Just outside the room's resting box, inside its box at the pulse's height.
    engine::Sprite* room = sortingTarget(harness, k);
    // The point is 308 below the room's centre. The resting half size is 288, but at the pulse's
    // height it is 1.2 * 288 = 345.6, so only the enlarged box contains the point.
    const Vec2 below = room->getPosition() - Vec2(0, 288 + 20);
    // Room k is named at 1.1 + 1.2 * k seconds and peaks half a second later; one second has
    // already passed.
    harness.advanceSeconds(0.1 + 1.2 * k + 0.5);
    harness.drag(sortingPiece(harness, 0)->getPosition(), below);
    // Null shows that the drop was accepted, as a refused object would be back in its cell under
    // the same index.
    EXPECT_EQ(sortingPiece(harness, 0), nullptr);
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0);
}

TEST_F(HouseGame, RefillsTheFreedCellsUntilEveryObjectHasBeenShown) {
    for (const Screen& screen :
         {Screen{"1920x1080", {1920, 1080}}, Screen{"2048x1536", {2048, 1536}}}) {
        engine::testing::Harness own{screen.size, {0, 0, screen.size.width, screen.size.height}};
        registerPictures();
        own.setRandomSeed(3);
        own.runScene(HouseGameScene::createScene());
        own.advanceSeconds(1.0);
        const int cells =
            SortingRound::roundLayout({0, 0, screen.size.width, screen.size.height}).visibleCount;
        int refills = 0;
        for (int drop = 0; drop < kPieces; ++drop) {
            auto node = sortingRoundNode(own);
            int shownBefore = 0;
            // Loose objects are direct children of the round's node with tags from 251 on, so
            // placed ones drop out of this count.
            for (int i = 0; i < kPieces; ++i)
                shownBefore += node->getChildByTag(251 + i) != nullptr;
            ASSERT_TRUE(testing::placeNextPiece(own, kFolder, kPieces)) << screen.name;
            int shownAfter = 0;
            for (int i = 0; i < kPieces; ++i)
                shownAfter += node->getChildByTag(251 + i) != nullptr;
            // A drop takes one object from the node and a refill adds one, so an equal count means
            // that a refill came. Eight cells need 15 - 8 = 7 refills, while 24 cells need none.
            refills += shownAfter == shownBefore;
        }
        EXPECT_EQ(refills, std::max(0, kPieces - cells)) << screen.name;
    }
}

TEST_F(HouseGame, ARefillKeepsTheCellSizeWhenTheDroppedObjectWasStillGrowing) {
    start();
    harness.advanceSeconds(1.0);
    dragPieceOnto(harness, 0, ownRoom(0));
    // Object 8 has just popped into the freed cell; it is dropped at once.
    harness.advanceSeconds(0.2);
    ASSERT_NE(sortingPiece(harness, 8), nullptr);
    // Object 8 has grown for only 0.2 seconds here, so a refill that copied its scale would stay
    // too small.
    dragPieceOnto(harness, 8, ownRoom(8));
    engine::Sprite* next = sortingPiece(harness, 9);
    ASSERT_NE(next, nullptr);
    harness.advanceSeconds(1.1);
    EXPECT_FLOAT_EQ(next->getScale(), 201.6f / 80);
}

TEST_F(HouseGame, TheLastObjectEndsTheGameOnceAndTheRoomsShrinkAwayWithTheirObjects) {
    start();
    harness.advanceSeconds(1.0);
    EXPECT_EQ(placeAll(), kPieces);
    // The two waits below check the rooms 1.4 and 2.2 seconds after the last drop: still there at
    // the first, removed at the second.
    const double last = testing::now() - harness.frameInterval();
    harness.advanceSeconds(1.4);
    EXPECT_NE(sortingTarget(harness, 0), nullptr);
    harness.advanceSeconds(0.8);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(sortingTarget(harness, k), nullptr) << k;
    harness.advanceSeconds(1.0);
    EXPECT_TRUE(testing::showsEndDialog(harness));
    EXPECT_EQ(countEffects("res/snd/win.wav"), 1);
    EXPECT_NEAR(testing::timeOfLastEffect("res/snd/win.wav"), last + 0.3, 1e-6);
}

TEST(HouseRegistry, TheRegistryOpensTheHouseGame) {
    engine::testing::Harness harness({1920, 1080});
    auto scene = createGameScene("HouseGameScene");
    ASSERT_NE(scene, nullptr);
    // The game layer must be the scene's first child, so an empty scene stops the test before
    // front() is called.
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<HouseGameScene*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
