// The drag of pieces as every drag game of both series has it: where a piece
// goes after a wrong drop or a cancelled touch, and that random play with
// quick fingers never leaves a round that cannot be won.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Button.h"
#include "engine/testing/Harness.h"
#include "games/HarvestFruitGameScene.h"
#include "shell/GameRegistry.h"
#include "sorting_games/HouseGameScene.h"
#include "sorting_games/ProfessionGameScene.h"
#include "testing/AtlasTesting.h"
#include "testing/GameTesting.h"
#include "testing/SortingTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;
using engine::testing::Harness;

constexpr engine::Size kScreen{1280, 720};
// Long enough for every game's pieces to have come in and its gate to open.
constexpr double kSettleSeconds = 3.0;

// The harvest game lays its fruit out on its tree picture's pixels, which a
// placeholder picture would throw off the screen: a tree of the art's size,
// cut with the buckets and fruits from one small texture.
void registerHarvestPictures() {
    std::vector<testing::FrameSize> frames{
        {"bg_giveme.png", 400, 300},
        {"bg_tree.png", 1600, 800},
        {"bucket_1.png", 200, 250},
        {"bucket_2.png", 200, 250},
    };
    for (int k = 0; k < HarvestFruitGameScene::kFruitKinds; ++k)
        frames.push_back({"fruit_" + std::to_string(k) + ".png", 80, 80});
    testing::registerAtlas("res/harvest/fruits", frames);
}

// A drag game: the tags its loose pieces carry (base + index, for fewer than
// `maxPieces` indexes) and the pictures it needs beside placeholders.
struct DragGame {
    GameId game;
    int pieceTagBase;
    int maxPieces;
    void (*registerPictures)() = nullptr;
    std::string_view name() const { return gameEntry(game).name; }
};
const DragGame kDragGames[] = {
    {GameId::ColorPairGame, 151, 20},
    {GameId::ColorPatternGame, 101, 20},
    {GameId::DirtyClothGame, 151, 20},
    {GameId::HangClothGame, 151, 20},
    {GameId::HarvestFruitGameScene, 100, HarvestFruitGameScene::kFruitCount,
     &registerHarvestPictures},
    {GameId::MatchNumberGame, 101, 20},
    {GameId::ShapePuzzleGame, 101, 20},
    {GameId::HouseGameScene, 251, 3 * HouseGameScene::kObjectsPerRoom},
    {GameId::ProfessionGameScene, 251, 3 * ProfessionGameScene::kToolsPerWorker},
    {GameId::SeasonGameScene, 251, 10},
    {GameId::WeatherGameScene, 251, 10},
    {GameId::Shape2GameScene, 251, 15},
    {GameId::Shape3GameScene, 251, 18, &testing::registerSpaceshipPictures},
};

bool isPieceTag(const DragGame& game, int tag) {
    return tag >= game.pieceTagBase && tag < game.pieceTagBase + game.maxPieces;
}

// The node of the game layer that holds the round's loose pieces (a placed
// piece may keep its tag inside its target); none when no piece is left.
engine::Node* roundNode(const Harness& harness, const DragGame& game) {
    engine::Node* piece = harness.find([&](const engine::Node& n) {
        const engine::Node* node = n.getParent();
        const engine::Node* layer = node ? node->getParent() : nullptr;
        return isPieceTag(game, n.getTag()) && layer && layer->getParent() == harness.scene();
    });
    return piece ? piece->getParent() : nullptr;
}

std::vector<engine::Node*> loosePieces(const Harness& harness, const DragGame& game) {
    std::vector<engine::Node*> pieces;
    if (engine::Node* node = roundNode(harness, game)) {
        for (int i = 0; i < game.maxPieces; ++i) {
            if (engine::Node* piece = node->getChildByTag(game.pieceTagBase + i))
                pieces.push_back(piece);
        }
    }
    return pieces;
}

bool onScreen(Vec2 point) {
    return engine::Rect{{0, 0}, kScreen}.containsPoint(point);
}

// Whether a button (the frame's, or the end dialog's) would take a touch there.
bool underAButton(const Harness& harness, Vec2 point) {
    return harness.find([point](const engine::Node& n) {
        return dynamic_cast<const engine::Button*>(&n) && n.isVisibleOnScreen() &&
               Harness::screenBox(&n).containsPoint(point);
    }) != nullptr;
}

// A piece a child can take: its centre is on the screen and not under a button.
bool canTake(const Harness& harness, const engine::Node& piece) {
    const Vec2 centre = Harness::screenCenter(&piece);
    return onScreen(centre) && !underAButton(harness, centre);
}

// The first piece a child can take; none when there is none.
engine::Node* firstPieceToTake(const Harness& harness, const DragGame& game) {
    for (engine::Node* piece : loosePieces(harness, game)) {
        if (canTake(harness, *piece))
            return piece;
    }
    return nullptr;
}

// A new game on a fresh screen, its pieces in and its gate open.
void startGame(Harness& harness, const DragGame& game, uint32_t seed) {
    if (game.registerPictures)
        game.registerPictures();
    harness.setRandomSeed(seed);
    harness.runScene(createGameScene(game.name()));
    harness.advanceSeconds(kSettleSeconds);
}

int wrongSounds() {
    int count = 0;
    for (const std::string& path : engine::AudioEngine::instance().effectsPlayed())
        count += path.find("/wrong") != std::string::npos;
    return count;
}

TEST(DragGames, AWrongDropPutsThePieceBackWhereItWasPickedUpWhereverTheFingerLifts) {
    // The finger lifts away from its last move, or the system cancels the
    // touch far from it; the piece itself only follows the moves.
    struct End {
        const char* name;
        bool cancel;
        Vec2 fromLastMove;  // for a release; a cancel comes at the far corner
    };
    const End ends[] = {
        {"lifted 60 right and 40 down", false, {60, -40}},
        {"cancelled far away", true, {}},
    };
    for (const DragGame& game : kDragGames) {
        for (const End& end : ends) {
            Harness harness(kScreen);
            startGame(harness, game, 3);
            engine::Node* first = firstPieceToTake(harness, game);
            ASSERT_NE(first, nullptr) << game.name();
            const std::vector<engine::Node*> pieces = loosePieces(harness, game);
            std::vector<Vec2> places;
            for (engine::Node* p : pieces)
                places.push_back(p->getPosition());
            const Vec2 press = Harness::screenCenter(first);
            // A short nudge from its place is no place of its own.
            const Vec2 lastMove = press + Vec2(30, 20);
            const int wrongBefore = wrongSounds();
            harness.press(press);
            harness.move(press + Vec2(15, 10));
            harness.move(lastMove);
            // Where pieces overlap, the game chooses the one it drags.
            size_t dragged = 0;
            while (dragged < pieces.size() && pieces[dragged]->getPosition() == places[dragged])
                ++dragged;
            ASSERT_LT(dragged, pieces.size()) << game.name() << ", " << end.name;
            engine::Node* piece = pieces[dragged];
            const int tag = piece->getTag();
            const Vec2 pickedUp = places[dragged];
            if (end.cancel)
                harness.cancel({kScreen.width - 10, 10});
            else
                harness.release(lastMove + end.fromLastMove);
            EXPECT_EQ(wrongSounds(), wrongBefore + 1) << game.name() << ", " << end.name;
            ASSERT_EQ(piece->getParent()->getChildByTag(tag), piece)
                << game.name() << ", " << end.name;
            EXPECT_NEAR(piece->getPositionX(), pickedUp.x, 1e-3) << game.name() << ", " << end.name;
            EXPECT_NEAR(piece->getPositionY(), pickedUp.y, 1e-3) << game.name() << ", " << end.name;
        }
    }
}

// Plays the round out as a patient child would: every loose piece tried on
// every other picture of the round, until the end dialog comes. Answers
// whether it came.
bool winRound(Harness& harness, const DragGame& game) {
    constexpr int kMostPasses = 40;
    constexpr int kMostIdlePasses = 6;
    int idle = 0;
    for (int pass = 0; pass < kMostPasses && idle < kMostIdlePasses; ++pass) {
        if (testing::showsEndDialog(harness))
            break;
        const std::vector<engine::Node*> before = loosePieces(harness, game);
        engine::Node* node = roundNode(harness, game);
        for (int i = 0; node && i < game.maxPieces && !testing::showsEndDialog(harness); ++i) {
            engine::Node* piece = node->getChildByTag(game.pieceTagBase + i);
            if (piece == nullptr)
                continue;
            std::vector<Vec2> targets;
            for (const auto& child : node->getChildren()) {
                if (!isPieceTag(game, child->getTag()) && child->isVisible())
                    targets.push_back(Harness::screenCenter(child.get()));
            }
            for (Vec2 to : targets) {
                if (node->getChildByTag(game.pieceTagBase + i) != piece ||
                    !canTake(harness, *piece) || testing::showsEndDialog(harness))
                    break;
                if (onScreen(to))
                    harness.drag(Harness::screenCenter(piece), to, 2);
            }
        }
        // A round that is switching keeps its gate closed for a while, and
        // the end dialog comes a while after the last drop.
        if (loosePieces(harness, game) == before) {
            ++idle;
            harness.advanceSeconds(1.0);
        } else {
            idle = 0;
        }
    }
    harness.advanceSeconds(4.0);
    return testing::showsEndDialog(harness);
}

TEST(DragGames, RandomPlayWithCancelsLeavesEveryRoundWinnable) {
    constexpr int kSeeds = 12;
    constexpr int kTouches = 30;
    for (const DragGame& game : kDragGames) {
        for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
            Harness harness(kScreen);
            startGame(harness, game, seed);
            std::mt19937 fingers(seed);
            auto below = [&fingers](int n) {
                return static_cast<int>(fingers() % static_cast<uint32_t>(n));
            };
            auto anywhere = [&] {
                return Vec2(static_cast<float>(below(static_cast<int>(kScreen.width))),
                            static_cast<float>(below(static_cast<int>(kScreen.height))));
            };
            for (int t = 0; t < kTouches && !testing::showsEndDialog(harness); ++t) {
                std::vector<engine::Node*> pieces = loosePieces(harness, game);
                std::erase_if(pieces, [&](engine::Node* p) { return !canTake(harness, *p); });
                if (pieces.empty())
                    break;
                harness.press(
                    Harness::screenCenter(pieces[below(static_cast<int>(pieces.size()))]));
                for (int m = 1 + below(3); m > 0; --m)
                    harness.move(anywhere());
                if (below(2) == 0)
                    harness.cancel(anywhere());
                else
                    harness.release(anywhere());
                harness.advanceFrames(below(20));
            }
            for (engine::Node* piece : loosePieces(harness, game)) {
                const Vec2 centre = Harness::screenCenter(piece);
                EXPECT_TRUE(onScreen(centre))
                    << game.name() << " seed " << seed << ": piece " << piece->getTag() << " at "
                    << centre.x << ", " << centre.y;
            }
            EXPECT_TRUE(winRound(harness, game)) << game.name() << " seed " << seed;
        }
    }
}

}  // namespace
}  // namespace tandorel
