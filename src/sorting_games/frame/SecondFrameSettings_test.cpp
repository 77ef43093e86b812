/*
 * Tests the shared settings through a tiny game with one piece and one target, run in a harness
 * whose safe area is smaller than the screen. A test's choices travel through the global options:
 * they are set first, then createScene builds the layer, whose constructor reads them in
 * settings() and hands the result to the frame. From there the tests press, drag and advance time,
 * and read the outcome from the node tree, the frame and the audio log.
 */
#include "sorting_games/frame/SecondFrameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "app/SceneFactory.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "games/frame/GameFrame.h"
#include "shell/StartMenuScene.h"
#include "testing/GameTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;
using testing::countEffects;
using testing::now;

constexpr std::array<std::string_view, 2> kTexts{"Kéo hình vào khung.", "Drag the picture."};

// The defaults give the plain game with its buttons in a row, so a test names just the fields it
// changes, as in start({.gradient = true}).
struct Options {
    SecondFrameVersion version = SecondFrameVersion::ButtonsInARow;
    bool gradient = false;
    bool firstRoundStartOnly = false;
};
// The scene's options: set before the scene is created.
Options options;

// The smallest game of the second series: one piece (a 100 x 100
// placeholder) and its target; a right drop moves the piece onto the target
// as the sorting games do. Its second round keeps the first one's nodes when
// the start is the first round's only.
class SecondSeriesGame : public engine::Layer {
  public:
    // With 100 x 100 pictures the piece covers x 350 to 450 and the target 850 to 950, so a piece
    // at rest is never already on its target.
    static constexpr Vec2 kPiece{400, 300};
    static constexpr Vec2 kTarget{900, 300};
    static constexpr int kPieceZ = 12;

    static engine::RefPtr<engine::Scene> createScene() {
        return sceneWithLayer<SecondSeriesGame>();
    }

    // settings() runs before frame exists. It may store this in its lambdas for later calls, but
    // must not use frame itself.
    SecondSeriesGame() : frame(*this, settings()) {}

    bool init() override {
        if (!Layer::init())
            return false;
        frame.buildFrame();
        createNewGame();
        frame.attachListeners();
        return true;
    }

    void createNewGame() {
        frame.beginRound();
        // A later round can find the first one's nodes still in place. Adding them again would
        // give two nodes the tag 251, and a lookup by tag could no longer tell them apart.
        if (frame.getGameNode().getChildByTag(251) == nullptr) {
            auto piece = engine::Sprite::create("piece.png");
            piece->setPosition(kPiece);
            frame.getGameNode().addChild(piece, kPieceZ, 251);
            auto target = engine::Sprite::create("target.png");
            target->setPosition(kTarget);
            frame.getGameNode().addChild(target, 5, 101);
        }
        frame.finishRound();
    }

    GameFrame frame;
    Vec2 pickedUpAt;

  private:
    FrameSettings settings() {
        FrameSettings s = secondFrameSettings(options.version);
        s.gameName = "HouseGameScene";
        s.createScene = &SecondSeriesGame::createScene;
        s.roundVoice = "res/snd/SecondSeriesGame.mp3";
        s.instructionTexts = kTexts;
        if (options.gradient)
            s.background.gradient = kMeadowGradient;
        s.firstRoundStartOnly = options.firstRoundStartOnly;
        // The lambdas reach frame through this, which holds because frame is a member of the same
        // layer. targetOf ignores the piece's number, as there is a single target.
        s.drag = {
            .pieceCount = [] { return 1; },
            .targetOf = [this](int) { return frame.target(0); },
            .isRightDrop =
                [](const engine::Node& piece, const engine::Node& target) {
                    // The piece's position has to lie inside the target's box; boxes that merely
                    // overlap do not count as a right drop.
                    return target.getBoundingBox().containsPoint(piece.getPosition());
                },
            .rightAction =
                [this](int, engine::Node& piece, engine::Node& target) {
                    pickedUpAt = frame.getPickUpPosition();
                    // The sparkle needs the piece's position in the game node's space, so it is
                    // shown before the piece changes its parent.
                    frame.showRightSparkle(piece.getPosition());
                    // Removing the piece may drop the last reference to it; keep holds it alive
                    // until the target has taken it over.
                    engine::RefPtr<engine::Node> keep(&piece);
                    piece.removeFromParent(true);
                    target.addChild(keep, 35);
                    frame.playRightSoundSoon();
                },
        };
        return s;
    }
};

// Gives null when there is no scene, the scene is empty or its first child is another layer, as
// after a change to the start menu.
SecondSeriesGame* gameOf(const engine::testing::Harness& harness) {
    auto* scene = harness.scene();
    return scene && !scene->getChildren().empty()
               ? dynamic_cast<SecondSeriesGame*>(scene->getChildren().front().get())
               : nullptr;
}

// Finds a button by the picture of its normal state, so the name must be the one it shows at that
// moment.
engine::Button* buttonShowing(const engine::testing::Harness& harness, const std::string& picture) {
    return static_cast<engine::Button*>(harness.find([&](const engine::Node& n) {
        auto* b = dynamic_cast<const engine::Button*>(&n);
        return b && b->getNormalPicture()->getPictureName() == picture;
    }));
}

// Spans x 40 to 1240 and y 20 to 700. Its edges differ from the screen's, so a place reckoned from
// the screen by mistake does not pass.
const engine::Rect kSafeArea{40, 20, 1200, 680};

class SecondFrame : public ::testing::Test {
  protected:
    void start(Options chosen = {}) {
        // Both the options and the home picture must be in place before createScene, which reads
        // them while it builds the layer.
        options = chosen;
        // A home picture twice as wide as high, so the home button's box
        // differs from the 100 x 100 placeholders of the other buttons.
        engine::FileUtils::instance().addMemoryFile("res/btn_home.png",
                                                    engine::testing::solidPng(200, 100));
        harness.runScene(SecondSeriesGame::createScene());
    }
    // Needs the game to be the running scene's first layer, since gameOf's result is used without
    // a check.
    engine::Node* piece() const { return gameOf(harness)->frame.piece(0); }

    engine::testing::Harness harness{{1280, 720}, kSafeArea};
};

// Home: 0.1 H / 100 = 0.72, so its box is 144 x 72; the row lies at
// 20 + 680 - 0.6 x 72; the safe area's right edge is 1240.
constexpr float kRowY = 700 - 0.6f * 72;

TEST(SecondFrameButtons, MusicAndVoiceButtonsArePlacedByTheHomeButtonsBoxAndTheVoiceIsMadeFirst) {
    struct Row {
        const char* name;
        SecondFrameVersion version;
        Vec2 voice;
    };
    // Music stands at x = 1240 - 86.4 = 1153.6. In a row the voice button is one home width
    // further left, at 1240 - 230.4 = 1009.6; in a column it keeps the music button's x and lies
    // one home height, 72, lower.
    for (const Row& row : {
             Row{"in a row", SecondFrameVersion::ButtonsInARow, {1240 - 1.6f * 144, kRowY}},
             Row{"in a column",
                 SecondFrameVersion::ButtonsInAColumn,
                 {1240 - 0.6f * 144, kRowY - 72}},
         }) {
        // Every row needs a fresh screen with its own version, so this test sets up by hand what
        // the fixture's start does for the others.
        engine::testing::Harness screen{{1280, 720}, kSafeArea};
        options = {.version = row.version};
        engine::FileUtils::instance().addMemoryFile("res/btn_home.png",
                                                    engine::testing::solidPng(200, 100));
        screen.runScene(SecondSeriesGame::createScene());
        auto* home = buttonShowing(screen, "res/btn_home.png");
        auto* music = buttonShowing(screen, "res/btn_soundon.png");
        auto* voice = buttonShowing(screen, "res/menu/btn_voice_on.png");
        ASSERT_TRUE(home && music && voice) << row.name;
        EXPECT_EQ(home->getPosition(), Vec2(40 + 0.6f * 144, kRowY)) << row.name;
        EXPECT_EQ(music->getPosition(), Vec2(1240 - 0.6f * 144, kRowY)) << row.name;
        EXPECT_EQ(voice->getPosition(), row.voice) << row.name;
        const auto& children = gameOf(screen)->getChildren();
        auto at = [&](const engine::Node* n) {
            return std::find_if(children.begin(), children.end(),
                                [n](const auto& c) { return c.get() == n; });
        };
        // Both buttons are children of the layer, so an earlier place in its child list stands for
        // being made first.
        EXPECT_LT(at(voice), at(music)) << row.name;
    }
}

TEST_F(SecondFrame, TheInstructionLineStandsNearTheTopOfTheSafeAreaInTheFirstSentence) {
    start();
    engine::Label* label = testing::instruction(harness);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Kéo hình vào khung.");
    EXPECT_EQ(label->getFontFile(), "res/fonts/aachenb.ttf");
    // The place comes to (640, 662.6), measured from the safe area's corner and not the screen's.
    EXPECT_EQ(label->getPosition(), Vec2(40 + 0.5f * 1200, 20 + 0.945f * 680));
    engine::Size text = label->getContentSize();
    // The text may take 0.7 x 1200 = 840 in width and 0.08 x 680 = 54.4 in height; the smaller of
    // the two scales keeps it within both.
    EXPECT_FLOAT_EQ(label->getScale(),
                    std::min(0.7f * 1200 / text.width, 0.08f * 680 / text.height));
}

TEST_F(SecondFrame, TheMeadowGameLiesOnAFullScreenGradientInsteadOfThePicture) {
    start({.gradient = true});
    auto* gradient = static_cast<engine::GradientLayer*>(harness.find([](const engine::Node& n) {
        return dynamic_cast<const engine::GradientLayer*>(&n) != nullptr;
    }));
    ASSERT_NE(gradient, nullptr);
    EXPECT_EQ(gradient->getLocalZOrder(), 0);
    EXPECT_EQ(gradient->getPosition(), Vec2(0, 0));
    // The gradient covers the whole 1280 x 720 screen, beyond the safe area.
    EXPECT_EQ(gradient->getContentSize(), engine::Size(1280, 720));
    EXPECT_EQ(gradient->getStartColor(), (engine::Color4{180, 255, 180, 255}));
    EXPECT_EQ(gradient->getEndColor(), (engine::Color4{230, 255, 230, 255}));
    EXPECT_EQ(gameOf(harness)->getChildByTag(GameFrame::kBackgroundTag), nullptr);
}

TEST_F(SecondFrame, APickedPieceRisesByFiftyAndAWrongDropLowersItBackWithTheOnlyWrongSound) {
    start();
    // Lets the start delay of 1.0 second pass, so that the piece can be picked up.
    harness.advanceSeconds(1.0);
    harness.press(SecondSeriesGame::kPiece);
    EXPECT_EQ(piece()->getLocalZOrder(), SecondSeriesGame::kPieceZ + 50);
    // (600, 600) is outside the target's box, which runs from 850 to 950 and 250 to 350, so the
    // drop is wrong and the z goes from 12 to 62 and back to 12.
    harness.move({600, 600});
    harness.release({600, 600});
    EXPECT_EQ(piece()->getLocalZOrder(), SecondSeriesGame::kPieceZ);
    EXPECT_EQ(piece()->getPosition(), SecondSeriesGame::kPiece);
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1);
}

TEST_F(SecondFrame, ARightDropKnowsWhereThePieceWasPickedUpAndSoundsRightEvenWhenMoved) {
    start();
    harness.advanceSeconds(1.0);
    // The press is 10 off the piece's centre both ways. pickedUpAt must still equal kPiece, which
    // shows that the piece's place is stored and not the finger's.
    harness.drag({390, 310}, {880, 290});
    // The drag leaves the clock one frame past the drop, so that frame is taken off again.
    double drop = now() - harness.frameInterval();
    EXPECT_EQ(gameOf(harness)->pickedUpAt, SecondSeriesGame::kPiece);
    harness.advanceSeconds(0.2);
    std::string right = testing::firstEffectStartingWith("res/snd/right_");
    // Which of the three right sounds plays is left open, and the name found here is used to look
    // up its time.
    EXPECT_TRUE(right == "res/snd/right_0.mp3" || right == "res/snd/right_1.mp3" ||
                right == "res/snd/right_2.mp3")
        << right;
    EXPECT_NEAR(testing::timeOfLastEffect(right), drop + GameFrame::kRightSoundDelay, 1e-9);
    EXPECT_EQ(countEffects("res/snd/magic.mp3"), 1);
}

// The log is in playing order, so comparing the two iterators compares the times of the events.
// Music started by the game before the tap would be found first and fail the test.
TEST_F(SecondFrame, HomeClicksBeforeTheStartMenuIsBuilt) {
    start();
    harness.tap(buttonShowing(harness, "res/btn_home.png"));
    const auto& log = engine::AudioEngine::instance().log();
    auto click = std::find_if(log.begin(), log.end(),
                              [](const auto& e) { return e.path == "res/snd/button.mp3"; });
    auto music = std::find_if(log.begin(), log.end(), [](const auto& e) {
        return e.kind == engine::AudioLogEntry::Kind::PlayMusic;
    });
    // Without these two checks a missing entry would be compared as the log's end, and a missing
    // music entry would pass.
    ASSERT_NE(click, log.end());
    ASSERT_NE(music, log.end());
    EXPECT_LT(click, music);
    harness.advanceSeconds(1);
    EXPECT_NE(dynamic_cast<StartMenuScene*>(harness.scene()->getChildren().front().get()), nullptr);
}

TEST_F(SecondFrame, ALaterRoundForgetsThePieceScaleAndStartsQuietlyWhenOnlyTheFirstSpeaks) {
    start({.firstRoundStartOnly = true});
    SecondSeriesGame* game = gameOf(harness);
    // Gives the scale a value the new round has to clear; a negative scale stands for an unset
    // one.
    game->frame.setItemScale(0.5f);
    game->frame.setFirstRound(false);
    game->createNewGame();
    EXPECT_LT(game->frame.getItemScale(), 0);
    // The voice was played once by the first round, so a count of 2 would mean that the second one
    // spoke too.
    EXPECT_EQ(countEffects("res/snd/SecondSeriesGame.mp3"), 1);
    // The first round's piece is still there, its instruction line too.
    EXPECT_NE(piece(), nullptr);
    EXPECT_FALSE(game->frame.isTouchable());
}

}  // namespace
}  // namespace tandorel
