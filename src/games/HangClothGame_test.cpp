/*
 * Checks the shirt game by playing it in a harness with small stand-alone pictures. readRound
 * collects the shirts and hangers by tag, and hangerOfColor pairs them up, so the tests can drag
 * without knowing how a seed shuffled the round. Sounds are checked through the audio engine's
 * log, including their times. Each test sets its pictures, settings and seed before it opens the
 * scene, and the drag tests then wait one second for the sprites to grow.
 */
#include "games/HangClothGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "games/frame/ColorTable.h"
#include "shell/GameRegistry.h"

namespace tandorel {
namespace {

using engine::Vec2;

// Must equal the sizes given to the files in registerPictures. The tests pass these to
// roundLayout, while the game measures the pictures themselves, and the two layouts are compared.
constexpr engine::Size kShirtPicture{50, 80};
constexpr engine::Size kHangerPicture{60, 40};

void registerPictures() {
    auto& files = engine::FileUtils::instance();
    files.addMemoryFile("res/hang/shirt.png", engine::testing::solidPng(50, 80));
    files.addMemoryFile("res/hang/hanger.png", engine::testing::solidPng(60, 40));
}

// Finds the table entry with exactly this tint. A result of -1 marks a colour that is not from the
// table, such as that of an untinted sprite when the table has no such entry.
int colorNumber(engine::Color3 tint) {
    for (size_t k = 0; k < kColorTable.size(); ++k) {
        if (kColorTable[k].color == tint)
            return static_cast<int>(k);
    }
    return -1;
}

// The pointers do not own the sprites; they are good while the scene in the harness keeps its
// nodes.
struct Round {
    std::vector<engine::Sprite*> shirts;   // by index
    std::vector<engine::Sprite*> hangers;  // by index
};

// Goes from the instruction label to its parent, which also holds the pieces, and collects by tag.
// Call it before dragging: a hung shirt gets another tag, and the list would stop at that gap.
Round readRound(const engine::testing::Harness& harness) {
    Round round;
    auto* label = harness.find(
        [](const engine::Node& n) { return dynamic_cast<const engine::Label*>(&n) != nullptr; });
    // Without a label there is no game node to search, and both lists stay empty.
    if (!label)
        return round;
    engine::Node* gameNode = label->getParent();
    // Stops at the first free tag, so the length of the list is also the number of shirts numbered
    // without a gap.
    for (int j = 0; auto* n = gameNode->getChildByTag(151 + j); ++j)
        round.shirts.push_back(static_cast<engine::Sprite*>(n));
    for (int j = 0; auto* n = gameNode->getChildByTag(101 + j); ++j)
        round.hangers.push_back(static_cast<engine::Sprite*>(n));
    return round;
}

// The colours in a round are distinct, so the first match is the sole one.
engine::Sprite* hangerOfColor(const Round& round, int color) {
    for (engine::Sprite* h : round.hangers) {
        if (colorNumber(h->getColor()) == color)
            return h;
    }
    return nullptr;
}

// The time of the last play of an effect whose path starts so, or -1.
double lastPlayed(const std::string& path) {
    const auto& log = engine::AudioEngine::instance().log();
    // Walks from the newest entry back, so the first match is the last play. Comparing the start
    // of the path lets "res/snd/right_" stand for whichever variant was chosen.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->kind == engine::AudioLogEntry::Kind::PlayEffect && it->path.starts_with(path))
            return it->time;
    }
    return -1;
}

TEST(HangClothRound, KeepsItsRulesOverManySeeds) {
    for (bool easy : {false, true}) {
        const auto layout =
            HangClothGame::roundLayout({1280, 720}, easy, kShirtPicture, kHangerPicture);
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            engine::testing::Harness harness({1280, 720});
            registerPictures();
            writeSetting(settings::kEasyRounds, easy);
            harness.setRandomSeed(seed);
            harness.runScene(HangClothGame::createScene());
            // The sprites need the full second to reach the scale compared below.
            harness.advanceSeconds(1.0);
            Round round = readRound(harness);
            const size_t n = easy ? 3 : 6;
            ASSERT_EQ(round.shirts.size(), n) << seed << easy;
            ASSERT_EQ(round.hangers.size(), n) << seed << easy;
            // Multisets keep repeated colours, so a doubled hanger colour cannot hide behind an
            // equal set.
            std::multiset<int> shirtColors, hangerColors;
            for (size_t j = 0; j < n; ++j) {
                shirtColors.insert(colorNumber(round.shirts[j]->getColor()));
                hangerColors.insert(colorNumber(round.hangers[j]->getColor()));
                for (engine::Sprite* s : {round.shirts[j], round.hangers[j]}) {
                    EXPECT_FLOAT_EQ(s->getScale(), layout.itemScale) << seed << " " << j;
                    EXPECT_EQ(s->getLocalZOrder(), 10) << seed << " " << j;
                }
                EXPECT_FLOAT_EQ(round.shirts[j]->getPositionX(), layout.shirtX[j]) << seed;
                EXPECT_FLOAT_EQ(round.hangers[j]->getPositionX(), layout.shirtX[j]) << seed;
            }
            // Turning the colours into a set drops repeats; if n remain, the shirts are all
            // different. Together with the equal multisets below this gives exactly one hanger for
            // each shirt.
            EXPECT_EQ(std::set<int>(shirtColors.begin(), shirtColors.end()).size(), n) << seed;
            EXPECT_EQ(shirtColors.count(-1), 0u) << seed;
            EXPECT_EQ(shirtColors, hangerColors) << seed;
        }
    }
}

TEST(HangClothRound, ShirtsAndHangersGrowInOverOneSecond) {
    engine::testing::Harness harness({1280, 720});
    registerPictures();
    harness.runScene(HangClothGame::createScene());
    Round round = readRound(harness);
    ASSERT_EQ(round.shirts.size(), 6u);
    // No time has passed since the scene was opened, so the sprites are there but still have scale
    // 0.
    EXPECT_EQ(round.shirts[0]->getScale(), 0);
    EXPECT_EQ(round.hangers[0]->getScale(), 0);
    harness.advanceSeconds(0.5);
    EXPECT_GT(round.hangers[0]->getScale(), 0);
    harness.advanceSeconds(0.5);
    // The cell is 170 wide and the shirt picture 50, which makes 3.4. The hanger shares this scale
    // although its own picture is 60 wide.
    EXPECT_FLOAT_EQ(round.hangers[0]->getScale(), 170.0f / 50);
}

TEST(HangClothRound, LayoutFollowsTheCellSize) {
    struct Case {
        const char* name;
        engine::Size screen;
        bool easy;
        float cell, cellWidth, instructionY, x0, y0, firstX, lastX, shirtY, hangerY, itemScale;
    };
    // The cases share a cell of 180 x 170, reached in different ways. At 1280 x 720 it is a
    // quarter of the height; at 1190 x 1000 it comes from 1190 / 7 = 170, and at 850 x 1000 in an
    // easy round from 850 / 5 = 170. The easy row at 1280 starts at (1280 - 3.2 * 170) / 2 = 368,
    // and its last shirt stands at 453 + 2 * 187 = 827.
    const Case cases[] = {
        {"height-bound",
         {1280, 720},
         false,
         180,
         170,
         616.05f,
         87.5f,
         58.5f,
         172.5f,
         1107.5f,
         148.5f,
         426.5f,
         3.4f},
        {"width-bound",
         {1190, 1000},
         false,
         180,
         170,
         780.55f,
         42.5f,
         128.5f,
         127.5f,
         1062.5f,
         218.5f,
         496.5f,
         3.4f},
        {"easy", {1280, 720}, true, 180, 170, 616.05f, 368, 58.5f, 453, 827, 148.5f, 426.5f, 3.4f},
        {"easy width-bound",
         {850, 1000},
         true,
         180,
         170,
         780.55f,
         153,
         128.5f,
         238,
         612,
         218.5f,
         496.5f,
         3.4f},
    };
    for (const Case& c : cases) {
        auto l = HangClothGame::roundLayout(c.screen, c.easy, kShirtPicture, kHangerPicture);
        EXPECT_NEAR(l.cell, c.cell, 1e-3) << c.name;
        EXPECT_NEAR(l.cellWidth, c.cellWidth, 1e-3) << c.name;
        EXPECT_NEAR(l.instructionY, c.instructionY, 1e-3) << c.name;
        EXPECT_NEAR(l.row.origin.x, c.x0, 1e-3) << c.name;
        EXPECT_NEAR(l.row.origin.y, c.y0, 1e-3) << c.name;
        // Also guards front() and back() below, which must not be called on an empty list.
        ASSERT_EQ(l.shirtX.size(), c.easy ? 3u : 6u) << c.name;
        EXPECT_NEAR(l.shirtX.front(), c.firstX, 1e-3) << c.name;
        EXPECT_NEAR(l.shirtX.back(), c.lastX, 1e-3) << c.name;
        EXPECT_NEAR(l.shirtY, c.shirtY, 1e-3) << c.name;
        EXPECT_NEAR(l.hangerY, c.hangerY, 1e-3) << c.name;
        EXPECT_NEAR(l.itemScale, c.itemScale, 1e-5) << c.name;
    }
}

TEST(HangClothGame, ShowsTheVietnameseInstructionAndSpeaksTheRoundVoice) {
    engine::testing::Harness harness({1280, 720});
    registerPictures();
    harness.runScene(HangClothGame::createScene());
    auto* label = static_cast<engine::Label*>(harness.find(
        [](const engine::Node& n) { return dynamic_cast<const engine::Label*>(&n) != nullptr; }));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Treo những chiếc áo lên móc có màu sắc giống nhau.");
    EXPECT_NEAR(label->getPositionY(), 616.05f, 1e-3);
    // The label's parent is the game node, so this checks the z order at which the whole round is
    // drawn.
    EXPECT_EQ(label->getParent()->getLocalZOrder(), 99);
    // The list is read at once after opening, so the voice has to start without any time passing.
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
              std::vector<std::string>{"res/snd/HangClothGame.mp3"});
}

TEST(HangClothGame, AShirtOnAnotherColoursHangerGoesBackAndStaysOnTop) {
    engine::testing::Harness harness({1280, 720});
    registerPictures();
    harness.setRandomSeed(5);
    harness.runScene(HangClothGame::createScene());
    harness.advanceSeconds(1.0);
    Round round = readRound(harness);
    // Index 2 has tag 151 + 2 = 153, which must still hold after the failed drop.
    engine::Sprite* shirt = round.shirts[2];
    const Vec2 start = shirt->getPosition();
    const int own = colorNumber(shirt->getColor());
    // Six distinct colours leave five hangers that do not match, so the search finds one for any
    // seed.
    auto other = std::find_if(round.hangers.begin(), round.hangers.end(),
                              [own](auto* h) { return colorNumber(h->getColor()) != own; });
    harness.drag(start, (*other)->getPosition());
    EXPECT_NEAR(shirt->getPositionX(), start.x, 1e-3);
    EXPECT_NEAR(shirt->getPositionY(), start.y, 1e-3);
    EXPECT_EQ(shirt->getTag(), 153);
    // Picking the shirt up raised it from 10 to 90, and going back does not lower it again.
    EXPECT_EQ(shirt->getLocalZOrder(), 90);
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed().back(), "res/snd/wrong_0.mp3");
}

TEST(HangClothGame, AShirtOnItsHangerHangsUnderItAndSaysItsColour) {
    engine::testing::Harness harness({1280, 720});
    registerPictures();
    // The colour name is an effect: it is heard while voices are off.
    writeSetting(settings::kVoiceEnabled, false);
    harness.setRandomSeed(9);
    harness.runScene(HangClothGame::createScene());
    harness.advanceSeconds(1.0);
    Round round = readRound(harness);
    engine::Sprite* shirt = round.shirts[1];
    const int own = colorNumber(shirt->getColor());
    engine::Sprite* hanger = hangerOfColor(round, own);
    ASSERT_NE(hanger, nullptr);
    // Off the hanger's centre still counts while the shirt covers it.
    const Vec2 aside{0.4f * shirt->getBoundingBox().size.width, 0};
    harness.drag(shirt->getPosition(), hanger->getPosition() + aside);
    // Shirt 1 had tag 152, and placing it adds 200.
    EXPECT_EQ(shirt->getTag(), 352);
    EXPECT_NEAR(shirt->getPositionX(), hanger->getPositionX(), 1e-3);
    EXPECT_NEAR(shirt->getPositionY(),
                hanger->getPositionY() - 0.5f * shirt->getBoundingBox().size.height, 1e-3);

    // One second is enough for the last of the sounds, due 0.63 seconds after the drop.
    harness.advanceSeconds(1.0);
    const std::string name = "res/items/color/" + std::string(kColorTable[own].nameVoice);
    // This effect serves as the moment of the drop, from which the others are timed.
    const double dropped = lastPlayed("res/snd/magic.mp3");
    ASSERT_GE(dropped, 0);
    // Sounds start on a frame, so the time may be off by up to one frame at 60 per second.
    EXPECT_NEAR(lastPlayed(name) - dropped, 0.03, 1.0 / 60);
    EXPECT_NEAR(lastPlayed("res/snd/right_") - dropped, 0.63, 1.0 / 60);
    auto played = engine::AudioEngine::instance().effectsPlayed();
    // With voices off the round's sentence must stay silent, while the colour name above was still
    // played.
    EXPECT_EQ(std::count(played.begin(), played.end(), "res/snd/HangClothGame.mp3"), 0);

    // A hung shirt is never picked up again.
    const Vec2 hung = shirt->getPosition();
    harness.drag(hung, hung + Vec2(0, -200));
    EXPECT_EQ(shirt->getPosition(), hung);
}

TEST(HangClothGame, HangingEveryShirtWinsOnce) {
    for (bool easy : {false, true}) {
        engine::testing::Harness harness({1280, 720});
        registerPictures();
        writeSetting(settings::kEasyRounds, easy);
        harness.setRandomSeed(3);
        harness.runScene(HangClothGame::createScene());
        harness.advanceSeconds(1.0);
        Round round = readRound(harness);
        // The drag starts where the shirt is now, and its colour picks the hanger, so the order of
        // the shuffle does not matter.
        for (engine::Sprite* s : round.shirts)
            harness.drag(s->getPosition(),
                         hangerOfColor(round, colorNumber(s->getColor()))->getPosition());
        // The win follows the last drop after a delay, so the test lets time run before it looks
        // for the dimmed screen.
        harness.advanceSeconds(2.8);
        // The dialog's dimming is recognised as a colour layer at z 1000.
        auto* dim = harness.find([](const engine::Node& n) {
            return dynamic_cast<const engine::ColorLayer*>(&n) && n.getLocalZOrder() == 1000;
        });
        EXPECT_NE(dim, nullptr) << easy;
        auto played = engine::AudioEngine::instance().effectsPlayed();
        // Exactly one play: a win counted again for a later event would show up as 2.
        EXPECT_EQ(std::count(played.begin(), played.end(), "res/snd/win.wav"), 1) << easy;
    }
}

TEST(HangClothGame, TheRegistryOpensIt) {
    engine::testing::Harness harness;
    auto scene = createGameScene("HangClothGame");
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    // The game is expected as the scene's first child, and the cast checks its actual type.
    EXPECT_NE(dynamic_cast<HangClothGame*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
