/*
 * Runs a menu whose pages lie side by side in a carousel that the finger drags, with a home
 * button, a music toggle and a title around it. init() builds the screen and createMenu() loads
 * the carousel and centres the stored page. A touch first halts the carousel, then drags it, and
 * on release either opens the page under it or glides to a page chosen by position and last
 * movement. Page positions are in node-file units, so they are multiplied by scale_ before being
 * compared with the screen.
 */
#include "shell/PageMenu.h"

#include <cmath>
#include <cstdlib>

#include "app/BackKey.h"
#include "app/GameApp.h"
#include "app/MusicToggle.h"
#include "app/StretchedBackground.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/input/Listeners.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/NodeFile.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "shell/StartMenuScene.h"

namespace tandorel {
namespace {

constexpr const char* kClick = "res/snd/button.mp3";
// The carousel's node file is laid out for a screen this many units high.
constexpr float kNodeFileHeight = 1200;
constexpr float kHomeButtonHeight = 0.1f;    // of H
constexpr float kMusicToggleHeight = 0.09f;  // of H
constexpr float kMusicToggleInset = 0.05f;   // of H, from the safe area's top-right corner
constexpr float kTitleHeight = 0.17f;        // of H
constexpr float kTitleY = 0.86f;             // of H
// The page row's vertical middle, as a share of H, doubled.
constexpr float kPageRowHeight = 0.8f;
// A page of the node file is found by this name and its number.
constexpr const char* kPageNamePrefix = "bg_scene_";

constexpr int kBackgroundZ = 0;
constexpr int kHomeButtonZ = 3;
constexpr int kCarouselZ = 10;
constexpr int kMusicToggleZ = 10;
constexpr int kTitleZ = 13;

}  // namespace

// home is the button's size on the screen, already scaled, since half of it keeps the button
// inside the safe area's corner. For a 1600 by 1200 screen that is all safe and a 120 by 120
// button, the scale is 1, the button lies at (60, 1140), the toggle at (1540, 1140) and the title
// at (800, 1032).
PageMenuLayout PageMenuLayout::compute(engine::Size visible, engine::Rect safe, engine::Size home) {
    float h = visible.height;
    return {
        h / kNodeFileHeight,
        {safe.minX() + home.width / 2, safe.maxY() - home.height / 2},
        {safe.maxX() - kMusicToggleInset * h, safe.maxY() - kMusicToggleInset * h},
        {visible.width / 2, kTitleY * h},
    };
}

bool PageMenu::init() {
    if (!Layer::init())
        return false;
    // Both areas must be known before createMenu(), which reads visibleSize to scale and place the
    // carousel.
    visibleSize = engine::Director::instance().getVisibleSize();
    safeArea = GameApp::getSafeAreaRect();
    GameApp::playSound("res/snd/music.mp3", false);
    createMenu();

    float h = visibleSize.height;
    auto home = engine::Button::create("res/btn_home.png", "res/btn_homes.png");
    // Dividing by the picture's own height makes the button a fixed share of the screen: a picture
    // 200 high on a screen 1200 high gets scale 0.6 and shows 120 high.
    home->setScale(kHomeButtonHeight * h / home->getContentSize().height);
    // The content size leaves out the scale, so it is applied here to get the size that the layout
    // needs.
    engine::Size homeSize{home->getContentSize().width * home->getScale(),
                          home->getContentSize().height * home->getScale()};
    PageMenuLayout layout = PageMenuLayout::compute(visibleSize, safeArea, homeSize);
    home->setPosition(layout.homeButton);
    home->addTouchEventListener([this](engine::Button*, engine::Button::TouchEvent event) {
        if (event == engine::Button::TouchEvent::Ended)
            goHome();
    });
    addChild(home, kHomeButtonZ);

    auto music = createMusicToggle();
    music->setScale(kMusicToggleHeight * h / music->getContentSize().height);
    music->setPosition(layout.musicToggle);
    addChild(music, kMusicToggleZ);

    auto title = engine::Sprite::create("res/cat_title.png");
    title->setScale(kTitleHeight * h / title->getContentSize().height);
    title->setPosition(layout.title);
    addChild(title, kTitleZ);

    auto touches = engine::TouchListener::create();
    touches->onBegan = [this](engine::Touch& t) {
        onTouchBegan(t);
        return true;
    };
    touches->onMoved = [this](engine::Touch& t) { onTouchMoved(t); };
    touches->onEnded = [this](engine::Touch& t) { onTouchEnded(t); };
    // A cancelled touch is handled like a lifted one, so the carousel does not stay halted between
    // two pages.
    touches->onCancelled = [this](engine::Touch& t) { onTouchEnded(t); };
    addTouchListener(touches);
    auto keys = engine::KeyboardListener::create();
    keys->onReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    addKeyboardListener(keys);
    return true;
}

void PageMenu::createMenu() {
    float w = visibleSize.width, h = visibleSize.height;
    addStretchedBackground(this, "res/bg_game.png", visibleSize, kBackgroundZ);

    auto root = engine::NodeFile::load(settings_.nodeFile);
    // A plain pointer for later use; the node stays alive as a child of this layer once it is
    // added below.
    carousel = root.get();
    scale_ = h / kNodeFileHeight;
    carousel->setScale(scale_);
    addChild(root, kCarouselZ);

    // A stored page that the node file lacks starts on the nearest page it has.
    if (engine::Node* start = nearestPage(readSetting(settings_.pageKey))) {
        // A page shows at the carousel's position plus its own scaled one, so the horizontal place
        // is solved for the middle. With w 1600, scale 1 and a page at x 1000, the carousel goes
        // to -200 and the page shows at 800.
        engine::Vec2 p = start->getPosition();
        carousel->setPosition(w / 2 - p.x * scale_, (kPageRowHeight * h - p.y * scale_) / 2);
    }
}

// The result is null for a number that the node file lacks, and callers check for it, so gaps in
// the numbering are allowed.
engine::Node* PageMenu::page(int number) const {
    return carousel->getChildByName(kPageNamePrefix + std::to_string(number));
}

// Null only when the file has no page at all. On a tie the lower number stays: asked for 4 with
// only 3 and 5 present, it gives 3.
engine::Node* PageMenu::nearestPage(int number) const {
    engine::Node* nearest = nullptr;
    long bestDistance = 0;
    for (int n = 0; n < settings_.pageCount; ++n) {
        engine::Node* p = page(n);
        long distance = std::labs(static_cast<long>(n) - number);
        // The first page found is taken at any distance, because bestDistance starts at 0 and
        // nothing could beat it.
        if (p != nullptr && (nearest == nullptr || distance < bestDistance)) {
            nearest = p;
            bestDistance = distance;
        }
    }
    return nearest;
}

void PageMenu::onTouchBegan(engine::Touch&) {
    // A glide in progress halts where it is.
    carousel->stopAllActions();
    // Where this is off, a touch lifted without moving snaps with the movement left over from the
    // drag before.
    if (settings_.resetLastDeltaOnTouch)
        lastDelta = 0;
}

void PageMenu::onTouchMoved(engine::Touch& touch) {
    float delta = touch.getDelta().x;
    carousel->setPositionX(carousel->getPositionX() + delta);
    // Only the latest step is kept, so snap() sees the speed at release and not the length of the
    // whole drag.
    lastDelta = delta;
}

void PageMenu::onTouchEnded(engine::Touch& touch) {
    carousel->stopAllActions();
    // Only the horizontal distance between start and end counts, so a drag that returns to where
    // it began is still a tap.
    bool tap = std::fabs(touch.getStartLocation().x - touch.getLocation().x) < kTapDistance;
    if (tap && tapPage(touch.getLocation()))
        return;
    // A tap that hits no page also comes here, since the touch may have halted a glide halfway.
    snap();
}

bool PageMenu::tapPage(engine::Vec2 point) {
    // Taking off the carousel's position leaves the touch in screen units from its origin, and the
    // boxes are scaled to match. With scale 0.5, the carousel at x -200 and a touch at x 400,
    // relative is 600 and falls in a box from 1000 to 1400, scaled to 500 to 700.
    engine::Vec2 relative = point - carousel->getPosition();
    for (int n = 0; n < settings_.pageCount; ++n) {
        engine::Node* p = page(n);
        if (p == nullptr)
            continue;
        engine::Rect box = p->getBoundingBox();
        engine::Rect scaled{box.minX() * scale_, box.minY() * scale_, box.size.width * scale_,
                            box.size.height * scale_};
        if (!scaled.containsPoint(relative))
            continue;
        GameApp::playSound(kClick, true);
        // Stored before the scene changes, so that createMenu() starts on this page when the menu
        // is next built.
        writeSetting(settings_.pageKey, n);
        if (auto scene = settings_.createPageScene(settings_.sceneNameForPage(n))) {
            engine::Director::instance().replaceScene(scene, kFadeSeconds);
        }
        // The tap is used up even when no scene could be made, so the carousel does not snap after
        // it.
        return true;
    }
    return false;
}

void PageMenu::snap() {
    float w = visibleSize.width;
    // Starting at half the width admits only pages whose projected position lies within the
    // screen's width.
    float best = w / 2;
    bool found = false;
    engine::Vec2 target;
    for (int n = 0; n < settings_.pageCount; ++n) {
        engine::Node* p = page(n);
        if (p == nullptr)
            continue;
        // The last movement is carried forward, so a flick can reach the next page. With w 1600,
        // scale 1, pages at 800 and 2400 and the carousel at -700, a release at rest picks the
        // first page, 700 from the middle. A projection of -200 puts them at -100 and 1500, and
        // the second wins.
        float projected =
            p->getPositionX() * scale_ + carousel->getPositionX() + kFlickProjection * lastDelta;
        float distance = std::fabs(projected - w / 2);
        // On a tie the later page wins.
        if (distance <= best) {
            best = distance;
            found = true;
            // The target leaves the projection out: it is the place where the page really stands
            // in the middle.
            target = {w / 2 - p->getPositionX() * scale_, carousel->getPositionY()};
        }
    }
    if (!found) {
        // With no page near the middle, the projected position decides which end of the menu to
        // return to.
        bool farLeft = carousel->getPositionX() + kFlickProjection * lastDelta < kFarLeft;
        int fallback = farLeft ? settings_.fallbackFarLeft : settings_.fallbackOtherwise;
        // A fallback page that the node file lacks gives way to its nearest;
        // with no page at all the carousel stays.
        engine::Node* p = nearestPage(fallback);
        if (p == nullptr)
            return;
        target = {w / 2 - p->getPositionX() * scale_, carousel->getPositionY()};
    }
    glideTo(target);
}

void PageMenu::glideTo(engine::Vec2 target) {
    // The time grows with the distance, so a glide over half the screen takes half of
    // kGlideSecondsPerWidth.
    float seconds =
        std::fabs(target.x - carousel->getPositionX()) * kGlideSecondsPerWidth / visibleSize.width;
    carousel->runAction(engine::EaseBackOut::create(engine::MoveTo::create(seconds, target)));
}

// Serves both the home button and the back key. Two calls in one frame each ask for a start menu
// of their own.
void PageMenu::goHome() {
    GameApp::playSound(kClick, true);
    engine::Director::instance().replaceScene(StartMenuScene::createScene(), kFadeSeconds);
}

void PageMenu::onKeyReleased(engine::KeyCode key) {
    if (isBackKey(key))
        goHome();
}

}  // namespace tandorel
