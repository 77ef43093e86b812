/*
 * Plays rounds of the flip-flop game in a test harness and checks what ends up on the screen. The
 * rounds test reads the sprites back from the game node through readSandal, which turns a sprite
 * and its children into a plain Sandal value that sets can compare. The layout test calls
 * roundLayout alone, and its numbers for 1280 x 720 return in the instruction test. The settings
 * and the random seed are given to the harness before the scene runs, because the first round is
 * drawn on entry.
 */
#include "games/FlipFlopsGame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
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

// The picture is 100 high, so a sandal's scale must come out as the cell height over 100. At 1280
// x 720 in the normal round that is 198.4 / 100 = 1.984.
void registerPictures() {
    engine::FileUtils::instance().addMemoryFile("res/hang/sandal.png",
                                                engine::testing::solidPng(60, 100));
}

// A sandal as the child sees it: its side, colour, strap colour and pattern.
struct Sandal {
    bool right = false;
    // A strap still at -1 after reading means that no front child was found, which the rounds test
    // rejects.
    int color = -1, strap = -1;
    int pattern = 0, patternColor = -1;
    // The side is left out on purpose: a left sandal and its right partner then compare equal, so
    // the set of lefts can be compared directly with the set of rights. The tuple holds
    // references, so it must not outlive the sandal.
    auto look() const { return std::tie(color, strap, pattern, patternColor); }
    bool operator<(const Sandal& o) const { return look() < o.look(); }
    bool operator==(const Sandal& o) const { return look() == o.look(); }
};

// Reads the body's colour and side from the sprite itself, then the strap and the pattern from its
// children. The parts must be flipped like the body and centred on it, or a mirrored sandal would
// come apart.
Sandal readSandal(const engine::Sprite& sprite) {
    Sandal s;
    s.right = sprite.isFlippedX();
    s.color = colorNumber(sprite.getColor());
    const Vec2 centre{0.5f * sprite.getContentSize().width, 0.5f * sprite.getContentSize().height};
    for (const auto& child : sprite.getChildren()) {
        auto* part = static_cast<const engine::Sprite*>(child.get());
        const std::string& name = part->getPictureName();
        EXPECT_EQ(part->isFlippedX(), s.right) << name;
        EXPECT_EQ(part->getPosition(), centre) << name;
        // The front part is told by its name and lies at z 2, above a pattern at z 1, so the strap
        // covers the pattern.
        if (name == "res/hang/sandal_front.png") {
            EXPECT_EQ(part->getLocalZOrder(), 2);
            s.strap = colorNumber(part->getColor());
        } else {
            EXPECT_EQ(part->getLocalZOrder(), 1) << name;
            EXPECT_EQ(name.rfind("res/hang/sandal_", 0), 0u) << name;
            // The fifth character from the end is the digit just before ".png": a name ending in
            // "_2.png" gives pattern 2. Without such a child the pattern stays 0, meaning plain.
            s.pattern = name[name.size() - 5] - '0';
            s.patternColor = colorNumber(part->getColor());
        }
    }
    return s;
}

TEST(FlipFlopsRound, KeepsItsRulesOverManySeeds) {
    for (bool easy : {false, true}) {
        const auto layout = FlipFlopsGame::roundLayout({1280, 720}, easy);
        for (uint32_t seed = 1; seed <= 80; ++seed) {
            engine::testing::Harness harness({1280, 720});
            registerPictures();
            writeSetting(settings::kEasyRounds, easy);
            harness.setRandomSeed(seed);
            harness.runScene(FlipFlopsGame::createScene());
            harness.advanceSeconds(1.0);
            // The sandals are children of the same node as the instruction label, so the label
            // leads to them.
            engine::Node* gameNode = instruction(harness)->getParent();
            std::set<Sandal> lefts, rights;
            // Seven pairs in a normal round and five in an easy one.
            const size_t count = easy ? 10 : 14;
            for (size_t i = 0; i < count; ++i) {
                auto* sprite = static_cast<engine::Sprite*>(gameNode->getChildByTag(151 + i));
                // Stops the test here, since the sprite is dereferenced in the checks below.
                ASSERT_NE(sprite, nullptr) << seed << " " << i;
                EXPECT_EQ(sprite->getPictureName(), "res/hang/sandal.png");
                EXPECT_EQ(sprite->getPosition(), layout.slots[i]) << seed << " " << i;
                EXPECT_EQ(sprite->getLocalZOrder(), 10);
                EXPECT_FLOAT_EQ(sprite->getScale(), layout.cellHeight / 100) << seed;
                Sandal s = readSandal(*sprite);
                ASSERT_GE(s.color, 0) << seed;
                ASSERT_GE(s.strap, 0) << seed;
                EXPECT_NE(s.strap, s.color) << seed;
                // The strap is always one child; a pattern adds the second.
                EXPECT_EQ(sprite->getChildren().size(), s.pattern == 0 ? 1u : 2u) << seed;
                if (s.pattern != 0) {
                    EXPECT_LE(s.pattern, 3) << seed;
                    EXPECT_NE(s.patternColor, s.color) << seed;
                    EXPECT_NE(s.patternColor, s.strap) << seed;
                }
                // The insert fails when an equal sandal is already on that side, so a look can
                // occur once on the left and once on the right.
                EXPECT_TRUE((s.right ? rights : lefts).insert(s).second) << seed << " " << i;
            }
            // The tag after the last sandal must be free, so a round holds no more than count
            // pieces.
            EXPECT_EQ(gameNode->getChildByTag(151 + count), nullptr) << seed;
            EXPECT_EQ(lefts.size(), count / 2) << seed;
            // Every left sandal has its mirrored partner, alike in every part.
            EXPECT_EQ(lefts, rights) << seed;
            // No two pairs share both colour and pattern.
            std::set<std::pair<int, int>> kinds;
            // The strap and pattern colours are not part of the key: two pairs that differ in
            // those alone would still fail here.
            for (const Sandal& s : lefts)
                EXPECT_TRUE(kinds.insert({s.color, s.pattern}).second) << seed;
        }
    }
}

TEST(FlipFlopsRound, LayoutFollowsTheCellSize) {
    // One screen with its expected cell, grid corner and instruction height, and three slots that
    // fix the spacing of the grid.
    struct Case {
        const char* name;
        engine::Size screen;
        bool easy;
        float cellHeight, cellWidth, x0, y0, instructionY;
        Vec2 first, secondRow, last;
    };
    // The first case can be followed by hand. The first slot is half a cell in from the grid's
    // corner: 57.6 + 64 = 121.6 and 60.672 + 99.2 = 159.872. The second row is 1.1 cell heights
    // higher, 159.872 + 218.24 = 378.112, and the last column is six steps of 1.3 cell widths to
    // the right, 121.6 + 998.4 = 1120.
    const Case cases[] = {
        {"width-bound",
         {1280, 720},
         false,
         198.4f,
         128,
         57.6f,
         60.672f,
         586.5216f,
         {121.6f, 159.872f},
         {121.6f, 378.112f},
         {1120, 378.112f}},
        {"height-bound",
         {1920, 720},
         false,
         240,
         154.83871f,
         255.48387f,
         43.2f,
         624.96f,
         {332.90323f, 163.2f},
         {332.90323f, 427.2f},
         {1540.64516f, 427.2f}},
        {"easy",
         {1280, 720},
         true,
         240,
         154.83871f,
         160,
         43.2f,
         624.96f,
         {237.41935f, 163.2f},
         {237.41935f, 427.2f},
         {1042.58064f, 427.2f}},
    };
    for (const Case& c : cases) {
        auto l = FlipFlopsGame::roundLayout(c.screen, c.easy);
        EXPECT_NEAR(l.cellHeight, c.cellHeight, 1e-3) << c.name;
        EXPECT_NEAR(l.cellWidth, c.cellWidth, 1e-3) << c.name;
        EXPECT_NEAR(l.gridOrigin.x, c.x0, 1e-3) << c.name;
        EXPECT_NEAR(l.gridOrigin.y, c.y0, 1e-3) << c.name;
        EXPECT_NEAR(l.instructionY, c.instructionY, 1e-3) << c.name;
        ASSERT_EQ(l.slots.size(), c.easy ? 10u : 14u) << c.name;
        // Slots run along one row and then the next, so the second row begins at index 7, or at 5
        // in an easy round.
        for (auto [at, expected] :
             {std::pair{l.slots[0], c.first}, std::pair{l.slots[c.easy ? 5 : 7], c.secondRow},
              std::pair{l.slots.back(), c.last}}) {
            EXPECT_NEAR(at.x, expected.x, 1e-3) << c.name;
            EXPECT_NEAR(at.y, expected.y, 1e-3) << c.name;
        }
    }
}

TEST(FlipFlopsGame, ShowsTheInstructionAndStandsTheVoiceButtonOneWidthBelowTheHomeRow) {
    // The second argument is an area inside the screen with its right edge at 40 + 1200 = 1240 and
    // its top at 20 + 680 = 700. The button is measured from these edges, the instruction from the
    // full screen.
    engine::testing::Harness harness({1280, 720}, {40, 20, 1200, 680});
    registerPictures();
    // A voice picture twice as wide as high: 144 x 72 at 0.1 H.
    engine::FileUtils::instance().addMemoryFile("res/menu/btn_voice_on.png",
                                                engine::testing::solidPng(100, 50));
    harness.runScene(FlipFlopsGame::createScene());
    engine::Label* label = instruction(harness);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Chọn 2 chiếc dép thích hợp để tạo thành một đôi.");
    EXPECT_NEAR(label->getPositionY(), 586.5216f, 1e-3);
    // Comparing the whole list also shows that the round's voice is the sole effect at the start.
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
              std::vector<std::string>{"res/snd/FlipFlopsGame.mp3"});
    auto* voice = harness.find([](const engine::Node& n) {
        auto* b = dynamic_cast<const engine::Button*>(&n);
        return b && b->getNormalPicture()->getPictureName() == "res/menu/btn_voice_on.png";
    });
    Vec2 at = engine::testing::Harness::screenCenter(voice);
    // The centre lies 0.6 of the button's width from the right edge: 1240 - 86.4 = 1153.6.
    EXPECT_FLOAT_EQ(at.x, 1240 - 0.6f * 144);
    // From the top it is 0.6 of the height plus one full width: 700 - 43.2 - 144 = 512.8.
    EXPECT_FLOAT_EQ(at.y, 700 - 0.6f * 72 - 144);
}

TEST(FlipFlopsGame, TheRegistryOpensIt) {
    engine::testing::Harness harness;
    auto scene = createGameScene("FlipFlopsGame");
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    // The cast fails for a layer of another type, so a name registered for the wrong game is
    // noticed too.
    EXPECT_NE(dynamic_cast<FlipFlopsGame*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
