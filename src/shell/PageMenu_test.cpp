/*
 * Drives the learn and test menus through simulated touches and keys, then reads the carousel's
 * position, the stored page and the scene shown. A test opens a menu, presses, moves and releases,
 * and lets time pass where a glide or fade has to end. Many tests loop over cases with a harness
 * of their own, setting the asset root again after creating it, so that stored pages and played
 * sounds start afresh. Expected positions follow from carouselXFor(), which turns a page number
 * into the x that centres it.
 */
#include "shell/PageMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/GameApp.h"
#include "app/StoredSettings.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/MissingAssets.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"
#include "learning/AlphabetLearningScene.h"
#include "learning/LearningGame.h"
#include "shell/MainMenuScene.h"
#include "shell/StartMenuScene.h"
#include "shell/TestMenuScene.h"
#include "testing/MenuTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;

// The fixtures' pages are 600 x 700 at x = 400 + 800 n, y = 420; on a
// 1280 x 720 screen the carousel is scaled by 0.6, so page n stands at
// 240 + 480 n inside it and the carousel puts page p in the middle at
// x = 400 - 480 p. Every page's centre is at y = 414 on the screen.
constexpr float kPageY = 414;
// Page 0 gives 400, page 1 gives -80 and page 18 gives -8240: a higher page needs the carousel
// further left. The page's own 240 + 480 p added to this is always 640, the middle of the screen.
float carouselXFor(int page) {
    return 400.0f - 480.0f * page;
}

enum class Menu { Learn, Test };

class PageMenus : public ::testing::Test {
  protected:
    void SetUp() override { engine::FileUtils::instance().setAssetRoot(APP_TEST_FIXTURES); }

    PageMenu* open(Menu menu) {
        harness.runScene(menu == Menu::Learn ? MainMenuScene::createScene()
                                             : TestMenuScene::createScene());
        return dynamic_cast<PageMenu*>(harness.scene()->getChildren().front().get());
    }
    // Reads by the plain key, not through the settings constants, so a renamed key fails here; -1
    // stands for nothing stored.
    int storedPage(Menu menu) {
        return engine::KeyValueStore::instance().getInt(
            menu == Menu::Learn ? "curr_learn_scene" : "curr_test_scene", -1);
    }
    size_t clicks() {
        size_t n = 0;
        for (const auto& path : engine::AudioEngine::instance().effectsPlayed())
            n += path == "res/snd/button.mp3";
        return n;
    }
    engine::testing::Harness harness;
};

TEST_F(PageMenus, OpenOnTheStoredPageOrTheirOwnFirstPage) {
    struct Case {
        Menu menu;
        int stored;  // -1: nothing stored
        int shown;
    };
    const Case cases[] = {
        {Menu::Learn, -1, 0},
        {Menu::Test, -1, 18},
        {Menu::Learn, 5, 5},
        {Menu::Test, 3, 3},
        // A page the node file lacks gives way to the nearest it has.
        {Menu::Test, 40, 18},
        {Menu::Learn, -7, 0},
    };
    for (const Case& c : cases) {
        engine::testing::Harness own;
        engine::FileUtils::instance().setAssetRoot(APP_TEST_FIXTURES);
        if (c.stored != -1)
            writeSetting(c.menu == Menu::Learn ? settings::kLearnPage : settings::kTestPage,
                         c.stored);
        own.runScene(c.menu == Menu::Learn ? MainMenuScene::createScene()
                                           : TestMenuScene::createScene());
        auto* menu = dynamic_cast<PageMenu*>(own.scene()->getChildren().front().get());
        EXPECT_FLOAT_EQ(menu->getCarousel()->getPositionX(), carouselXFor(c.shown)) << c.stored;
        // The carousel's 162 plus a page's 420 x 0.6 = 252 inside it makes the 414 of kPageY.
        EXPECT_FLOAT_EQ(menu->getCarousel()->getPositionY(), 162) << c.stored;
    }
}

TEST_F(PageMenus, ATappedPageIsStoredAndTheMenuOpensOnItNextTime) {
    open(Menu::Learn);
    // With page 0 in the middle, page 1 is centred 480 further right and reaches from 940 to 1300,
    // so its centre can be tapped without dragging.
    harness.tap({640 + 480, kPageY});
    EXPECT_EQ(storedPage(Menu::Learn), 1);
    EXPECT_EQ(clicks(), 1u);
    harness.advanceSeconds(0.6);  // the page's scene fades in
    engine::Director::instance().replaceScene(MainMenuScene::createScene());
    harness.advanceFrames(1);
    auto* again = dynamic_cast<PageMenu*>(harness.scene()->getChildren().front().get());
    EXPECT_FLOAT_EQ(again->getCarousel()->getPositionX(), carouselXFor(1));
}

TEST_F(PageMenus, AReleaseLessThanTenToTheSideIsATapAtAnyHeight) {
    struct Case {
        float dx, dy;
        bool opens;
    };
    // The limit of 10 is exclusive: 9.9 is a tap, 10 is not. The heights stay on the page, which
    // reaches 210 above and below its centre, so +150 and -180 still hit it.
    for (const Case& c :
         {Case{9.9f, 0, true}, Case{-9.9f, 150, true}, Case{10, 0, false}, Case{0, -180, true}}) {
        engine::testing::Harness own;
        engine::FileUtils::instance().setAssetRoot(APP_TEST_FIXTURES);
        own.runScene(MainMenuScene::createScene());
        own.press({640, kPageY});
        own.release({640 + c.dx, kPageY + c.dy});
        EXPECT_EQ(engine::KeyValueStore::instance().getInt("curr_learn_scene", -1),
                  c.opens ? 0 : -1)
            << c.dx << "," << c.dy;
    }
}

TEST_F(PageMenus, ATapOpensThePageSceneOfItsTable) {
    struct Case {
        Menu menu;
        int page;
        const char* scene;
    };
    const Case cases[] = {
        {Menu::Learn, 0, "LearningGame"},     {Menu::Learn, 8, "AlphabetLearningScene"},
        {Menu::Learn, 17, "LearningGame"},    {Menu::Test, 7, "CountingGameScene"},
        {Menu::Test, 8, "AlphabetTestScene"}, {Menu::Test, 0, "QuizGameScene"},
        {Menu::Test, 18, "QuizGameScene"},
    };
    auto* learn = open(Menu::Learn);
    // settings() leads to the constant the menu was built from, not to a part of the menu, so the
    // reference stays good after the second harness starts another scene.
    auto& learnSettings = learn->settings();
    engine::testing::Harness own;
    engine::FileUtils::instance().setAssetRoot(APP_TEST_FIXTURES);
    own.runScene(TestMenuScene::createScene());
    auto& testSettings =
        dynamic_cast<PageMenu*>(own.scene()->getChildren().front().get())->settings();
    for (const Case& c : cases) {
        const auto& s = c.menu == Menu::Learn ? learnSettings : testSettings;
        EXPECT_EQ(s.sceneNameForPage(c.page), c.scene) << c.page;
    }
}

TEST(LearnMenuPages, ATappedPageOpensTheLetterCardsOrTheWordPuzzles) {
    struct Case {
        int page;
        bool letterCards;
    };
    for (const Case& c : {Case{8, true}, Case{0, false}, Case{9, false}, Case{17, false}}) {
        engine::testing::Harness harness;
        engine::FileUtils::instance().setAssetRoot(APP_TEST_FIXTURES);
        // Storing the page first brings it to the middle, so the same tap at x = 640 opens
        // whichever page the case names.
        writeSetting(settings::kLearnPage, c.page);
        harness.runScene(MainMenuScene::createScene());
        harness.tap({640, kPageY});
        harness.advanceSeconds(0.6);
        engine::Node* shown = harness.scene()->getChildren().front().get();
        EXPECT_EQ(dynamic_cast<AlphabetLearningScene*>(shown) != nullptr, c.letterCards) << c.page;
        EXPECT_EQ(dynamic_cast<LearningGame*>(shown) != nullptr, !c.letterCards) << c.page;
        EXPECT_EQ(readSetting(settings::kLearnPage), c.page);
    }
}

TEST_F(PageMenus, ReleaseSnapsTheNearestPageIntoTheMiddleWithAGlideOfHalfASecondPerWidth) {
    auto* menu = open(Menu::Learn);
    engine::Node* carousel = menu->getCarousel();
    // Drag 200 to the left and hold still before letting go: no flick.
    harness.press({900, 650});
    // The first move puts the carousel at 200, with page 0 at 440 and page 1 at 920: 200 and 280
    // from the middle, so page 0 wins. The second move covers no distance and sets the last
    // movement to 0, which leaves nothing to project.
    harness.move({700, 650});
    harness.move({700, 650});
    harness.release({700, 650});
    EXPECT_FLOAT_EQ(carousel->getPositionX(), carouselXFor(0) - 200);
    // 200 x 0.5 / 1280 s is 4.7 frames.
    harness.advanceFrames(3);
    EXPECT_NE(carousel->getPositionX(), carouselXFor(0));
    harness.advanceFrames(2);
    EXPECT_FLOAT_EQ(carousel->getPositionX(), carouselXFor(0));
}

TEST_F(PageMenus, AFlickProjectsTenTimesTheLastMovement) {
    auto* menu = open(Menu::Learn);
    harness.press({700, 650});
    harness.move({660, 650});  // -40: page 1 is nearest once every page is 400 further left
    // The carousel is at 360 and the projection of 10 x -40 counts as if it were at -40. Page 1
    // would then stand at 680, 40 from the middle, and page 0 at 200, 440 away.
    harness.release({660, 650});
    harness.advanceSeconds(1);
    EXPECT_FLOAT_EQ(menu->getCarousel()->getPositionX(), carouselXFor(1));
}

TEST_F(PageMenus, ATapOnAGapProjectsTheLastDragInTheTestMenuOnly) {
    struct Case {
        Menu menu;
        int endsOn;
    };
    for (const Case& c : {Case{Menu::Learn, 15}, Case{Menu::Test, 14}}) {
        engine::testing::Harness own;
        engine::FileUtils::instance().setAssetRoot(APP_TEST_FIXTURES);
        writeSetting(c.menu == Menu::Learn ? settings::kLearnPage : settings::kTestPage, 16);
        own.runScene(c.menu == Menu::Learn ? MainMenuScene::createScene()
                                           : TestMenuScene::createScene());
        auto* menu = dynamic_cast<PageMenu*>(own.scene()->getChildren().front().get());
        // A flick of +40 to the right glides to page 15 in both menus.
        own.press({600, 680});
        own.move({640, 680});
        // From -7240 the projected +400 gives -6840, where page 15 stands at 600 and page 16 at
        // 1080, so page 15 is nearest.
        own.release({640, 680});
        own.advanceSeconds(1);
        ASSERT_FLOAT_EQ(menu->getCarousel()->getPositionX(), carouselXFor(15));
        // A tap above the pages: the learn menu projects 0 and stays; the test
        // menu projects the flick's +40 again and moves on a page.
        own.tap({640, 700});
        // In the test menu the carousel counts as moved from -6800 to -6400, putting page 14 at
        // 560 and page 15 at 1040; the tap hits no page, so it ends in a snap like a drag.
        own.advanceSeconds(1);
        EXPECT_FLOAT_EQ(menu->getCarousel()->getPositionX(), carouselXFor(c.endsOn))
            << (c.menu == Menu::Learn ? "learn" : "test");
    }
}

TEST_F(PageMenus, WithNoPageWithinHalfAScreenTheCarouselFallsBackToItsPage) {
    struct Case {
        Menu menu;
        int startPage;
        float drag;  // in steps of 100
        int fallback;
    };
    // Dragged right by 3000 from page 0, the carousel is at 3400 and the last step of 100 projects
    // 1000 more; page 0 would stand at 4640, far beyond half a screen (640) from the middle. The
    // fallback depends on the direction: to the left both menus go to page 17, even the test menu,
    // whose last page is 18, and to the right the learn menu goes to 0 and the test menu to 18.
    const Case cases[] = {
        {Menu::Learn, 0, 3000, 0},
        {Menu::Test, 0, 3000, 18},
        {Menu::Learn, 17, -3000, 17},
        {Menu::Test, 18, -3000, 17},
    };
    for (const Case& c : cases) {
        engine::testing::Harness own;
        engine::FileUtils::instance().setAssetRoot(APP_TEST_FIXTURES);
        writeSetting(c.menu == Menu::Learn ? settings::kLearnPage : settings::kTestPage,
                     c.startPage);
        own.runScene(c.menu == Menu::Learn ? MainMenuScene::createScene()
                                           : TestMenuScene::createScene());
        auto* menu = dynamic_cast<PageMenu*>(own.scene()->getChildren().front().get());
        int steps = static_cast<int>(std::abs(c.drag) / 100);
        float step = c.drag > 0 ? 100 : -100;
        own.press({640, 700});
        // Moves in steps since the flick looks at the last movement alone: one jump of 3000 would
        // project 30000.
        for (int i = 1; i <= steps; ++i)
            own.move({640 + step * i, 700});
        own.release({640 + step * steps, 700});
        // The test menu glides from 3400 to -8240, which is 11640 or about 9.1 widths, at half a
        // second each some 4.5 seconds.
        own.advanceSeconds(6);  // the longest glide here crosses nine screens
        EXPECT_FLOAT_EQ(menu->getCarousel()->getPositionX(), carouselXFor(c.fallback))
            << c.startPage << " dragged " << c.drag;
    }
}

TEST_F(PageMenus, ACancelledTouchIsReleasedLikeAnEndedOne) {
    open(Menu::Test);
    harness.press({640, kPageY});
    // 5 to the side is within the tap distance, so the cancelled touch opens page 18, the one the
    // test menu shows when nothing is stored.
    harness.cancel({645, kPageY});
    EXPECT_EQ(storedPage(Menu::Test), 18);
}

TEST_F(PageMenus, HomeButtonAndBackKeysOpenTheStartMenuWithAClick) {
    struct Case {
        const char* how;
        engine::KeyCode key;
    };
    for (const Case& c :
         {Case{"home", engine::KeyCode::Other}, Case{"escape", engine::KeyCode::Escape},
          Case{"backspace", engine::KeyCode::Backspace}}) {
        engine::testing::Harness own;
        engine::FileUtils::instance().setAssetRoot(APP_TEST_FIXTURES);
        own.runScene(MainMenuScene::createScene());
        if (std::string(c.how) == "home") {
            // The home button stands on the safe area's top-left corner.
            auto* home = own.find([](const engine::Node& n) { return n.getLocalZOrder() == 3; });
            ASSERT_NE(home, nullptr);
            own.tap(home);
        } else {
            own.backKey(c.key);
        }
        own.advanceSeconds(0.6);
        auto* layer = own.scene()->getChildren().front().get();
        EXPECT_NE(dynamic_cast<StartMenuScene*>(layer), nullptr) << c.how;
        // Compares the whole list, so a second click would fail as well as a missing one.
        EXPECT_EQ(engine::AudioEngine::instance().effectsPlayed(),
                  std::vector<std::string>{"res/snd/button.mp3"})
            << c.how;
    }
}

TEST(DamagedPageMenus, AnUnreadableLayoutIsNamedOnceAndHomeAndTheBackKeyStillLeadHome) {
    namespace fs = std::filesystem;
    const std::string whole = engine::FileUtils::instance().getDataFromFile(
        std::string(APP_TEST_FIXTURES) + "/learn_scene.csb");
    // An empty file here would make the cut-short case the same as the empty one and prove nothing
    // about partial data.
    ASSERT_FALSE(whole.empty());
    struct Damage {
        const char* name;
        std::string bytes;  // none: a folder of that name
        bool folder;
    };
    // The garbage entry gives its length because its bytes include zeros, at which a string built
    // from a plain literal would end.
    const Damage damages[] = {
        {"empty", "", false},
        {"cut short", whole.substr(0, whole.size() / 2), false},
        {"garbage", std::string("\x89PNG\r\n\x1a\n\x00\x00", 10), false},
        {"a folder", "", true},
    };
    const struct {
        const char* name;
        const char* file;
        engine::RefPtr<engine::Scene> (*create)();
    } menus[] = {
        {"learn menu", "learn_scene.csb", &MainMenuScene::createScene},
        {"test menu", "test_scene.csb", &TestMenuScene::createScene},
    };
    for (const auto& menu : menus) {
        for (const Damage& damage : damages) {
            // Home button and back key each get a fresh run, as the first way out already leaves
            // the menu: 2 menus x 4 kinds of damage x 2 ways make 16 runs.
            for (engine::KeyCode key : {engine::KeyCode::Other, engine::KeyCode::Escape}) {
                const bool home = key == engine::KeyCode::Other;
                SCOPED_TRACE(std::string(menu.name) + ", " + damage.name + ", " +
                             (home ? "home button" : "back key"));
                engine::testing::Harness own;
                const fs::path folder = fs::path(own.dataFolder()) / "assets";
                fs::create_directories(folder);
                if (damage.folder)
                    fs::create_directories(folder / menu.file);
                else
                    std::ofstream(folder / menu.file, std::ios::binary) << damage.bytes;
                engine::FileUtils::instance().setAssetRoot(folder.string());

                own.runScene(menu.create());
                auto* shown = testing::pageShown<PageMenu>(own);
                ASSERT_NE(shown, nullptr);
                EXPECT_EQ(shown->getCarousel()->getChildrenCount(), 0u);
                const auto missing = engine::MissingAssets::instance().entries();
                // Counts the layout's own entry rather than the list's length, since missing
                // pictures may be listed beside it.
                EXPECT_EQ(std::count(missing.begin(), missing.end(),
                                     engine::MissingAssets::Entry{engine::MissingAssets::Kind::File,
                                                                  menu.file}),
                          1);

                if (home) {
                    auto* button =
                        own.find([](const engine::Node& n) { return n.getLocalZOrder() == 3; });
                    // The button is found although the carousel is empty: it does not come from
                    // the layout file.
                    ASSERT_NE(button, nullptr);
                    own.tap(button);
                } else {
                    own.backKey(key);
                }
                own.advanceSeconds(0.6);
                EXPECT_NE(testing::pageShown<StartMenuScene>(own), nullptr);
            }
        }
    }
}

TEST_F(PageMenus, OtherKeysDoNothing) {
    open(Menu::Learn);
    harness.backKey(engine::KeyCode::Enter);
    harness.advanceSeconds(0.6);
    EXPECT_NE(dynamic_cast<MainMenuScene*>(harness.scene()->getChildren().front().get()), nullptr);
}

TEST_F(PageMenus, ButtonsStandOnTheCornersOfTheCutSafeAreaAndTheTitleOverThePages) {
    // Insets of 40 and 20: the left one is cut to 24, so the safe area is
    // x 24 to 1260 and y 10 to 710.
    engine::testing::Harness own({1280, 720}, {40, 10, 1220, 700});
    engine::FileUtils::instance().setAssetRoot(APP_TEST_FIXTURES);
    own.runScene(MainMenuScene::createScene());
    // Missing pictures are 100 x 100: the home button is scaled to 72 high,
    // the music toggle to 64.8 and the title to 122.4.
    auto* home = own.find([](const engine::Node& n) { return n.getLocalZOrder() == 3; });
    ASSERT_NE(home, nullptr);
    // The button is 72 wide and high and touches the corner of the safe area: 24 + 36 = 60 and 710
    // - 36 = 674.
    EXPECT_EQ(home->getPosition(), Vec2(60, 674));
    EXPECT_FLOAT_EQ(home->getScale(), 0.72f);
    auto* music = own.find([](const engine::Node& n) {
        return n.getLocalZOrder() == 10 && dynamic_cast<const engine::Button*>(&n);
    });
    ASSERT_NE(music, nullptr);
    // The toggle is only 64.8 wide but is centred with the home button's half of 36, 1260 - 36 =
    // 1224, so the two stand level.
    EXPECT_EQ(music->getPosition(), Vec2(1224, 674));
    EXPECT_FLOAT_EQ(music->getScale(), 0.648f);
    auto* title = own.find([](const engine::Node& n) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(&n);
        return sprite && sprite->getPictureName() == "res/cat_title.png";
    });
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getLocalZOrder(), 13);
    // The title is centred on the whole screen; the middle of the safe area would be 642.
    EXPECT_FLOAT_EQ(title->getPositionX(), 640);
    EXPECT_FLOAT_EQ(title->getPositionY(), 0.86f * 720);
    EXPECT_FLOAT_EQ(title->getScale(), 1.224f);
}

}  // namespace
}  // namespace tandorel
