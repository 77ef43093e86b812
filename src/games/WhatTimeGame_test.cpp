/*
 * Plays rounds of the clock game on a simulated screen and checks layout, timing, touches and
 * sounds. Solid pictures of known sizes are registered first, so positions and scales can be
 * worked out by hand. Game starts a scene from a seed and readRound collects the hour, tiles,
 * numbers and marks from the node tree; the tests then advance time, touch tiles and compare node
 * states and the audio engine's record. The one exception to playing a scene is the layout test,
 * which calls roundLayout directly.
 */
#include "games/WhatTimeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "shell/GameRegistry.h"
#include "testing/GameTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;
using testing::colorNumber;
using testing::countEffects;
using testing::instruction;
using testing::now;
using testing::showsEndDialog;
using testing::timeOfLastEffect;

// At 720 high the clock is 468 points square: the 200-high face scales by 2.34.
void registerPictures() {
    // The sizes matter to the expected numbers: the face sets the scale, the mark's width the tile
    // spacing and its height the anchor on the dial. They must be registered before a scene runs.
    auto& files = engine::FileUtils::instance();
    files.addMemoryFile("res/clock/clock2_bg.png", engine::testing::solidPng(200, 200));
    files.addMemoryFile("res/clock/clock2_hour.png", engine::testing::solidPng(20, 40));
    files.addMemoryFile("res/clock/clock_hour.png", engine::testing::solidPng(10, 100));
    files.addMemoryFile("res/clock/clock_minute.png", engine::testing::solidPng(10, 100));
}
// 0.65 * 720 / 200; it changes with the clock's share of the screen or the height of the face
// picture.
constexpr float kScale = 2.34f;

// Gives null if no sprite shows the picture. It suits pictures used once; the hour mark's picture
// is shared by marks and tiles, so readRound tells those apart itself.
engine::Sprite* spriteOf(const engine::testing::Harness& harness, const std::string& picture) {
    return static_cast<engine::Sprite*>(harness.find([&picture](const engine::Node& n) {
        auto* s = dynamic_cast<const engine::Sprite*>(&n);
        return s && s->getPictureName() == picture;
    }));
}

// A round as the child sees it: the hour the hand shows, the tiles with
// their numbers, and the marks of the dial by the hour they point at.
struct Round {
    // Read from the hand's angle, not from the game's private hour, so the tests judge what is on
    // the screen.
    int shownHour = 0;  // 1 to 12
    // These pointers own nothing and are good only while the harness keeps the scene.
    std::vector<engine::Sprite*> tiles;
    std::vector<engine::Label*> numbers;
    std::vector<engine::Sprite*> marks;  // by hour - 1
    engine::Sprite* hourHand = nullptr;

    int numberOf(int tile) const { return std::stoi(numbers[tile]->getString()); }
    // Gives -1 if no tile carries the shown hour, which the test over many seeds rules out.
    int rightTile() const {
        for (int l = 0; l < static_cast<int>(tiles.size()); ++l) {
            if (numberOf(l) == shownHour)
                return l;
        }
        return -1;
    }
    // Tile 0, or tile 1 when tile 0 is the right one; a round of two tiles is enough for this.
    int wrongTile() const { return rightTile() == 0 ? 1 : 0; }
};

// The hour hand leads to everything else, because its parent is the gameNode. Without a hand the
// round comes back empty.
Round readRound(const engine::testing::Harness& harness) {
    Round round;
    round.hourHand = spriteOf(harness, "res/clock/clock_hour.png");
    if (round.hourHand == nullptr)
        return round;
    // The hand stands at 30 degrees times the hour, so 90 reads as 3 and a full 360 as 12.
    round.shownHour = static_cast<int>(round.hourHand->getRotation()) / 30;
    engine::Node* gameNode = round.hourHand->getParent();
    // Counts up from the first tile tag until one is missing, so the number of tiles is found and
    // not assumed.
    for (int l = 0; auto* tile = gameNode->getChildByTag(151 + l); ++l) {
        round.tiles.push_back(static_cast<engine::Sprite*>(tile));
        round.numbers.push_back(static_cast<engine::Label*>(gameNode->getChildByTag(101 + l)));
    }
    // Marks that are not found stay null, which the test over many seeds checks for.
    round.marks.resize(12);
    for (const auto& child : gameNode->getChildren()) {
        auto* s = dynamic_cast<engine::Sprite*>(child.get());
        // Dial marks are added without a tag and tiles with one, so -1 picks out the marks. A mark
        // turned by 90 degrees goes to index 2, hour 3.
        if (s && s->getPictureName() == "res/clock/clock2_hour.png" && s->getTag() == -1)
            round.marks[static_cast<int>(s->getRotation()) / 30 - 1] = s;
    }
    return round;
}

struct Game {
    // The harness member is already built when this body runs. Pictures, setting, seed and queued
    // draws must all be in place before runScene, since the round is made while the scene is
    // created.
    explicit Game(uint32_t seed = 3, bool easy = false, std::vector<uint32_t> firstDraws = {}) {
        registerPictures();
        writeSetting(settings::kEasyRounds, easy);
        harness.setRandomSeed(seed);
        // Queued numbers come out ahead of the seeded ones, so a test can fix the hour.
        harness.queueRandomNumbers(std::move(firstDraws));
        harness.runScene(WhatTimeGame::createScene());
        round = readRound(harness);
    }
    Vec2 at(int tile) const { return round.tiles[tile]->getPosition(); }

    // The second rectangle is inset from the screen by 40 at the sides and 20 at top and bottom.
    // The clock is still centred on the full 1280 x 720.
    engine::testing::Harness harness{{1280, 720}, {40, 20, 1200, 680}};
    Round round;
};

// Plays 60 seeds at each difficulty, enough for all twelve hours to turn up, which the last check
// asks for.
TEST(WhatTimeRound, KeepsItsRulesOverManySeeds) {
    std::set<int> hoursSeen;
    for (bool easy : {false, true}) {
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            Game game(seed, easy);
            const Round& r = game.round;
            ASSERT_EQ(r.tiles.size(), easy ? 2u : 4u) << seed;
            ASSERT_GE(r.shownHour, 1) << seed;
            ASSERT_LE(r.shownHour, 12) << seed;
            hoursSeen.insert(r.shownHour);
            std::set<int> numbers;
            for (size_t l = 0; l < r.tiles.size(); ++l) {
                const int number = r.numberOf(static_cast<int>(l));
                numbers.insert(number);
                // A tile wears the colour of its hour's mark on the dial.
                ASSERT_NE(r.marks[number - 1], nullptr) << seed;
                EXPECT_EQ(r.tiles[l]->getColor(), r.marks[number - 1]->getColor()) << seed;
                EXPECT_EQ(r.tiles[l]->getLocalZOrder(), 5);
                EXPECT_EQ(r.numbers[l]->getLocalZOrder(), 6);
            }
            // The set drops duplicates, so equal sizes mean that no two tiles share a number.
            EXPECT_EQ(numbers.size(), r.tiles.size()) << seed;
            EXPECT_GE(r.rightTile(), 0) << seed;
        }
    }
    EXPECT_EQ(hoursSeen.size(), 12u);
}

// In the tall case the clock takes 650 of 1000 and leaves 350: the instruction sits a quarter of
// that, 87.5, below the top and the tiles 87.5 above the bottom. Tiles are 20 * 3.25 = 65 wide, so
// the row starts at 500 - 195 = 305 and steps by 130.
TEST(WhatTimeRound, LayoutCentresTheClockAndTheTilesUnderIt) {
    struct Case {
        const char* name;
        engine::Size screen;
        bool easy;
        float clockSize, scale, instructionY, tileY;
        std::vector<float> tileX;
    };
    const Case cases[] = {
        {"normal", {1280, 720}, false, 468, 2.34f, 657, 63, {499.6f, 593.2f, 686.8f, 780.4f}},
        {"easy", {1280, 720}, true, 468, 2.34f, 657, 63, {593.2f, 686.8f}},
        {"tall", {1000, 1000}, false, 650, 3.25f, 912.5f, 87.5f, {305, 435, 565, 695}},
    };
    for (const Case& c : cases) {
        auto l = WhatTimeGame::roundLayout(c.screen, c.easy, {200, 200}, {20, 40});
        EXPECT_NEAR(l.clockSize, c.clockSize, 1e-3) << c.name;
        EXPECT_NEAR(l.centre.x, c.screen.width / 2, 1e-3) << c.name;
        EXPECT_NEAR(l.centre.y, c.screen.height / 2, 1e-3) << c.name;
        EXPECT_NEAR(l.clockScale, c.scale, 1e-5) << c.name;
        EXPECT_NEAR(l.instructionY, c.instructionY, 1e-3) << c.name;
        EXPECT_NEAR(l.tileY, c.tileY, 1e-3) << c.name;
        ASSERT_EQ(l.tileX.size(), c.tileX.size()) << c.name;
        for (size_t t = 0; t < c.tileX.size(); ++t)
            EXPECT_NEAR(l.tileX[t], c.tileX[t], 1e-3) << c.name << " tile " << t;
    }
}

TEST(WhatTimeRound, MarksReachOutToTheirHourAndTheHandsPointAtTheHour) {
    Game game;
    const Round& r = game.round;
    const Vec2 centre{640, 360};
    // 280.8 points, so the mark of 3 should end at x = 920.8 and the mark of 6 at y = 79.2.
    const float reach = 120 * kScale;
    // The marks of 3, 6, 9 and 12 end this far right, down, left and up of the centre.
    engine::Rect three = engine::testing::Harness::screenBox(r.marks[2]);
    engine::Rect six = engine::testing::Harness::screenBox(r.marks[5]);
    engine::Rect nine = engine::testing::Harness::screenBox(r.marks[8]);
    engine::Rect twelve = engine::testing::Harness::screenBox(r.marks[11]);
    EXPECT_NEAR(three.origin.x + three.size.width, centre.x + reach, 1e-2);
    EXPECT_NEAR(six.origin.y, centre.y - reach, 1e-2);
    EXPECT_NEAR(nine.origin.x, centre.x - reach, 1e-2);
    EXPECT_NEAR(twelve.origin.y + twelve.size.height, centre.y + reach, 1e-2);
    EXPECT_EQ(r.marks[0]->getColor(), (engine::Color3{255, 0, 0}));
    EXPECT_EQ(r.marks[11]->getColor(), (engine::Color3{255, 0, 145}));

    EXPECT_EQ(r.hourHand->getAnchorPoint(), Vec2(0.5f, 0.05f));
    EXPECT_FLOAT_EQ(r.hourHand->getScale(), 0.8f * kScale);
    auto* minute = spriteOf(game.harness, "res/clock/clock_minute.png");
    // No rotation is twelve o'clock, where the minute hand belongs at a whole hour.
    EXPECT_EQ(minute->getRotation(), 0);
    EXPECT_EQ(minute->getAnchorPoint(), Vec2(0.5f, 0.1f));
    EXPECT_GT(minute->getLocalZOrder(), r.hourHand->getLocalZOrder());
}

TEST(WhatTimeRound, TheHourTwelvePointsStraightUp) {
    // The first draw is the hour: 11 is hour 12.
    Game game(3, false, {11});
    const Round& r = game.round;
    // A full turn and not 0, which readRound would take for hour 0.
    EXPECT_EQ(r.hourHand->getRotation(), 360);
    engine::Rect box = engine::testing::Harness::screenBox(r.hourHand);
    EXPECT_NEAR(box.origin.x + box.size.width / 2, 640, 1e-2);
    // The pivot lies a twentieth up the 100-high picture, so at scale 1.872 the hand's lower end
    // hangs 9.36 points below the centre.
    EXPECT_NEAR(box.origin.y, 360 - 0.05f * 100 * 0.8f * kScale, 1e-2);
}

// The checks fall between the steps of the timetable: mark i fades from 1.0 + 0.2 * i for 0.6 s,
// the tiles from 3.0 and the hands from 3.2.
TEST(WhatTimeGame, TheDialAppearsHourByHourThenTheTilesThenTheHands) {
    Game game;
    const Round& r = game.round;
    auto& h = game.harness;
    h.advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(spriteOf(h, "res/clock/clock2_bg.png")->getScale(), kScale);
    EXPECT_EQ(r.marks[0]->getOpacity(), 0);
    h.advanceSeconds(0.65);  // 1.65 s: the first mark is in, the second still fading
    EXPECT_EQ(r.marks[0]->getOpacity(), 255);
    // The second mark fades from 1.2 to 1.8 s, so at 1.65 it is neither unseen nor full.
    EXPECT_GT(r.marks[1]->getOpacity(), 0);
    EXPECT_LT(r.marks[1]->getOpacity(), 255);
    EXPECT_EQ(r.marks[11]->getOpacity(), 0);
    h.advanceSeconds(1.3);  // 2.95 s
    // The tiles start at 3.0 s, just after this moment.
    EXPECT_EQ(r.tiles[0]->getOpacity(), 0);
    EXPECT_EQ(r.hourHand->getOpacity(), 0);
    h.advanceSeconds(0.7);  // 3.65 s
    EXPECT_EQ(r.tiles[0]->getOpacity(), 255);
    EXPECT_EQ(r.numbers[0]->getOpacity(), 255);
    // The tiles were in at 3.6 s; the hands need until 3.8.
    EXPECT_LT(r.hourHand->getOpacity(), 255);
    h.advanceSeconds(0.2);  // 3.85 s
    EXPECT_EQ(r.hourHand->getOpacity(), 255);
    EXPECT_EQ(r.marks[11]->getOpacity(), 255);
}

TEST(WhatTimeGame, TouchesCountFromFourSecondsOn) {
    Game game;
    auto& h = game.harness;
    const int wrong = game.round.wrongTile();
    h.advanceSeconds(3.9);
    h.press(game.at(wrong));
    // The press at 3.9 s changes no size, so the tile was not selected and the release has nothing
    // to judge.
    EXPECT_FLOAT_EQ(game.round.tiles[wrong]->getScale(), kScale);
    h.release(game.at(wrong));
    h.advanceSeconds(0.1);
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0);
    h.tap(game.at(wrong));
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1);
}

TEST(WhatTimeGame, AFingerDownBeforeTheGateOpensSelectsTheTileItMovesOnto) {
    Game game;
    auto& h = game.harness;
    const int wrong = game.round.wrongTile();
    h.advanceSeconds(3.5);
    // Empty ground, and the touches are not yet open: the later move alone has to select the tile.
    h.press({100, 400});
    h.advanceSeconds(0.6);
    h.move(game.at(wrong));
    EXPECT_FLOAT_EQ(game.round.tiles[wrong]->getScale(), static_cast<float>(kScale * 1.2));
    h.release(game.at(wrong));
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1);
}

TEST(WhatTimeGame, APressedTileGrowsSlidingOffJudgesNothingAndSlidingOntoAnotherJudgesThatOne) {
    Game game;
    auto& h = game.harness;
    const Round& r = game.round;
    const int wrong = r.wrongTile();
    const int right = r.rightTile();
    h.advanceSeconds(4.0);
    // Taken from the label because it depends on the font's digit width, unlike the tile's scale.
    const float labelScale = r.numbers[wrong]->getScale();
    h.press(game.at(wrong));
    EXPECT_FLOAT_EQ(r.tiles[wrong]->getScale(), static_cast<float>(kScale * 1.2));
    EXPECT_FLOAT_EQ(r.numbers[wrong]->getScale(), static_cast<float>(labelScale * 1.2));
    EXPECT_EQ(r.tiles[wrong]->getLocalZOrder(), 5);
    // Off the tile and released on empty ground: shrunk back, nothing judged.
    h.move({100, 400});
    // Growing by 1.2 and shrinking by its inverse can leave a rounding error, hence the tolerance.
    EXPECT_NEAR(r.tiles[wrong]->getScale(), kScale, 1e-5);
    EXPECT_NEAR(r.numbers[wrong]->getScale(), labelScale, 1e-5);
    h.release({100, 400});
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0);

    // Pressed on one tile and let go on the other: the other is judged.
    h.press(game.at(wrong));
    h.move(game.at(right));
    // The move released the first tile and pressed the second in one step.
    EXPECT_NEAR(r.tiles[wrong]->getScale(), kScale, 1e-5);
    EXPECT_FLOAT_EQ(r.tiles[right]->getScale(), static_cast<float>(kScale * 1.2));
    h.release(game.at(right));
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0);
    // Judged right: the sparkle of a right tap.
    EXPECT_EQ(countEffects("res/snd/magic.mp3"), 1);
}

TEST(WhatTimeGame, WrongTapsOnlySoundWrong) {
    Game game;
    auto& h = game.harness;
    const Round& r = game.round;
    h.advanceSeconds(4.0);
    // Each wrong tile is tapped twice, to show that repeated taps are judged again and leave no
    // trace on the tile.
    for (int l = 0; l < static_cast<int>(r.tiles.size()); ++l) {
        if (l == r.rightTile())
            continue;
        h.tap(game.at(l));
        h.tap(game.at(l));
    }
    h.advanceSeconds(1.0);
    // With four tiles that is 2 * 3 = 6 wrong sounds, and 7 effects together with the round voice.
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 2 * (static_cast<int>(r.tiles.size()) - 1));
    auto played = engine::AudioEngine::instance().effectsPlayed();
    EXPECT_EQ(played.size(), 1 + 2 * (r.tiles.size() - 1));  // and the round voice
    for (size_t l = 0; l < r.tiles.size(); ++l) {
        EXPECT_NEAR(r.tiles[l]->getScale(), kScale, 1e-5);
        EXPECT_EQ(r.tiles[l]->getOpacity(), 255);
    }
}

TEST(WhatTimeGame, TheRightTapSpeaksTheHourThenSoundsRightAndEndsTheGame) {
    Game game;
    auto& h = game.harness;
    const Round& r = game.round;
    const int right = r.rightTile();
    h.advanceSeconds(4.0);
    h.tap(game.at(right));
    // The tap itself takes a frame, so the moment it was judged lies one frame back.
    const double tapped = now() - h.frameInterval();
    EXPECT_EQ(timeOfLastEffect("res/snd/magic.mp3"), tapped);
    const std::string hourSound = "res/snd/" + std::to_string(r.shownHour) + "clock.mp3";
    h.advanceSeconds(0.5);
    // Actions advance frame by frame, so a sound may come up to one frame late.
    EXPECT_NEAR(timeOfLastEffect(hourSound), tapped + 0.03, h.frameInterval() + 1e-9);
    // The half-second shrink is over by now, for the tile and its number alike.
    EXPECT_EQ(r.tiles[right]->getScale(), 0);
    EXPECT_EQ(r.numbers[right]->getScale(), 0);
    // Taps are over.
    h.tap(game.at(r.wrongTile()));
    h.tap(game.at(right));
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0);
    h.advanceSeconds(0.5);
    // Looked up by the start of its name, so the test does not depend on which right sound was
    // played.
    const std::string rightSound = testing::firstEffectStartingWith("res/snd/right_");
    ASSERT_FALSE(rightSound.empty());
    // 0.03 s to the hour sound and 0.9 s from there.
    EXPECT_NEAR(timeOfLastEffect(rightSound), tapped + 0.93, h.frameInterval() + 1e-9);
    h.advanceSeconds(2.8);
    EXPECT_TRUE(showsEndDialog(h));
    EXPECT_EQ(countEffects("res/snd/win.wav"), 1);
}

TEST(WhatTimeGame, WithTheVoiceOffTheQuestionIsSilentButTheHourIsSpoken) {
    engine::testing::Harness harness({1280, 720});
    registerPictures();
    writeSetting(settings::kVoiceEnabled, false);
    harness.runScene(WhatTimeGame::createScene());
    Round r = readRound(harness);
    harness.advanceSeconds(4.0);
    harness.tap(r.tiles[r.rightTile()]->getPosition());
    // Long enough for the hour sound at 0.03 s and too short for the right sound at 0.93 s, so
    // exactly two effects are expected.
    harness.advanceSeconds(0.1);
    EXPECT_EQ(engine::AudioEngine::instance().effectsHeard(),
              (std::vector<std::string>{"res/snd/magic.mp3",
                                        "res/snd/" + std::to_string(r.shownHour) + "clock.mp3"}));
}

TEST(WhatTimeGame, AsksItsQuestionWithTheVoiceButtonLeftOfTheMusicButton) {
    engine::testing::Harness harness({1280, 720}, {40, 20, 1200, 680});
    registerPictures();
    // A voice picture twice as wide as high: 144 x 72 at 0.1 H.
    engine::FileUtils::instance().addMemoryFile("res/menu/btn_voice_on.png",
                                                engine::testing::solidPng(100, 50));
    harness.runScene(WhatTimeGame::createScene());
    engine::Label* label = instruction(harness);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Đồng hồ chỉ mấy giờ?");
    // A quarter of the free 252 points below the top: 720 - 63.
    EXPECT_NEAR(label->getPositionY(), 657, 1e-3);
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
              std::vector<std::string>{"res/snd/WhatTimeGame.mp3"});
    auto* voice = harness.find([](const engine::Node& n) {
        auto* b = dynamic_cast<const engine::Button*>(&n);
        return b && b->getNormalPicture()->getPictureName() == "res/menu/btn_voice_on.png";
    });
    Vec2 at = engine::testing::Harness::screenCenter(voice);
    // Measured from the inset rectangle, whose right edge is 40 + 1200 = 1240 and whose top is 20
    // + 680 = 700. The centre lies 1.6 button widths in and 0.6 heights down, at 1009.6 and 656.8.
    EXPECT_FLOAT_EQ(at.x, 1240 - 1.6f * 144);
    EXPECT_FLOAT_EQ(at.y, 700 - 0.6f * 72);
}

TEST(WhatTimeGame, TheRegistryOpensIt) {
    engine::testing::Harness harness;
    auto scene = createGameScene("WhatTimeGame");
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    // The game has to be the scene's first child, and the cast fails if the name opened another
    // type of layer.
    EXPECT_NE(dynamic_cast<WhatTimeGame*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
