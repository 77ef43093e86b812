/*
 * Plays the scene-sorting round in both games on a test harness and checks its layout, draw,
 * sounds, drops, refills and end. Most tests follow one path: build a harness, register generated
 * pictures, seed the random numbers, run the scene, advance the clock, then read the node tree
 * through `readRound` and `columnPiece` and drag pieces about. Pictures and seed come before the
 * scene, since its scales and its draw depend on them. The SceneSortingRound tests take expected
 * values from the games' tables; the SceneSortingGames tests at the end use `kOwnScenes`, which
 * repeats the tables' content by hand.
 */
#include "sorting_games/SceneSortingRound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <typeinfo>

#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "shell/GameRegistry.h"
#include "sorting_games/SeasonGameScene.h"
#include "sorting_games/WeatherGameScene.h"
#include "testing/GameTesting.h"
#include "testing/SortingTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;
using tandorel::testing::countEffects;
using tandorel::testing::timeOfLastEffect;

// The two games of this round: what stands left and right and what is announced first.
struct Game {
    // Joins the failure messages, since one test body runs through both games.
    const char* name;
    // A function rather than a scene, so that a test can make a new scene for each harness.
    engine::RefPtr<engine::Scene> (*createScene)();
    // Expectations read from this follow the game's own data, so a wrong spot or sound in the
    // table passes here; the comparison with `kOwnScenes` is what catches it.
    const SceneSortingTable& table;
};
// The tests loop over this array inside one body. A failed ASSERT leaves the whole body, so the
// game after it is then not checked in that run; a failed EXPECT lets the loop go on.
const Game kGames[] = {
    {"SeasonGameScene", &SeasonGameScene::createScene, SeasonGameScene::table()},
    {"WeatherGameScene", &WeatherGameScene::createScene, WeatherGameScene::table()},
};

// Scene pictures of 320 x 800 and pieces of seven sizes, so that scales show
// which picture set them.
constexpr engine::Size kScenePicture{320, 800};
// Widths run from 50 to 110 while the height stays 80. The larger side is thus 80 for pieces 0 to
// 3 and the width (90, 100, 110) for pieces 4 to 6, which is why expected column scales divide by
// the larger of the width and 80.
engine::Size piecePicture(int p) {
    return {50.0f + 10 * p, 80};
}

// Adds one picture per scene and one for each of its seven pieces, 16 files for a game. It has to
// run before the scene is created, because the expected scales rest on these sizes.
void registerPictures(const SceneSortingTable& table) {
    auto& files = engine::FileUtils::instance();
    for (const SortingScene& scene : table.scenes) {
        files.addMemoryFile(std::string(scene.picture),
                            engine::testing::solidPng(kScenePicture.width, kScenePicture.height));
        for (int p = 0; p < SceneSortingRound::kPiecesPerScene; ++p) {
            engine::Size size = piecePicture(p);
            // The path must be built exactly as the round builds it, for instance
            // "res/weather/summer_3.png", here an 80 x 80 picture.
            files.addMemoryFile(
                "res/weather/" + std::string(scene.name) + "_" + std::to_string(p) + ".png",
                engine::testing::solidPng(size.width, size.height));
        }
    }
}

// A piece's scene index and index in its scene, from its picture; -1s for none.
std::pair<int, int> pieceOf(const engine::Node* node, const SceneSortingTable& table) {
    // Takes any node: one that is null or not a sprite gives a null cast and so the pair of -1s.
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (sprite == nullptr)
        return {-1, -1};
    for (int s = 0; s < 2; ++s) {
        // The closing underscore keeps the scene picture itself out: "res/weather/summer.png" does
        // not begin with "res/weather/summer_".
        std::string stem = "res/weather/" + std::string(table.scenes[s].name) + "_";
        const std::string& name = sprite->getPictureName();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The number is then read up to the dot: "3.png" gives 3.
        if (name.rfind(stem, 0) == 0)
            return {s, std::stoi(name.substr(stem.size()))};
    }
    return {-1, -1};
}

// Plain pointers into the running scene, which owns the nodes. A test that goes on until the
// scenes have left the tree has to hold counted references of its own.
struct Round {
    engine::Node* gameNode = nullptr;
    engine::Sprite* scenes[2] = {nullptr, nullptr};  // by scene index
};

// The sprite showing the picture of that name; none when there is none.
engine::Sprite* findPicture(const engine::testing::Harness& harness, const std::string& name) {
    // The cast down to a sprite holds because the predicate accepts nothing but sprites; a null
    // result stays null.
    return static_cast<engine::Sprite*>(harness.find([&](const engine::Node& n) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(&n);
        return sprite && sprite->getPictureName() == name;
    }));
}

// Needs the scene to be running. A picture that is not found leaves its entry null, and without
// scene 0 the game node stays null too, as it is reached as that scene's parent.
Round readRound(const engine::testing::Harness& harness, const SceneSortingTable& table) {
    Round round;
    for (int s = 0; s < 2; ++s)
        round.scenes[s] = findPicture(harness, std::string(table.scenes[s].picture));
    if (round.scenes[0])
        round.gameNode = round.scenes[0]->getParent();
    return round;
}

// Loose pieces carry the tags 251 to 260 in the order of the draw, so index 4 is tag 255. A placed
// piece becomes a child of its scene and is no longer found here, which gives null.
engine::Node* columnPiece(const Round& round, int i) {
    return round.gameNode->getChildByTag(251 + i);
}

// The column pieces in the round's node, by their index.
std::map<int, engine::Node*> column(const Round& round) {
    // Keyed by draw index, not by height: after a refill, piece 4 may stand in any of the places.
    std::map<int, engine::Node*> pieces;
    for (int i = 0; i < SceneSortingRound::kLoosePieces; ++i) {
        if (engine::Node* n = columnPiece(round, i))
            pieces[i] = n;
    }
    return pieces;
}

// Drags the piece onto the middle of its own scene.
void placeRightly(engine::testing::Harness& harness, const Round& round, engine::Node* piece,
                  const SceneSortingTable& table) {
    // The piece must be one of this game's, as a scene index of -1 would read outside the array.
    // Positions in the round's node serve directly as touch points; those of pieces already inside
    // a scene do not.
    int s = pieceOf(piece, table).first;
    harness.drag(piece->getPosition(), round.scenes[s]->getPosition());
}

// The expected cells equal the smaller of a fifth of the height and 0.16 of the width. The height
// left over by the cells is shared equally among the gaps, of which there is one more than there
// are places.
TEST(SceneSortingRound, ColumnLayoutFitsTheScreen) {
    struct Case {
        const char* name;
        engine::Size screen;
        float cell;
        int visibleCount;
        float gap;
    };
    // Traced for 900 x 800: 0.16 x 900 = 144 is below 800 / 5 = 160, so the cell is 144, and four
    // cells leave (800 - 576) / 5 = 44.8 for each gap. At 720 x 1280 the cell is 115.2; ten fit,
    // leaving (1280 - 1152) / 11 = 11.636.
    const Case cases[] = {
        {"16:9", {1280, 720}, 144, 4, 28.8f},
        {"width-bound", {1000, 800}, 160, 4, 32},
        {"narrow", {900, 800}, 144, 4, 44.8f},
        {"portrait", {720, 1280}, 115.2f, 10, 11.636364f},
    };
    for (const Case& c : cases) {
        auto column = SceneSortingRound::columnLayout(c.screen);
        EXPECT_NEAR(column.cell, c.cell, 1e-3) << c.name;
        EXPECT_EQ(column.visibleCount, c.visibleCount) << c.name;
        EXPECT_NEAR(column.gap, c.gap, 1e-3) << c.name;
        // The lowest place stands one gap above the bottom, the others a gap and a cell apart.
        Vec2 first = column.place(c.screen, 0);
        EXPECT_NEAR(first.x, c.screen.width / 2, 1e-3) << c.name;
        EXPECT_NEAR(first.y, c.gap + c.cell / 2, 1e-3) << c.name;
        // Compares two neighbours higher up, so that a wrong step between places shows even when
        // the lowest place is right.
        EXPECT_NEAR(column.place(c.screen, 3).y - column.place(c.screen, 2).y, c.gap + c.cell, 1e-3)
            << c.name;
    }
}

TEST(SceneSortingRound, ScenesFillTwoFifthsAtEachSide) {
    auto left = SceneSortingRound::scenePlacement({1280, 720}, {320, 800}, true);
    EXPECT_FLOAT_EQ(left.scaleX, 1.6f);
    EXPECT_FLOAT_EQ(left.scaleY, 0.9f);
    EXPECT_EQ(left.centre, Vec2(256, 360));
    auto right = SceneSortingRound::scenePlacement({1280, 720}, {320, 800}, false);
    EXPECT_EQ(right.centre, Vec2(1024, 360));
}

// The draw is random, so rules that must hold for every draw are checked over 25 seeds, with a new
// harness for each.
TEST(SceneSortingRound, KeepsItsRulesOverManySeeds) {
    for (const Game& game : kGames) {
        for (uint32_t seed = 1; seed <= 25; ++seed) {
            engine::testing::Harness harness({1280, 720});
            registerPictures(game.table);
            harness.setRandomSeed(seed);
            harness.runScene(game.createScene());
            // Gives the first column pieces time to reach their full size; the scales below are
            // the final ones.
            harness.advanceSeconds(1.1);
            Round round = readRound(harness, game.table);
            ASSERT_NE(round.gameNode, nullptr) << game.name;
            EXPECT_EQ(round.gameNode->getLocalZOrder(), 99);

            // Scene 1 on the left, scene 0 on the right, tagged by their order.
            const std::set<int> tags{round.scenes[0]->getTag(), round.scenes[1]->getTag()};
            // Compared as a set because the target tags follow the scene order of the round, while
            // the sides do not: either scene may carry 101.
            EXPECT_EQ(tags, (std::set<int>{101, 102})) << game.name << seed;
            EXPECT_EQ(round.scenes[1]->getPosition(), Vec2(256, 360)) << game.name;
            EXPECT_EQ(round.scenes[0]->getPosition(), Vec2(1024, 360)) << game.name;

            // Four places of the column, lowest first, at the size of a cell.
            auto pieces = column(round);
            ASSERT_EQ(pieces.size(), 4u) << game.name << seed;
            for (auto [i, piece] : pieces) {
                // The column starts with the first four drawn pieces. Higher indexes are held back
                // for refills.
                ASSERT_LT(i, 4) << game.name << seed;
                auto [s, p] = pieceOf(piece, game.table);
                ASSERT_GE(s, 0) << game.name << seed;
                EXPECT_EQ(piece->getPositionX(), 640) << game.name;
                // The lowest centre is the gap plus half a cell, 28.8 + 72 = 100.8, and the step
                // is 28.8 + 144 = 172.8. Place 3 is then at 619.2 and its cell ends at 691.2, one
                // gap below the top.
                EXPECT_NEAR(piece->getPositionY(), 100.8f + 172.8f * i, 1e-3) << game.name;
                EXPECT_EQ(piece->getLocalZOrder(), 10 + p) << game.name;
                // The larger side fills the cell: piece 0 (50 x 80) gets 144 / 80 = 1.8, piece 6
                // (110 x 80) gets 144 / 110, about 1.31.
                EXPECT_FLOAT_EQ(piece->getScale(), 144 / std::max(piecePicture(p).width, 80.0f))
                    << game.name << seed;
            }

            // Two pre-drawn pieces in each scene, on their spots, none of them in the column.
            for (int s = 0; s < 2; ++s) {
                engine::Sprite* scene = round.scenes[s];
                ASSERT_EQ(scene->getChildrenCount(), 2u) << game.name << seed;
                for (const auto& child : scene->getChildren()) {
                    auto [cs, p] = pieceOf(child.get(), game.table);
                    EXPECT_EQ(cs, s) << game.name << seed;
                    EXPECT_EQ(child->getPosition(), game.table.scenes[s].spots[p]) << game.name;
                    EXPECT_EQ(child->getLocalZOrder(), 35 + p) << game.name;
                    // Undoes the unequal stretch of the scene: 0.9 / 1.6 inside a parent scaled
                    // 1.6 across gives 0.9 on screen, the same as 1 x 0.9 upwards, so the piece
                    // keeps its proportions.
                    EXPECT_FLOAT_EQ(child->getScaleX(), 0.9f / 1.6f) << game.name;
                    EXPECT_FLOAT_EQ(child->getScaleY(), 1) << game.name;
                    // Covers the four pieces on show; the held-back ones are covered by playing a
                    // round to its end, where no spot may be filled twice.
                    for (auto [i, piece] : pieces)
                        EXPECT_NE(pieceOf(piece, game.table), std::pair(cs, p)) << game.name;
                }
            }
        }
    }
}

// The stacking rests on three z orders: gradient 0, the round's node 99, buttons 100. A button at
// 99 or lower could be covered by the round.
TEST(SceneSortingRound, StandsOnALightGreenGradientWithTheButtonsOverTheRound) {
    for (const Game& game : kGames) {
        engine::testing::Harness harness({1280, 720});
        registerPictures(game.table);
        harness.runScene(game.createScene());
        auto* gradient =
            static_cast<engine::GradientLayer*>(harness.find([](const engine::Node& n) {
                return dynamic_cast<const engine::GradientLayer*>(&n) != nullptr;
            }));
        ASSERT_NE(gradient, nullptr) << game.name;
        EXPECT_EQ(gradient->getStartColor(), (engine::Color4{180, 255, 180, 255})) << game.name;
        EXPECT_EQ(gradient->getEndColor(), (engine::Color4{230, 255, 230, 255})) << game.name;
        EXPECT_EQ(gradient->getLocalZOrder(), 0) << game.name;
        // The gradient stands in place of the picture background, so no sprite may show that
        // picture.
        EXPECT_EQ(harness.find([](const engine::Node& n) {
            auto* sprite = dynamic_cast<const engine::Sprite*>(&n);
            return sprite && sprite->getPictureName() == "res/bg_game.png";
        }),
                  nullptr)
            << game.name;
        // Home, music and voice all stand over the round's node (z 99).
        auto buttons = harness.findAll([](const engine::Node& n) {
            return dynamic_cast<const engine::Button*>(&n) != nullptr;
        });
        ASSERT_EQ(buttons.size(), 3u) << game.name;
        for (engine::Node* button : buttons)
            EXPECT_EQ(button->getLocalZOrder(), 100) << game.name;
    }
}

// Both games speak the same file, the seasons game too. No time is advanced, so the list holds
// what is played at the start, before any scene is announced.
TEST(SceneSortingRound, SpeaksTheWeatherVoiceAndShowsNoInstruction) {
    for (const Game& game : kGames) {
        engine::testing::Harness harness({1280, 720});
        registerPictures(game.table);
        harness.runScene(game.createScene());
        EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
                  std::vector<std::string>{"res/snd/WeatherGameScene.mp3"})
            << game.name;
        EXPECT_EQ(harness.find([](const engine::Node& n) {
            return dynamic_cast<const engine::Label*>(&n) != nullptr;
        }),
                  nullptr)
            << game.name;
    }
}

// Runs with the spoken instruction on and off, because the first announcement waits for it: it
// comes at 3.0 s with the voice and at 1.1 s without. The second follows 1.2 s later in both
// cases.
TEST(SceneSortingRound, AnnouncesItsScenesInItsOrderAndEachPulses) {
    for (const Game& game : kGames) {
        for (bool voice : {true, false}) {
            engine::testing::Harness harness({1280, 720});
            registerPictures(game.table);
            // Written before the scene is created, so that the round starts under this setting.
            writeSetting(settings::kVoiceEnabled, voice);
            harness.runScene(game.createScene());
            Round round = readRound(harness, game.table);
            const int first = game.table.announcementOrder[0];
            const int second = game.table.announcementOrder[1];
            const std::string firstSound(game.table.scenes[first].announcement);
            const std::string secondSound(game.table.scenes[second].announcement);
            // Taken before the clock is advanced; the sound times are measured from here.
            const double start = tandorel::testing::now();
            const double firstAt = voice ? 3.0 : 1.1;
            // Stops half a second into the first pulse, when the scene is near its largest, 1.2
            // times its own scale: about 1.92 across and 1.08 upwards.
            harness.advanceSeconds(firstAt + 0.5);
            EXPECT_NEAR(timeOfLastEffect(firstSound) - start, firstAt, 0.02) << game.name << voice;
            EXPECT_EQ(countEffects(secondSound), 0) << game.name << voice;
            EXPECT_NEAR(round.scenes[first]->getScaleX(), 1.2f * 1.6f, 0.03) << game.name;
            EXPECT_NEAR(round.scenes[first]->getScaleY(), 1.2f * 0.9f, 0.03) << game.name;
            // Now 1.7 s after the first announcement: the first scene must be back at exactly its
            // own scale, while the second is half a second into its pulse.
            harness.advanceSeconds(1.2);
            EXPECT_NEAR(timeOfLastEffect(secondSound) - start, firstAt + 1.2, 0.02) << game.name;
            EXPECT_FLOAT_EQ(round.scenes[first]->getScaleX(), 1.6f) << game.name;
            EXPECT_FLOAT_EQ(round.scenes[first]->getScaleY(), 0.9f) << game.name;
            EXPECT_NEAR(round.scenes[second]->getScaleX(), 1.2f * 1.6f, 0.03) << game.name;
        }
    }
}

TEST(SceneSortingRound, ARightPieceFliesToItsSpotAndAnotherTakesItsPlace) {
    for (const Game& game : kGames) {
        engine::testing::Harness harness({1280, 720});
        registerPictures(game.table);
        harness.setRandomSeed(3);
        harness.runScene(game.createScene());
        harness.advanceSeconds(1.1);
        Round round = readRound(harness, game.table);
        // The counted reference holds the piece across its change of parent from the round's node
        // to the scene.
        engine::RefPtr<engine::Node> piece(columnPiece(round, 2));
        const Vec2 place = piece->getPosition();
        auto [s, p] = pieceOf(piece.get(), game.table);
        // Far from its own spot, but inside its scene.
        const engine::Rect box = round.scenes[s]->getBoundingBox();
        const double dropAt = tandorel::testing::now();
        // Puts the centre of the piece 5 pixels inside a corner of the scene. Being inside the
        // scene is enough; the piece need not be near its spot.
        harness.drag(place, box.origin + Vec2(5, 5));
        EXPECT_EQ(countEffects("res/snd/magic.mp3"), 1) << game.name;
        EXPECT_EQ(piece->getParent(), round.scenes[s]) << game.name;
        EXPECT_EQ(piece->getLocalZOrder(), 35 + p) << game.name;

        // The fifth piece grows in where the placed one stood.
        engine::Node* next = columnPiece(round, 4);
        // Indexes 0 to 3 were on show, so 4 is the next in the draw. It must exist as soon as the
        // drop is over, before the placed piece has landed.
        ASSERT_NE(next, nullptr) << game.name;
        EXPECT_NEAR(next->getPositionX(), place.x, 1e-3) << game.name;
        EXPECT_NEAR(next->getPositionY(), place.y, 1e-3) << game.name;
        EXPECT_EQ(next->getLocalZOrder(), 10 + pieceOf(next, game.table).second) << game.name;

        // Long enough for both the flight of the placed piece and the growth of its successor, so
        // exact final values can be compared.
        harness.advanceSeconds(1.0);
        EXPECT_EQ(piece->getPosition(), game.table.scenes[s].spots[p]) << game.name;
        EXPECT_FLOAT_EQ(piece->getScaleX(), 0.9f / 1.6f) << game.name;
        EXPECT_FLOAT_EQ(piece->getScaleY(), 1) << game.name;
        EXPECT_EQ(piece->getRotation(), 0) << game.name;
        const float dropped = 144;  // the placed piece's larger side in the column
        EXPECT_FLOAT_EQ(next->getScale(), dropped / std::max(next->getContentSize().width, 80.0f))
            << game.name;
        // Found by its prefix, so the test does not depend on which file of that name is played.
        const std::string right = tandorel::testing::firstEffectStartingWith("res/snd/right_");
        ASSERT_FALSE(right.empty()) << game.name;
        EXPECT_NEAR(timeOfLastEffect(right) - timeOfLastEffect("res/snd/magic.mp3"), 0.1, 0.02)
            << game.name;
        EXPECT_GT(timeOfLastEffect("res/snd/magic.mp3"), dropAt) << game.name;
        // Placed pieces cannot be picked up again.
        const Vec2 onScreen = engine::testing::Harness::screenCenter(piece.get());
        // The position of a placed piece is in the scene picture's pixels, so the touch point has
        // to be converted. Spot (264, 426) in the right scene, for instance, lies near (1190, 383)
        // on screen.
        harness.drag(onScreen, Vec2(640, 360));
        EXPECT_EQ(piece->getPosition(), game.table.scenes[s].spots[p]) << game.name;
    }
}

// Growing in works on the piece's scale, and so does flying to a spot. If the growth went on after
// the drop, it could leave the piece at its column size inside the scene.
TEST(SceneSortingRound, APiecePlacedWhileGrowingInEndsAtItsScenesScale) {
    for (const Game& game : kGames) {
        engine::testing::Harness harness({1280, 720});
        registerPictures(game.table);
        harness.setRandomSeed(21);
        harness.runScene(game.createScene());
        harness.advanceSeconds(1.1);
        Round round = readRound(harness, game.table);
        placeRightly(harness, round, columnPiece(round, 0), game.table);
        // The fifth piece has only begun to grow in where the first stood.
        engine::RefPtr<engine::Node> growing(columnPiece(round, 4));
        ASSERT_NE(growing, nullptr) << game.name;
        auto [s, p] = pieceOf(growing.get(), game.table);
        // Follows the first drop with no wait between, so that the growth is still under way.
        harness.drag(growing->getPosition(), round.scenes[s]->getPosition(), 2);
        ASSERT_EQ(growing->getParent(), round.scenes[s]) << game.name;
        // Lasts beyond both the growth and the flight, so a late change of scale would show.
        harness.advanceSeconds(1.2);
        EXPECT_FLOAT_EQ(growing->getScaleX(), 0.9f / 1.6f) << game.name;
        EXPECT_FLOAT_EQ(growing->getScaleY(), 1) << game.name;
        EXPECT_EQ(growing->getPosition(), game.table.scenes[s].spots[p]) << game.name;
    }
}

// A refill has to be sized from the column's cell. Sized from the piece just dropped, it would
// copy a piece that was itself still small and stay too small.
TEST(SceneSortingRound, ARefillOfAPieceDroppedWhilePoppingInEndsAtEveryPiecesSizeAndPlace) {
    for (const Game& game : kGames) {
        engine::testing::Harness harness({1920, 1080});
        registerPictures(game.table);
        harness.setRandomSeed(4);
        harness.runScene(game.createScene());
        harness.advanceSeconds(1.1);
        Round round = readRound(harness, game.table);
        const float cell = SceneSortingRound::columnLayout({1920, 1080}).cell;
        // Fixes the premise of the final comparison: 1080 / 5 = 216, well below 0.16 x 1920 =
        // 307.2.
        ASSERT_FLOAT_EQ(cell, 216) << game.name;
        const Vec2 place = columnPiece(round, 0)->getPosition();
        placeRightly(harness, round, columnPiece(round, 0), game.table);
        // The fifth piece has just appeared in the freed place. It is
        // dropped on its scene 0.05 s later, and the system cancels the
        // touch far from the finger.
        engine::Node* popping = columnPiece(round, 4);
        ASSERT_NE(popping, nullptr) << game.name;
        const int s = pieceOf(popping, game.table).first;
        harness.press(place);
        harness.move(round.scenes[s]->getPosition());
        // A cancelled touch still counts as a drop: the piece is expected in its scene, not back
        // in the column.
        harness.cancel({1910, 10});
        ASSERT_EQ(popping->getParent(), round.scenes[s]) << game.name;

        // Piece 4 has just been used up, so the second refill is piece 5, in the very place piece
        // 0 began in.
        engine::Node* refill = columnPiece(round, 5);
        ASSERT_NE(refill, nullptr) << game.name;
        EXPECT_NEAR(refill->getPositionX(), place.x, 1e-3) << game.name;
        EXPECT_NEAR(refill->getPositionY(), place.y, 1e-3) << game.name;
        harness.advanceSeconds(1.1);
        // Piece 1 has stood untouched since the start and serves as the measure; piece 5 must come
        // out equally large.
        for (int i : {1, 5}) {
            const engine::Size shown =
                engine::testing::Harness::screenBox(columnPiece(round, i)).size;
            EXPECT_NEAR(std::max(shown.width, shown.height), cell, 1e-3)
                << game.name << " piece " << i;
        }
    }
}

TEST(SceneSortingRound, APieceKeepsItsPlaceAndSizeOnScreenWhenItEntersItsScene) {
    for (const Game& game : kGames) {
        engine::testing::Harness harness({1280, 720});
        registerPictures(game.table);
        harness.setRandomSeed(6);
        harness.runScene(game.createScene());
        harness.advanceSeconds(1.1);
        Round round = readRound(harness, game.table);
        engine::Node* piece = columnPiece(round, 1);
        const int s = pieceOf(piece, game.table).first;
        harness.press(piece->getPosition());
        harness.move(round.scenes[s]->getPosition() + Vec2(7, -30));
        // Measured after the last move and before the release, so it is the last box shown in the
        // column's parent.
        const engine::Rect before = engine::testing::Harness::screenBox(piece);
        // Released at another point than the last move, so the test also expects the release
        // itself not to shift the piece.
        harness.release(round.scenes[s]->getPosition());
        ASSERT_EQ(piece->getParent(), round.scenes[s]) << game.name;
        EXPECT_TRUE(tandorel::testing::sameBox(engine::testing::Harness::screenBox(piece), before))
            << game.name;
    }
}

// The same piece makes four wrong drops in turn. Each begins at `place`, so each also relies on
// the piece having returned there after the one before.
TEST(SceneSortingRound, AWrongPieceGoesBackToItsPlace) {
    for (const Game& game : kGames) {
        engine::testing::Harness harness({1280, 720});
        registerPictures(game.table);
        harness.setRandomSeed(5);
        harness.runScene(game.createScene());
        harness.advanceSeconds(1.1);
        Round round = readRound(harness, game.table);
        engine::Node* piece = columnPiece(round, 1);
        const Vec2 place = piece->getPosition();
        auto [s, p] = pieceOf(piece, game.table);
        const engine::Rect own = round.scenes[s]->getBoundingBox();
        const engine::Rect other = round.scenes[1 - s]->getBoundingBox();
        struct Drop {
            const char* name;
            Vec2 to;
        };
        // A tap counts as a wrong drop too. In the last case the centre is 10 pixels outside, at x
        // = 522 or 758; even the narrowest piece is 90 wide in the column, so it does overlap its
        // scene, but the centre decides.
        const Drop drops[] = {
            {"the other scene", round.scenes[1 - s]->getPosition()},
            {"the middle band", Vec2(640, 600)},
            {"a tap", place},
            // Overlapping its own scene by a little, its centre outside.
            {"beside its scene", Vec2(s == 1 ? own.maxX() + 10 : own.minX() - 10, place.y)},
        };
        // Keeps the second case distinct from the first: the band between the scenes runs from x =
        // 512 to 768.
        ASSERT_FALSE(other.containsPoint(Vec2(640, 600)));
        for (const Drop& drop : drops) {
            // Counted before each drop, so that exactly one more wrong sound is demanded per drop.
            const int wrongBefore = countEffects("res/snd/wrong_0.mp3");
            harness.drag(place, drop.to, 1);
            EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), wrongBefore + 1)
                << game.name << drop.name;
            EXPECT_EQ(piece->getParent(), round.gameNode) << game.name << drop.name;
            EXPECT_NEAR(piece->getPositionX(), place.x, 1e-3) << game.name << drop.name;
            EXPECT_NEAR(piece->getPositionY(), place.y, 1e-3) << game.name << drop.name;
            EXPECT_EQ(piece->getLocalZOrder(), 10 + p) << game.name << drop.name;
        }
        EXPECT_EQ(countEffects("res/snd/magic.mp3"), 0) << game.name;
    }
}

// The counterpart of the drop just beside the scene: a centre exactly on the border, x = 512 for
// the left scene or 768 for the right, counts as inside.
TEST(SceneSortingRound, APieceWhoseCentreLiesOnItsScenesEdgeIsRight) {
    for (const Game& game : kGames) {
        engine::testing::Harness harness({1280, 720});
        registerPictures(game.table);
        harness.setRandomSeed(9);
        harness.runScene(game.createScene());
        harness.advanceSeconds(1.1);
        Round round = readRound(harness, game.table);
        engine::Node* piece = columnPiece(round, 0);
        const int s = pieceOf(piece, game.table).first;
        const engine::Rect own = round.scenes[s]->getBoundingBox();
        const float edge = s == 1 ? own.maxX() : own.minX();
        harness.drag(piece->getPosition(), Vec2(edge, piece->getPositionY()), 1);
        EXPECT_EQ(piece->getParent(), round.scenes[s]) << game.name;
        EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0) << game.name;
    }
}

// Places the pieces in draw order. That works because the first six drops bring in indexes 4 to 9
// in turn, so piece i is in the column by the time it is asked for.
TEST(SceneSortingRound, TheTenthPieceEndsTheGameAndTheScenesShrinkAway) {
    for (const Game& game : kGames) {
        engine::testing::Harness harness({1280, 720});
        registerPictures(game.table);
        harness.setRandomSeed(13);
        harness.runScene(game.createScene());
        harness.advanceSeconds(1.1);
        Round round = readRound(harness, game.table);
        // Holds the scenes beyond their removal, so that their parent can still be asked for at
        // the end.
        engine::RefPtr<engine::Node> scenes[2] = {engine::RefPtr<engine::Node>(round.scenes[0]),
                                                  engine::RefPtr<engine::Node>(round.scenes[1])};
        std::vector<size_t> columnSizes;
        for (int i = 0; i < SceneSortingRound::kLoosePieces; ++i) {
            engine::Node* piece = columnPiece(round, i);
            ASSERT_NE(piece, nullptr) << game.name << i;
            harness.advanceSeconds(1.0);  // until it has grown in
            placeRightly(harness, round, piece, game.table);
            columnSizes.push_back(column(round).size());
        }
        // Six drops each bring in one more piece; the last four bring none.
        EXPECT_EQ(columnSizes, (std::vector<size_t>{4, 4, 4, 4, 4, 4, 3, 2, 1, 0})) << game.name;
        EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0) << game.name;
        // The scenes are still in the tree 0.7 s after the last drop, so their children can be
        // counted before they shrink away.
        harness.advanceSeconds(0.7);
        // Every spot of each scene filled once: two pre-drawn pieces and five placed ones.
        for (int s = 0; s < 2; ++s) {
            // A multiset, because a plain set would hide a piece that appears twice.
            std::multiset<int> spots;
            for (const auto& child : scenes[s]->getChildren()) {
                auto [cs, p] = pieceOf(child.get(), game.table);
                EXPECT_EQ(cs, s) << game.name;
                spots.insert(p);
            }
            EXPECT_EQ(spots, (std::multiset<int>{0, 1, 2, 3, 4, 5, 6})) << game.name << s;
        }
        EXPECT_NE(scenes[0]->getParent(), nullptr) << game.name;
        // The end comes in steps: at 2.2 s after the last drop the scenes are gone but the dialog
        // is not yet there; at 3.0 s it is.
        harness.advanceSeconds(1.5);
        EXPECT_EQ(scenes[0]->getParent(), nullptr) << game.name;
        EXPECT_EQ(scenes[1]->getParent(), nullptr) << game.name;
        EXPECT_FALSE(tandorel::testing::showsEndDialog(harness)) << game.name;
        harness.advanceSeconds(0.8);
        EXPECT_TRUE(tandorel::testing::showsEndDialog(harness)) << game.name;
        EXPECT_EQ(countEffects("res/snd/win.wav"), 1) << game.name;
    }
}

// The column holds all ten loose pieces at this size, so nothing is left in reserve and a right
// drop simply lowers the count from 10 to 9.
TEST(SceneSortingRound, AScreenTallEnoughShowsAllTenAndRefillsNothing) {
    for (const Game& game : kGames) {
        engine::testing::Harness harness({720, 1280});
        registerPictures(game.table);
        harness.setRandomSeed(17);
        harness.runScene(game.createScene());
        harness.advanceSeconds(1.1);
        Round round = readRound(harness, game.table);
        ASSERT_EQ(column(round).size(), 10u) << game.name;
        placeRightly(harness, round, columnPiece(round, 0), game.table);
        EXPECT_EQ(column(round).size(), 9u) << game.name;
    }
}

// Each game's own scenes, written out rather than read from its table: by
// scene index (0 stands right, 1 left) the scene picture, the stem of its
// pieces, its voice and the spots of its seven pieces in the picture's pixels.
struct OwnScenes {
    // Also the name under which the registry is asked for the game.
    const char* name;
    engine::RefPtr<engine::Scene> (*createScene)();
    const char* pictures[2];
    // May differ from the scene picture's name: the pieces of "bg_night.png" begin with "night".
    const char* stems[2];
    const char* voices[2];
    Vec2 spots[2][SceneSortingRound::kPiecesPerScene];
    // A scene index, not a side; the other scene is 1 minus it.
    int announcedFirst;
};
const OwnScenes kOwnScenes[] = {
    {"SeasonGameScene",
     &SeasonGameScene::createScene,
     {"res/weather/summer.png", "res/weather/winter.png"},
     {"summer", "winter"},
     {"res/weather/summer.mp3", "res/weather/winter.mp3"},
     {{{264, 426}, {264, 355}, {251, 136}, {93, 683}, {77, 450}, {108, 287}, {57, 257}},
      {{73, 450}, {180, 695}, {314, 538}, {155, 103}, {307, 216}, {309, 453}, {208, 409}}},
     1},
    {"WeatherGameScene",
     &WeatherGameScene::createScene,
     {"res/weather/bg_night.png", "res/weather/bg_day.png"},
     {"night", "day"},
     {"res/weather/night.mp3", "res/weather/day.mp3"},
     {{{195, 247}, {92, 568}, {185, 526}, {147, 109}, {100, 291}, {95, 427}, {213, 393}},
      {{67, 543}, {104, 424}, {223, 543}, {113, 275}, {156, 105}, {243, 419}, {256, 291}}},
     0},
};

// Compares the two sides by order alone. It registers no generated pictures, so it states nothing
// about exact positions or scales.
TEST(SceneSortingGames, EachStandsItsScenesOnTheirSidesAndAnnouncesThemInItsOrder) {
    for (const OwnScenes& game : kOwnScenes) {
        engine::testing::Harness harness({1280, 720});
        harness.runScene(game.createScene());
        engine::Sprite* right = findPicture(harness, game.pictures[0]);
        engine::Sprite* left = findPicture(harness, game.pictures[1]);
        ASSERT_NE(right, nullptr) << game.name;
        ASSERT_NE(left, nullptr) << game.name;
        EXPECT_LT(left->getPositionX(), right->getPositionX()) << game.name;
        // Covers both announcements: with the voice on they come at 3.0 and 4.2 s.
        harness.advanceSeconds(4.5);
        const double firstAt = timeOfLastEffect(game.voices[game.announcedFirst]);
        const double secondAt = timeOfLastEffect(game.voices[1 - game.announcedFirst]);
        ASSERT_GT(firstAt, 0) << game.name;
        EXPECT_NEAR(secondAt - firstAt, 1.2, 0.02) << game.name;
    }
}

// Reads the scenes without advancing the clock: the pre-drawn pieces are there from the start.
// Several seeds bring different pairs under comparison with the written-out spots.
TEST(SceneSortingGames, EachPreDrawsTwoPiecesOnTheirOwnSpots) {
    for (const OwnScenes& game : kOwnScenes) {
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            engine::testing::Harness harness({1280, 720});
            harness.setRandomSeed(seed);
            harness.runScene(game.createScene());
            for (int s = 0; s < 2; ++s) {
                const engine::Sprite* scene = findPicture(harness, game.pictures[s]);
                ASSERT_NE(scene, nullptr) << game.name;
                ASSERT_EQ(scene->getChildrenCount(), 2u) << game.name << " seed " << seed;
                const std::string stem = std::string("res/weather/") + game.stems[s] + "_";
                for (const auto& child : scene->getChildren()) {
                    const std::string& name =
                        static_cast<engine::Sprite*>(child.get())->getPictureName();
                    // Has to stop the test on a mismatch, because the number is cut out just
                    // behind the stem and would otherwise be read from the wrong part of the name.
                    ASSERT_EQ(name.rfind(stem, 0), 0u) << name;
                    const int p = std::stoi(name.substr(stem.size()));
                    EXPECT_EQ(child->getPosition(), game.spots[s][p]) << name;
                }
            }
        }
    }
}

TEST(SceneSortingGames, TheRegistryOpensEach) {
    for (const OwnScenes& game : kOwnScenes) {
        engine::testing::Harness harness;
        auto opened = createGameScene(game.name);
        auto own = game.createScene();
        ASSERT_NE(opened, nullptr) << game.name;
        ASSERT_FALSE(opened->getChildren().empty()) << game.name;
        ASSERT_FALSE(own->getChildren().empty()) << game.name;
        // The game's layer is the first child of its scene. Both are taken as plain nodes, and
        // `typeid` on a reference to a polymorphic class gives the type of the actual object, so
        // equal results mean the registry opened the same game.
        const engine::Node& openedLayer = *opened->getChildren().front();
        const engine::Node& ownLayer = *own->getChildren().front();
        EXPECT_EQ(typeid(openedLayer), typeid(ownLayer)) << game.name;
    }
}

}  // namespace
}  // namespace tandorel
