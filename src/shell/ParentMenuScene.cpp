/*
 * Builds the parents' page in one pass from init(): the screen is measured, then background, top
 * buttons, app grid, headlines and the back key are added. Positions of the grid and headlines
 * come from layout(), which depends only on the two rectangles given to it and on the constants
 * here. The buttons are made by pageButton(), which checks one shared flag at the moment of the
 * tap. showQuit() clears that flag while the dialog is open, and the back key does not look at it,
 * so the key can also close the dialog.
 */
#include "shell/ParentMenuScene.h"

#include <algorithm>
#include <string>

#include "app/AdmobHelper.h"
#include "app/BackKey.h"
#include "app/GameApp.h"
#include "app/SceneFactory.h"
#include "app/StoredSettings.h"
#include "app/StretchedBackground.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Clock.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "shell/QuitDialog.h"
#include "shell/StartMenuScene.h"

namespace tandorel {
namespace {

constexpr float kFadeSeconds = 0.5f;

constexpr float kHomeHeight = 0.125f;  // of the screen's height
constexpr float kCornerHeight = 0.1f;  // rate and quit, of the screen's height
// Both insets run to the button's centre. 0.6 leaves a tenth of the width free at the edge, and
// with buttons of equal width 1.8 leaves a fifth between quit and rate.
constexpr float kRateInset = 0.6f;     // of its own width, from the safe area's right edge
constexpr float kQuitInset = 1.8f;     // of its own width, from the safe area's right edge
constexpr float kCornerDrop = 0.8f;    // of its own height, from the safe area's top
// The icons fill the safe area's lower part; the headlines sit above it.
constexpr float kHeadlineShare = 0.33f;
// These two only limit the icon size; the grid itself has kColumns columns and two rows. With them
// the gaps stay positive on every safe area that has a width and a height.
constexpr int kRowsShown = 6;     // icon heights in the safe height, at most
constexpr int kColumnsShown = 9;  // icon widths in the safe width, at most
constexpr int kColumns = 4;

constexpr const char* kBadgePicture = "res/menu/more_new.png";
// One blink lasts 0.3 + 1.5 + 2 = 3.8 s and ends transparent, as it began, so the repeat shows no
// jump.
constexpr float kBadgeFadeInSeconds = 0.3f;
constexpr float kBadgeShownSeconds = 1.5f;
constexpr float kBadgeFadeOutSeconds = 2;

constexpr const char* kFont = "fonts/victoria.ttf";
constexpr int kCaptionFontSize = 40;
constexpr engine::Color4 kCaptionColor{120, 50, 0, 255};
constexpr engine::Color4 kCaptionOutline{255, 255, 255, 200};
constexpr int kCaptionOutlineWidth = 5;
// Every caption gets the scale that fits this text, so that all match
// whatever their length: two spaces, a 13-character title, two spaces.
constexpr const char* kCaptionReference = "  Bé Vui Học Vẽ  ";
constexpr float kCaptionWidth = 0.75f;  // of an icon and a gap

struct Headline {
    const char* text;
    engine::Color4 color;
    float y;      // of the screen's height
    float scale;  // of the first line's scale
};
// The count must match Layout::headlineY, since layout() and addHeadlines() index one by the
// other. Only the first text is measured: changing it resizes all three lines, and a longer second
// or third line needs a smaller scale of its own.
constexpr Headline kHeadlines[] = {
    {"Các Trò Chơi Nổi Bật Khác", {0, 120, 0, 255}, 0.86f, 1},
    {"Tất Cả Các Sản Phẩm Bên Dưới Đều MIỄN PHÍ", {170, 0, 0, 255}, 0.78f, 0.66f},
    {"Tải Để Ủng Hộ Chúng Tôi!!!", {200, 0, 0, 255}, 0.69f, 1.2f},
};
constexpr int kHeadlineFontSize = 100;
constexpr float kHeadlineWidth = 0.7f;    // of the screen's width, at most
constexpr float kHeadlineHeight = 0.12f;  // of the screen's height, at most

constexpr int kBackgroundZ = 0;
constexpr int kButtonZ = 10;
constexpr int kBadgeZ = 11;
constexpr int kLabelZ = 51;

// Counts from 0 on the first of January and carries no year, so the same date gives the same
// number every year.
int dayOfYear() {
    return engine::localTime().tm_yday;
}

}  // namespace

// Example for a safe area of the full 1280 x 720: the icon is min(120, 142.2) = 120, gapX is (1280
// - 480) / 4 = 200 and gapY is (720 - 237.6 - 240) / 3 = 80.8. The columns then stand at x 160,
// 480, 800 and 1120, the rows at y 140.8 and 341.6.
ParentMenuScene::Layout ParentMenuScene::layout(engine::Size visibleSize, engine::Rect safeArea) {
    const float sx = safeArea.origin.x, sy = safeArea.origin.y;
    const float sw = safeArea.size.width, sh = safeArea.size.height;
    Layout l{};
    l.iconSize = std::min(sh / kRowsShown, sw / kColumnsShown);
    const float c = l.iconSize;
    l.gapX = (sw - kColumns * c) / kColumns;
    l.gapY = (sh - kHeadlineShare * sh - 2 * c) / 3;
    // Row 0 is the lower one because y grows upwards; index 5 gives column 1, row 1.
    for (size_t i = 0; i < l.iconCentres.size(); ++i) {
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        l.iconCentres[i] = {sx + l.gapX / 2 + c / 2 + (c + l.gapX) * column,
                            sy + l.gapY + c / 2 + (c + l.gapY) * row};
    }
    // Puts the caption's centre in the middle of the gap below its icon.
    l.captionDrop = c / 2 + l.gapY / 2;
    // Headlines follow the whole screen's height, while the grid follows the safe area.
    for (size_t i = 0; i < l.headlineY.size(); ++i)
        l.headlineY[i] = kHeadlines[i].y * visibleSize.height;
    return l;
}

engine::RefPtr<engine::Scene> ParentMenuScene::createScene() {
    return sceneWithLayer<ParentMenuScene>();
}

bool ParentMenuScene::init() {
    if (!Layer::init())
        return false;
    // Both sizes must be set before createMenu(), which reads them for every piece.
    visibleSize = engine::Director::instance().getVisibleSize();
    safeArea = GameApp::getSafeAreaRect();
    createMenu();
    return true;
}

void ParentMenuScene::createMenu() {
    buttonsEnabled = true;
    addStretchedBackground(this, "res/bg_game.png", visibleSize, kBackgroundZ);

    addTopButtons();
    const Layout geometry = layout(visibleSize, safeArea);
    addGrid(geometry);
    addHeadlines(geometry);

    auto keys = engine::KeyboardListener::create();
    // Does not check buttonsEnabled, so a second press of the key reaches showQuit() while the
    // dialog is open.
    keys->onReleased = [this](engine::KeyCode key) {
        if (isBackKey(key))
            showQuit();
    };
    addKeyboardListener(keys);
}

// Only creates the button and its listener; scale, position and adding it to the page are left to
// the caller. The flag is read when the touch ends, so a dialog opened after the button was built
// still blocks it.
engine::RefPtr<engine::Button> ParentMenuScene::pageButton(std::string_view normal,
                                                           std::string_view pressed,
                                                           engine::PictureSource source,
                                                           std::function<void()> action) {
    auto button = engine::Button::create(std::string(normal), std::string(pressed), "", source);
    button->addTouchEventListener(
        [this, action = std::move(action)](engine::Button*, engine::Button::TouchEvent e) {
            if (e == engine::Button::TouchEvent::Ended && buttonsEnabled)
                action();
        });
    return button;
}

void ParentMenuScene::addTopButtons() {
    const float H = visibleSize.height;
    const float sx = safeArea.origin.x, sy = safeArea.origin.y;
    const float sw = safeArea.size.width, sh = safeArea.size.height;

    auto home =
        pageButton("res/btn_home.png", "res/btn_homes.png", engine::PictureSource::File, [] {
            engine::Director::instance().replaceScene(StartMenuScene::createScene(), kFadeSeconds);
        });
    home->setScale9Enabled(true);
    home->setScale(kHomeHeight * H / home->getContentSize().height);
    // Taken after setScale(), so the box has the size seen on the screen; the position below
    // depends on that order.
    engine::Size box = home->getBoundingBox().size;
    home->setPosition(sx + 0.5f * box.width, sy + sh - 0.5f * box.height);
    addChild(home, kButtonZ);

    rateButton = pageButton("btn_review_vi.png", "btn_review_vis.png",
                            engine::PictureSource::SpriteFrame, [this] { rate(); });
    rateButton->setScale(kCornerHeight * H / rateButton->getContentSize().height);
    box = rateButton->getBoundingBox().size;
    // On a full 720 high safe area the button is 72 high and its centre 57.6 below the top, which
    // leaves 21.6 above it.
    rateButton->setPosition(sx + sw - kRateInset * box.width, sy + sh - kCornerDrop * box.height);
    addChild(rateButton, kButtonZ);

    auto quit = pageButton("btn_quit.png", "btn_quits.png", engine::PictureSource::SpriteFrame,
                           [this] { showQuit(); });
    quit->setScale(kCornerHeight * H / quit->getContentSize().height);
    box = quit->getBoundingBox().size;
    quit->setPosition(sx + sw - kQuitInset * box.width, sy + sh - kCornerDrop * box.height);
    addChild(quit, kButtonZ);
}

void ParentMenuScene::addGrid(const Layout& geometry) {
    const float c = geometry.iconSize;
    for (size_t i = 0; i < promoApps.size(); ++i) {
        const PromoApp& app = promoApps[i];
        // The listener keeps its own copy of the store id, independent of the loop variable.
        auto icon =
            pageButton(app.icon, app.pressedIcon, engine::PictureSource::SpriteFrame,
                       [storeId = std::string(app.storeId)] { AdmobHelper::showMoreApp(storeId); });
        icon->setScale9Enabled(true);
        icon->setScale(c / icon->getContentSize().height);
        icon->setPosition(geometry.iconCentres[i]);
        addChild(icon, kButtonZ);

        // Each icon's flag has always been read on building the page; nothing
        // depends on its value.
        engine::KeyValueStore::instance().getBool(std::string(app.icon), true);
        // Asked once while the page is built, so a badge stays until the page is built anew, even
        // if the app is installed meanwhile.
        if (!AdmobHelper::isAppInstalled(std::string(app.storeId))) {
            auto newBadge = engine::Sprite::create(kBadgePicture);
            // Uses the icon's scale and not one from its own height, so the badge picture has to
            // be drawn to the icon's proportions.
            newBadge->setScale(icon->getScale());
            newBadge->setPosition(icon->getPosition());
            newBadge->setOpacity(0);
            addChild(newBadge, kBadgeZ);
            newBadge->runAction(engine::RepeatForever::create(engine::Sequence::create({
                engine::FadeIn::create(kBadgeFadeInSeconds),
                engine::DelayTime::create(kBadgeShownSeconds),
                engine::FadeOut::create(kBadgeFadeOutSeconds),
            })));
        }

        auto caption = engine::Label::createWithTTF(kCaptionReference, kFont, kCaptionFontSize);
        caption->setTextColor(kCaptionColor);
        caption->enableOutline(kCaptionOutline, kCaptionOutlineWidth);
        // Measured while the label still holds the reference text, so the real caption may only be
        // set afterwards. With an icon of 120 and a gap of 200 the reference becomes 240 wide; a
        // longer caption comes out wider.
        caption->setScale(kCaptionWidth * (c + geometry.gapX) / caption->getContentSize().width);
        caption->setString(std::string(app.caption));
        caption->setPosition(icon->getPositionX(), icon->getPositionY() - geometry.captionDrop);
        addChild(caption, kLabelZ);
    }
}

void ParentMenuScene::addHeadlines(const Layout& geometry) {
    const float W = visibleSize.width, H = visibleSize.height;
    float firstScale = 1;
    for (size_t i = 0; i < std::size(kHeadlines); ++i) {
        const Headline& line = kHeadlines[i];
        auto label = engine::Label::createWithTTF(line.text, kFont, kHeadlineFontSize,
                                                  engine::TextAlignment::Center);
        label->setTextColor(line.color);
        // The first line must be handled first, as the later ones multiply its scale. On 1280 x
        // 720 it may take up to 896 x 86.4, and the tighter limit decides.
        if (i == 0) {
            engine::Size size = label->getContentSize();
            firstScale =
                std::min(kHeadlineWidth * W / size.width, kHeadlineHeight * H / size.height);
        }
        label->setScale(line.scale * firstScale);
        label->setPosition(W / 2, geometry.headlineY[i]);
        addChild(label, kLabelZ);
    }
}

// Records the tap on the button; no result of the store page is waited for.
void ParentMenuScene::rate() {
    AdmobHelper::showMoreApp(std::string(QuitDialog::appStoreId));
    writeSetting(settings::kWasReview, true);
}

void ParentMenuScene::showQuit() {
    // The callback runs when a choice is made, while the returned value tells whether the dialog
    // is open after this call.
    const bool open =
        QuitDialog::showOrRemove(this, visibleSize, [this](QuitDialog::Choice choice) {
            // The day is stored for every choice, the review flag only for Rate.
            writeSetting(settings::kDayShowReview, dayOfYear());
            if (choice == QuitDialog::Choice::Rate)
                writeSetting(settings::kWasReview, true);
            buttonsEnabled = true;
        });
    // Covers both outcomes: a dialog just opened blocks the page's buttons, one just removed frees
    // them again.
    buttonsEnabled = !open;
}

}  // namespace tandorel
