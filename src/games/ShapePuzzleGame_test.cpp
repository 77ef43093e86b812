/*
 * Checks the shadow puzzle from its pure layout up to a won round. The helpers register plain
 * pictures, run a seeded scene and collect its sprites into a Round by their tags; cases then drag
 * shapes and read positions, tags, the timed audio log and the host's calls. Settings such as easy
 * rounds have to be written after the harness is made and before the scene is created. A Round
 * describes the state before any drop, because a placed shape changes its tag.
 */
#include "games/ShapePuzzleGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/AdmobHelper.h"
#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "shell/GameRegistry.h"

namespace tandorel {
namespace {

using engine::Vec2;

constexpr float kShapeSide = 60;

// Shapes all of one size; shadows of one height each, by shape number, so
// that the round's scale shows which shadow set it.
void registerPictures(bool shadowsOfManyHeights) {
    auto& files = engine::FileUtils::instance();
    for (int s = 0; s < ShapePuzzleGame::kShapeCount; ++s) {
        const std::string stem = "res/shape2/" + std::string(ShapePuzzleGame::shapeNames[s]);
        // Heights run from 50 for shape 0 to 100 for shape 10, all different, so a wrong choice of
        // the shadow that sets the scale shows up as a wrong number.
        const int shadowHeight = shadowsOfManyHeights ? 50 + 5 * s : 60;
        files.addMemoryFile(stem + "_shadow.png", engine::testing::solidPng(60, shadowHeight));
        files.addMemoryFile(stem + ".png", engine::testing::solidPng(60, 60));
    }
}

// The shape number a picture shows, -1 for none.
int shapeOf(const engine::Sprite* sprite, const std::string& suffix) {
    // Compares the whole file name, so the suffix decides whether a shadow or a shape is meant; a
    // shape's picture asked for with the shadow suffix gives -1.
    for (int s = 0; s < ShapePuzzleGame::kShapeCount; ++s) {
        if (sprite->getPictureName() ==
            "res/shape2/" + std::string(ShapePuzzleGame::shapeNames[s]) + suffix)
            return s;
    }
    return -1;
}

// The sprites of one round. An index is a place in the grid, not a shape number: shadows[j] and
// shapes[j] share a column but may show different shapes, so a fitting partner has to come from
// shadowFor().
struct Round {
    engine::Node* gameNode = nullptr;
    std::vector<engine::Sprite*> shadows;  // by pair
    std::vector<engine::Sprite*> shapes;   // by pair, while unplaced
    int shadowShape(size_t j) const { return shapeOf(shadows[j], "_shadow.png"); }
    int shapeShape(size_t j) const { return shapeOf(shapes[j], ".png"); }
    // The shadow that shape piece j fits.
    engine::Sprite* shadowFor(size_t j) const {
        // Searches by shape number, the same way the game pairs them, but from the pictures on
        // show rather than the game's own data. Gives null when nothing fits.
        for (size_t i = 0; i < shadows.size(); ++i) {
            if (shadowShape(i) == shapeShape(j))
                return shadows[i];
        }
        return nullptr;
    }
};

// Finds the game node as the parent of the instruction label. Without a label it returns an empty
// round, which the size checks of the callers notice.
Round readRound(const engine::testing::Harness& harness) {
    Round round;
    auto* label = harness.find(
        [](const engine::Node& n) { return dynamic_cast<const engine::Label*>(&n) != nullptr; });
    round.gameNode = label ? label->getParent() : nullptr;
    if (!round.gameNode)
        return round;
    // Both loops walk the tags upwards and stop at the first gap. A placed shape leaves such a
    // gap, so this has to run before the first drop.
    for (int j = 0; auto* n = round.gameNode->getChildByTag(151 + j); ++j)
        round.shadows.push_back(static_cast<engine::Sprite*>(n));
    for (int j = 0; auto* n = round.gameNode->getChildByTag(101 + j); ++j)
        round.shapes.push_back(static_cast<engine::Sprite*>(n));
    return round;
}

// A round on a 1200 x 880 screen from a seed, its touch open.
Round playableRound(engine::testing::Harness& harness, uint32_t seed) {
    registerPictures(false);
    harness.setRandomSeed(seed);
    harness.runScene(ShapePuzzleGame::createScene());
    // Matches the game's start delay of one second, and the shadows need the same second to reach
    // full size.
    harness.advanceSeconds(1.0);
    return readRound(harness);
}

// The times of every effect of this path, in order.
std::vector<double> timesOf(const std::string& path) {
    // Takes the clock times from the audio log, where effectsPlayed() would give only the paths.
    std::vector<double> times;
    for (const auto& e : engine::AudioEngine::instance().log()) {
        if (e.kind == engine::AudioLogEntry::Kind::PlayEffect && e.path == path)
            times.push_back(e.time);
    }
    return times;
}

// Matches by prefix, since the right sound has numbered variants and the cases don't fix which one
// is heard. A sound at exactly the given time is included.
std::vector<std::string> rightSoundsFrom(double time) {
    std::vector<std::string> found;
    for (const auto& e : engine::AudioEngine::instance().log()) {
        if (e.kind == engine::AudioLogEntry::Kind::PlayEffect && e.time >= time &&
            e.path.rfind("res/snd/right_", 0) == 0)
            found.push_back(e.path);
    }
    return found;
}

// Works out three screens by hand: one limited by width, one by height, and the easy grid with its
// own column count.
TEST(ShapePuzzleRound, LayoutFollowsTheCellHeight) {
    struct Case {
        const char* name;
        engine::Size screen;
        bool easy;
        float cell, x0, y0, instructionY;
        Vec2 firstShadow, middleShadow, lastShadow;
        Vec2 firstShape, lastShape;
    };
    // In the second case the height limit 1100 / 5.5 = 200 beats the width limit 3000 / 12 = 250.
    // A cell is then 400 wide, the grid 2160, and it starts at (3000 - 2160) / 2 = 420. In the
    // easy case 1000 / 8 = 125 beats 200.
    const Case cases[] = {
        {"normal, width-bound",
         {1200, 880},
         false,
         100,
         60,
         469,
         779.5f,
         {160, 519},
         {600, 519},
         {1040, 629},
         {160, 98.49f},
         {1040, 295.47f}},
        {"normal, height-bound",
         {3000, 1100},
         false,
         200,
         420,
         476,
         998,
         {620, 576},
         {1500, 576},
         {2380, 796},
         {620, 99.96f},
         {2380, 299.88f}},
        // The easy grid's middle stands a tenth of a cell left of the screen's.
        {"easy",
         {1000, 1100},
         true,
         125,
         87.5f,
         586.25f,
         974.375f,
         {212.5f, 648.75f},
         {487.5f, 648.75f},
         {762.5f, 786.25f},
         {212.5f, 123.1125f},
         {762.5f, 369.3375f}},
    };
    for (const Case& c : cases) {
        auto l = ShapePuzzleGame::roundLayout(c.screen, c.easy);
        EXPECT_NEAR(l.cellHeight, c.cell, 1e-3) << c.name;
        EXPECT_NEAR(l.gridOrigin.x, c.x0, 1e-3) << c.name;
        EXPECT_NEAR(l.gridOrigin.y, c.y0, 1e-3) << c.name;
        EXPECT_NEAR(l.instructionY, c.instructionY, 1e-3) << c.name;
        const size_t pairs = c.easy ? 6 : 10;
        ASSERT_EQ(l.shadows.size(), pairs) << c.name;
        ASSERT_EQ(l.shapes.size(), pairs) << c.name;
        // The middle of the three or five columns in the lower row. With five columns it stands at
        // half the screen's width.
        const size_t middle = c.easy ? 1 : 2;
        for (auto [at, expected] :
             {std::pair{l.shadows[0], c.firstShadow}, std::pair{l.shadows[middle], c.middleShadow},
              std::pair{l.shadows.back(), c.lastShadow}, std::pair{l.shapes[0], c.firstShape},
              std::pair{l.shapes.back(), c.lastShape}}) {
            EXPECT_NEAR(at.x, expected.x, 1e-3) << c.name;
            EXPECT_NEAR(at.y, expected.y, 1e-3) << c.name;
        }
        // Two rows of columns: each shape stands under its shadow's column.
        const size_t columns = c.easy ? 3 : 5;
        for (size_t j = 0; j < pairs; ++j) {
            EXPECT_FLOAT_EQ(l.shapes[j].x, l.shadows[j].x) << c.name << " pair " << j;
            EXPECT_FLOAT_EQ(l.shadows[j].x, l.shadows[j % columns].x) << c.name << " pair " << j;
        }
    }
}

// Checks rules that hold for any draw, in both difficulties. The scene is looked at twice, first
// at once for the shadows at scale zero, then after a second for their full size.
TEST(ShapePuzzleRound, ShowsDifferentShapesEachWithOneShadowOverManySeeds) {
    for (bool easy : {false, true}) {
        // Counts columns whose shadow and shape differ. A single one over the sixty seeds proves
        // that the two are shuffled apart; any one round could match by chance.
        int columnsThatDoNotFit = 0;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            engine::testing::Harness harness({1200, 880});
            registerPictures(true);
            writeSetting(settings::kEasyRounds, easy);
            harness.setRandomSeed(seed);
            harness.runScene(ShapePuzzleGame::createScene());
            Round round = readRound(harness);
            const size_t pairs = easy ? 6 : 10;
            ASSERT_EQ(round.shadows.size(), pairs) << seed << easy;
            ASSERT_EQ(round.shapes.size(), pairs) << seed << easy;
            for (engine::Sprite* shadow : round.shadows)
                EXPECT_EQ(shadow->getScale(), 0) << seed;

            harness.advanceSeconds(1.0);
            auto layout = ShapePuzzleGame::roundLayout({1200, 880}, easy);
            // The first shadow's picture sets the one scale of the round.
            const float itemScale = layout.cellHeight / (50 + 5 * round.shadowShape(0));
            std::set<int> shadowShapes, shapeShapes;
            for (size_t j = 0; j < pairs; ++j) {
                shadowShapes.insert(round.shadowShape(j));
                shapeShapes.insert(round.shapeShape(j));
                columnsThatDoNotFit += round.shadowShape(j) != round.shapeShape(j);
                EXPECT_FLOAT_EQ(round.shadows[j]->getScale(), itemScale) << seed << " " << j;
                EXPECT_FLOAT_EQ(round.shapes[j]->getScale(), itemScale) << seed << " " << j;
                EXPECT_EQ(round.shadows[j]->getPosition(), layout.shadows[j]) << seed;
                EXPECT_EQ(round.shapes[j]->getPosition(), layout.shapes[j]) << seed;
                EXPECT_EQ(round.shadows[j]->getLocalZOrder(), 10);
                EXPECT_EQ(round.shapes[j]->getLocalZOrder(), 11);
            }
            // A full set means no shape came twice, equal sets mean each shape has its shadow, and
            // the check for -1 rules out pictures that weren't recognised.
            EXPECT_EQ(shadowShapes.size(), pairs) << seed << easy;
            EXPECT_EQ(shadowShapes, shapeShapes) << seed << easy;
            EXPECT_FALSE(shadowShapes.count(-1)) << seed << easy;
        }
        EXPECT_GT(columnsThatDoNotFit, 0) << easy;
    }
}

// Fixes the exact order in which random numbers are used, so an extra or a moved draw makes it
// fail even if the rounds stay valid.
TEST(ShapePuzzleRound, DrawsAgainOnARepeatAndShufflesShadowsThenShapesAtEachStep) {
    engine::testing::Harness harness({1200, 880});
    registerPictures(false);
    writeSetting(settings::kEasyRounds, true);
    // Seven draws of shapes (the second 3 is drawn again), then a shadow
    // and a shape swap for each of the six pairs.
    harness.queueRandomNumbers({3, 3, 7, 0, 10, 1, 5, 2, 0, 5, 4, 2, 8, 0, 1, 4, 5, 1, 0});
    harness.runScene(ShapePuzzleGame::createScene());
    Round round = readRound(harness);
    // The draws leave 3, 7, 0, 10, 1, 5. The shadows then swap places 0-2, 1-5, 2-2, 3-0, 4-4 and
    // 5-1, the shapes 0-0, 1-4, 2-2, 3-1, 4-5 and 5-0; the queued 8 counts as 8 % 6 = 2.
    const int shadows[] = {10, 7, 3, 0, 1, 5};
    const int shapes[] = {7, 10, 0, 1, 5, 3};
    ASSERT_EQ(round.shadows.size(), 6u);
    for (size_t j = 0; j < 6; ++j) {
        EXPECT_EQ(round.shadowShape(j), shadows[j]) << "pair " << j;
        EXPECT_EQ(round.shapeShape(j), shapes[j]) << "pair " << j;
    }
}

// The label stands at half of the 1200 width and at the instruction height of roundLayout(). No
// time is run, so the voice has to start together with the scene.
TEST(ShapePuzzleGame, ShowsTheVietnameseInstructionAndSpeaksTheLogicVoice) {
    engine::testing::Harness harness({1200, 880});
    registerPictures(false);
    harness.runScene(ShapePuzzleGame::createScene());
    auto* label = static_cast<engine::Label*>(harness.find(
        [](const engine::Node& n) { return dynamic_cast<const engine::Label*>(&n) != nullptr; }));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Di chuyển các hình vào đúng vị trí.");
    EXPECT_EQ(label->getFontFile(), "res/fonts/aachenb.ttf");
    EXPECT_EQ(label->getPosition(), Vec2(600, 779.5f));
    EXPECT_EQ(label->getLocalZOrder(), 100);
    EXPECT_EQ(label->getParent()->getLocalZOrder(), 99);
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
              std::vector<std::string>{"res/snd/logic.mp3"});
}

// Each row drops the same shape of the same seeded round somewhere else; only the end point and
// the expected verdict change.
TEST(ShapePuzzleGame, OnlyTheShadowOfItsOwnShapeTakesAShape) {
    enum class Onto { OwnShadow, OwnShadowsCorner, OtherShadow, EmptyGround, Nowhere };
    struct Case {
        const char* name;
        Onto onto;
        bool right;
    };
    const Case cases[] = {
        {"own shadow", Onto::OwnShadow, true},
        {"corner of its own shadow", Onto::OwnShadowsCorner, true},
        {"another shadow", Onto::OtherShadow, false},
        {"empty ground", Onto::EmptyGround, false},
        {"a tap without a move", Onto::Nowhere, false},
    };
    for (const Case& c : cases) {
        engine::testing::Harness harness({1200, 880});
        Round round = playableRound(harness, 5);
        engine::Sprite* shape = round.shapes[3];
        engine::Sprite* own = round.shadowFor(3);
        ASSERT_NE(own, nullptr) << c.name;
        // Picks a shadow that is surely not the fitting one, whichever place the fitting one has.
        engine::Sprite* other = own == round.shadows[0] ? round.shadows[1] : round.shadows[0];
        const Vec2 start = shape->getPosition();
        const float scale = shape->getScale();
        Vec2 to = start;
        switch (c.onto) {
            case Onto::OwnShadow:
                to = own->getPosition();
                break;
            case Onto::OwnShadowsCorner:
                // One unit inside the lower left corner. The drop counts by the shape's position
                // alone, so this is still right although the shape covers little of the shadow.
                to = own->getBoundingBox().origin + Vec2(1, 1);
                break;
            case Onto::OtherShadow:
                to = other->getPosition();
                break;
            case Onto::EmptyGround:
                // Above both shadow rows, whose upper edge is at 629 + 50 = 679.
                to = {600, 860};
                break;
            // The end point stays the start, so the shape is pressed and let go in place. This
            // counts as a wrong drop, with its sound.
            case Onto::Nowhere:
                break;
        }
        harness.drag(start, to);
        if (c.right) {
            // Piece 3 has tag 104, and placing it adds 200.
            EXPECT_EQ(shape->getTag(), 304) << c.name;
            EXPECT_EQ(shape->getLocalZOrder(), 20) << c.name;
            EXPECT_EQ(shape->getPosition(), own->getPosition()) << c.name;
            EXPECT_GT(shape->getLocalZOrder(), own->getLocalZOrder()) << c.name;
        } else {
            EXPECT_EQ(shape->getTag(), 104) << c.name;
            // A returned shape is given z order 10, not the 11 it was created with.
            EXPECT_EQ(shape->getLocalZOrder(), 10) << c.name;
            EXPECT_NEAR(shape->getPositionX(), start.x, 1e-3) << c.name;
            EXPECT_NEAR(shape->getPositionY(), start.y, 1e-3) << c.name;
            EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed().back(), "res/snd/wrong_0.mp3")
                << c.name;
        }
        EXPECT_EQ(shape->getScale(), scale) << c.name;
    }
}

// The second drag starts where the shape now lies. Its tag has moved from 101 to 301, outside the
// range of shapes that can be dragged.
TEST(ShapePuzzleGame, APlacedShapeStaysOnItsShadow) {
    engine::testing::Harness harness({1200, 880});
    Round round = playableRound(harness, 9);
    engine::Sprite* shape = round.shapes[0];
    engine::Sprite* shadow = round.shadowFor(0);
    harness.drag(shape->getPosition(), shadow->getPosition());
    harness.drag(shape->getPosition(), {600, 100});
    EXPECT_EQ(shape->getPosition(), shadow->getPosition());
    EXPECT_EQ(shape->getLocalZOrder(), 20);
}

// The voice setting must not silence the name or the right sound, so both are expected in either
// run.
TEST(ShapePuzzleGame, ARightDropSpeaksTheNameAndThenTheRightSoundEvenWithTheVoiceOff) {
    for (bool voiceOn : {true, false}) {
        engine::testing::Harness harness({1200, 880});
        writeSetting(settings::kVoiceEnabled, voiceOn);
        Round round = playableRound(harness, 3);
        const std::string name = "res/items/shape/" +
                                 std::string(ShapePuzzleGame::shapeNames[round.shapeShape(2)]) +
                                 ".mp3";
        harness.drag(round.shapes[2]->getPosition(), round.shadowFor(2)->getPosition());
        // The sparkle sounds when the drop is judged.
        std::vector<double> sparkles = timesOf("res/snd/magic.mp3");
        ASSERT_EQ(sparkles.size(), 1u) << voiceOn;
        // The sparkle's time stands in for the moment of the drop. The differences below are
        // allowed one frame of slack, because the clock moves in whole frames.
        const double dropped = sparkles[0];
        // Long enough for both sounds, the later of which comes 0.83 seconds after the drop.
        harness.advanceSeconds(1.0);
        std::vector<double> spoken = timesOf(name);
        ASSERT_EQ(spoken.size(), 1u) << voiceOn;
        const double frame = harness.frameInterval();
        EXPECT_NEAR(spoken[0] - dropped, 0.03, frame) << voiceOn;
        std::vector<std::string> right = rightSoundsFrom(dropped);
        ASSERT_EQ(right.size(), 1u) << voiceOn;
        EXPECT_NEAR(timesOf(right[0]).back() - spoken[0], 0.8, frame) << voiceOn;
    }
}

// Plays a full round in each difficulty. The interstitial must be the host's latest call right
// after the last drop and not before any earlier one.
TEST(ShapePuzzleGame, FittingEveryShapeWinsOnceAtTheLastDrop) {
    for (bool easy : {false, true}) {
        engine::testing::Harness harness({1200, 880});
        auto host = harness.registerHost(
            HostActivityClassName, {{"loadInterstitial", "()V"}, {"showInterstitial", "()V"}});
        writeSetting(settings::kEasyRounds, easy);
        Round round = playableRound(harness, 13);
        for (size_t j = 0; j < round.shapes.size(); ++j) {
            // Looks at the newest call only, so at least one call must have been recorded before
            // the first drop.
            EXPECT_NE(host->calls().back().method, "showInterstitial") << easy << " " << j;
            harness.drag(round.shapes[j]->getPosition(), round.shadowFor(j)->getPosition());
            // Each drop's sounds have sounded before the next.
            if (j + 1 < round.shapes.size())
                harness.advanceSeconds(1.0);
        }
        EXPECT_EQ(host->calls().back().method, "showInterstitial") << easy;
        // The last sparkle marks the winning drop, and the win sound is measured from it.
        const double won = timesOf("res/snd/magic.mp3").back();
        harness.advanceSeconds(2.8);
        auto* dim = harness.find([](const engine::Node& n) {
            return dynamic_cast<const engine::ColorLayer*>(&n) && n.getLocalZOrder() == 1000;
        });
        EXPECT_NE(dim, nullptr) << easy;
        std::vector<double> win = timesOf("res/snd/win.wav");
        ASSERT_EQ(win.size(), 1u) << easy;
        EXPECT_NEAR(win[0] - won, 0.3, harness.frameInterval()) << easy;
        // The last shape's name and right sound still come, over the celebration.
        EXPECT_EQ(rightSoundsFrom(won).size(), 1u) << easy;
    }
}

// Guards the name under which the registry finds the game; the layer has to be the scene's first
// child.
TEST(ShapePuzzleGame, TheRegistryOpensIt) {
    engine::testing::Harness harness;
    auto scene = createGameScene("ShapePuzzleGame");
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<ShapePuzzleGame*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
