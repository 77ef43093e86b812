/*
 * Builds the home page in one pass, then reacts to touches and the back key. The background has to
 * come first, because its stretch, kept in backgroundScale, places and sizes the page buttons and
 * places the figure; the other pieces take their size from the screen's height. Taps on the menu's
 * buttons count while buttonsEnabled is true: showQuit clears it when the dialog opens, and sets
 * it again when the dialog goes. An accepted tap on a page button or the gear plays the click,
 * stores what the next page needs, if anything, and fades over to a new scene.
 */
#include "shell/StartMenuScene.h"

#include <string>

#include "app/BackKey.h"
#include "app/GameApp.h"
#include "app/MusicToggle.h"
#include "app/SceneFactory.h"
#include "app/StoredSettings.h"
#include "app/StretchedBackground.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "games/ColorPairGame.h"
#include "shell/GameRegistry.h"
#include "shell/MainMenuScene.h"
#include "shell/ParentMenuScene.h"
#include "shell/QuitDialog.h"
#include "shell/SettingGameScene.h"
#include "shell/TestMenuScene.h"

namespace tandorel {
namespace {

constexpr float kFadeSeconds = 0.5f;
constexpr const char* kMusic = "res/snd/music.mp3";
constexpr const char* kClick = "res/snd/button.mp3";
constexpr int32_t kLanguage = 1;

// Heights as parts of the screen's height.
constexpr float kPanelHeight = 0.275f;
// On a screen 720 high the panel is 198 high with its centre at 79.2, so its lowest 19.8 hang
// below the screen's edge.
constexpr float kPanelRise = 0.4f;  // of its own scaled height
constexpr float kGearPlateHeight = 0.11f;
constexpr float kGearHeight = 0.09f;
constexpr float kGearRowY = 0.155f;
constexpr float kParentsHeight = 0.11f;
constexpr float kParentsShift = 0.75f;  // of its own scaled width, left of the centre
constexpr float kMusicHeight = 0.1f;
// Half the size reaches from the centre to the button's edge, so 0.7 leaves a margin of 0.2 of the
// size.
constexpr float kMusicInset = 0.7f;  // of its own scaled size, from the corner

constexpr float kGearTurnSeconds = 1;
// At 30 degrees a second a full turn takes 12 seconds.
constexpr float kGearTurnDegrees = 30;

// The page buttons sit with their lower-left corner on a pixel of the
// background picture, counted from its lower-left corner.
struct PageButton {
    const char* normal;
    const char* pressed;
    engine::Vec2 pixel;
    int z;
};
constexpr PageButton kLearn{"res/btn_learn.png", "res/btn_learns.png", {800, 157}, 10};
constexpr PageButton kTest{"res/btn_test.png", "res/btn_tests.png", {452, 235}, 10};
// One z below the other two page buttons, so it lies under them wherever the pictures overlap.
constexpr PageButton kGames{"res/btn_game.png", "res/btn_games.png", {82, 101}, 9};

constexpr int kBackgroundZ = 0;
constexpr int kPanelZ = 18;
constexpr int kParentsZ = 19;
constexpr int kGearPlateZ = 20;
constexpr int kGearZ = 21;
constexpr int kHintZ = 51;
constexpr int kMusicZ = 100;
// Above the hint, the gear and the page buttons, but one below the music toggle, which the figure
// therefore can't cover.
constexpr int kSkeletonZ = 99;

constexpr const char* kSkeletonFile = "res/menu/ConCu.json";
constexpr const char* kSkeletonAtlas = "res/menu/ConCu.atlas";
constexpr float kSkeletonLoadScale = 0.6f;
// The figure stands on this pixel of the background picture.
constexpr engine::Vec2 kSkeletonPixel{1020, 478};
// The figure's node scale is the screen's height over this.
constexpr float kSkeletonHeightDivisor = 250;
constexpr int kSkeletonTrack = 0;

// A hold of the parents' button this long opens the parents' menu.
constexpr int64_t kParentsHoldMs = 3870;
constexpr const char* kHoldHint = "Nhấn và giữ trong 3 giây.";
constexpr const char* kHintFont = "fonts/victoria.ttf";
// The hint's font size is this part of a twelfth of the screen's height.
constexpr float kHintFontShare = 0.77f;
constexpr engine::Color4 kHintColor{200, 0, 0, 255};
constexpr float kHintRise = 0.66f;  // of the button's scaled height, above its centre
constexpr float kHintFadeInSeconds = 0.5f;
constexpr float kHintShownSeconds = 1;
constexpr float kHintFadeOutSeconds = 0.5f;

// Joins the clock's two parts into whole milliseconds, dropping the rest: 12 s and 345678 µs give
// 12345.
int64_t nowMs() {
    engine::WallTime now = engine::wallClock();
    return now.seconds * 1000 + now.microseconds / 1000;
}

// Replaces the running scene instead of stacking on it, so coming back to this menu means a new
// StartMenuScene and another run of init.
void open(engine::RefPtr<engine::Scene> scene) {
    engine::Director::instance().replaceScene(std::move(scene), kFadeSeconds);
}

}  // namespace

engine::RefPtr<engine::Scene> StartMenuScene::createScene() {
    return sceneWithLayer<StartMenuScene>();
}

bool StartMenuScene::init() {
    if (!Layer::init())
        return false;
    visibleSize = engine::Director::instance().getVisibleSize();
    // Written at every set-up, so whatever language was stored before is overwritten with 1.
    writeSetting(settings::kLanguage, kLanguage);
    GameApp::playSound(kMusic, false);
    addBackground();
    addGear();
    addParentsButton();
    addPageButtons();
    addMusicToggle();
    // Cuts the click of the button that led here, which may still be sounding; the music started
    // above plays on.
    engine::AudioEngine::instance().stopAllEffects();
    addSkeleton();
    addListeners();
    buttonsEnabled = true;
    return true;
}

void StartMenuScene::addBackground() {
    const float W = visibleSize.width, H = visibleSize.height;
    // The returned x and y stretches can differ: a 1600 x 800 picture on a 1280 x 720 screen gives
    // 0.8 and 0.9.
    backgroundScale = addStretchedBackground(this, "res/bg_game.png", visibleSize, kBackgroundZ);
    // The menu's picture takes the stretch of the one under it.
    auto menu = engine::Sprite::create("res/bg_menu.png");
    menu->setScale(backgroundScale.x, backgroundScale.y);
    menu->setPosition(W / 2, H / 2);
    // Shares its z with the background, so it has to be added second to be drawn over it.
    addChild(menu, kBackgroundZ);

    auto panel = engine::Sprite::create("res/menu/btn_bg.png");
    panel->setScale(kPanelHeight * H / panel->getContentSize().height);
    // The bounding box already includes the scale, so the scale must be set before this line reads
    // the height.
    panel->setPosition(W / 2, kPanelRise * panel->getBoundingBox().size.height);
    addChild(panel, kPanelZ);
}

void StartMenuScene::addGear() {
    const float W = visibleSize.width, H = visibleSize.height;
    auto plate = engine::Sprite::create("res/menu/bg_setting.png");
    plate->setScale(kGearPlateHeight * H / plate->getContentSize().height);
    plate->setPosition(W / 2, kGearRowY * H);
    addChild(plate, kGearPlateZ);

    auto gear = menuButton("res/menu/btn_setting.png", "res/menu/btn_settings.png", [] {
        GameApp::playSound(kClick, true);
        open(SettingGameScene::createScene());
    });
    gear->setScale(kGearHeight * H / gear->getContentSize().height);
    gear->setPosition(plate->getPosition());
    addChild(gear, kGearZ);
    gear->runAction(engine::RepeatForever::create(
        engine::RotateBy::create(kGearTurnSeconds, kGearTurnDegrees)));
}

void StartMenuScene::addParentsButton() {
    const float W = visibleSize.width, H = visibleSize.height;
    // These names are sprite frames, not files, so the atlas that holds them must be in the frame
    // cache before this page is built.
    auto parents = engine::Button::create("btn_parent_vi.png", "btn_parents_vi.png", "",
                                          engine::PictureSource::SpriteFrame);
    parents->setScale(kParentsHeight * H / parents->getContentSize().height);
    parents->setPosition(W / 2 - kParentsShift * parents->getBoundingBox().size.width,
                         kGearRowY * H);
    // Doesn't use menuButton, which reports just the end of a touch: measuring a hold needs its
    // beginning as well.
    parents->addTouchEventListener([this](engine::Button* button, engine::Button::TouchEvent e) {
        onParentsTouch(button, e);
    });
    addChild(parents, kParentsZ);
    // Built hidden: nothing on this page shows it, and a hidden button hears no touch.
    parents->setVisible(false);
}

void StartMenuScene::addPageButtons() {
    // The references point at constants of this file, and menuButton takes its own copy of each
    // action, so nothing depends on this array once the loop is done.
    const std::pair<const PageButton&, std::function<void()>> buttons[] = {
        {kLearn, [this] { openLearnMenu(); }},
        {kTest, [this] { openTestMenu(); }},
        {kGames, [this] { openRandomGame(); }},
    };
    for (const auto& [place, action] : buttons) {
        auto button = menuButton(place.normal, place.pressed, action);
        button->setScale(backgroundScale.x, backgroundScale.y);
        engine::Size size = button->getBoundingBox().size;
        // Positions are centres, so half the scaled size is added to the stretched pixel. For a
        // 200 x 100 picture, kLearn on stretches of 0.8 and 0.9 lands at 800 * 0.8 + 80 = 720 and
        // 157 * 0.9 + 45 = 186.3.
        button->setPosition(place.pixel.x * backgroundScale.x + size.width / 2,
                            place.pixel.y * backgroundScale.y + size.height / 2);
        addChild(button, place.z);
    }
}

void StartMenuScene::addMusicToggle() {
    const float W = visibleSize.width, H = visibleSize.height;
    // Hands over a function, not the flag's present value, so the toggle can ask about the dialog
    // at the moment of a tap.
    auto toggle = createMusicToggle([this] { return buttonsEnabled; });
    toggle->setScale(kMusicHeight * H / toggle->getContentSize().height);
    engine::Size size = toggle->getBoundingBox().size;
    toggle->setPosition(W - kMusicInset * size.width, kMusicInset * size.height);
    addChild(toggle, kMusicZ);
}

void StartMenuScene::addSkeleton() {
    menuSkeleton = engine::SkeletonNode::create(kSkeletonFile, kSkeletonAtlas, kSkeletonLoadScale);
    // Just the lowest bit counts, so odd numbers pick "Normal" and even ones "Normal2".
    const uint32_t bit = engine::random32() % 2;
    menuSkeleton->setAnimation(kSkeletonTrack, bit == 1 ? "Normal" : "Normal2", true);
    menuSkeleton->setPosition(kSkeletonPixel.x * backgroundScale.x,
                              kSkeletonPixel.y * backgroundScale.y);
    // Multiplies with the load scale: at a height of 720 the node scale is 2.88, and with 0.6 the
    // figure is drawn at 1.728 of its skeleton's size.
    menuSkeleton->setScale(visibleSize.height / kSkeletonHeightDivisor);
    addChild(menuSkeleton, kSkeletonZ);
}

void StartMenuScene::addListeners() {
    auto touch = engine::TouchListener::create();
    touch->onBegan = [](engine::Touch&) { return true; };
    touch->onMoved = [](engine::Touch&) {};
    touch->onEnded = [](engine::Touch&) {};
    touch->onCancelled = [](engine::Touch&) {};
    addTouchListener(touch);

    auto keys = engine::KeyboardListener::create();
    // Stays active while the dialog is open, which is how a second back key closes it.
    keys->onReleased = [this](engine::KeyCode key) {
        if (isBackKey(key))
            showQuit();
    };
    addKeyboardListener(keys);
}

engine::RefPtr<engine::Button> StartMenuScene::menuButton(const char* normal, const char* pressed,
                                                          std::function<void()> action) {
    auto button = engine::Button::create(normal, pressed);
    button->addTouchEventListener(
        [this, action = std::move(action)](engine::Button*, engine::Button::TouchEvent e) {
            // The flag is read when the touch ends, so a tap that began before the dialog opened
            // does nothing if it ends while the dialog is up.
            if (e == engine::Button::TouchEvent::Ended && buttonsEnabled)
                action();
        });
    return button;
}

void StartMenuScene::openLearnMenu() {
    GameApp::playSound(kClick, true);
    open(MainMenuScene::createScene());
}

void StartMenuScene::openTestMenu() {
    // Both settings are written before the test menu is created, so code that reads them during
    // its set-up finds the new values.
    writeSetting(settings::kQuizIntroPlayed, false);
    GameApp::playSound(kClick, true);
    writeSetting(settings::kGameStart, false);
    open(TestMenuScene::createScene());
}

void StartMenuScene::openRandomGame() {
    GameApp::playSound(kClick, true);
    writeSetting(settings::kGameStart, true);
    engine::RefPtr<engine::Scene> game;
    if (std::optional<std::string> name = chooseRandomGame())
        game = createGameScene(*name);
    // No game switched on, or a name that opens no game: the first game.
    if (!game)
        game = ColorPairGame::createScene();
    open(std::move(game));
}

void StartMenuScene::onParentsTouch(engine::Button* button, engine::Button::TouchEvent event) {
    using TouchEvent = engine::Button::TouchEvent;
    if (event == TouchEvent::Began) {
        // A press made while the dialog is open is not recorded, and must
        // not leave an older press to be measured against.
        pressStartMs.reset();
        if (buttonsEnabled)
            pressStartMs = nowMs();
        return;
    }
    // Moves and cancels end here too; a start time that a cancelled touch leaves behind is cleared
    // by the next press.
    if (event != TouchEvent::Ended || !buttonsEnabled)
        return;
    // A missing start time counts as a short press. With one, 3870 ms opens the parents' menu and
    // 3869 ms shows the hint.
    const bool held = pressStartMs && nowMs() - *pressStartMs >= kParentsHoldMs;
    pressStartMs.reset();
    if (held) {
        GameApp::playSound(kClick, true);
        open(ParentMenuScene::createScene());
    } else {
        showHoldHint(button);
    }
}

void StartMenuScene::showHoldHint(const engine::Button* button) {
    const float W = visibleSize.width, H = visibleSize.height;
    auto hint = engine::Label::createWithTTF(kHoldHint, kHintFont,
                                             static_cast<int>(kHintFontShare * H / 12));
    hint->setTextColor(kHintColor);
    engine::Size size = hint->getBoundingBox().size;
    float x = button->getPositionX();
    // Moves the hint left until its right edge meets the screen's, when centring it on the button
    // would push it over.
    if (x + size.width / 2 > W)
        x = W - size.width / 2;
    // Adding half the hint's height puts its lower edge, not its centre, 0.66 of the button's
    // height above the button's centre, which is 0.16 above its top.
    hint->setPosition(x, button->getPositionY() + kHintRise * button->getBoundingBox().size.height +
                             size.height / 2);
    // Starts invisible, so the hint doesn't flash at full strength before the fade-in takes its
    // first step.
    hint->setOpacity(0);
    addChild(hint, kHintZ);
    hint->runAction(engine::Sequence::create({
        engine::FadeIn::create(kHintFadeInSeconds),
        engine::DelayTime::create(kHintShownSeconds),
        engine::FadeOut::create(kHintFadeOutSeconds),
    }));
}

void StartMenuScene::showQuit() {
    // Returns true when it opened the dialog and false when it removed one. A choice in the dialog
    // ends through the callback instead, which frees the buttons later.
    const bool open = QuitDialog::showOrRemove(
        this, visibleSize, [this](QuitDialog::Choice) { buttonsEnabled = true; });
    buttonsEnabled = !open;
}

}  // namespace tandorel
