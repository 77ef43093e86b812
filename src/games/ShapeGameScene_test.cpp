/*
 * Plays the shape-tapping game on a simulated 1280 x 720 screen and checks its layout, its rounds,
 * its answers to right and wrong taps and its end. Cases that play a round call start(), which
 * registers the pictures and a recording host, seeds the random numbers, runs the scene past its
 * build delay and has readRound() pick the nodes out of the tree by tag, z order and type. They
 * then touch the screen, advance the clock and look at the nodes, the sounds played and the host's
 * calls. The fixture's pointers are null until start() has run.
 */
#include "games/ShapeGameScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/AdmobHelper.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "shell/GameRegistry.h"
#include "testing/MenuTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;

// Variants by model, with model m at index m - 1. No model has more than 8, so nine shapes of
// different codes can't all be of one model; the cases that take shapesOf(false).front() rely on
// this.
constexpr int kVariants[] = {7, 8, 6, 8, 7, 6, 5};

// Shapes twice as wide as high, so that their width is fitted to the cell; a
// box of 50 x 25, drawn at 7.68 on a 1280 x 720 screen; a rabbit skeleton
// with its three animations.
void registerPictures() {
    // Static, so the picture data is made once although the many-seeds case calls this function
    // 120 times.
    static const std::string shapePng = engine::testing::solidPng(80, 40);
    static const std::string modelPng = engine::testing::solidPng(30, 30);
    auto& files = engine::FileUtils::instance();
    // Models and variants are numbered from 1 in the file names, hence the m - 1 in the table
    // lookup.
    for (int m = 1; m <= 7; ++m) {
        for (int v = 1; v <= kVariants[m - 1]; ++v) {
            files.addMemoryFile(
                "res/shape/shape" + std::to_string(m) + "_" + std::to_string(v) + ".png", shapePng);
        }
        files.addMemoryFile("res/shape/model" + std::to_string(m) + ".png", modelPng);
    }
    // At scale 7.68 this picture covers 384 x 192 on the screen, the numbers behind the expected
    // places of the box, the rabbit and the burst.
    static const std::string boxPng = engine::testing::solidPng(50, 25);
    files.addMemoryFile("res/shape/box.png", boxPng);
    files.addMemoryFile("res/shape/box1.png", boxPng);
    files.addMemoryFile("res/btn_home.png", engine::testing::solidPng(80, 100));
    files.addMemoryFile("res/btn_soundon.png", engine::testing::solidPng(100, 80));
    files.addMemoryFile("res/menu/btn_voice_on.png", engine::testing::solidPng(60, 60));
    // The height of 250 goes into the rabbit's expected scale. The lengths of Win (0.5 s) and Lose
    // (0.75 s) decide how long the cases wait before they expect Pause again.
    files.addMemoryFile("res/menu/ConTho.json",
                        R"({"skeleton": {"x": -50, "y": 0, "width": 100, "height": 250},)"
                        R"("animations": {"Pause": {"duration": 1}, "Win": {"duration": 0.5},)"
                        R"("Lose": {"duration": 0.75}}})");
    files.addMemoryFile("res/menu/ConTho.atlas", "ConTho.png\nsize: 8, 8\nbody\n  xy: 0, 0\n");
}

// The code a shape's picture shows: model times ten plus variant.
int codeOf(const engine::Node* node) {
    // A null node or one that is no sprite gives -1, as does a sprite with some other picture.
    // Since -1 / 10 is 0, such a node matches no model from 1 to 7.
    auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (sprite == nullptr)
        return -1;
    const std::string& name = sprite->getPictureName();
    const std::string stem = "res/shape/shape";
    if (name.rfind(stem, 0) != 0)
        return -1;
    // The search starts behind the stem and finds the bar between model and variant. For
    // "res/shape/shape3_5.png" the parts are "3" and "5.png"; stoi stops at the dot, so the code
    // is 3 * 10 + 5 = 35.
    const size_t bar = name.find('_', stem.size());
    return std::stoi(name.substr(stem.size(), bar - stem.size())) * 10 +
           std::stoi(name.substr(bar + 1));
}

// Counts exact matches among the effects played so far, so the number grows through a case and a
// later check includes the earlier taps.
int countEffects(const std::string& path) {
    auto played = engine::AudioEngine::instance().effectsPlayed();
    return static_cast<int>(std::count(played.begin(), played.end(), path));
}

// A started game on a 1280 x 720 screen with its round built.
class Shapes : public ::testing::Test {
  protected:
    // The host and the pictures are registered and the seed is set before the scene is made, so
    // that the scene meets all three from its first moment. The 0.6 seconds let the delayed round
    // build finish; before that there is no shape for readRound() to find.
    void start(uint32_t seed) {
        host = harness.registerHost(HostActivityClassName, testing::kHostMethods);
        registerPictures();
        harness.setRandomSeed(seed);
        harness.runScene(ShapeGameScene::createScene());
        harness.advanceSeconds(0.6);
        readRound();
    }

    // Fills the fixture's members instead of returning a value, because the fatal ASSERT macros
    // only work in a function returning void.
    void readRound() {
        shapes.clear();
        // The first shape carries tag 100, and its parent is the node that holds all nine. The
        // shape in slot i has tag 100 + i, so an index into shapes is also a slot number of
        // roundLayout().
        engine::Node* first = harness.find([](const engine::Node& n) { return n.getTag() == 100; });
        ASSERT_NE(first, nullptr);
        gameNode = first->getParent();
        for (int i = 0; i < ShapeGameScene::kShapeCount; ++i)
            shapes.push_back(gameNode->getChildByTag(100 + i));
        // Tag 10 is narrowed down by the parent's z order of 100: the model picture hangs in the
        // front of the box, which is how the cases later reach the box through model->getParent().
        model = harness.find([](const engine::Node& n) {
            return n.getTag() == 10 && n.getParent() && n.getParent()->getLocalZOrder() == 100;
        });
        ASSERT_NE(model, nullptr);
        const std::string& name = static_cast<engine::Sprite*>(model)->getPictureName();
        // One character is enough for the model number, as there are seven models. A tenth would
        // need real parsing here.
        currentModel = name[std::string("res/shape/model").size()] - '0';
        rabbit = static_cast<engine::SkeletonNode*>(harness.find(
            [](const engine::Node& n) { return dynamic_cast<const engine::SkeletonNode*>(&n); }));
        ASSERT_NE(rabbit, nullptr);
    }

    // Compares two truth values, so true picks the shapes of the round's model and false picks the
    // rest, both in slot order.
    std::vector<engine::Node*> shapesOf(bool ofTheModel) const {
        std::vector<engine::Node*> found;
        for (engine::Node* s : shapes) {
            if ((codeOf(s) / 10 == currentModel) == ofTheModel)
                found.push_back(s);
        }
        return found;
    }

    // Adds one for each recorded call of that name. It reads the host that start() registers, so
    // it can't be used in a case that skips start().
    int interstitialsShown() const {
        int n = 0;
        for (const auto& call : host->calls())
            n += call.method == "showInterstitial";
        return n;
    }

    const float base = 2;  // 160 / 80: the cell over a shape's width
    engine::testing::Harness harness{{1280, 720}};
    std::shared_ptr<engine::RecordingHost> host;
    engine::Node* gameNode = nullptr;
    // Plain pointers that keep nothing alive; the nodes belong to the running scene.
    std::vector<engine::Node*> shapes;
    engine::Node* model = nullptr;
    engine::SkeletonNode* rabbit = nullptr;
    int currentModel = 0;
};

// The gaps come out equal in each direction. At 1280 x 720 four cells of 160 leave 640, or five
// gaps of 128, and three rows leave 240, or four gaps of 60. The first top shape is thus centred
// at 128 + 80 = 208, and the bottom row at 60 + 80 = 140.
TEST(ShapeLayout, RowsOfTwoThreeAndFourWithEqualGaps) {
    struct Case {
        const char* name;
        engine::Size screen;
        float cell;
        Vec2 slot0, slot2, slot5, slot8;
    };
    // The cell is the smaller of a height and a width limit: 720 / 4.5 = 160 in the first case,
    // 1000 / 5.5 = 181.818 in the second. Slots 0, 2 and 5 begin the bottom, middle and top rows,
    // and slot 8 ends the top one.
    const Case cases[] = {
        {"height-bound", {1280, 720}, 160, {784, 140}, {496, 360}, {208, 580}, {1072, 580}},
        {"width-bound",
         {1000, 900},
         181.81818f,
         {618.18182f, 179.54545f},
         {381.81818f, 450},
         {145.45455f, 720.45455f},
         {854.54545f, 720.45455f}},
    };
    for (const Case& c : cases) {
        auto layout = ShapeGameScene::roundLayout(c.screen);
        EXPECT_NEAR(layout.cell, c.cell, 1e-3) << c.name;
        for (auto [at, expected] :
             {std::pair{layout.slots[0], c.slot0}, std::pair{layout.slots[2], c.slot2},
              std::pair{layout.slots[5], c.slot5}, std::pair{layout.slots[8], c.slot8}}) {
            EXPECT_NEAR(at.x, expected.x, 1e-3) << c.name;
            EXPECT_NEAR(at.y, expected.y, 1e-3) << c.name;
        }
    }
}

// The expected numbers are for 1280 x 720 with the picture sizes of registerPictures(); changing
// either one changes them.
TEST_F(Shapes, SetsUpItsButtonsInAColumnAndTheRabbitBesideTheBox) {
    start(1);
    // The home button as the frame's: 57.6 x 72, at 0.6 of that from the corner.
    auto* home = testing::buttonShowing(harness, "res/btn_home.png");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->isScale9Enabled());
    EXPECT_NEAR(home->getPositionX(), 34.56f, 1e-3);
    EXPECT_NEAR(home->getPositionY(), 676.8f, 1e-3);
    auto* music = testing::buttonShowing(harness, "res/btn_soundon.png");
    ASSERT_NE(music, nullptr);
    EXPECT_NEAR(music->getPositionX(), 34.56f, 1e-3);
    EXPECT_NEAR(music->getPositionY(), 676.8f - 1.1f * 57.6f, 1e-3);
    EXPECT_EQ(music->getLocalZOrder(), 100);
    auto* voice = testing::buttonShowing(harness, "res/menu/btn_voice_on.png");
    ASSERT_NE(voice, nullptr);
    EXPECT_NEAR(voice->getPositionX(), 34.56f, 1e-3);
    EXPECT_NEAR(voice->getPositionY(), 676.8f - 2.1f * 72, 1e-3);
    EXPECT_EQ(voice->getLocalZOrder(), 100);

    EXPECT_EQ(gameNode->getLocalZOrder(), 1);
    EXPECT_EQ(rabbit->getLocalZOrder(), 111);
    // The rabbit fills 0.6 of the screen's height: 432 / 250 = 1.728. The box reaches from 256 to
    // 640, and half of 256 gives the 128 expected below.
    EXPECT_FLOAT_EQ(rabbit->getScale(), 0.6f * 720 / 250);
    // Midway between the left edge and the 384-wide box centred at 448.
    EXPECT_NEAR(rabbit->getPositionX(), 128, 1e-3);
    EXPECT_EQ(rabbit->getPositionY(), 20);
    EXPECT_EQ(rabbit->getCurrentAnimationName(0), "Pause");
    // There is no written instruction in this game, so no label may turn up anywhere in the tree.
    EXPECT_EQ(harness.find([](const engine::Node& n) {
        return dynamic_cast<const engine::Label*>(&n) != nullptr;
    }),
              nullptr);

    auto* front = model->getParent();
    EXPECT_NEAR(front->getPositionX(), 448, 1e-3);
    EXPECT_NEAR(front->getPositionY(), 105.6f, 1e-3);
    EXPECT_FLOAT_EQ(front->getScale(), 7.68f);
    // Measured in the unscaled 50 x 25 picture of the box, because the model is its child: the
    // middle across, and 10.5 / 25 = 0.42 of the way up.
    EXPECT_EQ(model->getPosition(), Vec2(25, 10.5f));
}

// Doesn't use start(), whose 0.6 seconds would already be past the moment under test. The first
// look is at 0.15 seconds and the second at 3.15, where the introduction must be the only effect
// so far.
TEST_F(Shapes, SpeaksItsIntroductionAfterAFifthOfASecond) {
    registerPictures();
    harness.runScene(ShapeGameScene::createScene());
    harness.advanceSeconds(0.15);
    EXPECT_EQ(countEffects("res/snd/shape.mp3"), 0);
    harness.advanceSeconds(3);
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
              std::vector<std::string>{"res/snd/shape.mp3"});
}

// Checks what holds for every round whatever the random numbers: nine different codes, variants
// that exist, at least three shapes of the model, and each shape in its slot. Every seed gets a
// harness of its own, so no round sees leftovers of the one before.
TEST_F(Shapes, RoundsKeepTheirRulesOverManySeeds) {
    const auto layout = ShapeGameScene::roundLayout({1280, 720});
    std::set<int> models;
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        SCOPED_TRACE(seed);
        engine::testing::Harness seeded({1280, 720});
        registerPictures();
        seeded.setRandomSeed(seed);
        seeded.runScene(ShapeGameScene::createScene());
        seeded.advanceSeconds(0.6);
        engine::Node* first = seeded.find([](const engine::Node& n) { return n.getTag() == 100; });
        ASSERT_NE(first, nullptr);
        engine::Node* node = first->getParent();
        engine::Node* modelPicture = seeded.find([](const engine::Node& n) {
            return n.getTag() == 10 && n.getParent() && n.getParent()->getLocalZOrder() == 100;
        });
        ASSERT_NE(modelPicture, nullptr);
        // Index 15 is the character right after "res/shape/model", the digit of the model.
        const int m = static_cast<engine::Sprite*>(modelPicture)->getPictureName()[15] - '0';
        ASSERT_TRUE(m >= 1 && m <= 7);
        models.insert(m);

        std::set<int> codes;
        int ofTheModel = 0;
        for (int i = 0; i < 9; ++i) {
            engine::Node* shape = node->getChildByTag(100 + i);
            ASSERT_NE(shape, nullptr) << i;
            const int code = codeOf(shape);
            // Fatal on purpose: below, code / 10 - 1 indexes kVariants, and a code of -1 would
            // read outside the table.
            ASSERT_GE(code, 11) << i;
            EXPECT_GE(code % 10, 1);
            EXPECT_LE(code % 10, kVariants[code / 10 - 1]) << code;
            codes.insert(code);
            ofTheModel += code / 10 == m;
            EXPECT_EQ(shape->getPosition(), layout.slots[i]) << i;
            EXPECT_FLOAT_EQ(shape->getScale(), 2) << i;
            EXPECT_EQ(shape->getLocalZOrder(), 10);
        }
        EXPECT_EQ(codes.size(), 9u) << "no code twice";
        EXPECT_GE(ofTheModel, 3);
    }
    // All seven models have to come up within the 120 seeds. The seeds are fixed, so this result
    // doesn't vary from run to run.
    EXPECT_EQ(models.size(), 7u);
}

// Follows one right tap in time: the highlight on press, the sounds and the cheering at release,
// the arrival in the box about a second later, and the rabbit at rest after that.
TEST_F(Shapes, AShapeOfTheModelJumpsIntoTheBox) {
    start(3);
    engine::Node* shape = shapesOf(true).front();
    harness.press(shape->getPosition());
    EXPECT_FLOAT_EQ(shape->getScale(), base * 1.2f);
    harness.release(shape->getPosition());
    EXPECT_EQ(shape->getLocalZOrder(), 20);
    EXPECT_EQ(shape->getTag() >= 100 && shape->getTag() <= 108, true);
    EXPECT_EQ(rabbit->getCurrentAnimationName(0), "Win");
    // Order matters here: the spoken cheer comes first and the chime last. Which of the three
    // cheers is heard is left open.
    auto played = engine::AudioEngine::instance().effectsPlayed();
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played.back(), "res/snd/fishing/right.mp3");
    const std::string cheer = played[played.size() - 2];
    EXPECT_TRUE(cheer == "res/snd/right_0.mp3" || cheer == "res/snd/right_1.mp3" ||
                cheer == "res/snd/right_2.mp3")
        << cheer;
    // The touch sparkle where the finger lifted.
    auto* touchSparkle = harness.find([&](const engine::Node& n) {
        return dynamic_cast<const engine::ParticleSystem*>(&n) && n.getParent() == gameNode;
    });
    ASSERT_NE(touchSparkle, nullptr);
    EXPECT_EQ(touchSparkle->getLocalZOrder(), 100);

    harness.advanceSeconds(1.05);
    engine::Node* front = model->getParent();
    EXPECT_EQ(shape->getPosition(), front->getPosition());
    // The shrink starts from the highlighted scale, not the resting one: 2 * 1.2 * 0.4 = 0.96.
    EXPECT_FLOAT_EQ(shape->getScale(), 0.4f * base * 1.2f);
    EXPECT_EQ(countEffects("res/snd/magic.mp3"), 1);
    auto* burst = harness.find([&](const engine::Node& n) {
        return dynamic_cast<const engine::ParticleSystem*>(&n) && n.getLocalZOrder() == 119;
    });
    ASSERT_NE(burst, nullptr);
    // The burst stands 0.4 of the box's drawn height above its centre: 105.6 + 76.8 = 182.4.
    EXPECT_NEAR(burst->getPositionY(), 105.6f + 0.4f * 192, 1e-3);
    harness.advanceSeconds(0.5);
    EXPECT_EQ(rabbit->getCurrentAnimationName(0), "Pause");
}

// Covers both ways to be wrong: a shape of another model, and a shape of the right model that is
// already in the box.
TEST_F(Shapes, AShapeOfAnotherModelOrOneInTheBoxMakesTheRabbitSad) {
    start(4);
    engine::Node* other = shapesOf(false).front();
    harness.tap(other->getPosition());
    EXPECT_FLOAT_EQ(other->getScale(), base);
    EXPECT_EQ(other->getLocalZOrder(), 10);
    EXPECT_EQ(rabbit->getCurrentAnimationName(0), "Lose");
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1);
    // Just longer than the 0.75 seconds of the Lose animation.
    harness.advanceSeconds(0.8);
    EXPECT_EQ(rabbit->getCurrentAnimationName(0), "Pause");

    engine::Node* collected = shapesOf(true).front();
    harness.tap(collected->getPosition());
    // The jump must be over before the scale is read, or the comparison at the end would catch the
    // shape still shrinking.
    harness.advanceSeconds(1.1);
    const float inBox = collected->getScale();
    harness.tap(collected->getPosition());
    // The second wrong sound, with the chime still at one, shows that the collected shape didn't
    // count again.
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 2);
    EXPECT_EQ(countEffects("res/snd/fishing/right.mp3"), 1);
    EXPECT_EQ(rabbit->getCurrentAnimationName(0), "Lose");
    EXPECT_FLOAT_EQ(collected->getScale(), inBox);
}

TEST_F(Shapes, TheHighlightFollowsTheFingerAndEmptyGroundJudgesNothing) {
    start(5);
    // Slots 5 and 6 are neighbours in the top row, at x 208 and 496. Their models don't matter, as
    // the finger is never lifted over either.
    engine::Node* a = shapes[5];
    engine::Node* b = shapes[6];
    harness.press(a->getPosition());
    EXPECT_FLOAT_EQ(a->getScale(), base * 1.2f);
    harness.move(b->getPosition());
    EXPECT_FLOAT_EQ(a->getScale(), base);
    EXPECT_FLOAT_EQ(b->getScale(), base * 1.2f);
    // Between the top row and the middle row there is nothing.
    const Vec2 ground{b->getPositionX(), 470};
    harness.move(ground);
    EXPECT_FLOAT_EQ(b->getScale(), base);
    harness.release(ground);
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 0);
    EXPECT_EQ(countEffects("res/snd/fishing/right.mp3"), 0);
    EXPECT_EQ(rabbit->getCurrentAnimationName(0), "Pause");
    // The sparkle marks where the finger lifted, even when there was no shape to judge.
    auto* sparkle = harness.find([&](const engine::Node& n) {
        return dynamic_cast<const engine::ParticleSystem*>(&n) && n.getParent() == gameNode;
    });
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getPosition(), ground);
}

// The last wanted shape is held back to show that the end depends on it: three seconds of waiting
// after the others bring no interstitial.
TEST_F(Shapes, CollectingEveryShapeOfTheModelEndsTheGame) {
    start(6);
    std::vector<engine::Node*> wanted = shapesOf(true);
    // Written as i + 1 < size so that an empty list would not wrap the unsigned size around.
    for (size_t i = 0; i + 1 < wanted.size(); ++i)
        harness.tap(wanted[i]->getPosition());
    harness.advanceSeconds(3);
    EXPECT_EQ(interstitialsShown(), 0);
    harness.tap(wanted.back()->getPosition());
    // The two looks, at 0.75 and 0.85 seconds after the last tap, close in on the moment the
    // interstitial is due.
    harness.advanceSeconds(0.75);
    EXPECT_EQ(interstitialsShown(), 0);
    harness.advanceSeconds(0.1);
    EXPECT_EQ(interstitialsShown(), 1);
    harness.advanceSeconds(2.8);
    EXPECT_NE(harness.find([](const engine::Node& n) {
        return dynamic_cast<const engine::ColorLayer*>(&n) && n.getLocalZOrder() == 1000;
    }),
              nullptr);
    EXPECT_EQ(countEffects("res/snd/win.wav"), 1);
    // Taps behind the dialog are still judged, and only ever wrong.
    harness.tap(shapesOf(false).front()->getPosition());
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1);
    // A further wait, after one more tap, to show that the end of the game isn't run a second
    // time.
    harness.advanceSeconds(4);
    EXPECT_EQ(interstitialsShown(), 1);
}

// Ties the name used by the registry to this class. No time is run, so only the layer's type is
// checked, not a round.
TEST(ShapeGameScene, TheRegistryOpensIt) {
    engine::testing::Harness harness;
    auto scene = createGameScene("ShapeGameScene");
    ASSERT_NE(scene, nullptr);
    ASSERT_FALSE(scene->getChildren().empty());
    EXPECT_NE(dynamic_cast<ShapeGameScene*>(scene->getChildren().front().get()), nullptr);
}

}  // namespace
}  // namespace tandorel
