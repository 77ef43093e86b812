/*
 * Plays the number-matching game in a test harness and checks its layout, draws, timing and
 * sounds. Solid pictures of known size stand in the file store, so expected scales and positions
 * can be worked out by hand. A test builds a harness, registers the pictures, sets any setting or
 * random seed and only then runs the scene, because the first round is drawn as the scene is
 * created. readRound then turns the node tree into pairs by tag and position, which the tests
 * inspect or drag. Sounds and their times come from the audio engine's log.
 */
#include "games/MatchNumberGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// These two sizes repeat those registerPictures gives the tile and slot files, so the layout test
// and the scene tests reckon with the same 200 by 70 and 80 by 60 pictures.
constexpr engine::Size kTilePicture{200, 70};
constexpr engine::Size kSlotPicture{80, 60};
constexpr const char* kInstruction = "Di chuyển số thích hợp vào chổ trống.";

// The sizes matter, not the contents: scales and offsets expected below follow from 200 by 70
// tiles, 80 by 60 slots and 50 by 60 number pictures. Scenes are run only after this, so that
// their sprites find the files.
void registerPictures() {
    auto& files = engine::FileUtils::instance();
    files.addMemoryFile("res/pattern/bg_num.png", engine::testing::solidPng(200, 70));
    files.addMemoryFile("res/pattern/bg_num_front.png", engine::testing::solidPng(80, 60));
    for (int n = 1; n <= 9; ++n)
        files.addMemoryFile("res/pattern/num_" + std::to_string(n) + ".png",
                            engine::testing::solidPng(50, 60));
}

// The game's colours: the frame's nine with a light blue for the last.
engine::Color3 gameColor(int k) {
    // k runs from 0 to 8. Only index 8 differs from the shared table, so number 9's tile and
    // number 8's slot get the light blue.
    return k == 8 ? engine::Color3{0, 220, 255} : kColorTable[k].color;
}

// Raw pointers into the running scene: they stay usable only while the harness keeps that scene's
// nodes. A pointer left null means that readRound found no matching node.
struct Pair {
    engine::Sprite* tile = nullptr;
    engine::Sprite* slot = nullptr;
    engine::Sprite* number = nullptr;
    int shown = 0;  // the number the tile shows
    engine::Label* label = nullptr;
};

// The round's pairs by index: in its slot's row, the nearest tile and number
// picture left of the slot are its own.
std::vector<Pair> readRound(const engine::testing::Harness& harness) {
    std::vector<Pair> pairs;
    auto* instruction = harness.find([](const engine::Node& n) {
        auto* label = dynamic_cast<const engine::Label*>(&n);
        return label && label->getString() == kInstruction;
    });
    if (!instruction)
        return pairs;
    engine::Node* gameNode = instruction->getParent();
    // Slots carry tags 151, 152 and so on; the loop ends at the first tag without a node, so the
    // length of the result is itself a check on the number of slots.
    for (int j = 0; auto* slot = gameNode->getChildByTag(151 + j); ++j) {
        Pair pair;
        pair.slot = static_cast<engine::Sprite*>(slot);
        // Label tags count from 101 only until a label is placed: placing changes the tag. A round
        // therefore has to be read before its labels are dragged home.
        pair.label = dynamic_cast<engine::Label*>(gameNode->getChildByTag(101 + j));
        // Two tiles share a row, so the right-hand slot has both of them on its left. Keeping the
        // candidate with the greater x picks the closer one.
        auto nearer = [](engine::Sprite* found, engine::Sprite* candidate) {
            return !found || candidate->getPositionX() > found->getPositionX();
        };
        for (const auto& child : gameNode->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            // Exact comparison of y is enough here, since a slot, its tile and its number picture
            // are expected at the very same height. Sprites at or right of the slot are passed
            // over.
            if (!sprite || sprite->getPositionY() != slot->getPositionY() ||
                sprite->getPositionX() >= slot->getPositionX())
                continue;
            const std::string& name = sprite->getPictureName();
            if (name == "res/pattern/bg_num.png" && nearer(pair.tile, sprite)) {
                pair.tile = sprite;
            } else if (name.starts_with("res/pattern/num_") && nearer(pair.number, sprite)) {
                pair.number = sprite;
                // The prefix "res/pattern/num_" is 16 characters long, so "res/pattern/num_7.png"
                // leaves "7.png", and stoi stops at the dot and gives 7.
                pair.shown = std::stoi(name.substr(16));
            }
        }
        pairs.push_back(pair);
    }
    return pairs;
}

// The time of the last play of an effect whose path starts so, or -1.
double lastPlayed(const std::string& path) {
    const auto& log = engine::AudioEngine::instance().log();
    // The log is searched from its newest entry, so the first hit is the latest play. Matching a
    // prefix lets "res/snd/right_" find whichever numbered variant was drawn.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->kind == engine::AudioLogEntry::Kind::PlayEffect && it->path.starts_with(path))
            return it->time;
    }
    return -1;
}

// The number must be one that a tile shows, as it is for text read from the round's own labels.
// The reference points into the vector passed in, so it lives as long as that vector and its
// address can be compared with an element's.
const Pair& pairShowing(const std::vector<Pair>& pairs, const std::string& number) {
    return *std::find_if(pairs.begin(), pairs.end(),
                         [&](const Pair& p) { return std::to_string(p.shown) == number; });
}

// Runs 100 fixed seeds in both modes, so a failure can be repeated from the seed in its message.
// Rules of a single round are checked inside the loop, the spread of numbers after it.
TEST(MatchNumberRound, KeepsItsRulesOverManySeeds) {
    for (bool easy : {false, true}) {
        std::set<int> seen;
        for (uint32_t seed = 1; seed <= 100; ++seed) {
            engine::testing::Harness harness({1280, 720});
            registerPictures();
            writeSetting(settings::kEasyRounds, easy);
            harness.setRandomSeed(seed);
            harness.runScene(MatchNumberGame::createScene());
            std::vector<Pair> pairs = readRound(harness);
            ASSERT_EQ(pairs.size(), 4u) << seed << easy;
            std::set<int> shown;
            std::multiset<std::string> carried;
            for (const Pair& p : pairs) {
                ASSERT_TRUE(p.tile && p.number && p.label) << seed;
                shown.insert(p.shown);
                carried.insert(p.label->getString());
                EXPECT_EQ(p.tile->getColor(), gameColor(p.shown - 1)) << seed << " " << p.shown;
                // The slot takes the colour after its tile's, wrapping round: for 4 the tile has
                // index 3 and the slot 4, while for 9 the tile has index 8 and the slot 9 % 9 = 0.
                EXPECT_EQ(p.slot->getColor(), gameColor(p.shown % 9)) << seed << " " << p.shown;
                EXPECT_EQ(p.number->getColor(), (engine::Color3{60, 0, 0})) << seed;
            }
            // A set drops duplicates, so four entries prove that the four tiles show different
            // numbers.
            ASSERT_EQ(shown.size(), 4u) << seed;
            EXPECT_GE(*shown.begin(), 1) << seed;
            EXPECT_LE(*shown.rbegin(), easy ? 5 : 9) << seed;
            std::multiset<std::string> expected;
            for (int n : shown)
                expected.insert(std::to_string(n));
            // Multisets keep duplicates: labels 2, 2, 5, 7 under tiles 2, 3, 5, 7 would fail here,
            // though each of those labels has a tile.
            EXPECT_EQ(carried, expected) << seed;
            seen.insert(shown.begin(), shown.end());
        }
        // Having seen the full 5 or 9 numbers proves that both ends of the range can be drawn; the
        // bounds checked per round would not notice a range that is too short.
        EXPECT_EQ(seen.size(), easy ? 5u : 9u) << easy;
    }
}

TEST(MatchNumberRound, LayoutFollowsTheCellSize) {
    struct Case {
        const char* name;
        engine::Size screen;
        float cell, cellWidth, x0, y0, instructionY, itemScale;
        Vec2 tile0, tile3;
        float slotX0, label0X, label3X, labelY;
    };
    // The same two pictures on two screens. In the first case the cell of 160 equals 1280 / 8, in
    // the second 150 equals 600 / 4. Width follows the tile picture's shape, 160 * 200 / 70 =
    // 457.14, and the scale is 160 / 70 = 2.2857.
    const Case cases[] = {
        {"width-bound",
         {1280, 720},
         160,
         457.14286f,
         137.14286f,
         230.4f,
         643.2f,
         2.2857143f,
         {365.71429f, 310.4f},
         {914.28571f, 486.4f},
         502.85714f,
         201.14286f,
         1078.85714f,
         115.2f},
        {"height-bound",
         {1280, 600},
         150,
         428.57143f,
         168.57143f,
         171,
         543,
         2.1428571f,
         {382.85714f, 246},
         {897.14286f, 411},
         511.42857f,
         204.57143f,
         1075.42857f,
         85.5f},
    };
    for (const Case& c : cases) {
        auto l = MatchNumberGame::roundLayout(c.screen, kTilePicture, kSlotPicture);
        EXPECT_NEAR(l.cellHeight, c.cell, 1e-3) << c.name;
        EXPECT_NEAR(l.cellWidth, c.cellWidth, 1e-3) << c.name;
        EXPECT_NEAR(l.gridRect.origin.x, c.x0, 1e-3) << c.name;
        EXPECT_NEAR(l.gridRect.origin.y, c.y0, 1e-3) << c.name;
        EXPECT_NEAR(l.instructionY, c.instructionY, 1e-3) << c.name;
        EXPECT_NEAR(l.itemScale, c.itemScale, 1e-5) << c.name;
        EXPECT_NEAR(l.tiles[0].x, c.tile0.x, 1e-3) << c.name;
        EXPECT_NEAR(l.tiles[0].y, c.tile0.y, 1e-3) << c.name;
        EXPECT_NEAR(l.tiles[3].x, c.tile3.x, 1e-3) << c.name;
        EXPECT_NEAR(l.tiles[3].y, c.tile3.y, 1e-3) << c.name;
        // Pair 1 is right of pair 0, pair 2 above it.
        EXPECT_NEAR(l.tiles[1].x, c.tile3.x, 1e-3) << c.name;
        EXPECT_NEAR(l.tiles[2].y, c.tile3.y, 1e-3) << c.name;
        // The slot lies against the tile's right edge: (200 - 80) / 2 = 60 picture points from its
        // centre, so 365.71 + 60 * 2.2857 = 502.86 on the wide screen.
        EXPECT_NEAR(l.slots[0].x, c.slotX0, 1e-3) << c.name;
        EXPECT_NEAR(l.slots[0].y, c.tile0.y, 1e-3) << c.name;
        EXPECT_NEAR(l.labels[0].x, c.label0X, 1e-3) << c.name;
        EXPECT_NEAR(l.labels[3].x, c.label3X, 1e-3) << c.name;
        EXPECT_NEAR(l.labels[2].y, c.labelY, 1e-3) << c.name;
    }
}

TEST(MatchNumberRound, TilesPopInThenSlotsAndNumbersFadeIn) {
    engine::testing::Harness harness({1280, 720});
    registerPictures();
    harness.runScene(MatchNumberGame::createScene());
    std::vector<Pair> pairs = readRound(harness);
    ASSERT_EQ(pairs.size(), 4u);
    // The layout's item scale on this screen: a cell of 160 over a tile picture 70 high.
    const float s = 160.0f / 70;
    for (const Pair& p : pairs) {
        // Nothing has been advanced yet, so this is the starting state: the tile has no size,
        // while slot and number already have their final places and are only transparent.
        EXPECT_EQ(p.tile->getScale(), 0);
        EXPECT_FLOAT_EQ(p.slot->getScale(), s);
        EXPECT_EQ(p.slot->getOpacity(), 0);
        EXPECT_EQ(p.number->getOpacity(), 0);
        // The number picture stands left-aligned in the grown tile, the slot right-aligned.
        EXPECT_NEAR(p.number->getPositionX(), p.tile->getPositionX() - 75 * s, 1e-3);
        // The offsets are half the difference in width: (200 - 50) / 2 = 75 for the number picture
        // and (200 - 80) / 2 = 60 for the slot, both times the scale.
        EXPECT_NEAR(p.slot->getPositionX(), p.tile->getPositionX() + 60 * s, 1e-3);
        EXPECT_EQ(p.tile->getLocalZOrder(), 10);
        EXPECT_EQ(p.slot->getLocalZOrder(), 11);
        EXPECT_EQ(p.number->getLocalZOrder(), 12);
        EXPECT_EQ(p.label->getLocalZOrder(), 20);
        // Sized on two digits: 0.8 of the slot's width over "00" with its outline.
        EXPECT_NEAR(p.label->getScale(), 0.8f * 80 * s / 126, 1e-5);
        EXPECT_EQ(p.label->getTextColor(), (engine::Color4{255, 0, 0, 255}));
        EXPECT_EQ(p.label->getOutlineColor(), (engine::Color4{240, 240, 240, 200}));
        EXPECT_EQ(p.label->getOutlineWidth(), 8);
    }
    // After one second the tile has to be full size with the slot still short of opaque; by 1.65
    // seconds the fades must be over. The two checks together hold the order of the steps.
    harness.advanceSeconds(1.0);
    EXPECT_FLOAT_EQ(pairs[0].tile->getScale(), s);
    EXPECT_LT(pairs[0].slot->getOpacity(), 255);
    harness.advanceSeconds(0.65);
    for (const Pair& p : pairs) {
        EXPECT_EQ(p.slot->getOpacity(), 255);
        EXPECT_EQ(p.number->getOpacity(), 255);
    }
}

TEST(MatchNumberGame, ShowsTheVietnameseInstructionAndSpeaksTheRoundVoice) {
    engine::testing::Harness harness({1280, 720});
    registerPictures();
    harness.runScene(MatchNumberGame::createScene());
    auto* label = static_cast<engine::Label*>(harness.find([](const engine::Node& n) {
        auto* l = dynamic_cast<const engine::Label*>(&n);
        return l && l->getString() == kInstruction;
    }));
    ASSERT_NE(label, nullptr);
    // The same height as instructionY in the layout test's 1280 by 720 case.
    EXPECT_NEAR(label->getPositionY(), 643.2f, 1e-3);
    EXPECT_EQ(label->getParent()->getLocalZOrder(), 99);
    // The whole list is compared, so a second sound at the start of a round would fail as well.
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
              std::vector<std::string>{"res/snd/MatchNumberGame.mp3"});
}

TEST(MatchNumberGame, ALabelInAnotherTilesSlotOrTappedInPlaceGoesBack) {
    engine::testing::Harness harness({1280, 720});
    registerPictures();
    harness.setRandomSeed(4);
    harness.runScene(MatchNumberGame::createScene());
    harness.advanceSeconds(1.0);
    std::vector<Pair> pairs = readRound(harness);
    engine::Label* label = pairs[0].label;
    const Vec2 start = label->getPosition();
    const Pair& own = pairShowing(pairs, label->getString());
    // Numbers differ between tiles, so just one tile is the label's own. If that is pair 0, pair 1
    // is a foreign slot; otherwise pair 0 is.
    const Pair& other = &own == &pairs[0] ? pairs[1] : pairs[0];
    struct Case {
        const char* name;
        Vec2 to;
    };
    // The point (640, 700) is above the upper tiles, whose tops reach 486.4 + 80 = 566.4, so it
    // meets no slot. The tap is a drag that ends where it began.
    for (const Case& c : {Case{"another slot", other.slot->getPosition()}, Case{"a tap", start},
                          Case{"empty ground", {640, 700}}}) {
        // Cleared for each case, so that the comparison below sees the sounds of this one drag and
        // not those of the round's start or the case before.
        engine::AudioEngine::instance().clearLog();
        harness.drag(start, c.to);
        EXPECT_NEAR(label->getPositionX(), start.x, 1e-3) << c.name;
        EXPECT_NEAR(label->getPositionY(), start.y, 1e-3) << c.name;
        // Tag 101 still marks the label as unplaced, which is what lets the next case drag it
        // again from the same start.
        EXPECT_EQ(label->getTag(), 101) << c.name;
        // Back at the frame's z, under a label being dragged.
        EXPECT_EQ(label->getLocalZOrder(), 10) << c.name;
        EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
                  std::vector<std::string>{"res/snd/wrong_0.mp3"})
            << c.name;
    }
}

TEST(MatchNumberGame, ALabelInItsSlotSnapsAndSpeaksItsNumber) {
    engine::testing::Harness harness({1280, 720});
    registerPictures();
    // The number is an effect: it is heard while voices are off.
    writeSetting(settings::kVoiceEnabled, false);
    harness.setRandomSeed(8);
    harness.runScene(MatchNumberGame::createScene());
    harness.advanceSeconds(1.0);
    std::vector<Pair> pairs = readRound(harness);
    engine::Label* label = pairs[2].label;
    const std::string number = label->getString();
    engine::Sprite* slot = pairShowing(pairs, number).slot;
    // Near the slot's corner still counts: only the label's centre has to lie on it.
    harness.drag(label->getPosition(), slot->getBoundingBox().origin + Vec2(1, 1));
    // Pair 2's label had tag 101 + 2 = 103; placing adds 200. The new tag takes it out of the
    // range of labels still to be placed.
    EXPECT_EQ(label->getTag(), 303);
    EXPECT_EQ(label->getLocalZOrder(), 20);
    EXPECT_NEAR(label->getPositionX(), slot->getPositionX(), 1e-3);
    EXPECT_NEAR(label->getPositionY(),
                slot->getPositionY() - 0.1f * label->getBoundingBox().size.height, 1e-3);

    // Long enough for the latest sound checked below, due 0.63 seconds after the drop.
    harness.advanceSeconds(1.0);
    // Times are measured from the logged drop sound and not from the test's clock, so the length
    // of the drag does not matter. The tolerance of 1 / 60 is one frame.
    const double dropped = lastPlayed("res/snd/magic.mp3");
    ASSERT_GE(dropped, 0);
    EXPECT_NEAR(lastPlayed("res/items/number/read_" + number + ".mp3") - dropped, 0.03, 1.0 / 60);
    EXPECT_NEAR(lastPlayed("res/snd/right_") - dropped, 0.63, 1.0 / 60);

    // A placed label is never picked up again.
    const Vec2 placed = label->getPosition();
    harness.drag(placed, placed + Vec2(0, -200));
    EXPECT_EQ(label->getPosition(), placed);
}

TEST(MatchNumberGame, TheFourthLabelWinsAtOnce) {
    for (bool easy : {false, true}) {
        engine::testing::Harness harness({1280, 720});
        registerPictures();
        writeSetting(settings::kEasyRounds, easy);
        harness.setRandomSeed(12);
        harness.runScene(MatchNumberGame::createScene());
        harness.advanceSeconds(1.0);
        // Read once, before the first drag: slots stay where they are, but labels change their
        // tags as they are placed.
        std::vector<Pair> pairs = readRound(harness);
        for (const Pair& p : pairs)
            harness.drag(p.label->getPosition(),
                         pairShowing(pairs, p.label->getString()).slot->getPosition());
        // Four drops have been logged by now; the search from the end gives the fourth, from which
        // the win is timed.
        const double dropped = lastPlayed("res/snd/magic.mp3");
        harness.advanceSeconds(2.8);
        // The win sound falls between the last number and its right sound.
        const double win = lastPlayed("res/snd/win.wav");
        EXPECT_NEAR(win - dropped, 0.3, 1.0 / 60) << easy;
        // By the delays after a drop, the number comes at 0.03 seconds, the win at 0.3 and the
        // right sound at 0.63.
        EXPECT_LT(lastPlayed("res/items/number/"), win) << easy;
        EXPECT_GT(lastPlayed("res/snd/right_"), win) << easy;
        auto* dim = harness.find([](const engine::Node& n) {
            return dynamic_cast<const engine::ColorLayer*>(&n) && n.getLocalZOrder() == 1000;
        });
        EXPECT_NE(dim, nullptr) << easy;
        auto played = engine::AudioEngine::instance().effectsPlayed();
        // Exactly one, so neither an earlier drop nor a repeated check may set off the win a
        // second time.
        EXPECT_EQ(std::count(played.begin(), played.end(), "res/snd/win.wav"), 1) << easy;
    }
}

TEST(MatchNumberGame, TheRegistryOpensIt) {
    engine::testing::Harness harness;
    auto scene = createGameScene("MatchNumberGame");
    ASSERT_NE(scene, nullptr);
    // Has to be an ASSERT: front() on an empty list is undefined, so the test must stop here if
    // the scene holds nothing.
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<MatchNumberGame*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
