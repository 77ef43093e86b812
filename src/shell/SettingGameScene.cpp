/*
 * Shows the games as a grid of icons that switch them on or off. When the page is built, the icon
 * table is filled from the registered game names, and places computed from the safe area are
 * matched to it by index. The on or off state is not kept here: a tap asks the registry, writes
 * the new state there and sets the marker from what it then answers. The home button and the back
 * key leave by the same route to a new start menu.
 */
#include "shell/SettingGameScene.h"

#include <algorithm>

#include "app/BackKey.h"
#include "app/GameApp.h"
#include "app/SceneFactory.h"
#include "app/StoredSettings.h"
#include "app/StretchedBackground.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Label.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Director.h"
#include "shell/GameRegistry.h"
#include "shell/StartMenuScene.h"

namespace tandorel {
namespace {

constexpr const char* kBackgroundPicture = "res/bg_game.png";
constexpr const char* kHomePicture = "res/btn_home.png";
constexpr const char* kHomePressedPicture = "res/btn_homes.png";
constexpr const char* kIconFolder = "res/btngame/";
constexpr const char* kOffMarkerPicture = "res/btngame/btn_remove.png";
constexpr const char* kClickSound = "res/snd/button.mp3";

constexpr const char* kHintText = "Nhấp vào hình ảnh để bật/tắt các trò chơi.";
constexpr const char* kHintFont = "res/fonts/aachenb.ttf";
constexpr int kHintFontSize = 50;
constexpr engine::Color4 kHintColor{255, 20, 20, 255};
// The hint's centre and its largest size, as parts of the safe area.
constexpr float kHintHeightPlace = 0.93f;
constexpr float kHintMaxWidth = 0.75f;
// Low enough to clear the grid: on a safe height of 720 the hint is centred at 669.6 and at most
// 64.8 high, so it reaches down to 637.2, while the grid ends at 630.
constexpr float kHintMaxHeight = 0.09f;

constexpr const char* kLastGameMessage = "Bạn Phải Bật Ít Nhất Một Trò Chơi";
constexpr const char* kMessageTitle = "Tandorel";

// The home button's height as a part of the visible height.
constexpr float kHomeButtonHeight = 0.125f;
// An icon may be at most this part of the safe width or height.
constexpr float kIconWidthShare = 1.0f / 8;
// With these two shares the gaps stay positive on any screen as long as there are fewer than 8
// columns and at most 3 rows; check them when the grid changes.
constexpr float kIconHeightShare = 1.0f / 4;
// The grid's part of the safe height; the hint sits above it.
constexpr float kGridHeightShare = 0.875f;

constexpr int kBackgroundZ = 0;
constexpr int kButtonZ = 10;
constexpr int kOffMarkerZ = 11;
constexpr int kHintZ = 100;

constexpr float kFadeSeconds = 0.5f;

}  // namespace

engine::RefPtr<engine::Scene> SettingGameScene::createScene() {
    return sceneWithLayer<SettingGameScene>();
}

// Depends on the safe area alone and touches no nodes, so the places can be computed without a
// page.
SettingGameScene::Layout SettingGameScene::layoutFor(engine::Rect safeArea) {
    const float sw = safeArea.size.width;
    const float sh = safeArea.size.height;
    Layout layout;
    // The smaller limit wins, which keeps the icon's box square: a safe area of 1280 x 720 allows
    // 160 by width and 180 by height, so c is 160.
    const float c = std::min(sw * kIconWidthShare, sh * kIconHeightShare);
    layout.iconSize = c;
    // The columns have a gap on both sides, hence one gap more than there are columns; icons and
    // gaps together fill the width exactly. The rows do the same within the grid's part of the
    // height.
    layout.gapX = (sw - kColumns * c) / (kColumns + 1);
    layout.gapY = (kGridHeightShare * sh - kRows * c) / (kRows + 1);
    for (size_t i = 0; i < layout.iconCentres.size(); ++i) {
        // The grid fills row by row from the bottom left: entry kColumns gets column 0 and row 1,
        // one step of c + gapY above entry 0.
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        layout.iconCentres[i] = {
            safeArea.origin.x + layout.gapX + c / 2 + (c + layout.gapX) * column,
            safeArea.origin.y + layout.gapY + c / 2 + (c + layout.gapY) * row};
    }
    layout.hintCentre = {safeArea.origin.x + 0.5f * sw, safeArea.origin.y + kHintHeightPlace * sh};
    return layout;
}

bool SettingGameScene::init() {
    if (!Layer::init())
        return false;
    // Both sizes must be read before createMenu(), which places everything from them.
    visibleSize = engine::Director::instance().getVisibleSize();
    safeArea = GameApp::getSafeAreaRect();
    createMenu();
    return true;
}

void SettingGameScene::createMenu() {
    const float H = visibleSize.height;

    // The background covers the whole visible area, while the controls below keep to the safe
    // area.
    addStretchedBackground(this, kBackgroundPicture, visibleSize, kBackgroundZ);

    auto home = engine::Button::create(kHomePicture, kHomePressedPicture);
    home->setScale9Enabled(true);
    home->setScale(kHomeButtonHeight * H / home->getContentSize().height);
    // Read after setScale(), because the box has to include the scale: at a visible height of 720
    // it is 90 high. Half of it then puts the button flush with the safe area's upper left corner.
    engine::Size homeBox = home->getBoundingBox().size;
    home->setPosition(safeArea.origin.x + 0.5f * homeBox.width,
                      safeArea.maxY() - 0.5f * homeBox.height);
    home->addTouchEventListener([this](engine::Button*, engine::Button::TouchEvent event) {
        if (event == engine::Button::TouchEvent::Ended)
            openStartMenu();
    });
    addChild(home, kButtonZ);

    const Layout layout = layoutFor(safeArea);

    auto hint = engine::Label::createWithTTF(kHintText, kHintFont, kHintFontSize);
    hint->setTextColor(kHintColor);
    hint->setPosition(layout.hintCentre);
    engine::Size hintSize = hint->getContentSize();
    // The smaller ratio meets both limits without distorting the text.
    hint->setScale(std::min(kHintMaxWidth * safeArea.size.width / hintSize.width,
                            kHintMaxHeight * safeArea.size.height / hintSize.height));
    addChild(hint, kHintZ);

    // The table follows the order of gameSceneNames, and its index also picks the icon's place, so
    // the layout must hold at least as many centres as there are names.
    gameIconTable.clear();
    for (std::string_view name : gameSceneNames) {
        // The pressed picture has the normal one's name with an s before the extension.
        std::string stem = kIconFolder + std::string(name);
        gameIconTable.push_back({stem + ".png", stem + "s.png", std::string(name)});
    }

    for (size_t i = 0; i < gameIconTable.size(); ++i) {
        const GameIcon& icon = gameIconTable[i];
        auto button = engine::Button::create(icon.normalPicture, icon.pressedPicture);
        button->setScale9Enabled(true);
        button->setScale(layout.iconSize / button->getContentSize().height);
        button->setPosition(layout.iconCentres[i]);
        addChild(button, kButtonZ);

        auto offMarker = engine::Sprite::create(kOffMarkerPicture);
        offMarker->setScale(button->getScale());
        offMarker->setPosition(button->getPosition());
        // The marker means off, so it is hidden while the game is on.
        offMarker->setVisible(!isGameOn(icon.name));
        addChild(offMarker, kOffMarkerZ);

        // The marker is a child of this page, as the button is: it outlives the handler.
        engine::Sprite* marker = offMarker.get();
        button->addTouchEventListener(
            [this, i, marker](engine::Button*, engine::Button::TouchEvent event) {
                if (event == engine::Button::TouchEvent::Ended)
                    toggleGame(i, marker);
            });
    }

    auto keys = engine::KeyboardListener::create();
    keys->onReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    addKeyboardListener(keys);
}

// Keeps at least one game on. Switching on needs no check; switching off looks for another game
// that is on. If entry 2 is the sole one on, tapping it shows the message and changes nothing, but
// after entry 5 is switched on, entry 2 can be switched off.
void SettingGameScene::toggleGame(size_t entry, engine::Sprite* offMarker) {
    const std::string& name = gameIconTable[entry].name;
    if (isGameOn(name)) {
        bool anotherIsOn = false;
        for (size_t j = 0; j < gameIconTable.size() && !anotherIsOn; ++j)
            anotherIsOn = j != entry && isGameOn(gameIconTable[j].name);
        if (!anotherIsOn) {
            engine::showMessageBox(kLastGameMessage, kMessageTitle);
            return;
        }
    }
    setGameOn(name, !isGameOn(name));
    // Asks the registry again, so the marker shows the state as stored.
    offMarker->setVisible(!isGameOn(name));
}

void SettingGameScene::onKeyReleased(engine::KeyCode key) {
    if (isBackKey(key))
        openStartMenu();
}

// The sound starts before the scene is replaced, for the home button and the back key alike.
void SettingGameScene::openStartMenu() {
    GameApp::playSound(kClickSound, true);
    engine::Director::instance().replaceScene(StartMenuScene::createScene(), kFadeSeconds);
}

}  // namespace tandorel
