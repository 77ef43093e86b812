/*
 * Runs the real settings page in a test harness and checks its grid geometry, its markers, the
 * stored flags and the ways out of it. The tests find nodes by picture name or text, tap them or
 * send keys, then compare what is on screen with the key-value store, the message-box log and the
 * audio log. Each test builds a Harness before touching the store, and flags are stored before
 * runScene because the page reads them while it is being built.
 */
#include "shell/SettingGameScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/StoredSettings.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Label.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "shell/GameRegistry.h"
#include "shell/StartMenuScene.h"

namespace tandorel {
namespace {

using engine::testing::Harness;

// Used for positions and sizes measured on screen, where node transforms add rounding; the plain
// numbers from layoutFor are compared with the tighter EXPECT_FLOAT_EQ.
constexpr float kTolerance = 1e-3f;

// A node that is not a button gives a null cast and so false. That keeps the markers out of
// icons(), although their picture lies in the same res/btngame/ folder.
bool hasPicture(const engine::Node& node, std::string_view prefix) {
    const auto* button = dynamic_cast<const engine::Button*>(&node);
    return button && button->getNormalPicture()->getPictureName().starts_with(prefix);
}

// The game icons in registry order.
std::vector<engine::Node*> icons(const Harness& harness) {
    // The tests index this result by registry entry, for example [3] for FlipFlopsGame. The
    // fresh-install test checks that order picture by picture.
    return harness.findAll(
        [](const engine::Node& node) { return hasPicture(node, "res/btngame/"); });
}

engine::Node* homeButton(const Harness& harness) {
    return harness.find(
        [](const engine::Node& node) { return hasPicture(node, "res/btn_home.png"); });
}

// The marker drawn over an icon.
engine::Node* markerOver(const Harness& harness, const engine::Node* icon) {
    // Marker and icon are linked only by having the same parent and exactly the same position, so
    // a marker that is nudged or nested elsewhere is not found and the result is null. Hidden
    // markers are found too; callers ask isVisible themselves.
    return harness.find([icon](const engine::Node& node) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
        return sprite && sprite->getPictureName() == "res/btngame/btn_remove.png" &&
               sprite->getParent() == icon->getParent() &&
               sprite->getPosition() == icon->getPosition();
    });
}

engine::Node* hintLabel(const Harness& harness) {
    return harness.find([](const engine::Node& node) {
        const auto* label = dynamic_cast<const engine::Label*>(&node);
        return label && label->getString() == "Nhấp vào hình ảnh để bật/tắt các trò chơi.";
    });
}

// The flag as the store's file holds it; none when the file has no such entry.
std::optional<bool> flagOnDisk(const std::string& name) {
    // Reading the file again, not the store in memory, proves that the change was really saved. A
    // file that cannot be read gives the same empty result as a missing entry.
    auto entries = engine::KeyValueStore::readFile(engine::KeyValueStore::instance().filePath());
    if (!entries || !entries->contains(name))
        return std::nullopt;
    return std::get<bool>(entries->at(name));
}

// Writes a flag for each registry game, off as well as on, so nothing is left to the default. It
// has to run before the page is created.
void switchOnlyOn(std::initializer_list<std::string_view> on) {
    for (std::string_view name : gameSceneNames)
        setGameOn(std::string(name), std::find(on.begin(), on.end(), name) != on.end());
}

// The page is recognised by the type of the scene's first child, since createScene wraps the layer
// in a plain scene. A missing or empty scene counts as not shown.
bool startMenuShown() {
    auto* scene = engine::Director::instance().getRunningScene();
    return scene && !scene->getChildren().empty() &&
           dynamic_cast<StartMenuScene*>(scene->getChildren().front().get()) != nullptr;
}

// A failure is reported at these lines and not at the caller's, so both texts are needed to tell
// which node and which case went wrong.
void expectNear(engine::Vec2 actual, engine::Vec2 expected, const char* what, const char* row) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what << " on " << row;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what << " on " << row;
}

TEST(SettingGameScene, LaysTheGridAndTheHintOutInTheSafeArea) {
    struct Case {
        const char* name;
        engine::Size visible;
        engine::Rect safeArea;
        float iconSize, gapX, gapY;
        engine::Vec2 firstIcon, lastIcon, hint;
    };
    // The first row worked through: an icon is 1280 / 8 = 160 wide, which leaves (1280 - 7 * 160)
    // / 8 = 20 for a gap. The rows use 0.875 * 720 = 630, so gapY is (630 - 3 * 160) / 4 = 37.5.
    // Entry 0 is centred at 20 + 80 = 100 and 37.5 + 80 = 117.5; entry 20 lies six steps of 180 to
    // the right and two of 197.5 up.
    const Case cases[] = {
        {"1280 x 720",
         {1280, 720},
         {0, 0, 1280, 720},
         160,
         20,
         37.5f,
         {100, 117.5f},
         {1180, 512.5f},
         {640, 669.6f}},
        {"4:3, the width limits",
         {1024, 768},
         {0, 0, 1024, 768},
         128,
         16,
         72,
         {80, 136},
         {944, 536},
         {512, 714.24f}},
        {"inset safe area",
         {1280, 720},
         {40, 10, 1200, 700},
         150,
         18.75f,
         40.625f,
         {133.75f, 125.625f},
         {1146.25f, 506.875f},
         {640, 661}},
    };
    for (const Case& c : cases) {
        // The static function is checked first, without a scene, so a wrong formula shows up apart
        // from a page that places its nodes wrongly.
        SettingGameScene::Layout layout = SettingGameScene::layoutFor(c.safeArea);
        EXPECT_FLOAT_EQ(layout.iconSize, c.iconSize) << c.name;
        EXPECT_FLOAT_EQ(layout.gapX, c.gapX) << c.name;
        EXPECT_FLOAT_EQ(layout.gapY, c.gapY) << c.name;

        Harness harness(c.visible, c.safeArea);
        harness.runScene(SettingGameScene::createScene());
        auto grid = icons(harness);
        // Has to stop the test on failure, because front(), back() and the fixed indexes below
        // need a full grid.
        ASSERT_EQ(grid.size(), gameSceneNames.size()) << c.name;
        expectNear(Harness::screenCenter(grid.front()), c.firstIcon, "entry 0", c.name);
        expectNear(Harness::screenCenter(grid.back()), c.lastIcon, "entry 20", c.name);
        // Entries 0-6 fill the bottom row from the left, 7 starts the next one up.
        EXPECT_LT(Harness::screenCenter(grid[0]).x, Harness::screenCenter(grid[6]).x) << c.name;
        // Seven columns put entry 7 in the same column as entry 0, one row higher.
        EXPECT_NEAR(Harness::screenCenter(grid[7]).x, c.firstIcon.x, kTolerance) << c.name;
        EXPECT_NEAR(Harness::screenBox(grid[7]).size.height, c.iconSize, kTolerance) << c.name;
        EXPECT_GT(Harness::screenCenter(grid[7]).y, Harness::screenCenter(grid[6]).y) << c.name;
        for (size_t i = 0; i < grid.size(); ++i) {
            EXPECT_NEAR(Harness::screenBox(grid[i]).size.height, c.iconSize, kTolerance)
                << c.name << " entry " << i;
            // Nothing is stored here, so all games are on and these markers are hidden; they must
            // exist all the same.
            EXPECT_NE(markerOver(harness, grid[i]), nullptr) << c.name << " entry " << i;
        }

        engine::Node* hint = hintLabel(harness);
        ASSERT_NE(hint, nullptr) << c.name;
        expectNear(Harness::screenCenter(hint), c.hint, "hint", c.name);
        // As large as fits in three quarters of the width and 9 % of the height.
        engine::Size hintBox = Harness::screenBox(hint).size;
        // The larger ratio being 1 means that the text touches one limit and passes neither. At
        // 1280 x 720 the limits are 960 wide and 64.8 high.
        EXPECT_NEAR(std::max(hintBox.width / (0.75f * c.safeArea.size.width),
                             hintBox.height / (0.09f * c.safeArea.size.height)),
                    1.0f, kTolerance)
            << c.name;

        // The home button, an eighth of the screen high, in the safe area's top-left corner.
        engine::Rect home = Harness::screenBox(homeButton(harness));
        EXPECT_NEAR(home.size.height, 0.125f * c.visible.height, kTolerance) << c.name;
        // The origin is the lower-left corner, so adding the height gives the top-left one.
        expectNear(home.origin + engine::Vec2(0, home.size.height),
                   {c.safeArea.minX(), c.safeArea.maxY()}, "home button", c.name);
    }
}

TEST(SettingGameScene, OnAFreshInstallEveryGameIsShownOnAndNothingIsStoredOrPlayed) {
    Harness harness;
    harness.runScene(SettingGameScene::createScene());
    // A second passes so that a sound or a write that came late would be noticed as well.
    harness.advanceSeconds(1);
    auto grid = icons(harness);
    ASSERT_EQ(grid.size(), gameSceneNames.size());
    for (size_t i = 0; i < grid.size(); ++i) {
        EXPECT_TRUE(hasPicture(*grid[i], "res/btngame/" + std::string(gameSceneNames[i]) + ".png"))
            << i;
        EXPECT_FALSE(markerOver(harness, grid[i])->isVisible()) << gameSceneNames[i];
    }
    // Showing the page must not write the default flags; an entry appears only after a tap.
    EXPECT_TRUE(engine::KeyValueStore::instance().entries().empty());
    EXPECT_TRUE(engine::AudioEngine::instance().log().empty());
}

TEST(SettingGameScene, MarkersShowTheGamesStoredAsOff) {
    Harness harness;
    switchOnlyOn({"ColorPairGame", "QuizGameScene"});
    harness.runScene(SettingGameScene::createScene());
    auto grid = icons(harness);
    for (size_t i = 0; i < grid.size(); ++i) {
        // A game that is on has a hidden marker, hence the negation in the check below.
        bool on = gameSceneNames[i] == "ColorPairGame" || gameSceneNames[i] == "QuizGameScene";
        EXPECT_EQ(markerOver(harness, grid[i])->isVisible(), !on) << gameSceneNames[i];
    }
}

TEST(SettingGameScene, TappingAnIconSwitchesItsGameOffThenOnAndPutsTheFlagOnDisk) {
    Harness harness;
    harness.runScene(SettingGameScene::createScene());
    engine::Node* icon = icons(harness)[3];
    // Looked up once and kept, so the checks also show that a tap changes this same sprite and
    // does not replace it.
    engine::Node* marker = markerOver(harness, icon);

    harness.tap(icon);
    EXPECT_TRUE(marker->isVisible());
    // An empty optional does not equal false, so this fails if the entry is missing and not just
    // if it is true.
    EXPECT_EQ(flagOnDisk("FlipFlopsGame"), false);

    harness.tap(icon);
    EXPECT_FALSE(marker->isVisible());
    // Switching back on stores true; the entry is not erased.
    EXPECT_EQ(flagOnDisk("FlipFlopsGame"), true);

    // No click: the icons are silent.
    EXPECT_TRUE(engine::AudioEngine::instance().effectsPlayed().empty());
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
}

TEST(SettingGameScene, TheLastGameThatIsOnCannotBeSwitchedOff) {
    Harness harness;
    switchOnlyOn({"ColorPairGame", "WhatTimeGame"});
    harness.runScene(SettingGameScene::createScene());
    auto grid = icons(harness);
    engine::Node* colorPair = grid[0];
    engine::Node* whatTime = grid[10];

    // With two games on, the first may go off without a message, which leaves WhatTimeGame as the
    // only one.
    harness.tap(colorPair);
    EXPECT_TRUE(markerOver(harness, colorPair)->isVisible());
    EXPECT_EQ(flagOnDisk("ColorPairGame"), false);
    EXPECT_TRUE(engine::shownMessageBoxes().empty());

    harness.tap(whatTime);
    // Comparing the whole list proves that exactly one box was shown, with these texts.
    EXPECT_EQ(
        engine::shownMessageBoxes(),
        (std::vector<engine::ShownMessageBox>{{"Bạn Phải Bật Ít Nhất Một Trò Chơi", "Tandorel"}}));
    EXPECT_FALSE(markerOver(harness, whatTime)->isVisible());
    EXPECT_TRUE(isGameOn("WhatTimeGame"));
    // The refused tap left the true that switchOnlyOn stored.
    EXPECT_EQ(flagOnDisk("WhatTimeGame"), true);

    // Switching on is always allowed, and then the other may go off.
    harness.tap(grid[5]);
    EXPECT_FALSE(markerOver(harness, grid[5])->isVisible());
    EXPECT_EQ(flagOnDisk("HarvestFruitGameScene"), true);
    harness.tap(whatTime);
    EXPECT_TRUE(markerOver(harness, whatTime)->isVisible());
    EXPECT_EQ(flagOnDisk("WhatTimeGame"), false);
    // Still the one box from the refused tap: the second try was allowed because entry 5 is on
    // now.
    EXPECT_EQ(engine::shownMessageBoxes().size(), 1u);
}

TEST(SettingGameScene, HomeButtonAndBackKeysLeaveForTheStartMenuWithAClick) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> act;
        bool leaves;
    };
    const Case cases[] = {
        {"home button", [](Harness& h) { h.tap(homeButton(h)); }, true},
        {"escape", [](Harness& h) { h.backKey(engine::KeyCode::Escape); }, true},
        {"backspace", [](Harness& h) { h.backKey(engine::KeyCode::Backspace); }, true},
        {"enter", [](Harness& h) { h.backKey(engine::KeyCode::Enter); }, false},
        {"space", [](Harness& h) { h.backKey(engine::KeyCode::Space); }, false},
        {"a letter", [](Harness& h) { h.backKey(engine::KeyCode::Letter); }, false},
        {"another key", [](Harness& h) { h.backKey(engine::KeyCode::Other); }, false},
    };
    for (const Case& c : cases) {
        Harness harness;
        harness.runScene(SettingGameScene::createScene());
        c.act(harness);
        const std::vector<std::string> click{"res/snd/button.mp3"};
        // Leaving plays exactly one click, and a key that is ignored plays nothing.
        EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
                  c.leaves ? click : std::vector<std::string>{})
            << c.name;
        EXPECT_EQ(engine::Director::instance().isInTransition(), c.leaves) << c.name;
        // Half a second is enough for the whole fade, so afterwards no transition may be left in
        // either kind of case.
        harness.advanceSeconds(0.5);
        EXPECT_EQ(startMenuShown(), c.leaves) << c.name;
        EXPECT_FALSE(engine::Director::instance().isInTransition()) << c.name;
    }
}

}  // namespace
}  // namespace tandorel
