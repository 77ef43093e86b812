/*
 * Plays Shape3GameScene through a test harness, checking each round's draw, the doors and spots,
 * the drops and the final flight. The Shape3Game fixture starts a game from a seed and drags
 * shapes by their index in getObjectCodes; the tests then step the clock to just before or just
 * after the moment something is due. Those steps depend on the scene's own delays: 1.0 s to grow,
 * 0.6 s to the next round or the flight, and 1.5 s until a posted shape is removed. Changing one
 * of these in the scene means changing the steps here.
 */
#include "sorting_games/Shape3GameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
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

// In the order of the shape numbers, so that code / 10 can be used as the index.
const char* const kNames[4] = {"circle", "square", "star", "triangle"};
constexpr engine::Size kScreen{1920, 1080};
// A ship 400 x 600 is held by the screen's height: 0.9 x 1080 / 600.
constexpr float kShip = 1.62f;

// Model numbers go into the name unchanged, from 0: code 23 gives star_3.png.
std::string pictureOf(int code) {
    return "res/shape3/" + std::string(kNames[code / 10]) + "_" + std::to_string(code % 10) +
           ".png";
}

TEST(Shape3Layout, SizesTheShipByTheScreenAndPlacesTheSpots) {
    struct Row {
        engine::Size screen, ship;
        float scale;
    };
    // The first screen is limited by its height, 0.9 x 1080 / 600 = 1.62. The second is narrow,
    // and its width allows only 0.4 x 1000 / 400 = 1.0.
    for (const Row& row :
         {Row{{1920, 1080}, {400, 600}, 1.62f}, Row{{1000, 1080}, {400, 600}, 1.0f}}) {
        EXPECT_FLOAT_EQ(Shape3GameScene::shipScale(row.screen, row.ship), row.scale)
            << row.screen.width;
    }
    // On a screen of the layout's own size the fractions give back the numbers they were made
    // from.
    const Vec2 first = Shape3GameScene::spot({1334, 750}, 0);
    EXPECT_NEAR(first.x, 196, 1e-3);
    EXPECT_NEAR(first.y, 100, 1e-3);
    const Vec2 last = Shape3GameScene::spot(kScreen, 9);
    EXPECT_FLOAT_EQ(last.x, 1920 * (1040.0f / 1334));
    EXPECT_FLOAT_EQ(last.y, 1080 * (100.0f / 750));
}

// Holds one running game with helpers that drag shapes to doors. A test must call start before any
// other helper, since the harness and the game do not exist until then.
class Shape3Game : public ::testing::Test {
  protected:
    // A fresh screen for every game, so that one test can play several seeds.
    void start(uint32_t seed = 1) {
        screen.reset();
        screen.emplace(kScreen);
        // Must come before createScene, which reads the ship picture's size to work out the scale
        // that kShip expects.
        testing::registerSpaceshipPictures();
        // The first round is drawn while the scene is created, so a seed set any later would not
        // decide it.
        harness().setRandomSeed(seed);
        scene = Shape3GameScene::createScene();
        game = static_cast<Shape3GameScene*>(scene->getChildren().front().get());
        harness().runScene(scene);
    }
    int ownDoor(int i) const {
        // The door's index is the position of its shape in getChosenShapes. After the square has
        // been swapped this is still right, as the doors are made from the swapped list.
        const auto& shapes = game->getChosenShapes();
        int shape = game->getObjectCodes()[i] / 10;
        return static_cast<int>(std::find(shapes.begin(), shapes.end(), shape) - shapes.begin());
    }
    void dropOnOwnDoor(int i) {
        harness().drag(sortingPiece(harness(), i)->getPosition(),
                       sortingTarget(harness(), ownDoor(i))->getPosition());
    }
    // Drops every shape now on the screen in index order and returns how many there were. Indices
    // without a piece, already posted or not yet shown, are skipped.
    int placeAll() {
        int placed = 0;
        for (int i = 0; i < static_cast<int>(game->getObjectCodes().size()); ++i) {
            if (sortingPiece(harness(), i) != nullptr) {
                dropOnOwnDoor(i);
                ++placed;
                harness().advanceFrames();
            }
        }
        return placed;
    }
    // Checks that the round has the given number of different shapes and, for each of them,
    // perShape different models.
    void checkCodes(int shapes, int perShape, uint32_t seed) {
        const auto& chosen = game->getChosenShapes();
        const auto& codes = game->getObjectCodes();
        ASSERT_EQ(static_cast<int>(chosen.size()), shapes) << seed;
        EXPECT_EQ(std::set<int>(chosen.begin(), chosen.end()).size(), chosen.size()) << seed;
        ASSERT_EQ(static_cast<int>(codes.size()), shapes * perShape) << seed;
        EXPECT_EQ(std::set<int>(codes.begin(), codes.end()).size(), codes.size()) << seed;
        for (int shape : chosen)
            EXPECT_EQ(
                std::count_if(codes.begin(), codes.end(), [&](int c) { return c / 10 == shape; }),
                perShape)
                << seed;
    }
    // Checks shape i when fully grown at the given place: its scale is 0.8 x 1.62 = 1.296 and its
    // turn a whole number of degrees from 0 to 359. Call it no sooner than 1.0 s after the shape
    // was added, or the scale will not have settled.
    void checkShown(int i, Vec2 at) {
        engine::Sprite* shape = sortingPiece(harness(), i);
        ASSERT_NE(shape, nullptr) << i;
        EXPECT_EQ(shape->getPictureName(), pictureOf(game->getObjectCodes()[i])) << i;
        EXPECT_NEAR(shape->getPositionX(), at.x, 1e-3) << i;
        EXPECT_NEAR(shape->getPositionY(), at.y, 1e-3) << i;
        EXPECT_FLOAT_EQ(shape->getScale(), 0.8f * kShip) << i;
        const float turn = shape->getRotation();
        EXPECT_EQ(turn, std::floor(turn)) << i;
        EXPECT_TRUE(turn >= 0 && turn < 360) << i;
    }

    engine::testing::Harness& harness() { return *screen; }

    std::optional<engine::testing::Harness> screen;
    engine::RefPtr<engine::Scene> scene;
    Shape3GameScene* game = nullptr;
};

TEST_F(Shape3Game, BothRoundsKeepTheirKindsDoorsAndSpots) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        start(seed);
        checkCodes(2, 5, seed);
        // Shapes and doors take 1.0 s to grow, so their scales are final only from here on.
        harness().advanceSeconds(1.0);
        const Vec2 centre{960, 540};
        for (int round = 0; round < 2; ++round) {
            const int doors = round == 0 ? 2 : 3;
            for (int d = 0; d < doors; ++d) {
                engine::Sprite* door = sortingTarget(harness(), d);
                ASSERT_NE(door, nullptr) << seed << " door " << d;
                EXPECT_EQ(
                    door->getPictureName(),
                    "res/shape3/box_" + std::string(kNames[game->getChosenShapes()[d]]) + ".png");
                // The offset is in the ship picture's pixels and is scaled with the ship. Door 0
                // is 64 below the centre in the picture, which puts it at 540 - 64 x 1.62 =
                // 436.32.
                const Vec2 at = centre + Shape3GameScene::doorOffset(d) * kShip;
                EXPECT_NEAR(door->getPositionX(), at.x, 1e-3);
                EXPECT_NEAR(door->getPositionY(), at.y, 1e-3);
                EXPECT_FLOAT_EQ(door->getScale(), kShip);
                EXPECT_EQ(door->getLocalZOrder(), 17);
            }
            for (int j = 0; j < 10; ++j)
                checkShown(j, Shape3GameScene::spot(kScreen, j));
            if (round == 0) {
                ASSERT_EQ(placeAll(), 10) << seed;
                // The second round is built 0.6 s after the last drop. Its codes can be checked at
                // once, but its nodes need the 1.05 s below to grow.
                harness().advanceSeconds(0.6);
                checkCodes(3, 6, seed);
                // Door 2 is the highest, and the square must not have it.
                EXPECT_NE(game->getChosenShapes()[2], Shape3GameScene::kSquare) << seed;
                harness().advanceSeconds(1.05);
            }
        }
        int voices = 0;
        for (const auto& e : engine::AudioEngine::instance().log())
            voices += e.path == "res/snd/ShapeGameScene.mp3";
        // The voice belongs to the start of the game; the second round must not repeat it.
        EXPECT_EQ(voices, 1) << seed;
        EXPECT_EQ(countEffects("res/snd/magic.mp3"), 0) << seed;
    }
}

TEST_F(Shape3Game, ASquareDrawnThirdTakesTheLowestDoor) {
    start();
    harness().advanceSeconds(1.0);
    ASSERT_EQ(placeAll(), 10);
    // Halfway between the last drop and the building of the second round at 0.6 s. The queued
    // numbers must be the next ones drawn when it is built, and any draw in between would shift
    // them.
    harness().advanceSeconds(0.3);
    // Circle, star, then square for the second round, each followed by its six models.
    harness().queueRandomNumbers({0, 0, 1, 2, 3, 4, 5, 2, 0, 1, 2, 3, 4, 5, 1});
    harness().advanceSeconds(0.4);
    // The draw gives {0, 2, 1}, and the first and last shapes change places because the square is
    // third.
    EXPECT_EQ(game->getChosenShapes(), (std::vector<int>{1, 2, 0}));
}

TEST_F(Shape3Game, AShapeOnADoorOfAnotherKindGoesBack) {
    start();
    harness().advanceSeconds(1.0);
    engine::Sprite* shape = sortingPiece(harness(), 0);
    const Vec2 at = shape->getPosition();
    // The first round has two doors, so 1 - ownDoor(0) is the wrong one.
    harness().drag(at, sortingTarget(harness(), 1 - ownDoor(0))->getPosition());
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1);
    EXPECT_EQ(sortingPiece(harness(), 0), shape);
    EXPECT_NEAR(shape->getPositionX(), at.x, 1e-3);
    EXPECT_NEAR(shape->getPositionY(), at.y, 1e-3);
    EXPECT_EQ(shape->getLocalZOrder(), 10);
}

TEST_F(Shape3Game, APostedShapeShrinksIntoItsDoorAndIsGoneAfterOneAndAHalfSeconds) {
    start();
    harness().advanceSeconds(1.0);
    engine::Sprite* shape = sortingPiece(harness(), 2);
    // The door is fetched before the drop, so that the shape's final position can be compared with
    // it.
    engine::Sprite* door = sortingTarget(harness(), ownDoor(2));
    dropOnOwnDoor(2);
    const double dropped = testing::now();
    engine::Node* node = sortingRoundNode(harness());
    // The shape's tag has gone from 251 + 2 to 253 + 30 = 283, so it no longer counts as waiting
    // while it shrinks.
    ASSERT_EQ(node->getChildByTag(283), shape);
    harness().advanceSeconds(0.65);
    // At 0.65 s the 0.6 s of shrinking are over. The shape remains in the node, invisible, until
    // it is removed.
    EXPECT_FLOAT_EQ(shape->getScale(), 0);
    EXPECT_EQ(shape->getPosition(), door->getPosition());
    const std::string right = testing::firstEffectStartingWith("res/snd/right_");
    EXPECT_NEAR(testing::timeOfLastEffect(right) - dropped, 0.1, 0.02) << right;
    // Now 1.45 s after the drop, just short of the removal at 1.5 s; the next step goes to 1.55 s.
    harness().advanceSeconds(0.8);
    EXPECT_EQ(node->getChildByTag(283), shape);
    harness().advanceSeconds(0.1);
    EXPECT_EQ(node->getChildByTag(283), nullptr);
}

TEST_F(Shape3Game, EightRefillsThenTheShipFliesOffWithItsDoors) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        start(seed);
        harness().advanceSeconds(1.0);
        ASSERT_EQ(placeAll(), 10);
        // Allows 0.6 s until the second round is built and 1.0 s for it to grow, with a little to
        // spare.
        harness().advanceSeconds(1.7);
        // Eighteen shapes less the ten on the spots leave eight refills. Each of these drops must
        // bring shape 10 + i to the spot just left, with a second to grow before it is checked.
        for (int i = 0; i < 8; ++i) {
            const Vec2 at = sortingPiece(harness(), i)->getPosition();
            dropOnOwnDoor(i);
            harness().advanceSeconds(1.0);
            checkShown(10 + i, at);
        }
        // Indices 8 to 17 are left, and with no codes remaining these drops bring in no new shape.
        EXPECT_EQ(placeAll(), 10) << seed;
        EXPECT_EQ(sortingPiece(harness(), 18), nullptr);
        engine::Sprite* ship = game->getSpaceship();
        // The flight begins 0.6 s after the last drop, and by then the doors have moved from the
        // round's node into the ship.
        harness().advanceSeconds(0.7);
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(ship->getParent()->getChildByTag(101 + d), nullptr) << seed;
        ASSERT_EQ(ship->getChildrenCount(), 3u) << seed;
        // Inside the ship, whose scale they now share.
        for (const auto& door : ship->getChildren())
            EXPECT_FLOAT_EQ(door->getScale(), 1);
        // With the 0.7 s above this makes 3.2 s, past the end of the flight at 0.6 + 2.5 = 3.1 s.
        harness().advanceSeconds(2.5);
        // The tilt ends at exactly 70 or -70, so dividing gives the side as 1 or -1. The same sign
        // must appear in the sideways move, which ends at 960 + 1152 or 960 - 1152.
        const float side = ship->getRotation() / 70;
        EXPECT_TRUE(side == 1 || side == -1) << ship->getRotation();
        EXPECT_NEAR(ship->getPositionX(), 960 + side * 0.6f * 1920, 1e-2) << seed;
        EXPECT_NEAR(ship->getPositionY(), 540 + 1.1f * 1080, 1e-2) << seed;
        EXPECT_TRUE(testing::showsEndDialog(harness())) << seed;
        EXPECT_EQ(countEffects("res/snd/win.wav"), 1) << seed;
    }
}

TEST_F(Shape3Game, TheDoorsBoardTheShipWhereTheyStandAtTheirSizeAndFlyWithIt) {
    start(2);
    harness().advanceSeconds(1.0);
    ASSERT_EQ(placeAll(), 10);
    harness().advanceSeconds(1.7);
    engine::Sprite* ship = game->getSpaceship();
    // Kept by pointer, because the doors can no longer be found by tag in the round's node once
    // they are in the ship.
    std::vector<engine::RefPtr<engine::Node>> doors;
    for (int d = 0; d < 3; ++d)
        doors.emplace_back(sortingTarget(harness(), d));
    // Each frame: whether the doors are in the ship, and their boxes on the screen.
    struct Seen {
        bool inShip;
        std::vector<engine::Rect> boxes;
    };
    std::vector<Seen> frames;
    // Records every frame, since the change of parent happens within a single one and its
    // neighbours are needed for comparison.
    harness().setFrameObserver([&] {
        Seen seen{doors[0]->getParent() == ship, {}};
        for (const auto& door : doors)
            seen.boxes.push_back(engine::testing::Harness::screenBox(door.get()));
        frames.push_back(seen);
    });
    // One pass upwards reaches the refills too, as a refill's index is always higher than that of
    // the shape it replaces.
    for (int i = 0; i < 18; ++i) {
        if (sortingPiece(harness(), i) != nullptr) {
            dropOnOwnDoor(i);
            harness().advanceSeconds(0.2);
        }
    }
    harness().advanceSeconds(0.7);
    // The observer refers to local variables of this test, so it is taken off as soon as enough
    // frames are recorded.
    harness().setFrameObserver(nullptr);
    const auto boarded =
        std::find_if(frames.begin(), frames.end(), [](const Seen& seen) { return seen.inShip; });
    ASSERT_NE(boarded, frames.end());
    // The frame before boarding is read next, so boarding must not be the first frame recorded.
    ASSERT_NE(boarded, frames.begin());
    const Seen& before = *(boarded - 1);
    ASSERT_FALSE(before.inShip);
    for (int d = 0; d < 3; ++d) {
        ASSERT_EQ(doors[d]->getParent(), ship) << d;
        // The doors must show the same boxes in both frames, so that their change of parent cannot
        // be seen.
        EXPECT_TRUE(testing::sameBox(boarded->boxes[d], before.boxes[d])) << "door " << d;
    }
    // Out in the flight, each door still sits at its place on the ship.
    harness().advanceSeconds(1.5);
    ASSERT_NE(ship->getRotation(), 0);
    const engine::Size picture = ship->getContentSize();
    for (int d = 0; d < 3; ++d) {
        // A point in the ship's own space is measured from the picture's corner, so half the
        // picture is added to reach its centre. The offset needs no scale here, as the conversion
        // applies the ship's scale, turn and position.
        const Vec2 onShip = ship->convertToWorldSpace(Vec2(picture.width / 2, picture.height / 2) +
                                                      Shape3GameScene::doorOffset(d));
        const Vec2 shown = engine::testing::Harness::screenCenter(doors[d].get());
        EXPECT_NEAR(shown.x, onShip.x, 1e-2) << "door " << d;
        EXPECT_NEAR(shown.y, onShip.y, 1e-2) << "door " << d;
    }
}

TEST(Shape3Registry, TheRegistryOpensIt) {
    engine::testing::Harness harness(kScreen);
    auto scene = createGameScene("Shape3GameScene");
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    // The cast gives null for any other layer, so it checks that the name opens this very game.
    EXPECT_NE(dynamic_cast<Shape3GameScene*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
