/*
 * Opens each menu page of a table on a fresh harness and looks for the shared background among its
 * nodes, checking scale, place and z order. The pages differ only in their scene factory, so one
 * loop serves them all.
 */
#include "app/StretchedBackground.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"
#include "shell/MainMenuScene.h"
#include "shell/ParentMenuScene.h"
#include "shell/SettingGameScene.h"
#include "shell/StartMenuScene.h"
#include "shell/TestMenuScene.h"

namespace tandorel {
namespace {

TEST(StretchedBackground, EveryMenuPageStretchesTheGameBackgroundOverTheScreen) {
    struct Case {
        const char* page;
        std::function<engine::RefPtr<engine::Scene>()> create;
    };
    // A page that gets this background belongs in this table; the name is there to tell which page
    // failed.
    const Case cases[] = {
        {"start menu", StartMenuScene::createScene},
        {"learn menu", MainMenuScene::createScene},
        {"test menu", TestMenuScene::createScene},
        {"settings page", SettingGameScene::createScene},
        {"parents' menu", ParentMenuScene::createScene},
    };
    // A 1600 x 800 picture on 1280 x 720 is stretched by 0.8 and 0.9.
    const std::string picture = engine::testing::solidPng(1600, 800);
    for (const Case& c : cases) {
        // A new harness for each page keeps the search from meeting the previous page's
        // background.
        engine::testing::Harness harness({1280, 720});
        engine::FileUtils::instance().setAssetRoot(APP_TEST_FIXTURES);
        // The picture has to be registered before the scene is created, because the page reads its
        // size while it is being built.
        engine::FileUtils::instance().addMemoryFile("res/bg_game.png", picture);
        harness.runScene(c.create());
        // The predicate accepts nothing but sprites, which is what makes the static_cast valid.
        auto* background = static_cast<engine::Sprite*>(harness.find([](const engine::Node& n) {
            auto* sprite = dynamic_cast<const engine::Sprite*>(&n);
            return sprite && sprite->getPictureName() == "res/bg_game.png";
        }));
        ASSERT_NE(background, nullptr) << c.page;
        EXPECT_FLOAT_EQ(background->getScaleX(), 0.8f) << c.page;
        EXPECT_FLOAT_EQ(background->getScaleY(), 0.9f) << c.page;
        EXPECT_EQ(background->getPosition(), engine::Vec2(640, 360)) << c.page;
        EXPECT_EQ(background->getLocalZOrder(), 0) << c.page;
    }
}

}  // namespace
}  // namespace tandorel
