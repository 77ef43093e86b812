/*
 * Plays the card game on a simulated screen and checks its layout, its deal and what a drag, a
 * drop or a tap does. Atlases and card lists are faked, then CardGame opens the scene, lets the
 * deal run and reads the nodes back by tag into a Round, where silhouette j and card j carry the
 * same picture. The tests drag cards with carry, move the clock on by hand and look at positions,
 * z orders and the log of played sounds. Lists, seeds and queued random numbers must be in place
 * before open, because creating the scene deals the round.
 */
#include "quizzes/LogicGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "shell/StartMenuScene.h"
#include "testing/CardTesting.h"
#include "testing/GameTesting.h"
#include "testing/MenuTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;
using testing::countEffects;
using testing::now;
using testing::timeOfLastEffect;

// Smaller than the screen by 40 at the left and right and by 20 at the top and bottom. The
// expected places are still worked out from the full 1280 x 720, so a layout that used this area
// instead would fail.
const engine::Rect kSafeArea{40, 20, 1200, 680};
constexpr int kPictures = 12;

std::string frameOf(int i) {
    return "pic_" + std::to_string(i) + ".png";
}

// Each picture's spoken name, the same in every category's list.
std::string voiceOf(const std::string& frame) {
    return "res/snd/cards/" + frame.substr(0, frame.size() - 4) + ".mp3";
}

// Twelve picture frames of different sizes, and the list of every category
// naming `count` of them.
void writeLists(int count = kPictures) {
    std::vector<testing::FrameSize> frames;
    for (int i = 0; i < kPictures; ++i)
        frames.push_back({frameOf(i), 80 + 10 * i, 120 - 5 * i});
    testing::registerAtlas("res/items/animal", frames);
    for (const char* category : {"animal", "bird", "ocean", "flower", "food", "fruit", "life",
                                 "music", "occupation", "school", "shape", "traffic"}) {
        // The same entries go into each of the twelve lists, so a test need not care which
        // category is drawn. A count of 0 leaves lists without entries.
        std::vector<std::string> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back("name=\"" + frameOf(i) + "\" name_vi=\"C o n\" snd=\"" +
                              voiceOf(frameOf(i)) + "\"");
        testing::writeItemList(std::string("res/itemss/") + category + ".xml", entries);
    }
}

std::string pictureOf(const engine::Node* holder) {
    return static_cast<const engine::Sprite*>(holder->getChildByTag(LogicGameScene::kPictureTag))
        ->getPictureName();
}

// A card in the middle of its turn does not count: its picture must have a positive scale that is
// equal in both directions, and the card itself must be white, not the grey of a card lying face
// down.
bool faceUp(const engine::Node* card) {
    const engine::Node* picture = card->getChildByTag(LogicGameScene::kPictureTag);
    return card->getColor() == engine::kWhite && picture->getScaleX() > 0 &&
           picture->getScaleX() == picture->getScaleY();
}

// The pointers are borrowed from the scene, so a Round is good only while its board and the nodes
// on it live.
struct Round {
    engine::Node* board = nullptr;
    std::vector<engine::Node*> silhouettes;  // by picture j
    std::vector<engine::Node*> cards;        // by picture j, dealt in this order
    engine::Node* mascot = nullptr;
};

// Finds the board as the node that has card 0 as a child, then counts the tags up from j = 0 until
// one is missing, so a short deal gives shorter vectors. With no card dealt the Round comes back
// empty, with null pointers.
Round readRound(const engine::testing::Harness& harness) {
    Round r;
    r.board = harness.find(
        [](const engine::Node& n) { return n.getChildByTag(LogicGameScene::kCardTag) != nullptr; });
    if (r.board == nullptr)
        return r;
    for (int j = 0; auto* s = r.board->getChildByTag(LogicGameScene::kSilhouetteTag + j); ++j)
        r.silhouettes.push_back(s);
    for (int j = 0; auto* c = r.board->getChildByTag(LogicGameScene::kCardTag + j); ++j)
        r.cards.push_back(c);
    r.mascot = r.board->getChildByTag(GameFrame::kMascotTag);
    return r;
}

// A card game on a 1280 x 720 screen, dealt and open for touches.
class CardGame {
  public:
    explicit CardGame(int cards = kPictures, std::optional<uint32_t> seed = std::nullopt)
        : harness({1280, 720}, kSafeArea) {
        testing::registerLogicAtlases();
        writeLists(cards);
        if (seed)
            harness.setRandomSeed(*seed);
    }
    // The round is dealt inside createScene, but its cards take time to fly in. Waiting 1.4 s
    // passes both the opening of the touches at 1.2 s and the last landing at 1.3 s. Without the
    // wait the nodes are read straight after the scene starts.
    void open(bool waitForDeal = true) {
        harness.runScene(LogicGameScene::createScene());
        opened = now();
        if (waitForDeal)
            harness.advanceSeconds(1.4);
        round = readRound(harness);
    }
    // Picks up the top card and lets go with its centre at `to`.
    void carry(engine::Node* card, Vec2 to, int steps = 8) {
        // The press lands wherever the card is now, so the card must be the topmost one at that
        // point.
        harness.drag(card->getPosition(), to, steps);
    }
    int faceUpOnTheStack() const {
        // Cards on the stack have z order 12 and placed ones 11, so placed cards, which stay face
        // up, are left out of the count.
        return static_cast<int>(
            std::count_if(round.cards.begin(), round.cards.end(),
                          [](engine::Node* c) { return c->getLocalZOrder() == 12 && faceUp(c); }));
    }
    bool won() const { return countEffects("res/snd/win.wav") > 0; }

    engine::testing::Harness harness;
    Round round;
    double opened = 0;
};

TEST(CardGameLayout, TheGridFillsTheRightTwoThirdsAndTheStackStandsLeftOfIt) {
    struct Case {
        const char* name;
        engine::Size screen;
        float side;  // the grid's
    };
    // The side is the smaller of 0.8 of the height and two thirds of the width: 0.8 * 720 = 576
    // and 0.8 * 1000 = 800, but on the square screen 0.8 * 900 = 720 is too wide and 2 * 900 / 3 =
    // 600 holds.
    const Case cases[] = {
        {"wide", {1280, 720}, 576},
        {"one and a half times as wide", {1500, 1000}, 800},
        {"square", {900, 900}, 600},
    };
    for (const Case& c : cases) {
        const LogicGameScene::Layout l = LogicGameScene::layout(c.screen);
        const float w = c.screen.width, h = c.screen.height;
        // The grid is centred in the right two thirds, with a tenth of the spare height beneath
        // it. At 1280 x 720 that gives x = 426.67 + (853.33 - 576) / 2 = 565.33 and y = 144 / 10 =
        // 14.4.
        const float x = w / 3 + (2 * w / 3 - c.side) / 2;
        const float y = (h - c.side) / 10;
        EXPECT_NEAR(l.gridCell.origin.x, x, 1e-3) << c.name;
        EXPECT_NEAR(l.gridCell.origin.y, y, 1e-3) << c.name;
        EXPECT_NEAR(l.gridCell.size.width, c.side / 3, 1e-3) << c.name;
        EXPECT_NEAR(l.cardSize, c.side / 3.5f, 1e-3) << c.name;
        // The stack is centred in the space left of the grid and level with the middle of the top
        // row: 282.67 and 14.4 + 2.5 * 192 = 494.4 on the first screen.
        EXPECT_NEAR(l.stack.x, x / 2, 1e-3) << c.name;
        EXPECT_NEAR(l.stack.y, y + 2.5f * c.side / 3, 1e-3) << c.name;
        const Vec2 last = l.cellCenter(8);
        EXPECT_NEAR(last.x, x + 2.5f * c.side / 3, 1e-3) << c.name;
        EXPECT_NEAR(last.y, y + 2.5f * c.side / 3, 1e-3) << c.name;
    }
}

TEST(CardGameRound, NineDifferentSilhouettesInShuffledCellsAndTheSameNineCardsOverSeeds) {
    std::set<std::pair<float, float>> cellsOfTheFirst;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        CardGame game(kPictures, seed);
        game.open();
        const Round& r = game.round;
        ASSERT_EQ(r.silhouettes.size(), 9u) << seed;
        ASSERT_EQ(r.cards.size(), 9u) << seed;
        const LogicGameScene::Layout l = LogicGameScene::layout({1280, 720});
        std::set<std::string> pictures;
        std::set<std::pair<float, float>> cells;
        for (int j = 0; j < 9; ++j) {
            pictures.insert(pictureOf(r.silhouettes[j]));
            EXPECT_EQ(pictureOf(r.cards[j]), pictureOf(r.silhouettes[j])) << seed;
            EXPECT_EQ(r.silhouettes[j]->getChildByTag(10)->getColor(), engine::Color3(65, 65, 65));
            EXPECT_FLOAT_EQ(r.silhouettes[j]->getScale(), l.cardSize / testing::kCardFrameWidth);
            const Vec2 at = r.silhouettes[j]->getPosition();
            cells.insert({at.x, at.y});
            bool onACell = false;
            for (int p = 0; p < 9; ++p)
                onACell = onACell || at == l.cellCenter(p);
            EXPECT_TRUE(onACell) << seed << " silhouette " << j;
            // Dealt onto the stack with a tilt of -10 to 9 degrees.
            EXPECT_EQ(r.cards[j]->getPosition(), l.stack) << seed;
            EXPECT_GE(r.cards[j]->getRotation(), -10) << seed;
            EXPECT_LE(r.cards[j]->getRotation(), 9) << seed;
            EXPECT_EQ(faceUp(r.cards[j]), j == 8) << seed << " card " << j;
            EXPECT_EQ(r.cards[j]->getColor(),
                      j == 8 ? engine::kWhite : engine::Color3(200, 200, 200));
        }
        EXPECT_EQ(pictures.size(), 9u) << seed;
        EXPECT_EQ(cells.size(), 9u) << seed;
        // Gathers where silhouette 0 lay in each round. A shuffle that was stuck, or nearly so,
        // would leave few cells here; more than five of the nine are expected after the forty
        // seeds.
        cellsOfTheFirst.insert(
            {r.silhouettes[0]->getPositionX(), r.silhouettes[0]->getPositionY()});
        EXPECT_EQ(countEffects("res/snd/pop.mp3"), 9) << seed;
        // The mascot has walked in under the stack.
        EXPECT_EQ(r.mascot->getPosition(), Vec2(l.stack.x, 0.25f * 720)) << seed;
    }
    EXPECT_GT(cellsOfTheFirst.size(), 5u);
}

TEST(CardGameRound, TheDrawsPickTheCategoryThePicturesTheCellsAndTheTiltsInThisOrder) {
    CardGame game;
    // Only the ocean list, the third category, has pictures.
    for (const char* category : {"animal", "bird", "flower", "food", "fruit", "life", "music",
                                 "occupation", "school", "shape", "traffic"})
        testing::writeItemList(std::string("res/itemss/") + category + ".xml", {});
    const std::vector<uint32_t> picks{5, 17, 0, 11, 3, 7, 1, 9, 2, 4};  // 17 is 5 again
    const std::vector<int> pictures{5, 0, 11, 3, 7, 1, 9, 2, 4};
    // Each silhouette takes the first free entry from its draw on, and goes
    // to the cell that entry names: the table ends 4 5 6 7 0 1 2 8 3.
    const std::vector<uint32_t> slots{4, 4, 13, 8, 8, 0, 2, 2, 0};
    // The silhouettes' numbers fill a table of nine in turn. Number 0 takes entry 4; number 1 also
    // draws 4 and moves on to 5; number 2 draws 13 mod 9 = 4 and ends in entry 6; number 4 draws
    // 8, finds it taken and wraps round to entry 0. Silhouette j then lies in the cell that entry
    // j holds, so silhouette 0 is in cell 4.
    const int cells[] = {4, 5, 6, 7, 0, 1, 2, 8, 3};
    // A tilt is the draw mod 20 minus 10: 0 gives -10, 19 gives 9 and 25 gives -5.
    const std::vector<uint32_t> tilts{0, 19, 25, 3, 10, 7, 40, 15, 9};
    // The category draw: 14 mod 12 is 2, the ocean list. A scene that drew in another order would
    // take this number for something else and fail the checks below.
    std::vector<uint32_t> draws{14};
    for (const auto* part : {&picks, &slots, &tilts})
        draws.insert(draws.end(), part->begin(), part->end());
    game.harness.queueRandomNumbers(draws);
    game.open();

    const Round& r = game.round;
    ASSERT_EQ(r.silhouettes.size(), 9u);
    const LogicGameScene::Layout l = LogicGameScene::layout({1280, 720});
    for (int j = 0; j < 9; ++j) {
        EXPECT_EQ(pictureOf(r.silhouettes[j]), frameOf(pictures[j])) << j;
        EXPECT_EQ(pictureOf(r.cards[j]), frameOf(pictures[j])) << j;
        EXPECT_EQ(r.silhouettes[j]->getPosition(), l.cellCenter(cells[j])) << j;
        EXPECT_EQ(r.cards[j]->getRotation(), static_cast<float>(tilts[j] % 20) - 10) << j;
    }

    // A right drop draws the card's tilt, then the sparkle's kind, and the
    // sparkle sounds before the picture's name.
    auto& audio = engine::AudioEngine::instance();
    audio.clearLog();
    // 33 mod 20 - 10 is the tilt of 3 checked below; the 5 leads to shine3.
    game.harness.queueRandomNumbers({33, 5});
    game.carry(r.cards[8], r.silhouettes[8]->getPosition());
    EXPECT_EQ(r.cards[8]->getRotation(), 3);
    EXPECT_EQ(audio.effectsPlayed(),
              (std::vector<std::string>{"res/snd/button.mp3", "res/effect/shine3.mp3",
                                        voiceOf(frameOf(pictures[8]))}));
}

TEST(CardGamePlay, TheLastDealtComesFirstAndEachRightDropTurnsExactlyOneMoreCard) {
    CardGame game(kPictures, 3);
    game.open();
    const Round& r = game.round;
    // The cards beneath the top one cannot be taken: a press on the stack
    // lifts the last card dealt.
    for (int placed = 0; placed < 9; ++placed) {
        const int j = 8 - placed;
        ASSERT_EQ(game.faceUpOnTheStack(), 1) << j;
        ASSERT_TRUE(faceUp(r.cards[j])) << j;
        auto& audio = engine::AudioEngine::instance();
        audio.clearLog();
        game.carry(r.cards[j], r.silhouettes[j]->getPosition());
        EXPECT_EQ(r.cards[j]->getPosition(), r.silhouettes[j]->getPosition()) << j;
        EXPECT_EQ(r.cards[j]->getLocalZOrder(), 11) << j;
        EXPECT_EQ(countEffects("res/snd/button.mp3"), 1) << j;
        EXPECT_EQ(countEffects("res/snd/wrongs.mp3"), 0) << j;
        const std::vector<std::string> heard = audio.effectsPlayed();
        EXPECT_NE(std::find(heard.begin(), heard.end(), voiceOf(pictureOf(r.cards[j]))),
                  heard.end())
            << j;
        EXPECT_NE(r.board->getChildren().back().get(), nullptr);
        EXPECT_TRUE(std::any_of(r.board->getChildren().begin(), r.board->getChildren().end(),
                                [](const auto& n) {
                                    return dynamic_cast<engine::ParticleSystem*>(n.get()) &&
                                           n->getLocalZOrder() == 100;
                                }))
            << j;
        // Long enough for the next card to finish its turn or, after the last card, for the win to
        // be heard.
        game.harness.advanceSeconds(0.45);
        EXPECT_EQ(game.faceUpOnTheStack(), j > 0 ? 1 : 0) << j;
        EXPECT_EQ(game.won(), j == 0) << j;
    }
    game.harness.advanceSeconds(2.5);
    EXPECT_TRUE(testing::showsEndDialog(game.harness));
}

TEST(CardGameDrop, TheSilhouettesCentreJustInsideTheCardPlacesItAndJustOutsideSendsItBack) {
    struct Case {
        const char* name;
        Vec2 offset;  // of the card's centre from the silhouette's, in card halves
        bool placed;
    };
    // A drop counts when the silhouette's centre lies inside the held card's box. An offset of 1
    // would put that centre right on the box's edge, so 0.98 falls just inside and 1.02 just
    // outside.
    const Case cases[] = {
        {"centred", {0, 0}, true},
        {"just inside to the right", {0.98f, 0}, true},
        {"just inside below", {0, -0.98f}, true},
        {"just outside to the right", {1.02f, 0}, false},
        {"just outside above", {0, 1.02f}, false},
    };
    for (const Case& c : cases) {
        CardGame game(kPictures, 5);
        game.open();
        engine::Node* card = game.round.cards[8];
        engine::Node* silhouette = game.round.silhouettes[8];
        const LogicGameScene::Layout l = LogicGameScene::layout({1280, 720});
        // Held, the card stands upright: its box is 0.95 of a card size wide.
        const float halfWidth = 0.95f * l.cardSize / 2;
        const float halfHeight = halfWidth * testing::kCardFrameHeight / testing::kCardFrameWidth;
        const Vec2 to =
            silhouette->getPosition() + Vec2(c.offset.x * halfWidth, c.offset.y * halfHeight);
        game.carry(card, to);
        EXPECT_EQ(countEffects("res/snd/wrongs.mp3"), c.placed ? 0 : 1) << c.name;
        // A placed card snaps to the silhouette's centre at once; a missed one is still where it
        // was let go, as no time has passed for its flight.
        const Vec2 landed = c.placed ? silhouette->getPosition() : to;
        EXPECT_NEAR(card->getPositionX(), landed.x, 1e-3) << c.name;
        EXPECT_NEAR(card->getPositionY(), landed.y, 1e-3) << c.name;
        if (c.placed)
            continue;
        // The flight back takes 0.3 s a screen width, with touches closed.
        const Vec2 away = to - l.stack;
        // The time grows with the distance: 640 points would take 0.3 * 640 / 1280 = 0.15 s.
        const double flight = std::hypot(away.x, away.y) * 0.3 / 1280;
        // Half way back a tap on a silhouette must stay silent; with touches open the same tap
        // would say the picture's name.
        game.harness.advanceSeconds(flight / 2);
        game.harness.tap(silhouette);
        EXPECT_EQ(countEffects(voiceOf(pictureOf(card))), 0) << c.name;
        game.harness.advanceSeconds(flight / 2);
        EXPECT_EQ(card->getPosition(), l.stack) << c.name;
        EXPECT_TRUE(faceUp(card)) << c.name;
        // The card is the top card again.
        game.carry(card, silhouette->getPosition());
        EXPECT_EQ(card->getPosition(), silhouette->getPosition()) << c.name;
    }
}

TEST(CardGameDrop, ACardOnAnotherPicturesSilhouetteIsAMissEvenCoveringIt) {
    CardGame game(kPictures, 9);
    game.open();
    engine::Node* card = game.round.cards[8];
    // Card 8 lands squarely on silhouette 4, so only the picture can make this a miss.
    game.carry(card, game.round.silhouettes[4]->getPosition());
    EXPECT_EQ(countEffects("res/snd/wrongs.mp3"), 1);
    game.harness.advanceSeconds(1);
    EXPECT_EQ(card->getPosition(), LogicGameScene::layout({1280, 720}).stack);
    EXPECT_EQ(card->getLocalZOrder(), 12);
    EXPECT_FALSE(game.won());
}

TEST(CardGameDrop, ATapOnTheTopCardIsAMissThatLeavesItWhereItIsWithANewTilt) {
    CardGame game(kPictures, 11);
    game.open();
    engine::Node* card = game.round.cards[8];
    const Vec2 at = card->getPosition();
    // The next draw is the miss's tilt: 37 mod 20 - 10 is 7.
    game.harness.queueRandomNumbers({37});
    // A tap is a press and a release in one spot, so it goes through the same pick up and drop as
    // a drag, with no silhouette under the card.
    game.harness.tap(card);
    EXPECT_EQ(countEffects("res/snd/wrongs.mp3"), 1);
    EXPECT_EQ(card->getPosition(), at);
    EXPECT_EQ(card->getRotation(), 7);
    // The flight back has no distance to cover, so a single frame is enough to end it and let the
    // card be taken again.
    game.harness.advanceFrames(1);
    game.carry(card, game.round.silhouettes[8]->getPosition());
    EXPECT_EQ(card->getPosition(), game.round.silhouettes[8]->getPosition());
}

TEST(CardGameDrop, ACardPickedUpDuringItsDealFlightFollowsTheFingerAlone) {
    CardGame game(kPictures, 13);
    game.open(false);
    // The gate opens at 1.2 s; the top card is still flying until 1.3 s and
    // tilting until then.
    game.harness.advanceSeconds(1.22);
    Round r = readRound(game.harness);
    engine::Node* card = r.cards[8];
    const LogicGameScene::Layout l = LogicGameScene::layout({1280, 720});
    // Makes sure the card is still in flight; had it landed, the checks below would prove nothing
    // about an interrupted deal.
    ASSERT_NE(card->getPosition(), l.stack);
    const Vec2 from = card->getPosition();
    const Vec2 to = r.silhouettes[8]->getPosition();
    game.harness.press(from);
    for (int i = 1; i <= 10; ++i) {
        game.harness.move(from + (to - from) * (i / 10.0f));
        // Picking up has to stop both the flight and the tilting, or the card would turn or drift
        // away from the finger here.
        EXPECT_EQ(card->getRotation(), 0) << i;
        EXPECT_NEAR(card->getPositionX(), from.x + (to.x - from.x) * (i / 10.0f), 1e-3) << i;
    }
    game.harness.release(to);
    EXPECT_EQ(card->getPosition(), to);
    // Past the time the flight would have ended; one left running would pull the card to the
    // stack.
    game.harness.advanceSeconds(0.5);
    EXPECT_EQ(card->getPosition(), to);
    EXPECT_EQ(countEffects("res/snd/wrongs.mp3"), 0);
    // Its pop is never heard: it never landed on the stack.
    EXPECT_EQ(countEffects("res/snd/pop.mp3"), 8);
}

TEST(CardGameDrop, ACardPickedUpWhileTurningFaceUpEndsItsTurnWhereItIsPlaced) {
    CardGame game(kPictures, 19);
    game.open();
    const Round& r = game.round;
    // The resting scale, read before the turn begins, to which the turn has to return.
    const float scale = r.cards[7]->getScale();
    game.carry(r.cards[8], r.silhouettes[8]->getPosition());
    // The next card has only begun to turn.
    game.carry(r.cards[7], r.silhouettes[7]->getPosition(), 4);
    EXPECT_EQ(r.cards[7]->getPosition(), r.silhouettes[7]->getPosition());
    EXPECT_EQ(r.cards[7]->getLocalZOrder(), 11);
    // The turn goes on after the card has been placed and must end at full scale without moving
    // the card. Card 6 has turned face up in the same time.
    game.harness.advanceSeconds(0.45);
    EXPECT_TRUE(faceUp(r.cards[7]));
    EXPECT_FLOAT_EQ(r.cards[7]->getScaleX(), scale);
    EXPECT_FLOAT_EQ(r.cards[7]->getScaleY(), scale);
    EXPECT_EQ(r.cards[7]->getPosition(), r.silhouettes[7]->getPosition());
    EXPECT_TRUE(faceUp(r.cards[6]));
}

TEST(CardGameTouches, TouchesDoNothingUntilTheDealIsOverAndSilhouettesSayTheirNames) {
    CardGame game(kPictures, 17);
    game.open(false);
    EXPECT_NEAR(timeOfLastEffect("res/snd/logic.mp3"), -1, 0);
    game.harness.advanceSeconds(1.0);
    Round r = readRound(game.harness);
    EXPECT_NEAR(timeOfLastEffect("res/snd/logic.mp3") - game.opened, 0.3, 0.02);
    // At 1.0 s the touches are still closed; they open at 1.2 s.
    game.harness.tap(r.silhouettes[2]);
    EXPECT_EQ(countEffects(voiceOf(pictureOf(r.cards[2]))), 0);
    game.harness.advanceSeconds(0.4);

    auto& audio = engine::AudioEngine::instance();
    for (int j : {2, 5}) {
        audio.clearLog();
        game.harness.tap(r.silhouettes[j]);
        // The whole log is compared, so a tap on a silhouette must not sound a miss or a pick up
        // as well.
        EXPECT_EQ(audio.effectsPlayed(), std::vector<std::string>{voiceOf(pictureOf(r.cards[j]))})
            << j;
    }
    audio.clearLog();
    // A point to the right of the grid, which ends at x = 565.33 + 576 = 1141.33.
    game.harness.tap(Vec2{1270, 360});
    EXPECT_TRUE(audio.effectsPlayed().empty());
    // A placed card says its name too, and so do the silhouettes once the
    // game is won, while they shrink.
    game.carry(r.cards[8], r.silhouettes[8]->getPosition());
    audio.clearLog();
    game.harness.tap(r.cards[8]);
    EXPECT_EQ(countEffects(voiceOf(pictureOf(r.cards[8]))), 1);
}

TEST(CardGameShortLists, AShortListDealsTheCardsItHasAndAnEmptyOneGoesBackToTheStartMenu) {
    for (int cards : {8, 4, 1}) {
        CardGame game(cards, 21);
        game.open();
        const Round& r = game.round;
        ASSERT_EQ(r.silhouettes.size(), static_cast<size_t>(cards));
        ASSERT_EQ(r.cards.size(), static_cast<size_t>(cards));
        std::set<std::pair<float, float>> cells;
        // The top card is the last one dealt, cards - 1, and not 8 as in a full round.
        for (int j = cards - 1; j >= 0; --j) {
            cells.insert({r.silhouettes[j]->getPositionX(), r.silhouettes[j]->getPositionY()});
            ASSERT_TRUE(faceUp(r.cards[j])) << cards << " " << j;
            game.carry(r.cards[j], r.silhouettes[j]->getPosition());
            EXPECT_EQ(r.cards[j]->getLocalZOrder(), 11) << cards << " " << j;
            game.harness.advanceSeconds(0.45);
        }
        EXPECT_EQ(cells.size(), static_cast<size_t>(cards));
        // The win comes with the last card there is, not with a ninth.
        EXPECT_TRUE(game.won()) << cards;
    }
    for (const char* broken : {"", "<items>", "<items><other/></items>"}) {
        // A count of 0 writes lists without entries; the broken texts then take their place in all
        // twelve categories.
        CardGame game(0, 21);
        if (*broken != '\0') {
            for (const char* category :
                 {"animal", "bird", "ocean", "flower", "food", "fruit", "life", "music",
                  "occupation", "school", "shape", "traffic"})
                engine::FileUtils::instance().addMemoryFile(
                    std::string("res/itemss/") + category + ".xml", broken);
        }
        game.open(false);
        game.harness.advanceSeconds(1.5);
        EXPECT_NE(testing::pageShown<StartMenuScene>(game.harness), nullptr) << broken;
    }
}

}  // namespace
}  // namespace tandorel
