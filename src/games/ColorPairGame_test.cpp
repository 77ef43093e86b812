/*
 * Checks the colour-sorting game from its pure layout function up to whole rounds played by
 * dragging. Most tests register small pictures, run a scene on a Harness and let one second pass
 * so that the nodes are fully grown. readRound then collects garments and baskets by their tags,
 * and colorNumber and kindOf turn a sprite back into its colour and kind. The layout tests need no
 * scene and compare roundLayout with numbers worked out by hand.
 */
#include "games/ColorPairGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "games/frame/ColorTable.h"
#include "shell/GameRegistry.h"

namespace tandorel {
namespace {

using engine::Vec2;

// Garments of three different heights, so that the scale shows which one set it.
void registerPictures() {
    // Registered before the scene is made, since the round divides by the pictures' heights while
    // it is built.
    auto& files = engine::FileUtils::instance();
    files.addMemoryFile("res/hang/shirt.png", engine::testing::solidPng(50, 80));
    files.addMemoryFile("res/hang/short.png", engine::testing::solidPng(60, 40));
    files.addMemoryFile("res/hang/socks.png", engine::testing::solidPng(30, 30));
    files.addMemoryFile("res/dirty/box.png", engine::testing::solidPng(100, 50));
    files.addMemoryFile("res/dirty/box_front.png", engine::testing::solidPng(100, 50));
}

// Compares exactly, so it relies on sprites carrying the table's colour unchanged; -1 stands for a
// tint outside the table.
int colorNumber(engine::Color3 tint) {
    for (int k = 0; k < ColorPairGame::kColorCount; ++k) {
        if (kColorTable[k].color == tint)
            return k;
    }
    return -1;
}

// Answers the same kind numbers as the game's own picture table, or -1 for another picture.
int kindOf(const engine::Sprite& garment) {
    const std::string& name = garment.getPictureName();
    if (name == "res/hang/shirt.png")
        return 0;
    if (name == "res/hang/short.png")
        return 1;
    return name == "res/hang/socks.png" ? 2 : -1;
}

struct Round {
    std::vector<engine::Sprite*> garments;   // by slot
    std::map<int, engine::Sprite*> baskets;  // by colour number
    engine::Node* gameNode = nullptr;
};

// Reaches the game node as the parent of the first label found; without a label the round comes
// back empty, which the callers' size checks or lookups depend on not happening.
Round readRound(const engine::testing::Harness& harness) {
    Round round;
    auto* label = harness.find(
        [](const engine::Node& n) { return dynamic_cast<const engine::Label*>(&n) != nullptr; });
    round.gameNode = label ? label->getParent() : nullptr;
    if (!round.gameNode)
        return round;
    // Stops at the first missing tag. A placed garment has another tag and would cut the list
    // short, so a round is to be read before any garment is placed.
    for (int slot = 0; auto* n = round.gameNode->getChildByTag(151 + slot); ++slot)
        round.garments.push_back(static_cast<engine::Sprite*>(n));
    for (int k = 0; k < ColorPairGame::kColorCount; ++k) {
        // Baskets are tagged by colour number, so gaps are normal here and the loop goes through
        // all eight colours.
        if (auto* n = round.gameNode->getChildByTag(101 + k))
            round.baskets[k] = static_cast<engine::Sprite*>(n);
    }
    return round;
}

// Plays out the dealing for 150 seeds at each difficulty, to catch rules that only some draws
// would break.
TEST(ColorPairRound, KeepsItsRulesOverManySeeds) {
    for (bool easy : {false, true}) {
        for (uint32_t seed = 1; seed <= 150; ++seed) {
            engine::testing::Harness harness({1280, 720});
            registerPictures();
            // Stored before the scene is created, because the first round is dealt during the
            // layer's init().
            writeSetting(settings::kEasyRounds, easy);
            harness.setRandomSeed(seed);
            harness.runScene(ColorPairGame::createScene());
            // As long as the growing takes; earlier the scales would still be on their way.
            harness.advanceSeconds(1.0);
            Round round = readRound(harness);
            const size_t colors = easy ? 2 : 3;
            ASSERT_EQ(round.garments.size(), 3 * colors) << seed << easy;
            ASSERT_EQ(round.baskets.size(), colors) << seed << easy;

            std::map<int, std::set<int>> kindsByColor;
            std::vector<int> shirtColorsInSlotOrder;
            // The shirt picture is 80 high and fills the cell. On 1280 x 720 the height decides at
            // both difficulties: 720 / 4.2 = 171.43, so the scale is about 2.143 for shorts and
            // socks too.
            const float itemScale =
                ColorPairGame::roundLayout({1280, 720}, easy, {100, 50}).cell / 80;
            for (engine::Sprite* g : round.garments) {
                int k = colorNumber(g->getColor());
                ASSERT_GE(k, 0) << seed;
                // A set drops repeats, so a colour with two shirts and no socks would fail the
                // comparison below.
                kindsByColor[k].insert(kindOf(*g));
                // The garments come by slot, so this list holds the order in which the baskets
                // were built.
                if (kindOf(*g) == 0)
                    shirtColorsInSlotOrder.push_back(k);
                EXPECT_FLOAT_EQ(g->getScale(), itemScale) << seed << " " << g->getPictureName();
                EXPECT_EQ(g->getLocalZOrder(), 10);
            }
            // Distinct colours, each with a shirt, shorts and socks and its own basket.
            ASSERT_EQ(kindsByColor.size(), colors) << seed;
            for (const auto& [k, kinds] : kindsByColor) {
                EXPECT_EQ(kinds, (std::set<int>{0, 1, 2})) << seed;
                ASSERT_TRUE(round.baskets.count(k)) << seed;
                EXPECT_EQ(round.baskets[k]->getColor(), kColorTable[k].color);
            }
            // Baskets stand left to right in the order their shirts come in the slots.
            for (size_t m = 1; m < shirtColorsInSlotOrder.size(); ++m) {
                EXPECT_LT(round.baskets[shirtColorsInSlotOrder[m - 1]]->getPositionX(),
                          round.baskets[shirtColorsInSlotOrder[m]]->getPositionX())
                    << seed;
            }
        }
    }
}

// Covers both limits of the cell size and both difficulties with literal results, independent of
// the constants in the game.
TEST(ColorPairRound, LayoutFollowsTheCellSize) {
    struct Case {
        const char* name;
        engine::Size screen;
        bool easy;
        engine::Size basket;
        float cell, cellWidth, x0, y0, instructionY;
        Vec2 slot0, slot2, last;
        float basketHeight, basketY;
        std::vector<float> basketX;
    };
    // The width allows cells of 180, 302.5 and 211.8 in the three cases and the height 200 in
    // each, so only the first is bound by its width. The square baskets of the second case are 220
    // wide and leave gaps of (2000 - 660) / 4 = 335, which puts the first centre at 335 + 110 =
    // 445.
    const Case cases[] = {
        {"width-bound",
         {1190, 840},
         false,
         {100, 50},
         180,
         170,
         68,
         288.6f,
         762.3f,
         {153, 378.6f},
         {595, 486.6f},
         {1037, 594.6f},
         198,
         108,
         {198.5f, 595, 991.5f}},
        {"height-bound",
         {2000, 840},
         false,
         {100, 100},
         200,
         188.88889f,
         414.44444f,
         260,
         770,
         {508.88889f, 360},
         {1000, 480},
         {1491.11111f, 600},
         220,
         120,
         {445, 1000, 1555}},
        {"easy",
         {1000, 840},
         true,
         {100, 100},
         200,
         188.88889f,
         160,
         260,
         770,
         {254.44444f, 360},
         {745.55556f, 360},
         {745.55556f, 600},
         220,
         120,
         {296.66667f, 703.33333f}},
    };
    for (const Case& c : cases) {
        auto l = ColorPairGame::roundLayout(c.screen, c.easy, c.basket);
        EXPECT_NEAR(l.cell, c.cell, 1e-3) << c.name;
        EXPECT_NEAR(l.cellWidth, c.cellWidth, 1e-3) << c.name;
        EXPECT_NEAR(l.gridOrigin.x, c.x0, 1e-3) << c.name;
        EXPECT_NEAR(l.gridOrigin.y, c.y0, 1e-3) << c.name;
        EXPECT_NEAR(l.instructionY, c.instructionY, 1e-3) << c.name;
        ASSERT_EQ(l.slots.size(), c.easy ? 6u : 9u) << c.name;
        // The first slot shows the origin, the last the steps on both axes. Slot 2 is the raised
        // middle one in a normal round and the end of the first row in an easy one.
        for (auto [at, expected] : {std::pair{l.slots[0], c.slot0}, std::pair{l.slots[2], c.slot2},
                                    std::pair{l.slots.back(), c.last}}) {
            EXPECT_NEAR(at.x, expected.x, 1e-3) << c.name;
            EXPECT_NEAR(at.y, expected.y, 1e-3) << c.name;
        }
        EXPECT_NEAR(l.basketHeight, c.basketHeight, 1e-3) << c.name;
        EXPECT_NEAR(l.basketY, c.basketY, 1e-3) << c.name;
        ASSERT_EQ(l.basketX.size(), c.basketX.size()) << c.name;
        for (size_t m = 0; m < c.basketX.size(); ++m)
            EXPECT_NEAR(l.basketX[m], c.basketX[m], 1e-3) << c.name << " basket " << m;
    }
}

TEST(ColorPairRound, NormalSlotsLieAsAnXOnItsSide) {
    auto l = ColorPairGame::roundLayout({1190, 840}, false, {100, 50});
    // Columns 0, 1, 3, 4 of two rows, and the middle of column 2.
    const Vec2 cells[] = {{0, 0}, {1, 0}, {2, 0.5f}, {3, 0}, {4, 0},
                          {0, 1}, {1, 1}, {3, 1},    {4, 1}};
    for (size_t s = 0; s < 9; ++s) {
        // On this screen a cell is 170 x 180 and the grid starts at (68, 288.6). The first centre
        // is 68 + 85 = 153 and 288.6 + 90 = 378.6; the steps are 1.3 * 170 = 221 and 1.2 * 180 =
        // 216.
        EXPECT_NEAR(l.slots[s].x, 153 + 221 * cells[s].x, 1e-3) << s;
        EXPECT_NEAR(l.slots[s].y, 378.6f + 216 * cells[s].y, 1e-3) << s;
    }
}

TEST(ColorPairGame, ShowsTheVietnameseInstructionAndSpeaksTheRoundVoice) {
    engine::testing::Harness harness({1190, 840});
    registerPictures();
    harness.runScene(ColorPairGame::createScene());
    auto* label = static_cast<engine::Label*>(harness.find(
        [](const engine::Node& n) { return dynamic_cast<const engine::Label*>(&n) != nullptr; }));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Di chuyển đồ vật vào thùng có màu sắc thích hợp.");
    EXPECT_EQ(label->getFontFile(), "res/fonts/aachenb.ttf");
    EXPECT_EQ(label->getTextColor(), (engine::Color4{255, 20, 20, 255}));
    // Half the width of 1190, and the instruction height of the width-bound layout case.
    EXPECT_EQ(label->getPosition(), Vec2(595, 762.3f));
    EXPECT_EQ(label->getLocalZOrder(), 100);
    EXPECT_EQ(label->getParent()->getLocalZOrder(), 99);
    // Comparing the whole list also shows that no other effect has played by then.
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
              std::vector<std::string>{"res/snd/ColorPairGame.mp3"});
}

// Drags one garment twice, first to a wrong basket and then to its own, so the second drag also
// shows that a returned garment can be picked up again.
TEST(ColorPairGame, AGarmentOnAnotherColoursBasketGoesBackAndOnItsOwnIsPlaced) {
    engine::testing::Harness harness({1190, 840});
    registerPictures();
    harness.setRandomSeed(7);
    harness.runScene(ColorPairGame::createScene());
    harness.advanceSeconds(1.0);
    Round round = readRound(harness);
    engine::Sprite* garment = round.garments[4];
    const Vec2 start = garment->getPosition();
    // Read from the tint, as the scene does not expose the garment's code.
    const int own = colorNumber(garment->getColor());
    // A normal round has three baskets, so one of another colour is always found.
    engine::Sprite* other =
        std::find_if(round.baskets.begin(), round.baskets.end(), [own](auto& b) {
            return b.first != own;
        })->second;
    harness.drag(start, other->getPosition());
    EXPECT_NEAR(garment->getPositionX(), start.x, 1e-3);
    EXPECT_NEAR(garment->getPositionY(), start.y, 1e-3);
    // Slot 4 keeps its tag 151 + 4, which marks the garment as not placed.
    EXPECT_EQ(garment->getTag(), 155);
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed().back(), "res/snd/wrong_0.mp3");

    // Near the basket's corner still counts: only the centre has to lie on it.
    engine::Sprite* basket = round.baskets[own];
    engine::Rect box = basket->getBoundingBox();
    harness.drag(start, box.origin + Vec2(1, 1));
    // 155 plus the placed offset of 20.
    EXPECT_EQ(garment->getTag(), 175);
    // Still the z order of a picked-up garment: the change to 18 comes 0.3 seconds into the
    // flight.
    EXPECT_EQ(garment->getLocalZOrder(), 90);
    harness.advanceSeconds(0.3);
    EXPECT_EQ(garment->getLocalZOrder(), 18);
    // Brings the time since the drop to at least 0.7 seconds, past the 0.6 the flight takes.
    harness.advanceSeconds(0.4);
    EXPECT_EQ(garment->getScale(), 0);
    // The landing point is the basket's centre lowered by 0.3 of its height.
    EXPECT_NEAR(garment->getPositionX(), basket->getPositionX(), 1e-3);
    EXPECT_NEAR(garment->getPositionY(),
                basket->getPositionY() - 0.3f * basket->getBoundingBox().size.height, 1e-3);
}

// Plays a complete round at each difficulty, nine garments and then six.
TEST(ColorPairGame, SortingEveryGarmentWinsAndOpensTheEndDialog) {
    for (bool easy : {false, true}) {
        engine::testing::Harness harness({1280, 720});
        registerPictures();
        writeSetting(settings::kEasyRounds, easy);
        harness.setRandomSeed(11);
        harness.runScene(ColorPairGame::createScene());
        harness.advanceSeconds(1.0);
        // Read once before the first drag: the pointers stay in slot order while the tags change
        // with each placing.
        Round round = readRound(harness);
        for (engine::Sprite* g : round.garments)
            harness.drag(g->getPosition(),
                         round.baskets[colorNumber(g->getColor())]->getPosition());
        harness.advanceSeconds(2.8);
        // The dialog is recognised by its colour layer at z order 1000.
        auto* dim = harness.find([](const engine::Node& n) {
            return dynamic_cast<const engine::ColorLayer*>(&n) && n.getLocalZOrder() == 1000;
        });
        EXPECT_NE(dim, nullptr) << easy;
        auto played = engine::AudioEngine::instance().effectsPlayed();
        // Exactly one, so a win counted twice would fail as well.
        EXPECT_EQ(std::count(played.begin(), played.end(), "res/snd/win.wav"), 1) << easy;
    }
}

TEST(ColorPairGame, TheRegistryOpensIt) {
    engine::testing::Harness harness;
    // Goes through the lookup by name, which answers null for a name it does not know.
    auto scene = createGameScene("ColorPairGame");
    ASSERT_NE(scene, nullptr);
    // A layer whose init() failed would leave the scene empty, and front() needs at least one
    // child.
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<ColorPairGame*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
