/*
 * Checks the shared frame settings by running small stub games in a simulated engine and looking
 * at what ends up on the screen. One stub template is instantiated for each game, so the
 * differences seen between games come from their settings rather than from their rounds. The tests
 * walk tables of cases: where each way out leads, how buttons and background are laid out, and
 * what the celebration does to the board. A harness is set up before a scene is created, and tests
 * that need the end dialog first win the round with a tap and let simulated time pass.
 */
#include "quizzes/frame/TestFrameSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/SceneFactory.h"
#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "games/ColorPairGame.h"
#include "games/frame/GameFrame.h"
#include "shell/GameRegistry.h"
#include "shell/StartMenuScene.h"
#include "shell/TestMenuScene.h"
#include "testing/GameTesting.h"
#include "testing/MenuTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;
using testing::countEffects;
using testing::now;
using testing::pageShown;

// Indexed by TestGame's value in StubTest::settings(), so the order must follow the enum. The
// routing test also uses the list to decide which games are switched on.
constexpr std::string_view kGameNames[] = {"AlphabetTestScene", "CountingGameScene",
                                           "QuizGameScene", "LogicGameScene"};

// A test game with no round of its own: five cards and a mascot on its board,
// and any tap after its gate opens wins.
template <TestGame kGame>
class StubTest : public engine::Layer {
  public:
    // The first card's place; the others follow 120 points apart, so the row runs from x 300 to
    // 780 at y 300.
    static constexpr Vec2 kCard{300, 300};
    static constexpr Vec2 kMascot{900, 200};

    static engine::RefPtr<engine::Scene> createScene() { return sceneWithLayer<StubTest>(); }

    // settings() runs before frame is constructed. It may capture this for later, as the tap
    // handler does, but must not use frame itself.
    StubTest() : frame(*this, settings()) {}

    // Gives up when the base layer fails, before the frame has built anything. The game node is
    // added before the cards and the mascot because they become its children, and the touch gate
    // opens once the board is complete.
    bool init() override {
        if (!Layer::init())
            return false;
        frame.readScreen();
        frame.requestInterstitial();
        frame.buildBackground();
        frame.buildButtons();
        frame.addGameNode();
        // Tags 101 to 105 are the quiz's whole run and also the first five silhouettes of the card
        // game, so one board serves both. The card game's remaining tags, 106 to 109 and 151 to
        // 159, have no node here.
        for (int i = 0; i < 5; ++i) {
            auto card = engine::Sprite::create("card.png");
            card->setPosition(kCard + Vec2(120.0f * i, 0));
            frame.getGameNode().addChild(card, 10, 101 + i);
        }
        auto mascot = engine::Sprite::create("mascot.png");
        mascot->setPosition(kMascot);
        frame.getGameNode().addChild(mascot, 20, GameFrame::kMascotTag);
        frame.setTouchable(true);
        frame.attachListeners();
        return true;
    }

    GameFrame frame;

  private:
    // Uses the short overload and fills in the name, scene and tap rules by hand, because the
    // handler has to capture this stub.
    FrameSettings settings() {
        FrameSettings s = testFrameSettings(kGame);
        s.gameName = kGameNames[static_cast<int>(kGame)];
        s.createScene = &StubTest::createScene;
        s.tap = TapRules{.ended = [this](engine::Touch&) {
            // The gate closes before the win is reported, so that a further tap does not report it
            // again.
            frame.setTouchable(false);
            frame.gameover();
        }};
        return s;
    }
};

// Spans x 40 to 1240 and y 20 to 700 on the 1280 x 720 screen, so a button placed from the
// screen's edge instead of the safe area's shows up as a wrong coordinate.
const engine::Rect kSafeArea{40, 20, 1200, 680};

// Finds a button by a part of its normal picture's file name. The cast down is valid because the
// predicate accepts nothing but buttons, and a null result stays null through it.
engine::Button* buttonShowing(const engine::testing::Harness& harness, const std::string& stem) {
    return static_cast<engine::Button*>(harness.find([&stem](const engine::Node& n) {
        auto* b = dynamic_cast<const engine::Button*>(&n);
        return b && b->getNormalPicture()->getPictureName().find(stem) != std::string::npos;
    }));
}

// Wins the stub's round and waits until the end dialog's buttons have grown in.
void reachTheDialog(engine::testing::Harness& harness) {
    harness.tap(Vec2{640, 500});
    // 3.9 seconds in all, longer than the 0.3 + 2.5 seconds that the celebration needs to carry
    // the mascot away.
    harness.advanceSeconds(2.8 + 0.6 + 0.5);
}

// Home and BackKey work during the round; Menu, Replay and Next are buttons of the end dialog, so
// the round must be won first.
enum class Way { Home, BackKey, Menu, Replay, Next };
enum class Lands { StartMenu, TestMenu, SameGame, ColorPair };

// Holds a function rather than a finished scene, because the table is built before any harness
// exists and each case needs a scene made inside its own.
struct RouteCase {
    const char* name;
    engine::RefPtr<engine::Scene> (*createScene)();
    bool playMode;
    Way way;
    Lands lands;
    // The click of the way out that is still heard once the next scene is up;
    // empty when it is cut.
    const char* heardClick;
};

engine::RefPtr<engine::Scene> (*const kLetter)() = &StubTest<TestGame::AlphabetTest>::createScene;
engine::RefPtr<engine::Scene> (*const kCounting)() = &StubTest<TestGame::CountingTest>::createScene;
engine::RefPtr<engine::Scene> (*const kQuiz)() = &StubTest<TestGame::Quiz>::createScene;
engine::RefPtr<engine::Scene> (*const kCards)() = &StubTest<TestGame::CardGame>::createScene;

// The two spellings of the click's path are distinct on purpose here: the test compares the whole
// string, so a row also pins down which of the two was played.
const RouteCase kRoutes[] = {
    // Play mode: the tests go back to the start menu with the click heard
    // over the fade, and next opens another game.
    {"letter, play, home", kLetter, true, Way::Home, Lands::StartMenu, "res/snd/button.mp3"},
    {"letter, play, back key", kLetter, true, Way::BackKey, Lands::StartMenu, "res/snd/button.mp3"},
    {"letter, play, menu", kLetter, true, Way::Menu, Lands::StartMenu, "res/snd/button.mp3"},
    {"letter, play, replay", kLetter, true, Way::Replay, Lands::SameGame, "res/snd/button.mp3"},
    {"letter, play, next", kLetter, true, Way::Next, Lands::ColorPair, ""},
    {"counting, play, menu", kCounting, true, Way::Menu, Lands::StartMenu, "res/snd/button.mp3"},
    {"quiz, play, home", kQuiz, true, Way::Home, Lands::StartMenu, "res/snd/button.mp3"},
    {"quiz, play, next", kQuiz, true, Way::Next, Lands::ColorPair, ""},
    // Test mode: home, back key and menu lead to the test menu, next repeats
    // the test.
    {"letter, test, home", kLetter, false, Way::Home, Lands::TestMenu, "snd/button.mp3"},
    {"letter, test, back key", kLetter, false, Way::BackKey, Lands::TestMenu, "snd/button.mp3"},
    {"letter, test, menu", kLetter, false, Way::Menu, Lands::TestMenu, "snd/button.mp3"},
    {"letter, test, replay", kLetter, false, Way::Replay, Lands::SameGame, "res/snd/button.mp3"},
    {"letter, test, next", kLetter, false, Way::Next, Lands::SameGame, ""},
    {"counting, test, home", kCounting, false, Way::Home, Lands::TestMenu, "snd/button.mp3"},
    {"counting, test, back key", kCounting, false, Way::BackKey, Lands::TestMenu, "snd/button.mp3"},
    // The counting test's menu button clicks last, after the fade has begun.
    {"counting, test, menu", kCounting, false, Way::Menu, Lands::TestMenu, "res/snd/button.mp3"},
    {"counting, test, next", kCounting, false, Way::Next, Lands::SameGame, ""},
    {"quiz, test, home", kQuiz, false, Way::Home, Lands::TestMenu, "snd/button.mp3"},
    {"quiz, test, menu", kQuiz, false, Way::Menu, Lands::TestMenu, "snd/button.mp3"},
    {"quiz, test, next", kQuiz, false, Way::Next, Lands::SameGame, ""},
    // The card game always goes to the start menu, whose building cuts the
    // click, and next always offers another game.
    {"cards, play, home", kCards, true, Way::Home, Lands::StartMenu, ""},
    {"cards, test, home", kCards, false, Way::Home, Lands::StartMenu, ""},
    {"cards, test, back key", kCards, false, Way::BackKey, Lands::StartMenu, ""},
    {"cards, test, menu", kCards, false, Way::Menu, Lands::StartMenu, ""},
    {"cards, test, replay", kCards, false, Way::Replay, Lands::SameGame, "res/snd/button.mp3"},
    {"cards, test, next", kCards, false, Way::Next, Lands::ColorPair, ""},
};

// Tells whether the scene now showing is the expected kind. For SameGame this alone would also
// hold if nothing had happened, so the caller checks separately that the scene object has changed.
bool landed(const engine::testing::Harness& harness, const RouteCase& c) {
    switch (c.lands) {
        case Lands::StartMenu:
            return pageShown<StartMenuScene>(harness) != nullptr;
        case Lands::TestMenu:
            return pageShown<TestMenuScene>(harness) != nullptr;
        case Lands::ColorPair:
            return pageShown<ColorPairGame>(harness) != nullptr;
        case Lands::SameGame: {
            engine::Node* layer = pageShown<engine::Node>(harness);
            // A second scene is built just to learn the type of its layer. typeid on the
            // dereferenced nodes compares their dynamic types, which tells the StubTest
            // instantiations apart.
            auto started = c.createScene();
            return layer && typeid(*layer) == typeid(*started->getChildren().front());
        }
    }
    return false;
}

TEST(TestFrameRouting, EachWayOutLandsWhereTheModeSaysWithItsClick) {
    for (const RouteCase& c : kRoutes) {
        engine::testing::Harness harness({1280, 720}, kSafeArea);
        // Only the colour-pair game is on besides the tests themselves.
        for (std::string_view name : gameSceneNames)
            setGameOn(std::string(name), name == "ColorPairGame" ||
                                             std::find(std::begin(kGameNames), std::end(kGameNames),
                                                       name) != std::end(kGameNames));
        // True stands for play mode and false for test mode. It is stored before the scene is
        // created, so the whole round runs under it.
        writeSetting(settings::kGameStart, c.playMode);
        harness.runScene(c.createScene());
        // Kept for comparison and not dereferenced later, as the scene may be gone by then.
        engine::Scene* before = harness.scene();
        if (c.way != Way::Home && c.way != Way::BackKey)
            reachTheDialog(harness);
        auto& audio = engine::AudioEngine::instance();
        // Cleared after the round is won, so the sounds of the win do not mix with those of the
        // way out.
        audio.clearLog();
        switch (c.way) {
            case Way::Home:
                harness.tap(buttonShowing(harness, "btn_home"));
                break;
            case Way::BackKey:
                harness.backKey();
                break;
            case Way::Menu:
                harness.tap(buttonShowing(harness, "btn_menu"));
                break;
            case Way::Replay:
                harness.tap(buttonShowing(harness, "btn_replay"));
                break;
            case Way::Next:
                harness.tap(buttonShowing(harness, "btn_next"));
                break;
        }
        // Time for the next scene to come up and, where a route does so, to cut the click.
        harness.advanceSeconds(0.6);
        EXPECT_NE(harness.scene(), before) << c.name;
        EXPECT_TRUE(landed(harness, c)) << c.name;
        std::vector<std::string> heard = audio.effectsHeard();
        std::vector<std::string> clicks;
        // Matching on the file name alone lets both spellings of the path through; the comparison
        // below then tells them apart.
        std::copy_if(
            heard.begin(), heard.end(), std::back_inserter(clicks),
            [](const std::string& p) { return p.find("button.mp3") != std::string::npos; });
        std::vector<std::string> expected;
        if (*c.heardClick != '\0')
            expected.push_back(c.heardClick);
        EXPECT_EQ(clicks, expected) << c.name;
        // Counts clicks played, not clicks still heard. A route with an empty heardClick therefore
        // passes only if the click was played once and then cut, not if it was left out.
        EXPECT_EQ(countEffects("res/snd/button.mp3") + countEffects("snd/button.mp3"), 1) << c.name;
    }
}

TEST(TestFrameRouting, NextInPlayModeReopensTheTestOnlyWhenNoOtherGameIsOn) {
    for (bool othersOn : {true, false}) {
        // chooseRandomGame takes a draw modulo the number of candidates, so the consecutive draws
        // 0 to 20 step through up to 21 candidates. The outcome must not depend on the draw in
        // either setting.
        for (uint32_t draw = 0; draw < 21; ++draw) {
            engine::testing::Harness harness({1280, 720}, kSafeArea);
            for (std::string_view name : gameSceneNames)
                setGameOn(std::string(name), othersOn || name == "QuizGameScene");
            writeSetting(settings::kGameStart, true);
            harness.runScene(kQuiz());
            reachTheDialog(harness);
            // Queued right before the tap, since anything drawing a random number during the round
            // would use it up.
            harness.queueRandomNumbers({draw});
            harness.tap(buttonShowing(harness, "btn_next"));
            harness.advanceSeconds(0.6);
            const bool again = pageShown<StubTest<TestGame::Quiz>>(harness) != nullptr;
            // With other games on, the quiz must not come back for any draw; with the quiz alone
            // switched on, it must come back for each.
            EXPECT_EQ(again, !othersOn) << othersOn << " " << draw;
        }
    }
}

// Positions are in points on the 1280 x 720 screen. One soundHeight serves both music and voice,
// which share a size in each game.
struct ButtonCase {
    const char* name;
    engine::RefPtr<engine::Scene> (*createScene)();
    Vec2 home, music, voice;
    // The buttons' heights as parts of the screen's.
    double homeHeight, soundHeight;
    bool homeNineSlice;
    int musicZ;
};

TEST(TestFrameButtons, EachGameSizesAndPlacesItsButtonsItsOwnWay) {
    // 100 x 100 placeholders on 1280 x 720 with the safe area 40..1240 by
    // 20..700: a tenth of the screen is a 72-point button.
    const ButtonCase cases[] = {
        {"letter", kLetter, {76, 664}, {1204, 664}, {1240 - 1.6f * 72, 664}, 0.1, 0.1, false, 10},
        // A bottom row: home 0.15 H (108 points), the sound buttons 0.135 H
        // (97.2), the voice button one width above the music button.
        {"counting",
         kCounting,
         {40 + 54, 60},
         {1240 - 0.45f * 120, 60},
         {1240 - 0.45f * 120, 60 + 97.2f},
         0.9 / 6,
         0.9 * 0.9 / 6,
         true,
         10},
        {"quiz",
         kQuiz,
         {40 + 0.6f * 72, 700 - 0.6f * 72},
         {1240 - 36, 700 - 36},
         {1240 - 1.6f * 72, 700 - 36},
         0.1,
         0.1,
         false,
         10},
        {"cards",
         kCards,
         {40 + 0.6f * 72, 700 - 0.6f * 72},
         {1240 - 0.6f * 72, 700 - 36},
         {1240 - 0.6f * 72, 700 - 36 - 72},
         0.1,
         0.1,
         true,
         10},
    };
    for (const ButtonCase& c : cases) {
        engine::testing::Harness harness({1280, 720}, kSafeArea);
        harness.runScene(c.createScene());
        engine::Button* home = buttonShowing(harness, "btn_home");
        engine::Button* music = buttonShowing(harness, "btn_sound");
        engine::Button* voice = buttonShowing(harness, "btn_voice");
        // Stops here if a button is missing, because the lines below dereference all three.
        ASSERT_TRUE(home && music && voice) << c.name;
        for (auto [button, at] : {std::pair{home, c.home}, {music, c.music}, {voice, c.voice}}) {
            // Positions are computed in single precision and get a small tolerance, while the
            // scales below are compared exactly.
            EXPECT_NEAR(button->getPositionX(), at.x, 1e-3) << c.name;
            EXPECT_NEAR(button->getPositionY(), at.y, 1e-3) << c.name;
        }
        // Worked out in double precision and only then stored: 0.9 / 6 of 720
        // over 100 is 1.08000004 so, 1.07999992 in single precision.
        const float homeScale = static_cast<float>(c.homeHeight * 720 / 100);
        // For the counting test 0.135 * 720 / 100 gives 0.972, which turns the 100-point
        // placeholder into a button of 97.2 points.
        const float soundScale = static_cast<float>(c.soundHeight * 720 / 100);
        EXPECT_EQ(home->getScale(), homeScale) << c.name;
        EXPECT_EQ(music->getScale(), soundScale) << c.name;
        EXPECT_EQ(voice->getScale(), soundScale) << c.name;
        EXPECT_EQ(home->isScale9Enabled(), c.homeNineSlice) << c.name;
        EXPECT_EQ(home->getLocalZOrder(), 10) << c.name;
        EXPECT_EQ(music->getLocalZOrder(), c.musicZ) << c.name;
        // The voice button has the same z in all four games, so it has no column in the table.
        EXPECT_EQ(voice->getLocalZOrder(), 100) << c.name;
    }
}

// The height needs a factor of 720 / 100 = 7.2 and the width 1280 / 200 = 6.4. Covering uses the
// larger one for both axes and lets the sides run over, 1440 points on a 1280 screen; stretching
// gives each axis its own factor and distorts the picture.
TEST(TestFrameBackground, TheLetterTestCoversTheScreenAndTheOthersStretchOverIt) {
    struct Case {
        const char* name;
        engine::RefPtr<engine::Scene> (*createScene)();
        Vec2 scale;
        int tag;
        int gameNodeZ;
    };
    // A 200 x 100 picture on 1280 x 720.
    const Case cases[] = {
        {"letter", kLetter, {7.2f, 7.2f}, engine::Node::kNoTag, 10},
        {"counting", kCounting, {6.4f, 7.2f}, engine::Node::kNoTag, 10},
        {"quiz", kQuiz, {6.4f, 7.2f}, GameFrame::kBackgroundTag, 111},
        {"cards", kCards, {6.4f, 7.2f}, GameFrame::kBackgroundTag, 111},
    };
    for (const Case& c : cases) {
        engine::testing::Harness harness({1280, 720}, kSafeArea);
        // Registered before the scene runs, so that the frame finds this picture when it builds
        // the background. Its 2:1 shape differs from the screen's 16:9; with equal shapes,
        // covering and stretching would give the same scales.
        engine::FileUtils::instance().addMemoryFile("res/bg_game.png",
                                                    engine::testing::solidPng(200, 100));
        harness.runScene(c.createScene());
        auto* background = static_cast<engine::Sprite*>(harness.find([](const engine::Node& n) {
            auto* s = dynamic_cast<const engine::Sprite*>(&n);
            return s && s->getPictureName() == "res/bg_game.png";
        }));
        ASSERT_NE(background, nullptr) << c.name;
        EXPECT_FLOAT_EQ(background->getScaleX(), c.scale.x) << c.name;
        EXPECT_FLOAT_EQ(background->getScaleY(), c.scale.y) << c.name;
        EXPECT_EQ(background->getPosition(), Vec2(640, 360)) << c.name;
        EXPECT_EQ(background->getLocalZOrder(), 0) << c.name;
        EXPECT_EQ(background->getTag(), c.tag) << c.name;
        // The board is recognised as the node that has the mascot for a direct child; the pointer
        // returned by the lookup serves as the predicate's answer.
        engine::Node* board = harness.find(
            [](const engine::Node& n) { return n.getChildByTag(GameFrame::kMascotTag); });
        ASSERT_NE(board, nullptr) << c.name;
        EXPECT_EQ(board->getLocalZOrder(), c.gameNodeZ) << c.name;
    }
}

// Looks at two moments after the win: at 1.3 seconds the cards must have shrunk while the mascot
// is under way, and at 2.8 seconds the mascot must have arrived. For the two tests nothing may
// have changed at either moment.
TEST(TestFrameCelebration, TheQuizAndTheCardGameClearTheBoardAndTheTestsKeepIt) {
    struct Case {
        const char* name;
        engine::RefPtr<engine::Scene> (*createScene)();
        bool clears;
    };
    for (const Case& c : {Case{"letter", kLetter, false}, Case{"counting", kCounting, false},
                          Case{"quiz", kQuiz, true}, Case{"cards", kCards, true}}) {
        engine::testing::Harness harness({1280, 720}, kSafeArea);
        harness.runScene(c.createScene());
        harness.tap(Vec2{640, 500});
        // The moment of the win; both waits are measured from it, so the time used by the first
        // does not delay the second.
        const double won = now();
        engine::Node* board = harness.find(
            [](const engine::Node& n) { return n.getChildByTag(GameFrame::kMascotTag); });
        engine::Node* mascot = board->getChildByTag(GameFrame::kMascotTag);
        // The celebration starts 0.3 s after the win; the cards take 1.0 s and
        // the mascot 2.5 s.
        harness.advanceUntil([&] { return now() >= won + 0.3 + 1.0; });
        // These are the five cards the stub put on its board. Scale 0 means cleared and 1
        // untouched.
        for (int tag = 101; tag <= 105; ++tag)
            EXPECT_FLOAT_EQ(board->getChildByTag(tag)->getScale(), c.clears ? 0.0f : 1.0f)
                << c.name << " card " << tag;
        // kMascot has the same value in each instantiation, so the quiz's stands in for all four.
        EXPECT_EQ(mascot->getPosition() != StubTest<TestGame::Quiz>::kMascot, c.clears) << c.name;
        harness.advanceUntil([&] { return now() >= won + 0.3 + 2.5; });
        // A cleared board sends the mascot to (1600, 540), beyond the right edge of the 1280-point
        // screen; otherwise it stays at (900, 200).
        const Vec2 exit =
            c.clears ? Vec2(1.25f * 1280, 0.75f * 720) : StubTest<TestGame::Quiz>::kMascot;
        EXPECT_NEAR(mascot->getPositionX(), exit.x, 1e-3) << c.name;
        EXPECT_NEAR(mascot->getPositionY(), exit.y, 1e-3) << c.name;
    }
}

// Types 0, 1 and 2 play shine1, shine2 and shine3, one number higher than the type. The values 3
// and -1 lie just outside that range on either side and must both fall back to shine0.
TEST(TestFrameEffects, TheSparkleTakesItsPictureAndSoundByTypeAndAnyOtherTypeTheFallback) {
    struct Case {
        int type;
        const char* sound;
    };
    engine::testing::Harness harness({1280, 720}, kSafeArea);
    harness.runScene(kCards());
    auto& frame = pageShown<StubTest<TestGame::CardGame>>(harness)->frame;
    for (const Case& c : {Case{0, "res/effect/shine1.mp3"}, Case{1, "res/effect/shine2.mp3"},
                          Case{2, "res/effect/shine3.mp3"}, Case{3, "res/effect/shine0.mp3"},
                          Case{-1, "res/effect/shine0.mp3"}}) {
        frame.showEffectAtPoint({100, 200}, c.type);
        EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed().back(), c.sound) << c.type;
        // Read right after the call, while the new sparkle is still the last child of the game
        // node.
        engine::Node* sparkle = frame.getGameNode().getChildren().back().get();
        EXPECT_EQ(sparkle->getLocalZOrder(), 100) << c.type;
        EXPECT_EQ(sparkle->getPosition(), Vec2(100, 200)) << c.type;
    }
}

}  // namespace
}  // namespace tandorel
