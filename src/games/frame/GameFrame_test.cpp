/*
 * Plays two tiny games, one of dragged pieces and one of plain taps, inside a harness that feeds
 * them touches, keys, random numbers and time, and checks what the shared frame makes of them.
 * Each game adds its pieces under the tags its frame settings name, so the frame and the tests can
 * find them by tag. Results are read from the scene's nodes, from the log of the audio engine's
 * single instance and from the recorded host calls. A round has to be brought past its start delay
 * before a drag counts, and the end dialog exists only some time after the last right drop.
 */
#include "games/frame/GameFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "app/AdmobHelper.h"
#include "app/GameApp.h"
#include "app/SceneFactory.h"
#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "games/ColorPairGame.h"
#include "shell/GameRegistry.h"
#include "shell/StartMenuScene.h"

namespace tandorel {
namespace {

using engine::Vec2;

// Three of the twelve entries are written out; the other nine are value-initialised to empty
// views.
constexpr std::array<std::string_view, 12> kTexts{"", "", "Kéo hình vào ô."};

// The smallest drag game: two overlapping pieces (100 x 100 placeholders)
// that both belong on one target.
template <VoiceButtonPlace voicePlace = VoiceButtonPlace::UnderMusic>
class TwoPieceGame : public engine::Layer {
  public:
    // The pieces span x 350 to 450 and 400 to 500. A press at 360 therefore hits the first alone,
    // one at 470 or 490 the second alone, and one at 425 both.
    static constexpr Vec2 kFirstPiece{400, 300};
    static constexpr Vec2 kSecondPiece{450, 300};
    static constexpr Vec2 kTarget{900, 300};

    static engine::RefPtr<engine::Scene> createScene() { return sceneWithLayer<TwoPieceGame>(); }

    // The callbacks capture this while the frame member is still being built, so they may run only
    // after construction; targetOf, for one, calls back into frame.
    TwoPieceGame()
        : frame(*this,
                {
                    // Plays as a game of the registry, which the next game then
                    // leaves out.
                    .gameName = "ColorPatternGame",
                    .createScene = &TwoPieceGame::createScene,
                    .roundVoice = "res/snd/TwoPieceGame.mp3",
                    .instructionTexts = kTexts,
                    .gameNodeZ = 99,
                    .pieceTagBase = 151,
                    .targetTagBase = 101,
                    .startDelay = 1.0,
                    .pickZ = ZRule::set(90),
                    .returnZ = ZRule::set(10),
                    .placedTagOffset = 20,
                    .pieceCounts = {2, 2},
                    .voiceButton = voicePlace,
                    .drag = {
                        .pieceCount = [] { return 2; },
                        .targetOf = [this](int) { return frame.target(0); },
                        .isRightDrop =
                            [](const engine::Node& piece, const engine::Node& target) {
                                // The piece's own centre is judged, not the finger. A drag from
                                // 360 to 860 moves the first piece by 500, from 400 to 900, and
                                // that is inside the target although the finger ends 40 to the
                                // left.
                                return target.getBoundingBox().containsPoint(piece.getPosition());
                            },
                        .rightAction =
                            [this](int, engine::Node& piece, engine::Node&) {
                                // Handing over the piece's present position leaves it where it was
                                // let go instead of snapping it to the target's middle.
                                frame.countRightDrop(piece, piece.getPosition());
                            },
                    },
                }) {}

    // The frame and the round are set up first because the pieces need the game node; listeners
    // come last, when the pieces and the target are in place.
    bool init() override {
        if (!Layer::init())
            return false;
        frame.buildFrame();
        frame.beginRound();
        // Equal to pieceTagBase, so piece index 0 carries tag 151 and index 1 carries 152.
        int tag = 151;
        for (Vec2 at : {kFirstPiece, kSecondPiece}) {
            auto piece = engine::Sprite::create("piece.png");
            piece->setPosition(at);
            // Z 10 is also the returnZ of the settings, so a piece that goes back ends on the
            // level it began on.
            frame.getGameNode().addChild(piece, 10, tag++);
        }
        auto target = engine::Sprite::create("target.png");
        target->setPosition(kTarget);
        // Tag 101 is targetTagBase, which is how frame.target(0) finds this node; z 5 keeps it
        // beneath the pieces.
        frame.getGameNode().addChild(target, 5, 101);
        frame.finishRound(600);
        frame.attachListeners();
        return true;
    }

    GameFrame frame;
};
using DragGame = TwoPieceGame<>;

// Inside the 1280 x 720 screen this area runs from x 40 to 1240 and from y 20 to 700, the edges
// the button tests measure from.
const engine::Rect kSafeArea{40, 20, 1200, 680};

// The game layer is taken to be the scene's first child. A null or childless scene gives null, and
// the pointer is borrowed from the scene.
engine::Node* layerOf(engine::Scene* scene) {
    return scene && !scene->getChildren().empty() ? scene->getChildren().front().get() : nullptr;
}

// A cast of null stays null, so a missing scene or layer answers false rather than failing.
template <class T>
bool shows(const engine::testing::Harness& harness) {
    return dynamic_cast<T*>(layerOf(harness.scene())) != nullptr;
}

// Drop times taken from this clock are compared directly with the times in the audio log.
double now() {
    return engine::Director::instance().getTotalTime();
}

// The time of the first effect of this path, or -1.
double timeOfEffect(const std::string& path) {
    // The log is searched from its front, and the kind is checked as well as the path, so another
    // sort of entry with the same path is passed over.
    for (const auto& e : engine::AudioEngine::instance().log()) {
        if (e.kind == engine::AudioLogEntry::Kind::PlayEffect && e.path == path)
            return e.time;
    }
    return -1;
}

// Counts plays that were started, including those cut short: the voice test still finds one round
// voice after the switch has silenced it.
int countEffects(const std::string& path) {
    auto played = engine::AudioEngine::instance().effectsPlayed();
    return static_cast<int>(std::count(played.begin(), played.end(), path));
}

// GoogleTest builds a new fixture for each test, so harness, host and running scene start over
// every time.
class Frame : public ::testing::Test {
  protected:
    void SetUp() override {
        // Registered before the scene runs, so that ad calls are recorded from the start. The
        // signature "()V" means no arguments and no result.
        host = harness.registerHost(HostActivityClassName,
                                    {{"loadInterstitial", "()V"}, {"showInterstitial", "()V"}});
        harness.runScene(DragGame::createScene());
    }
    engine::Node* gameNode() const { return harness.findByTagPath({-1, -1}); }
    // Matches the picture as well as the tag, so another node that happens to share the number is
    // not taken for a piece. Answers null once the tag has changed: a placed first piece is found
    // under 151 + 20 = 171, no longer under 151.
    engine::Node* piece(int tag) const {
        return harness.find([tag](const engine::Node& n) {
            return n.getTag() == tag && dynamic_cast<const engine::Sprite*>(&n) &&
                   static_cast<const engine::Sprite&>(n).getPictureName() == "piece.png";
        });
    }
    // Matches the startDelay of 1.0 in the game's settings.
    void openGate() { harness.advanceSeconds(1.0); }
    // Each comparison adds 0 or 1, so other host calls, such as loading, leave the count alone.
    int interstitialsShown() const {
        int n = 0;
        for (const auto& call : host->calls())
            n += call.method == "showInterstitial";
        return n;
    }
    // Known by its class together with z 1000. Null means the end dialog has not opened yet.
    engine::Node* dimLayer() const {
        return harness.find([](const engine::Node& n) {
            return dynamic_cast<const engine::ColorLayer*>(&n) && n.getLocalZOrder() == 1000;
        });
    }
    // Compares the full name of the button's present normal picture and answers null when no
    // button shows it.
    engine::Node* dialogButton(const std::string& picture) const {
        return harness.find([&picture](const engine::Node& n) {
            auto* b = dynamic_cast<const engine::Button*>(&n);
            return b && b->getNormalPicture()->getPictureName() == picture;
        });
    }
    // Both pieces onto the target, one after the other; answers the time of the last drop.
    double winTheRound() {
        openGate();
        // The first drag carries its piece from 400 to 900, the second from 450 to 900. Both
        // centres land in the target, and the second drop completes the round.
        harness.drag({360, 300}, {860, 300});
        harness.drag({470, 300}, {920, 300});
        // A drag runs one more frame after letting go, so the drop itself lies one frame before
        // now.
        return now() - harness.frameInterval();
    }
    void reachTheDialog() {
        winTheRound();
        // The dialog comes 2.8 s after the last drop; the other 1.1 s let its three buttons grow
        // in one after another before a test taps them.
        harness.advanceSeconds(2.8 + 0.6 + 0.5);
    }

    // Screen size and safe area are fixed here; the expected scales and positions below are worked
    // out from these numbers.
    engine::testing::Harness harness{{1280, 720}, kSafeArea};
    std::shared_ptr<engine::RecordingHost> host;
};

// Checks that the gate is consulted when a touch begins, not at each later event. Had the release
// been judged as a drop, the log would hold more than the round voice.
TEST_F(Frame, ATouchBegunBeforeTheGateOpensIsIgnoredForItsWholeLife) {
    harness.advanceSeconds(0.5);
    harness.press(DragGame::kFirstPiece);
    harness.advanceSeconds(1.0);  // the gate opens while the finger is down
    harness.move(DragGame::kTarget);
    harness.release(DragGame::kTarget);
    EXPECT_EQ(piece(151)->getPosition(), DragGame::kFirstPiece);
    EXPECT_EQ(piece(151)->getLocalZOrder(), 10);
    EXPECT_TRUE(engine::AudioEngine::instance().effectsPlayed() ==
                std::vector<std::string>{"res/snd/TwoPieceGame.mp3"});
}

TEST_F(Frame, OverlappingPiecesAreBothRaisedAndTheHigherIndexIsDragged) {
    openGate();
    // 425 lies in both boxes, so both pieces go up to pickZ 90 although one of them follows the
    // finger.
    harness.press({425, 300});
    EXPECT_EQ(piece(151)->getLocalZOrder(), 90);
    EXPECT_EQ(piece(152)->getLocalZOrder(), 90);
    // The finger rises by 100 and so does piece 152. It keeps its distance from the finger instead
    // of jumping under it.
    harness.move({425, 400});
    EXPECT_EQ(piece(151)->getPosition(), DragGame::kFirstPiece);
    EXPECT_EQ(piece(152)->getPosition(), DragGame::kSecondPiece + Vec2(0, 100));
}

TEST_F(Frame, AWrongDropReturnsThePieceExactlyAtItsReturnZ) {
    openGate();
    // The fourth argument is the number of moves. In 37 of them the first piece travels 740 across
    // and 360 up to (1140, 660), well off the target.
    harness.drag({360, 290}, {1100, 650}, 37);
    EXPECT_EQ(timeOfEffect("res/snd/wrong_0.mp3"), now() - harness.frameInterval());
    // No time is added after the drag, so the piece must already be home within the one frame that
    // follows the drop. The tolerance leaves room for float rounding.
    engine::Node* p = piece(151);
    EXPECT_NEAR(p->getPositionX(), DragGame::kFirstPiece.x, 1e-3);
    EXPECT_NEAR(p->getPositionY(), DragGame::kFirstPiece.y, 1e-3);
    EXPECT_EQ(p->getLocalZOrder(), 10);
    EXPECT_EQ(p->getTag(), 151);
}

// A cancel arrives in place of a release. The first piece stands at 400 + 500 = 900 by then, so
// the drop counts as right and the tag becomes 171.
TEST_F(Frame, ACancelledDragIsJudgedAsADrop) {
    openGate();
    harness.press({360, 300});
    harness.move({860, 300});
    harness.cancel({860, 300});
    EXPECT_EQ(countEffects("res/snd/magic.mp3"), 1);
    EXPECT_NE(piece(171), nullptr);
}

TEST_F(Frame, ARightDropRaisesTheTagSparklesAndSoundsRightATenthLater) {
    openGate();
    harness.drag({360, 300}, {860, 300});
    // The sparkle sound must carry the time of the drop itself, while the spoken or rung reward
    // follows after kRightSoundDelay.
    double drop = now() - harness.frameInterval();
    EXPECT_EQ(piece(151), nullptr);
    ASSERT_NE(piece(171), nullptr);
    EXPECT_EQ(timeOfEffect("res/snd/magic.mp3"), drop);
    // Long enough for the delayed sound to be the last one played. It is one of three chosen at
    // random, so any of them passes.
    harness.advanceSeconds(0.2);
    auto played = engine::AudioEngine::instance().effectsPlayed();
    ASSERT_FALSE(played.empty());
    const std::string& right = played.back();
    EXPECT_TRUE(right == "res/snd/right_0.mp3" || right == "res/snd/right_1.mp3" ||
                right == "res/snd/right_2.mp3")
        << right;
    EXPECT_NEAR(timeOfEffect(right), drop + GameFrame::kRightSoundDelay, 1e-9);
    // One of the two pieces is still to be placed, so the ad of the round's end must not show yet.
    EXPECT_EQ(interstitialsShown(), 0);
}

TEST_F(Frame, ARightDropBurstsFlowersOverTheLayerInThePictureOfTheDrawsParity) {
    // Both pictures are put in place before a drop asks for them, so the burst's texture key can
    // tell which was chosen.
    engine::FileUtils::instance().addMemoryFile("res/effect/sign1.png",
                                                engine::testing::solidPng(8, 8));
    engine::FileUtils::instance().addMemoryFile("res/effect/sign3.png",
                                                engine::testing::solidPng(8, 8));
    openGate();
    struct Case {
        Vec2 press;
        Vec2 letGo;  // the piece's place when it is dropped on the target
        uint32_t parity;
        const char* texture;
    };
    // The offset between finger and piece gives the places: pressed at 360 the piece sits 40 to
    // the right, so the target's 900 becomes 940; pressed at 490 it sits 40 to the left and
    // becomes 860. The odd draw 7 picks sign3 and the even draw 4 picks sign1.
    for (const Case& c : {Case{{360, 300}, {940, 300}, 7, "sign3.png"},
                          Case{{490, 300}, {860, 300}, 4, "sign1.png"}}) {
        // Press, move and release are sent separately so that the random numbers can be queued
        // between the last move and the drop.
        harness.press(c.press);
        harness.move(DragGame::kTarget);
        // The sparkle's type is drawn first, then the picture (a burst's
        // particles draw too, so the numbers are queued just before the drop).
        harness.queueRandomNumbers({0, c.parity});
        harness.release(DragGame::kTarget);
        // Looked up before another frame runs, when the burst is the layer's last child.
        auto* burst = dynamic_cast<engine::ParticleSystem*>(
            layerOf(harness.scene())->getChildren().back().get());
        ASSERT_NE(burst, nullptr) << c.texture;
        EXPECT_EQ(burst->getLocalZOrder(), 119);
        EXPECT_EQ(burst->getPosition(), c.letGo);
        EXPECT_FLOAT_EQ(burst->getScale(), 720.0f / 800);
        EXPECT_FLOAT_EQ(burst->getDuration(), 0.1f);
        EXPECT_EQ(burst->getBlendMode(), engine::BlendMode::PremultipliedAlpha);
        EXPECT_EQ(burst->getStartColor(), (engine::Color4F{50, 50, 50, 250}));
        ASSERT_NE(burst->getTexture(), nullptr);
        EXPECT_NE(burst->getTexture()->getKey().find(c.texture), std::string::npos)
            << burst->getTexture()->getKey();
    }
    // Bursts stay on the layer when they have finished (the win's fireworks,
    // which remove themselves, are not counted).
    harness.advanceSeconds(2);
    int bursts = 0;
    for (const auto& child : layerOf(harness.scene())->getChildren()) {
        auto* particles = dynamic_cast<engine::ParticleSystem*>(child.get());
        bursts += particles != nullptr && !particles->isAutoRemoveOnFinish();
    }
    EXPECT_EQ(bursts, 2);
}

TEST_F(Frame, APlacedPieceIsNeverPickedAgain) {
    openGate();
    // Moves the second piece by 430 to x 880, inside the target. Its tag goes from 152 to 172,
    // outside the two piece tags 151 and 152, so the next press there finds nothing to pick.
    harness.drag({470, 300}, {900, 300});
    const Vec2 placed = DragGame::kSecondPiece + Vec2(430, 0);
    ASSERT_EQ(piece(172)->getPosition(), placed);
    harness.drag(placed, {100, 100});
    EXPECT_EQ(piece(172)->getPosition(), placed);
}

// A game may remove a piece while the finger still holds it. The later move and release must then
// cope without the node, and the drop is judged wrong once.
TEST_F(Frame, ThePieceTakenAwayDuringADragStillSoundsWrongAndNothingMoves) {
    openGate();
    harness.press({360, 300});
    harness.move({500, 300});
    piece(151)->removeFromParent();
    harness.move({600, 300});
    harness.release({600, 300});
    EXPECT_EQ(countEffects("res/snd/wrong_0.mp3"), 1);
}

TEST_F(Frame, TheLastDropEndsTheGameOnceOnItsTimetable) {
    double drop = winTheRound();
    EXPECT_EQ(interstitialsShown(), 1);
    EXPECT_EQ(host->calls().back().method, "showInterstitial");
    harness.advanceFrames(167);  // the dialog's frame is 2.8 s (168 frames) after the drop
    EXPECT_EQ(dimLayer(), nullptr);
    EXPECT_NEAR(timeOfEffect("res/snd/win.wav"), drop + GameFrame::kCelebrationDelay, 1e-9);
    harness.advanceFrames(1);
    ASSERT_NE(dimLayer(), nullptr);
    harness.advanceSeconds(5);
    EXPECT_EQ(countEffects("res/snd/win.wav"), 1);
    EXPECT_EQ(interstitialsShown(), 1);
    // Thirty fireworks, one every tenth of a second, the last at 3.2 s. Each
    // is an action the celebration starts, counting from the next frame: the
    // first, with no delay, comes one frame after the win sound.
    std::vector<double> fireworks;
    // Finding the prefix at position 0 is a starts-with test, so all the shine sounds count
    // whatever follows in their names.
    for (const auto& e : engine::AudioEngine::instance().log()) {
        if (e.path.rfind("res/effect/shine", 0) == 0)
            fireworks.push_back(e.time);
    }
    ASSERT_EQ(fireworks.size(), 30u);
    const double nextFrame = harness.frameInterval();
    EXPECT_NEAR(fireworks.front(), drop + 0.3 + nextFrame, 1e-6);
    // Thirty sounds have 29 gaps of 0.1 s between them: 0.3 + 2.9 = 3.2.
    EXPECT_NEAR(fireworks.back(), drop + 3.2, 1e-6);
}

TEST_F(Frame, TheEndDialogGrowsReplayThenMenuThenNextAtTheMenuPicturesScale) {
    winTheRound();
    harness.advanceSeconds(2.8);
    ASSERT_NE(dimLayer(), nullptr);
    auto* menu = dialogButton("res/menu/btn_menu.png");
    auto* replay = dialogButton("res/menu/btn_replay.png");
    auto* next = dialogButton("res/menu/btn_next.png");
    // 0.3 H over the 100-high placeholder.
    const float scale = 0.3f * 720 / 100;
    // The buttons start growing in turn. After 0.25 s replay has begun and menu has not; 0.3 s
    // later menu has begun and next has not.
    harness.advanceSeconds(0.25);
    EXPECT_GT(replay->getScale(), 0);
    EXPECT_EQ(menu->getScale(), 0);
    harness.advanceSeconds(0.3);
    EXPECT_GT(menu->getScale(), 0);
    EXPECT_EQ(next->getScale(), 0);
    harness.advanceSeconds(1.2);
    for (auto* b : {menu, replay, next})
        EXPECT_FLOAT_EQ(b->getScale(), scale);
    EXPECT_EQ(menu->getPosition(), Vec2(640, 360));
    // The scale is 2.16, so a button is 216 wide and its neighbours stand 324 from the middle, at
    // x 316 and 964.
    EXPECT_FLOAT_EQ(replay->getPositionX(), 640 - 1.5f * 100 * scale);
    EXPECT_FLOAT_EQ(next->getPositionX(), 640 + 1.5f * 100 * scale);
    EXPECT_EQ(dimLayer()->getOpacity(), 100);
}

TEST_F(Frame, ADialogButtonLeavesOnceAndDisablesAllThree) {
    reachTheDialog();
    auto* menu = static_cast<engine::Button*>(dialogButton("res/menu/btn_menu.png"));
    auto* replay = static_cast<engine::Button*>(dialogButton("res/menu/btn_replay.png"));
    auto* next = static_cast<engine::Button*>(dialogButton("res/menu/btn_next.png"));
    // All three buttons go dead with the first tap, so a second tap during the change of scene
    // cannot start another.
    harness.tap(replay);
    for (auto* b : {menu, replay, next})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(countEffects("res/snd/button.mp3"), 1);
    harness.advanceSeconds(0.6);
    EXPECT_TRUE(shows<DragGame>(harness));

    // Winning again shows that replay really opened a new round, since the placed pieces of the
    // old one could not be dragged. The earlier button pointers belong to the scene left behind,
    // so the menu button is looked up afresh.
    reachTheDialog();
    harness.tap(dialogButton("res/menu/btn_menu.png"));
    harness.advanceSeconds(0.6);
    EXPECT_TRUE(shows<StartMenuScene>(harness));
}

// The running game counts as ColorPatternGame. With ColorPairGame as the one other game on, even
// and odd draws alike lead there; with no other on, the same game opens again.
TEST_F(Frame, NextNeverReopensTheGameWhileAnotherIsOnAndReopensItWhenNoneIs) {
    struct Case {
        const char* name;
        std::vector<std::string_view> on;
        uint32_t random;
        bool opensColorPair;
    };
    const Case cases[] = {
        {"another on, first draw", {"ColorPatternGame", "ColorPairGame"}, 0, true},
        {"another on, odd draw", {"ColorPatternGame", "ColorPairGame"}, 7, true},
        {"only itself on", {"ColorPatternGame"}, 0, false},
        {"everything off", {}, 3, false},
    };
    for (const Case& c : cases) {
        engine::testing::Harness h({1280, 720}, kSafeArea);
        // Sets each registered game on or off in every case, so nothing stays behind from the case
        // before.
        for (std::string_view name : gameSceneNames)
            setGameOn(std::string(name), std::find(c.on.begin(), c.on.end(), name) != c.on.end());
        h.runScene(DragGame::createScene());
        h.advanceSeconds(1.0);
        h.drag({360, 300}, {860, 300});
        h.drag({470, 300}, {920, 300});
        h.advanceSeconds(4);
        // Queued after the celebration, which draws numbers of its own, so that this one is left
        // for the choice of the next game.
        h.queueRandomNumbers({c.random});
        h.tap(h.find([](const engine::Node& n) {
            auto* b = dynamic_cast<const engine::Button*>(&n);
            return b && b->getNormalPicture()->getPictureName() == "res/menu/btn_next.png";
        }));
        h.advanceSeconds(0.6);
        EXPECT_EQ(shows<ColorPairGame>(h), c.opensColorPair) << c.name;
        EXPECT_EQ(shows<DragGame>(h), !c.opensColorPair) << c.name;
    }
}

TEST_F(Frame, TheHouseAdsPanelBlocksTheDialogAndTheBackKeyOnlyRemovesIt) {
    reachTheDialog();
    auto panel = engine::Node::create();
    // Z 2000 puts the panel above the dialog's 1000, and adsPanelTag is what the frame can know it
    // by.
    layerOf(harness.scene())->addChild(panel, 2000, adsPanelTag);
    harness.tap(dialogButton("res/menu/btn_menu.png"));
    harness.tap(dialogButton("res/menu/btn_next.png"));
    harness.advanceSeconds(0.6);
    EXPECT_TRUE(shows<DragGame>(harness));
    EXPECT_EQ(countEffects("res/snd/button.mp3"), 0);

    // This back key is spent on removing the panel; the game must still be showing after a full
    // fade's time.
    harness.backKey();
    harness.advanceSeconds(0.6);
    EXPECT_TRUE(shows<DragGame>(harness));
    EXPECT_EQ(layerOf(harness.scene())->getChildByTag(adsPanelTag), nullptr);

    // The panel gone, the buttons and the key work again.
    harness.tap(dialogButton("res/menu/btn_replay.png"));
    harness.advanceSeconds(0.6);
    EXPECT_EQ(countEffects("res/snd/button.mp3"), 1);
}

TEST(FrameBackKey, EscapeAndBackspaceGoHomeWithTheClickHeardOverTheFade) {
    for (engine::KeyCode key : {engine::KeyCode::Escape, engine::KeyCode::Backspace}) {
        engine::testing::Harness harness({1280, 720}, kSafeArea);
        harness.runScene(DragGame::createScene());
        // Drops the round voice from the log, so that the list at the end can be compared with the
        // click alone.
        engine::AudioEngine::instance().clearLog();
        // A key that is not a back key, as a control: the game must stay.
        harness.backKey(engine::KeyCode::Enter);
        harness.advanceSeconds(0.6);
        EXPECT_TRUE(shows<DragGame>(harness));
        harness.backKey(key);
        harness.advanceSeconds(0.6);
        EXPECT_TRUE(shows<StartMenuScene>(harness)) << static_cast<int>(key);
        // Asks for the effects heard, not merely played, so a click cut off by the change of scene
        // would fail here.
        EXPECT_EQ(engine::AudioEngine::instance().effectsHeard(),
                  std::vector<std::string>{"res/snd/button.mp3"});
    }
}

// Searches for part of the picture name because the rest changes with the state: "btn_sound" fits
// both btn_soundon and btn_soundoff.
engine::Button* soundButton(const engine::testing::Harness& harness, const std::string& stem) {
    return static_cast<engine::Button*>(harness.find([&stem](const engine::Node& n) {
        auto* b = dynamic_cast<const engine::Button*>(&n);
        return b && b->getNormalPicture()->getPictureName().find(stem) != std::string::npos;
    }));
}

TEST_F(Frame, MusicSwitchesOnWithAClickAndOffInSilence) {
    auto& audio = engine::AudioEngine::instance();
    engine::Button* music = soundButton(harness, "btn_sound");
    EXPECT_EQ(music->getNormalPicture()->getPictureName(), "res/btn_soundon.png");
    audio.clearLog();
    // Switching off must leave the log empty. The click belongs to switching on, which is why
    // exactly one is expected after the second tap.
    harness.tap(music);
    EXPECT_FALSE(readSetting(settings::kMusicEnabled));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.effectsPlayed().empty());
    EXPECT_EQ(music->getNormalPicture()->getPictureName(), "res/btn_soundoff.png");
    EXPECT_EQ(music->getPressedPicture()->getPictureName(), "res/btn_soundoffs.png");
    harness.tap(music);
    EXPECT_TRUE(readSetting(settings::kMusicEnabled));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.effectsPlayed(), std::vector<std::string>{"res/snd/button.mp3"});
    EXPECT_EQ(music->getNormalPicture()->getPictureName(), "res/btn_soundon.png");
}

TEST_F(Frame, VoiceSwitchedOffStopsEverySoundAndMutesTheNextRoundVoice) {
    auto& audio = engine::AudioEngine::instance();
    engine::Button* voice = soundButton(harness, "btn_voice");
    harness.tap(voice);
    EXPECT_FALSE(readSetting(settings::kVoiceEnabled));
    EXPECT_TRUE(audio.effectsHeard().empty());  // the round voice was cut
    EXPECT_EQ(voice->getNormalPicture()->getPictureName(), "res/menu/btn_voice_off.png");

    // The next scene shows the stored state and stays silent.
    harness.runScene(DragGame::createScene());
    voice = soundButton(harness, "btn_voice");
    EXPECT_EQ(voice->getNormalPicture()->getPictureName(), "res/menu/btn_voice_off.png");
    // Still one, from the scene that SetUp started; the second scene must not have played its own.
    EXPECT_EQ(countEffects("res/snd/TwoPieceGame.mp3"), 1);
    harness.tap(voice);
    EXPECT_EQ(audio.effectsPlayed().back(), "res/snd/button.mp3");
    EXPECT_EQ(voice->getNormalPicture()->getPictureName(), "res/menu/btn_voice_on.png");
}

TEST_F(Frame, ButtonsStandInTheSafeAreaCorners) {
    // 100 x 100 placeholders scaled to 0.1 H: 72 points square.
    auto box = [this](const std::string& stem) {
        return engine::testing::Harness::screenBox(soundButton(harness, stem));
    };
    // A centre lies 0.6 of a button, 43.2, in from each edge, which leaves a gap of 7.2. Home is
    // at (83.2, 656.8), music at (1196.8, 656.8) and voice 72 lower, at 584.8.
    EXPECT_EQ(box("btn_home").center(), Vec2(40 + 0.6f * 72, 700 - 0.6f * 72));
    EXPECT_EQ(box("btn_sound").center(), Vec2(1240 - 0.6f * 72, 700 - 0.6f * 72));
    EXPECT_EQ(box("btn_voice").center(), Vec2(1240 - 0.6f * 72, 700 - 0.6f * 72 - 72));
}

TEST(FrameButtons, TheVoiceButtonStandsWhereTheGameSays) {
    // A voice picture twice as wide as high: 144 x 72 at 0.1 H.
    struct Case {
        const char* name;
        // A plain function pointer lets each instance of the game template, a type of its own, be
        // a row of the table.
        engine::RefPtr<engine::Scene> (*createScene)();
        Vec2 centre;
    };
    // The centre of the top row is 656.8. Voice then stands at (1153.6, 584.8) under music, at
    // (1153.6, 512.8) one width under it, and at (1009.6, 656.8) to its left.
    const float rowY = 700 - 0.6f * 72;
    const Case cases[] = {
        {"under the music button",
         &TwoPieceGame<VoiceButtonPlace::UnderMusic>::createScene,
         {1240 - 0.6f * 144, rowY - 72}},
        {"one width under it",
         &TwoPieceGame<VoiceButtonPlace::UnderMusicByWidth>::createScene,
         {1240 - 0.6f * 144, rowY - 144}},
        {"left of it",
         &TwoPieceGame<VoiceButtonPlace::LeftOfMusic>::createScene,
         {1240 - 1.6f * 144, rowY}},
    };
    for (const Case& c : cases) {
        engine::testing::Harness harness({1280, 720}, kSafeArea);
        // Has to precede createScene, because the button takes its size from the picture it is
        // built with.
        engine::FileUtils::instance().addMemoryFile("res/menu/btn_voice_on.png",
                                                    engine::testing::solidPng(100, 50));
        harness.runScene(c.createScene());
        Vec2 at = engine::testing::Harness::screenCenter(soundButton(harness, "btn_voice"));
        EXPECT_FLOAT_EQ(at.x, c.centre.x) << c.name;
        EXPECT_FLOAT_EQ(at.y, c.centre.y) << c.name;
    }
}

// The smallest tap game: one piece, and a log of the touch events the frame
// hands it.
class TapGame : public engine::Layer {
  public:
    static constexpr Vec2 kPiece{400, 300};

    static engine::RefPtr<engine::Scene> createScene() { return sceneWithLayer<TapGame>(); }

    // Sets tap rules in place of drag rules, so touches go to the game's own callbacks. These
    // write to heard, which is built after frame, so none may run during construction.
    TapGame()
        : frame(*this, {
                           .gameName = "FlipFlopsGame",
                           .createScene = &TapGame::createScene,
                           .roundVoice = "res/snd/TapGame.mp3",
                           .instructionTexts = kTexts,
                           .pieceCounts = {1, 1},
                           .tap = TapRules{
                               .began = [this](engine::Touch& t) { hear("began", t); },
                               .moved = [this](engine::Touch& t) { hear("moved", t); },
                               .ended = [this](engine::Touch& t) { hear("ended", t); },
                           },
                       }) {}

    bool init() override {
        if (!Layer::init())
            return false;
        frame.buildFrame();
        frame.beginRound();
        auto piece = engine::Sprite::create("piece.png");
        piece->setPosition(kPiece);
        frame.getGameNode().addChild(piece, 10, 151);
        frame.finishRound(600);
        frame.attachListeners();
        return true;
    }

    // Keeps the event's name and the x coordinate cut to a whole number, enough to tell the
    // touches of a test apart.
    void hear(const char* event, const engine::Touch& touch) {
        heard.push_back(event + std::string(" ") + std::to_string(int(touch.getLocation().x)));
    }

    GameFrame frame;
    std::vector<std::string> heard;
};

// Differs from the drag game: a touch begun too early loses its "began", but its later events are
// delivered once the gate is open.
TEST(FrameTaps, EveryTouchIsClaimedAndHeardOnlyWhileTheGateIsOpen) {
    engine::testing::Harness harness({1280, 720}, kSafeArea);
    harness.runScene(TapGame::createScene());
    auto& game = *static_cast<TapGame*>(layerOf(harness.scene()));
    engine::Node* piece = game.frame.piece(0);

    harness.advanceSeconds(0.5);
    harness.tap(TapGame::kPiece);
    EXPECT_TRUE(game.heard.empty());

    // Down before the gate opens, moved and lifted after: claimed at once, so
    // its later events arrive.
    harness.press({410, 300});
    harness.advanceSeconds(1.0);
    harness.move({420, 300});
    harness.release({430, 300});
    EXPECT_EQ(game.heard, (std::vector<std::string>{"moved 420", "ended 430"}));

    game.heard.clear();
    harness.press({440, 300});
    harness.move({900, 300});
    // A cancel reaches the game as "ended", so tap games need no separate case for it.
    harness.cancel({910, 300});
    harness.drag({400, 300}, {700, 300}, 1);
    EXPECT_EQ(game.heard, (std::vector<std::string>{"began 440", "moved 900", "ended 910",
                                                    "began 400", "moved 700", "ended 700"}));
    // Touches are the game's: the frame neither drags nor raises a piece.
    EXPECT_EQ(piece->getPosition(), TapGame::kPiece);
    EXPECT_EQ(piece->getLocalZOrder(), 10);
    EXPECT_EQ(piece->getTag(), 151);

    game.heard.clear();
    // The game can shut the gate again after it has opened, and a whole tap then goes unheard.
    game.frame.setTouchable(false);
    harness.tap(TapGame::kPiece);
    EXPECT_TRUE(game.heard.empty());
}

TEST(FrameTaps, TheWrongSoundIsTheLanguagesOwn) {
    engine::testing::Harness harness({1280, 720}, kSafeArea);
    harness.runScene(TapGame::createScene());
    static_cast<TapGame*>(layerOf(harness.scene()))->frame.playWrongSound();
    EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed().back(), "res/snd/wrong_0.mp3");
}

}  // namespace
}  // namespace tandorel
