/*
 * Runs a real start menu inside a test harness and checks what a user would notice: places,
 * sounds, stored settings and the page shown after a tap. Menu supplies the pictures and a
 * recording host, and its open() builds the scene, so settings and random numbers that the set-up
 * reads have to be prepared between the two. Time moves in two separate ways: advancing the
 * harness plays fades and animations, while setting its clock changes the wall time by which a
 * hold is measured. Cases that change the page or the dialog each get a new Menu, so that none
 * starts from what another left.
 */
#include "shell/StartMenuScene.h"

#include <gtest/gtest.h>

#include <map>
#include <typeinfo>

#include "app/AdmobHelper.h"
#include "app/GameApp.h"
#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/testing/TestPng.h"
#include "shell/GameRegistry.h"
#include "shell/MainMenuScene.h"
#include "shell/ParentMenuScene.h"
#include "shell/SettingGameScene.h"
#include "shell/TestMenuScene.h"
#include "testing/MenuTesting.h"

namespace tandorel {
namespace {

using engine::AudioEngine;
using engine::Button;
using engine::Vec2;
using engine::testing::Harness;
using testing::buttonShowing;
using testing::pageShown;
using testing::timesPlayed;

constexpr const char* kClick = "res/snd/button.mp3";
constexpr const char* kLearn = "res/btn_learn.png";
constexpr const char* kTest = "res/btn_test.png";
constexpr const char* kGames = "res/btn_game.png";
constexpr const char* kGear = "res/menu/btn_setting.png";
constexpr const char* kParents = "btn_parent_vi.png";
constexpr const char* kMusicOn = "btn_soundon.png";
constexpr const char* kMusicOff = "btn_soundoff.png";
constexpr const char* kRate = "res/lumabloom/btn_review.png";
constexpr const char* kCancel = "res/lumabloom/btn_cancel.png";
constexpr const char* kExit = "res/lumabloom/btn_exit.png";
constexpr const char* kHint = "Nhấn và giữ trong 3 giây.";

// The pictures of the menu, in sizes that keep its buttons apart; the
// parents' frames and the panel are 100 x 100 placeholders.
void addMenuPictures(engine::Size background) {
    auto& files = engine::FileUtils::instance();
    // Lets a name without its folder, such as btn_soundon.png, be found under res.
    files.addSearchPath("res");
    // Encoding a screen-sized picture is slow: each size is made once.
    static std::map<std::pair<int, int>, std::string> made;
    auto png = [&](const char* path, int w, int h) {
        // Inserts an empty string for a size not seen before, and isNew says that it still has to
        // be filled. The three page buttons share 200 x 100, so they cost one encoding.
        auto [at, isNew] = made.try_emplace({w, h});
        if (isNew)
            at->second = engine::testing::solidPng(w, h);
        files.addMemoryFile(path, at->second);
    };
    png("res/bg_game.png", background.width, background.height);
    png("res/bg_menu.png", background.width, background.height);
    for (const char* page : {kLearn, kTest, kGames})
        png(page, 200, 100);
    png(kGear, 50, 50);
    png("res/btn_soundon.png", 50, 50);
    png("res/btn_soundoff.png", 50, 50);
    for (const char* choice : {kRate, kCancel, kExit})
        png(choice, 40, 40);
    // The smallest skeleton these tests need: a height of 250 to check the load scale against, and
    // two animations of 2 and 3 seconds.
    files.addMemoryFile(
        "res/menu/ConCu.json",
        R"({"skeleton": {"x": -96.5, "y": -4, "width": 193, "height": 250},)"
        R"("animations": {"Normal": {"duration": 2}, "Normal2": {"duration": 3}}})");
    files.addMemoryFile("res/menu/ConCu.atlas", "ConCu.png\nsize: 8, 8\nbody\n  xy: 0, 0\n");
}

// A start menu as the splash leaves it, on a screen of its own.
struct Menu {
    explicit Menu(engine::Size screen = {1280, 720}, engine::Size background = {1280, 720})
        : harness(screen),
          host(harness.registerHost(HostActivityClassName, testing::kHostMethods)) {
        addMenuPictures(background);
    }
    // The scene is created here and not in the constructor, so a test can first store settings or
    // queue random numbers for init to use.
    void open() {
        harness.runScene(StartMenuScene::createScene());
        harness.advanceFrames(1);
    }
    Button* button(const char* picture) const { return buttonShowing(harness, picture); }
    engine::Node* dialog() const {
        // Gives null once another page is shown, so dialog() can also be asked after the menu has
        // been left.
        auto* menu = pageShown<StartMenuScene>(harness);
        return menu ? menu->getChildByTag(1000) : nullptr;
    }
    // Undoes the hiding that the menu applies at set-up, so the press-and-hold can be tested. Call
    // it after open(), since the button must exist.
    Button* shownParentsButton() {
        Button* parents = button(kParents);
        parents->setVisible(true);
        return parents;
    }
    // Holds the parents' button for the given milliseconds of the wall clock.
    void hold(Button* parents, int64_t milliseconds) {
        // The harness clock counts microseconds, hence the factor of 1000 below: a hold of 3870 ms
        // moves it by 3,870,000.
        const int64_t start = 1'800'000'000'000'000;
        Vec2 point = Harness::screenCenter(parents);
        harness.clock().set(start);
        harness.press(point);
        // Moves the wall clock without advancing a frame, so no fade or animation progresses
        // between press and release.
        harness.clock().set(start + milliseconds * 1000);
        harness.release(point);
    }

    // Must stay declared before host: members are initialised in the order of their declaration,
    // and host is obtained from the harness.
    Harness harness;
    std::shared_ptr<engine::RecordingHost> host;
};

TEST(StartMenu, PlacesItsButtonsOnBackgroundPixelsAndByTheScreenHeight) {
    // A 1600 x 800 background on 1280 x 720 is stretched by 0.8 and 0.9.
    Menu menu({1280, 720}, {1600, 800});
    menu.open();
    struct Case {
        const char* picture;
        Vec2 centre;
        float width, height;
    };
    // Worked from the stretch and the 200 x 100 pictures: kTest is centred at 452 * 0.8 + 80 =
    // 441.6 and 235 * 0.9 + 45 = 256.5. The parents' button is 0.11 * 720 = 79.2 wide, so it sits
    // 59.4 left of 640.
    const Case cases[] = {
        {kLearn, {720, 186.3f}, 160, 90},  // lower-left on pixel (800, 157)
        {kTest, {441.6f, 256.5f}, 160, 90},         {kGames, {145.6f, 135.9f}, 160, 90},
        {kParents, {580.6f, 111.6f}, 79.2f, 79.2f},  // 0.75 of its width left of the centre
        {kMusicOn, {1229.6f, 50.4f}, 72, 72},        // 0.7 of its size from the corner
    };
    for (const Case& c : cases) {
        Button* button = menu.button(c.picture);
        ASSERT_NE(button, nullptr) << c.picture;
        engine::Rect box = button->getBoundingBox();
        EXPECT_NEAR(box.midX(), c.centre.x, 1e-3) << c.picture;
        EXPECT_NEAR(box.midY(), c.centre.y, 1e-3) << c.picture;
        EXPECT_NEAR(box.size.width, c.width, 1e-3) << c.picture;
        EXPECT_NEAR(box.size.height, c.height, 1e-3) << c.picture;
    }
    Button* gear = menu.button(kGear);
    EXPECT_EQ(gear->getPosition(), Vec2(640, 0.155f * 720));
    // Multiplies scale and content height instead of reading the bounding box, which grows as the
    // gear turns.
    EXPECT_NEAR(gear->getScale() * gear->getContentSize().height, 0.09f * 720, 1e-3);
    EXPECT_FALSE(menu.button(kParents)->isVisible());
    for (const char* background : {"res/bg_game.png", "res/bg_menu.png"}) {
        // Finds the sprite by its picture's name, since the menu offers no access to its pieces.
        auto* sprite = menu.harness.find([&](const engine::Node& n) {
            auto* s = dynamic_cast<const engine::Sprite*>(&n);
            return s && s->getPictureName() == background;
        });
        ASSERT_NE(sprite, nullptr) << background;
        EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.8f) << background;
        EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.9f) << background;
        EXPECT_EQ(sprite->getPosition(), Vec2(640, 360)) << background;
    }
}

TEST(StartMenu, StacksItsPiecesInTheirOrderAndSizesThePanelAndPlateByTheScreenHeight) {
    Menu menu;
    menu.open();
    auto sprite = [&](const char* picture) {
        return menu.harness.find([&](const engine::Node& n) {
            auto* s = dynamic_cast<const engine::Sprite*>(&n);
            return s && s->getPictureName() == picture;
        });
    };
    struct Case {
        const char* picture;
        engine::Node* node;
        int z;
    };
    // The learn and test buttons share z 10; every other piece here has a level of its own, so
    // changing one constant shows up as one failing row.
    const Case cases[] = {
        {kGames, menu.button(kGames), 9},
        {kLearn, menu.button(kLearn), 10},
        {kTest, menu.button(kTest), 10},
        {"res/menu/btn_bg.png", sprite("res/menu/btn_bg.png"), 18},
        {kParents, menu.button(kParents), 19},
        {"res/menu/bg_setting.png", sprite("res/menu/bg_setting.png"), 20},
        {kGear, menu.button(kGear), 21},
        {kMusicOn, menu.button(kMusicOn), 100},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.node, nullptr) << c.picture;
        EXPECT_EQ(c.node->getLocalZOrder(), c.z) << c.picture;
    }
    // Both are 100 x 100 placeholders on a screen 720 high.
    engine::Rect panel = Harness::screenBox(sprite("res/menu/btn_bg.png"));
    // 0.275 * 720 makes the panel 198 high, and its centre is expected at 0.4 of that, 79.2.
    EXPECT_NEAR(panel.size.height, 0.275f * 720, 1e-3);
    EXPECT_NEAR(panel.midX(), 640, 1e-3);
    EXPECT_NEAR(panel.midY(), 0.4f * 0.275f * 720, 1e-3);
    engine::Rect plate = Harness::screenBox(sprite("res/menu/bg_setting.png"));
    EXPECT_NEAR(plate.size.height, 0.11f * 720, 1e-3);
    EXPECT_NEAR(plate.midX(), 640, 1e-3);
    EXPECT_NEAR(plate.midY(), 0.155f * 720, 1e-3);
}

TEST(StartMenu, TheFigurePlaysTheAnimationOfOneRandomBitOnItsBackgroundPixel) {
    struct Case {
        uint32_t random;
        const char* animation;
    };
    // 7 and 12 are there to show that the whole number doesn't matter, just whether it is odd or
    // even.
    for (const Case& c :
         {Case{1, "Normal"}, Case{0, "Normal2"}, Case{7, "Normal"}, Case{12, "Normal2"}}) {
        Menu menu({1280, 720}, {1600, 800});
        // Queued before open(), because the figure draws its number while the menu is being set
        // up.
        menu.harness.queueRandomNumbers({c.random});
        menu.open();
        // The lambda's pointer turns into true for a skeleton node and false for anything else, so
        // the static_cast is applied to a node of the right type or to null.
        auto* figure = static_cast<engine::SkeletonNode*>(menu.harness.find(
            [](const engine::Node& n) { return dynamic_cast<const engine::SkeletonNode*>(&n); }));
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->getCurrentAnimationName(0), c.animation) << c.random;
        EXPECT_NEAR(figure->getPositionX(), 1020 * 0.8f, 1e-3);
        EXPECT_NEAR(figure->getPositionY(), 478 * 0.9f, 1e-3);
        EXPECT_FLOAT_EQ(figure->getScale(), 720.0f / 250);
        EXPECT_EQ(figure->getLocalZOrder(), 99);
        // Loaded at 0.6 of the skeleton's size.
        EXPECT_NEAR(figure->getContentSize().height, 0.6f * 250, 1e-3);
        // Five seconds outlast both animations, the longer being 3 seconds, so an animation that
        // didn't loop would have ended by now.
        menu.harness.advanceSeconds(5);
        EXPECT_EQ(figure->getCurrentAnimationName(0), c.animation) << c.random << " loops";
    }
}

TEST(StartMenu, TheGearKeepsTurning) {
    Menu menu;
    menu.open();
    Button* gear = menu.button(kGear);
    float before = gear->getRotation();
    menu.harness.advanceSeconds(3);
    // 30 degrees a second for 3 seconds; the tolerance of 1 degree leaves room for the steps of
    // single frames.
    EXPECT_NEAR(gear->getRotation() - before, 90, 1);
}

TEST(StartMenu, EachButtonStoresItsSettingsAndOpensItsPage) {
    struct Case {
        const char* button;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        bool (*opened)(const Harness&);
        bool gameStart, quizIntroPlayed;  // both were true before the tap
    };
    const Case cases[] = {
        {kLearn, [](const Harness& h) { return pageShown<MainMenuScene>(h) != nullptr; }, true,
         true},
        {kTest, [](const Harness& h) { return pageShown<TestMenuScene>(h) != nullptr; }, false,
         false},
        {kGear, [](const Harness& h) { return pageShown<SettingGameScene>(h) != nullptr; }, true,
         true},
    };
    for (const Case& c : cases) {
        Menu menu;
        // Both flags start as true, so a button that clears one shows it as false, and a button
        // that should leave them alone is caught if it writes false.
        writeSetting(settings::kGameStart, true);
        writeSetting(settings::kQuizIntroPlayed, true);
        menu.open();
        menu.harness.tap(menu.button(c.button));
        // Counted before time advances, so the click belongs to the tap itself and not to the page
        // that opens.
        EXPECT_EQ(timesPlayed(kClick), 1) << c.button;
        EXPECT_EQ(readSetting(settings::kGameStart), c.gameStart) << c.button;
        EXPECT_EQ(readSetting(settings::kQuizIntroPlayed), c.quizIntroPlayed) << c.button;
        // Exactly the length of the fade, so the transition must be over and the new page alone on
        // screen.
        menu.harness.advanceSeconds(0.5);
        EXPECT_FALSE(engine::Director::instance().isInTransition()) << c.button;
        EXPECT_TRUE(c.opened(menu.harness)) << c.button;
    }
}

TEST(StartMenu, TheGamesButtonSwitchesToPlayModeAndOpensTheOnlyGameOn) {
    struct Case {
        const char* on;        // the one game switched on; none when null
        const char* expected;  // the game that should open
    };
    const Case cases[] = {
        {"ColorPairGame", "ColorPairGame"},
        {"ShapeGameScene", "ShapeGameScene"},
        {"WeatherGameScene", "WeatherGameScene"},
        {nullptr, "ColorPairGame"},
    };
    for (const Case& c : cases) {
        Menu menu;
        // Writes the flag of each registered game, so at most one is on; a null entry switches
        // them all off and leads to the fallback game.
        for (std::string_view name : gameSceneNames)
            setGameOn(std::string(name), c.on != nullptr && name == c.on);
        menu.open();
        // Queued after open(), which has already drawn a number for the figure. With one game on,
        // the choice should come out the same whatever the number.
        menu.harness.queueRandomNumbers({12345});
        menu.harness.tap(menu.button(kGames));
        EXPECT_EQ(timesPlayed(kClick), 1) << c.expected;
        EXPECT_TRUE(readSetting(settings::kGameStart)) << c.expected;
        menu.harness.advanceSeconds(0.5);
        engine::Node* shown = menu.harness.scene()->getChildren().empty()
                                  ? nullptr
                                  : menu.harness.scene()->getChildren().front().get();
        // Builds the expected game separately and compares the concrete classes of the two first
        // layers, so the test needs no header for each game.
        auto game = createGameScene(c.expected);
        ASSERT_NE(shown, nullptr) << c.expected;
        EXPECT_EQ(typeid(*shown), typeid(*game->getChildren().front())) << c.expected;
    }
}

TEST(StartMenu, TheMusicToggleClicksOnlyWhenItTurnsTheMusicOn) {
    Menu menu;
    // Stored before open(), so the menu starts silent and its toggle shows the "off" picture.
    writeSetting(settings::kMusicEnabled, false);
    menu.open();
    auto& audio = AudioEngine::instance();
    Button* toggle = menu.button(kMusicOff);
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    menu.harness.tap(toggle);
    EXPECT_TRUE(readSetting(settings::kMusicEnabled));
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(timesPlayed(kClick), 1);
    // The same button is kept and its pictures are swapped, which is why the pointer found under
    // the "off" picture still serves here.
    EXPECT_EQ(toggle->getNormalPicture()->getPictureName(), kMusicOn);
    EXPECT_EQ(toggle->getPressedPicture()->getPictureName(), "btn_soundons.png");

    menu.harness.tap(toggle);
    EXPECT_FALSE(readSetting(settings::kMusicEnabled));
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // Still 1 from the first tap: turning the music off adds no click.
    EXPECT_EQ(timesPlayed(kClick), 1);
    EXPECT_EQ(toggle->getNormalPicture()->getPictureName(), kMusicOff);
    EXPECT_EQ(toggle->getPressedPicture()->getPictureName(), "btn_soundoffs.png");
}

TEST(StartMenu, StartsTheMusicAndCutsTheClickThatOpenedIt) {
    Menu menu;
    // Plays the part of the click with which a user left the page before this one.
    GameApp::playSound(kClick, true);
    menu.open();
    auto& audio = AudioEngine::instance();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    // The click is still in the list of effects played, but not among those heard, because the
    // menu's set-up stopped it.
    EXPECT_EQ(audio.effectsPlayed(), std::vector<std::string>{kClick});
    EXPECT_TRUE(audio.effectsHeard().empty());
    // Clicks on the menu itself are heard.
    menu.harness.tap(menu.button(kLearn));
    EXPECT_EQ(audio.effectsHeard(), std::vector<std::string>{kClick});
}

TEST(StartMenu, StoresLanguageOneAtEverySetUp) {
    Menu menu;
    for (int visit = 0; visit < 2; ++visit) {
        // Any value but 1 would do; it is set again on the second visit to show that the write
        // isn't limited to the first menu.
        writeSetting(settings::kLanguage, 7);
        engine::Director::instance().replaceScene(StartMenuScene::createScene(), 0.5f);
        // Slightly longer than the 0.5 second fade, so the change of scene is complete.
        menu.harness.advanceSeconds(0.6);
        EXPECT_EQ(readSetting(settings::kLanguage), 1) << visit;
    }
}

TEST(StartMenu, TheBackKeyOpensTheDialogAndRemovesItAtOnce) {
    for (engine::KeyCode key : {engine::KeyCode::Escape, engine::KeyCode::Backspace}) {
        Menu menu;
        menu.open();
        // A key that isn't a back key must leave the menu as it is.
        menu.harness.backKey(engine::KeyCode::Enter);
        EXPECT_EQ(menu.dialog(), nullptr);
        menu.harness.backKey(key);
        ASSERT_NE(menu.dialog(), nullptr);
        EXPECT_EQ(menu.dialog()->getScale(), 1.5f);
        menu.harness.tap(menu.button(kLearn));
        // No click means that the tap was refused while the dialog was open. The same tap is
        // repeated below, after the dialog is gone, to show that the buttons work again.
        EXPECT_EQ(timesPlayed(kClick), 0);

        menu.harness.backKey(key);
        EXPECT_EQ(menu.dialog(), nullptr);
        menu.harness.tap(menu.button(kLearn));
        EXPECT_EQ(timesPlayed(kClick), 1);
        menu.harness.advanceSeconds(0.5);
        EXPECT_NE(pageShown<MainMenuScene>(menu.harness), nullptr);
    }
}

TEST(StartMenu, WhileTheDialogIsOpenTheMenuButtonsDoNothing) {
    for (const char* picture : {kLearn, kTest, kGames, kGear, kMusicOn}) {
        Menu menu;
        menu.open();
        menu.harness.backKey();
        // Drops the sounds of set-up, so that anything in the log afterwards comes from the tap.
        AudioEngine::instance().clearLog();
        menu.harness.tap(menu.button(picture));
        menu.harness.advanceSeconds(0.6);
        EXPECT_TRUE(AudioEngine::instance().log().empty()) << picture;
        EXPECT_TRUE(readSetting(settings::kMusicEnabled)) << picture;
        // Reads with true as the default: a tap on the test button that got through would have
        // stored false in this setting and the next.
        EXPECT_TRUE(readSetting(settings::kQuizIntroPlayed, true)) << picture;
        EXPECT_TRUE(readSetting(settings::kGameStart, true)) << picture;
        EXPECT_NE(pageShown<StartMenuScene>(menu.harness), nullptr) << picture;
        EXPECT_NE(menu.dialog(), nullptr) << picture;
    }
}

TEST(StartMenu, DialogButtonsClearTheCoverAtOnceAndActAfterTheShrink) {
    struct Case {
        const char* button;
        std::vector<std::string> soundsAtTap;
        std::vector<engine::RecordedHostCall> callsAfterShrink;
    };
    const Case cases[] = {
        {kRate, {"res/snd/yes.mp3"}, {testing::showMoreAppCall("qrb.vesperan.Tandorel")}},
        {kCancel, {}, {}},
        {kExit, {}, {testing::quitAppCall()}},
    };
    for (const Case& c : cases) {
        Menu menu;
        menu.open();
        menu.harness.backKey();
        AudioEngine::instance().clearLog();
        menu.harness.tap(menu.button(c.button));
        // The choice doesn't remove the dialog at once; it is still on the menu, shrinking.
        ASSERT_NE(menu.dialog(), nullptr) << c.button;
        // The cover carries the same tag as the dialog, 1000, but is looked up among the dialog's
        // own children.
        EXPECT_EQ(menu.dialog()->getChildByTag(1000), nullptr) << c.button;
        EXPECT_EQ(AudioEngine::instance().effectsPlayed(), c.soundsAtTap) << c.button;

        // The menu stays idle while the board shrinks.
        menu.harness.tap(menu.button(kLearn));
        // Checks the middle of the shrink: the scale has dropped below 1.5, and neither the host
        // call nor the menu's click may have happened yet.
        menu.harness.advanceSeconds(0.35);
        ASSERT_NE(menu.dialog(), nullptr) << c.button;
        EXPECT_LT(menu.dialog()->getScale(), 1.5f) << c.button;
        EXPECT_TRUE(menu.host->calls().empty()) << c.button;
        EXPECT_EQ(timesPlayed(kClick), 0) << c.button;

        // 0.55 seconds after the choice the shrink is over, so the dialog is gone, the host call
        // has been made and the menu takes taps again.
        menu.harness.advanceSeconds(0.2);
        EXPECT_EQ(menu.dialog(), nullptr) << c.button;
        EXPECT_EQ(menu.host->calls(), c.callsAfterShrink) << c.button;
        menu.harness.tap(menu.button(kLearn));
        EXPECT_EQ(timesPlayed(kClick), 1) << c.button;
    }
}

// Records, at each host call, whether the quit dialog was still on the menu.
class WatchingHost : public engine::RecordingHost {
  public:
    // Keeps a reference to the Menu, which must therefore outlive any host call that arrives here.
    WatchingHost(const Menu& menu) : RecordingHost(testing::kHostMethods), menu(menu) {}
    engine::HostCallResult callStaticMethod(const std::string& name, const std::string& signature,
                                            const std::vector<std::string>& arguments) override {
        // Looks at the dialog before passing the call on, so the note describes the moment the
        // call arrived.
        dialogShownAt.emplace_back(name, menu.dialog() != nullptr);
        return RecordingHost::callStaticMethod(name, signature, arguments);
    }
    const Menu& menu;
    std::vector<std::pair<std::string, bool>> dialogShownAt;
};

TEST(StartMenu, ExitAsksTheHostToQuitOnlyOnceTheDialogIsGone) {
    Menu menu;
    auto host = std::make_shared<WatchingHost>(menu);
    // Registers under the same class name as the host from Menu's constructor, so calls are
    // expected here and not in menu.host.
    menu.harness.registerHostClass(HostActivityClassName, host);
    menu.open();
    menu.harness.backKey();
    menu.harness.tap(menu.button(kExit));
    menu.harness.advanceSeconds(0.6);
    // Comparing the whole list also proves that quitApp was the single call, made with no dialog
    // on the menu.
    EXPECT_EQ(host->dialogShownAt, (std::vector<std::pair<std::string, bool>>{{"quitApp", false}}));
}

TEST(StartMenu, TheBackKeyDuringTheShrinkRemovesTheDialogAndNothingFollows) {
    for (const char* button : {kRate, kCancel, kExit}) {
        Menu menu;
        menu.open();
        menu.harness.backKey();
        menu.harness.tap(menu.button(button));
        // Early in the shrink, so the back key meets a dialog that is already closing after a
        // choice.
        menu.harness.advanceSeconds(0.1);
        menu.harness.backKey();
        EXPECT_EQ(menu.dialog(), nullptr) << button;
        // Long enough for the interrupted shrink to have ended, so a host call that was merely
        // delayed would show up in the next check.
        menu.harness.advanceSeconds(1);
        EXPECT_TRUE(menu.host->calls().empty()) << button;
        menu.harness.tap(menu.button(kLearn));
        EXPECT_EQ(timesPlayed(kClick), 1) << button;
    }
}

TEST(StartMenu, TheHiddenParentsButtonIgnoresAHold) {
    Menu menu;
    menu.open();
    // 5000 ms is well over the threshold of 3870, so it is the button's being hidden, not a short
    // hold, that keeps the page from changing.
    menu.hold(menu.button(kParents), 5000);
    menu.harness.advanceSeconds(0.6);
    EXPECT_TRUE(testing::labelsReading(menu.harness, kHint).empty());
    EXPECT_NE(pageShown<StartMenuScene>(menu.harness), nullptr);
    EXPECT_EQ(timesPlayed(kClick), 0);
}

TEST(StartMenu, OnceShownTheParentsButtonOpensItsMenuAfterAHoldOfTheThreshold) {
    struct Case {
        int64_t heldMs;
        bool opens;
    };
    // 3869 and 3870 lie on either side of the threshold and pin it down as inclusive; 0 covers a
    // release in the same millisecond as the press.
    for (const Case& c : {Case{3869, false}, Case{3870, true}, Case{10000, true}, Case{0, false}}) {
        Menu menu;
        menu.open();
        menu.hold(menu.shownParentsButton(), c.heldMs);
        EXPECT_EQ(timesPlayed(kClick), c.opens ? 1 : 0) << c.heldMs;
        // A hold has exactly one result: either a click and the new page, or one hint and no
        // click.
        EXPECT_EQ(testing::labelsReading(menu.harness, kHint).size(), c.opens ? 0u : 1u)
            << c.heldMs;
        menu.harness.advanceSeconds(0.5);
        EXPECT_EQ(pageShown<ParentMenuScene>(menu.harness) != nullptr, c.opens) << c.heldMs;
    }
}

TEST(StartMenu, EveryShortPressAddsAHintThatFadesInAndOutAndStays) {
    Menu menu;
    menu.open();
    Button* parents = menu.shownParentsButton();
    menu.hold(parents, 100);
    auto hints = testing::labelsReading(menu.harness, kHint);
    ASSERT_EQ(hints.size(), 1u);
    // No frame has passed since the release, so the fade-in hasn't begun.
    EXPECT_EQ(hints[0]->getOpacity(), 0);
    EXPECT_EQ(hints[0]->getLocalZOrder(), 51);
    EXPECT_EQ(hints[0]->getTextColor(), (engine::Color4{200, 0, 0, 255}));
    EXPECT_EQ(hints[0]->getFontFile(), "fonts/victoria.ttf");
    EXPECT_EQ(hints[0]->getFontSize(), 46);  // 0.77 x 720 / 12, truncated
    // One second in, the half-second fade-in is done and the hint is within its second of full
    // strength.
    menu.harness.advanceSeconds(1);
    EXPECT_EQ(hints[0]->getOpacity(), 255);
    // 2.1 seconds in total, just past the 0.5 + 1 + 0.5 of the whole sequence.
    menu.harness.advanceSeconds(1.1);
    EXPECT_EQ(hints[0]->getOpacity(), 0);
    menu.hold(parents, 100);
    // The first hint is still a child of the menu, though invisible, so the second press brings
    // the count to two.
    EXPECT_EQ(testing::labelsReading(menu.harness, kHint).size(), 2u);
}

TEST(StartMenu, TheHintSitsJustAboveTheButtonAndInsideTheScreen) {
    struct Case {
        engine::Size screen;
        bool clamped;
    };
    // Both screens are 720 high, so button and hint keep their sizes. On the narrow one the
    // button's centre is at 200 - 59.4 = 140.6, too far right for the long hint to be centred on
    // it.
    for (const Case& c : {Case{{1280, 720}, false}, Case{{400, 720}, true}}) {
        Menu menu(c.screen);
        menu.open();
        Button* parents = menu.shownParentsButton();
        menu.hold(parents, 100);
        auto hints = testing::labelsReading(menu.harness, kHint);
        ASSERT_EQ(hints.size(), 1u) << c.screen.width;
        engine::Rect box = Harness::screenBox(hints[0]);
        engine::Rect button = parents->getBoundingBox();
        // The lower edge is checked on both screens, because moving the hint sideways must not
        // change its height above the button.
        EXPECT_NEAR(box.minY(), button.midY() + 0.66f * button.size.height, 1e-3) << c.screen.width;
        if (c.clamped) {
            EXPECT_NEAR(box.maxX(), c.screen.width, 1e-3);
        } else {
            EXPECT_NEAR(box.midX(), button.midX(), 1e-3);
            EXPECT_LT(box.maxX(), c.screen.width);
        }
    }
}

TEST(StartMenu, OnlyAPressAndAReleaseWithTheDialogClosedMakeAHold) {
    {
        // Pressed while the dialog was open: the hold counts as short.
        Menu menu;
        menu.open();
        Button* parents = menu.shownParentsButton();
        Vec2 point = Harness::screenCenter(parents);
        menu.harness.backKey();
        menu.harness.clock().set(2'000'000'000'000'000);
        menu.harness.press(point);
        // Closes the dialog during the touch, so the release finds the buttons enabled and the
        // missing start time alone makes the hold short.
        menu.harness.backKey();
        // Five seconds later, more than the threshold: had the press been recorded, this release
        // would open the parents' menu instead of adding a hint.
        menu.harness.clock().set(2'000'000'000'000'000 + 5'000'000);
        menu.harness.release(point);
        EXPECT_EQ(testing::labelsReading(menu.harness, kHint).size(), 1u);
        menu.harness.advanceSeconds(0.6);
        EXPECT_NE(pageShown<StartMenuScene>(menu.harness), nullptr);
    }
    {
        // Released while the dialog is open: nothing at all.
        Menu menu;
        menu.open();
        Button* parents = menu.shownParentsButton();
        Vec2 point = Harness::screenCenter(parents);
        menu.harness.clock().set(2'000'000'000'000'000);
        menu.harness.press(point);
        // The press was recorded with the dialog closed; opening it now must make the release do
        // nothing, although the hold is long enough.
        menu.harness.backKey();
        menu.harness.clock().set(2'000'000'000'000'000 + 5'000'000);
        menu.harness.release(point);
        menu.harness.advanceSeconds(0.6);
        EXPECT_TRUE(testing::labelsReading(menu.harness, kHint).empty());
        EXPECT_EQ(timesPlayed(kClick), 0);
        EXPECT_NE(pageShown<StartMenuScene>(menu.harness), nullptr);
    }
}

}  // namespace
}  // namespace tandorel
