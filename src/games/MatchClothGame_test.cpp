/*
 * Runs whole games in the harness with small solid pictures and checks the rounds as they are
 * shown. readGarment turns a sprite back into a Garment, whose comparisons let the first test
 * collect shirts and shorts in two sets and compare these without reaching into the game's private
 * pieces. The other tests pin down the layout, the start of a round, the growing and the registry.
 * A harness is made before any scene.
 */
#include "games/MatchClothGame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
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

// A shirt higher than the shorts, so that the scale shows which one set it.
void registerPictures() {
    // With cells of 180 the shirt gives a scale of 0.8 * 180 / 80 = 1.8; taken from the shorts it
    // would be 3.6. Overlays get no picture here, as the tests read only their names, tints,
    // places and z order.
    auto& files = engine::FileUtils::instance();
    files.addMemoryFile("res/hang/shirt.png", engine::testing::solidPng(50, 80));
    files.addMemoryFile("res/hang/short.png", engine::testing::solidPng(60, 40));
}

// A garment as the child sees it: what it is, its colour and its pattern
// with the pattern's two colours.
struct Garment {
    bool shirt = false;
    int color = -1;
    int pattern = 0;
    // Both stay -1 on a plain garment, so two plain ones of the same colour compare equal.
    int first = -1, second = -1;
    // Leaves shirt out, so that a shirt and its shorts count as the same look.
    auto look() const { return std::tie(color, pattern, first, second); }
    bool operator<(const Garment& o) const { return look() < o.look(); }
    bool operator==(const Garment& o) const { return look() == o.look(); }
};

Garment readGarment(const engine::Sprite& sprite) {
    Garment g;
    g.shirt = sprite.getPictureName() == "res/hang/shirt.png";
    g.color = colorNumber(sprite.getColor());
    for (const auto& child : sprite.getChildren()) {
        // The cast holds because the game adds nothing but sprites to a garment.
        auto* overlay = static_cast<const engine::Sprite*>(child.get());
        const std::string& name = overlay->getPictureName();
        // "res/hang/shirt_21.png": pattern 2, overlay 1.
        g.pattern = name[name.size() - 6] - '0';
        const std::string stem = g.shirt ? "res/hang/shirt_" : "res/hang/short_";
        EXPECT_EQ(name.rfind(stem, 0), 0u) << name;
        // The overlay's number is also its z order, so overlay 2 lies over overlay 1.
        const int which = name[name.size() - 5] - '0';
        EXPECT_EQ(overlay->getLocalZOrder(), which) << name;
        EXPECT_EQ(overlay->getPosition(), Vec2(0.5f * sprite.getContentSize().width,
                                               0.5f * sprite.getContentSize().height));
        (which == 1 ? g.first : g.second) = colorNumber(overlay->getColor());
    }
    return g;
}

TEST(MatchClothRound, KeepsItsRulesOverManySeeds) {
    for (bool easy : {false, true}) {
        const auto layout = MatchClothGame::roundLayout({1280, 720}, easy);
        for (uint32_t seed = 1; seed <= 80; ++seed) {
            engine::testing::Harness harness({1280, 720});
            // Pictures, difficulty and seed are set before createScene, because the round is dealt
            // while the layer is initialised.
            registerPictures();
            writeSetting(settings::kEasyRounds, easy);
            harness.setRandomSeed(seed);
            harness.runScene(MatchClothGame::createScene());
            // Lets the growing of one second end; until then the scales are not final.
            harness.advanceSeconds(1.0);
            engine::Node* gameNode = instruction(harness)->getParent();
            std::set<Garment> shirts, shorts;
            const size_t count = easy ? 12 : 18;
            for (size_t i = 0; i < count; ++i) {
                // 151 is the game's pieceTagBase, and a piece's index is also its slot.
                auto* sprite = static_cast<engine::Sprite*>(gameNode->getChildByTag(151 + i));
                ASSERT_NE(sprite, nullptr) << seed << " " << i;
                EXPECT_EQ(sprite->getPosition(), layout.slots[i]) << seed << " " << i;
                EXPECT_EQ(sprite->getLocalZOrder(), 10);
                EXPECT_FLOAT_EQ(sprite->getScale(), 0.8f * layout.cell / 80) << seed;
                EXPECT_FALSE(sprite->isFlippedX());
                Garment g = readGarment(*sprite);
                ASSERT_GE(g.color, 0) << seed;
                if (g.pattern == 0) {
                    EXPECT_TRUE(sprite->getChildren().empty()) << seed;
                } else {
                    EXPECT_EQ(sprite->getChildren().size(), 2u) << seed;
                    // A patterned garment shows three different colours: its own and one for each
                    // overlay.
                    EXPECT_NE(g.first, g.color) << seed;
                    EXPECT_NE(g.second, g.color) << seed;
                    EXPECT_NE(g.second, g.first) << seed;
                }
                // A look is never dealt twice to shirts, or to shorts.
                EXPECT_TRUE((g.shirt ? shirts : shorts).insert(g).second) << seed << " " << i;
            }
            // The tag after the last piece, 169 or in an easy round 163, must be unused, so no
            // garment is dealt too many.
            EXPECT_EQ(gameNode->getChildByTag(151 + count), nullptr) << seed;
            EXPECT_EQ(shirts.size(), count / 2) << seed;
            // Every shirt has its shorts: the same colours and pattern.
            EXPECT_EQ(shirts, shorts) << seed;
        }
    }
}

TEST(MatchClothRound, LayoutFollowsTheCellSize) {
    struct Case {
        const char* name;
        engine::Size screen;
        bool easy;
        // The corner of the grid is x0, y0, and last is the index of the last slot, one less than
        // their number.
        float cell, x0, y0, instructionY;
        int last;
        Vec2 first, seventh, lastSlot;
    };
    // The width-bound case has cells of 1050 / 7 = 150, below the 0.25 * 720 = 180 that limits the
    // other two.
    const Case cases[] = {
        {"height-bound",
         {1280, 720},
         false,
         180,
         55,
         28.8f,
         662.4f,
         17,
         {145, 118.8f},
         {343, 316.8f},
         {1135, 514.8f}},
        {"width-bound",
         {1050, 720},
         false,
         150,
         37.5f,
         48,
         624,
         17,
         {112.5f, 123},
         {277.5f, 288},
         {937.5f, 453}},
        {"easy",
         {1280, 720},
         true,
         180,
         253,
         28.8f,
         662.4f,
         11,
         {343, 118.8f},
         {541, 316.8f},
         {937, 514.8f}},
    };
    for (const Case& c : cases) {
        auto l = MatchClothGame::roundLayout(c.screen, c.easy);
        EXPECT_NEAR(l.cell, c.cell, 1e-3) << c.name;
        EXPECT_NEAR(l.gridOrigin.x, c.x0, 1e-3) << c.name;
        EXPECT_NEAR(l.gridOrigin.y, c.y0, 1e-3) << c.name;
        EXPECT_NEAR(l.instructionY, c.instructionY, 1e-3) << c.name;
        ASSERT_EQ(l.slots.size(), static_cast<size_t>(c.last + 1)) << c.name;
        // The first slot checks the origin, the second one both steps, and the last the number of
        // columns and rows. Slot 7 in 6 columns and slot 5 in 4 are both column 1 of row 1.
        for (auto [at, expected] :
             {std::pair{l.slots[0], c.first}, std::pair{l.slots[c.easy ? 5 : 7], c.seventh},
              std::pair{l.slots.back(), c.lastSlot}}) {
            EXPECT_NEAR(at.x, expected.x, 1e-3) << c.name;
            EXPECT_NEAR(at.y, expected.y, 1e-3) << c.name;
        }
    }
}

TEST(MatchClothGame, ShowsTheVietnameseInstructionAndSpeaksTheRoundVoice) {
    engine::testing::Harness harness({1280, 720});
    registerPictures();
    harness.runScene(MatchClothGame::createScene());
    engine::Label* label = instruction(harness);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Chọn áo và quần có màu sắc giống nhau.");
    EXPECT_EQ(label->getPosition(), Vec2(640, 662.4f));
    EXPECT_EQ(label->getParent()->getLocalZOrder(), 99);
    // Right after the start the round voice is the one effect played.
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
              std::vector<std::string>{"res/snd/MatchClothGame.mp3"});
}

TEST(MatchClothGame, GarmentsGrowToTheirSizeInASecond) {
    engine::testing::Harness harness({1280, 720});
    registerPictures();
    harness.runScene(MatchClothGame::createScene());
    auto* shirt = harness.find([](const engine::Node& n) {
        auto* s = dynamic_cast<const engine::Sprite*>(&n);
        return s && s->getPictureName() == "res/hang/shirt.png";
    });
    // Read before any time passes, so the garment still has its starting scale.
    EXPECT_EQ(shirt->getScale(), 0);
    harness.advanceSeconds(0.5);
    // The easing may be past the final size by now, so nothing closer is checked.
    EXPECT_GT(shirt->getScale(), 0);
    harness.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(shirt->getScale(), 0.8f * 180 / 80);
}

TEST(MatchClothGame, TheRegistryOpensIt) {
    engine::testing::Harness harness;
    auto scene = createGameScene("MatchClothGame");
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    // The layer is the scene's first child, and its type tells that the name led to this game.
    EXPECT_NE(dynamic_cast<MatchClothGame*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
