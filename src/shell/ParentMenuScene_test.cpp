/*
 * Drives the parents' menu through a simulated engine and compares what a player would see with
 * what the app stores and asks of its host. A test builds a Page, which sets up the harness and a
 * recording host, prepares answers, clock or settings where it needs them, and then calls open().
 * Answers about installed apps must be in place by then, because the menu asks for them while it
 * opens. Taps, keys and time steps follow, and where host calls are compared after a tap,
 * clearCalls() has first dropped those made while opening.
 */
#include "shell/ParentMenuScene.h"

#include <gtest/gtest.h>

#include "app/AdmobHelper.h"
#include "app/StoredSettings.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Director.h"
#include "shell/StartMenuScene.h"
#include "testing/MenuTesting.h"

namespace tandorel {
namespace {

using engine::Button;
using engine::Vec2;
using engine::testing::Harness;
using testing::buttonShowing;
using testing::pageShown;

constexpr const char* kHome = "res/btn_home.png";
constexpr const char* kRate = "btn_review_vi.png";
constexpr const char* kQuit = "btn_quit.png";
constexpr const char* kBadge = "res/menu/more_new.png";
constexpr const char* kOwnStoreId = "qrb.vesperan.Tandorel";

// The parents' menu on a screen of its own; every picture is a 100 x 100
// placeholder.
struct Page {
    // With no safe area given, the whole screen counts as safe, so places are measured from (0,
    // 0).
    explicit Page(engine::Size screen = {1280, 720})
        : Page(screen, {0, 0, screen.width, screen.height}) {}
    // Members are initialised in the order of their declaration, so harness must stay declared
    // above host, which is registered with it.
    Page(engine::Size screen, engine::Rect safeArea)
        : harness(screen, safeArea),
          host(harness.registerHost(HostActivityClassName, testing::kHostMethods)) {}
    // Runs one frame so that lookups and taps meet a running page. Call it after setting the
    // answers, clock and settings that the page should start from.
    void open() {
        harness.runScene(ParentMenuScene::createScene());
        harness.advanceFrames(1);
    }
    // Finds a button by the picture it shows, on the page or in its open dialog alike, since the
    // two use different picture names.
    Button* button(std::string_view picture) const {
        return buttonShowing(harness, std::string(picture));
    }
    // Null when another scene is running as well as when no dialog is open, so a null alone does
    // not prove that the page is still there.
    engine::Node* dialog() const {
        auto* page = pageShown<ParentMenuScene>(harness);
        return page ? page->getChildByTag(1000) : nullptr;
    }
    // Keeps the order in which findAll() meets the sprites; the badge test relies on that being
    // the order of promoApps.
    std::vector<engine::Node*> badges() const {
        return harness.findAll([](const engine::Node& n) {
            auto* sprite = dynamic_cast<const engine::Sprite*>(&n);
            return sprite && sprite->getPictureName() == kBadge;
        });
    }
    std::vector<engine::RecordedHostCall> callsOf(const std::string& method) const {
        std::vector<engine::RecordedHostCall> found;
        for (const auto& call : host->calls()) {
            if (call.method == method)
                found.push_back(call);
        }
        return found;
    }

    Harness harness;
    std::shared_ptr<engine::RecordingHost> host;
};

// The default has to be -1 and not 0, because 0 is a real stored value: 1 January counts as day 0.
bool dayStored() {
    return engine::KeyValueStore::instance().getInt("DAY_SHOW_REVIEW", -1) != -1;
}

TEST(ParentMenu, LaysTheGridHeadlinesAndButtonsOutFromTheSafeArea) {
    // Entries 0, 3 and 4 pin the grid's steps. On 1280 x 720, 0 to 3 gives a column step of (1120
    // - 160) / 3 = 320, and 0 to 4 a row step of 341.6 - 140.8 = 200.8, which is the icon's 120
    // plus a gap of 80.8. Y grows upward, so entry 4 stands above entry 0.
    struct Case {
        const char* name;
        engine::Size screen;
        engine::Rect safe;
        float c;
        Vec2 entry0, entry3, entry4;
        float captionY;
        float headlines[3];
        Vec2 home, rate, quit;
    };
    // About 113.78. With it the vertical gap is (514.56 - 227.56) / 3 = 95.668 and the row step
    // about 209.45.
    const float c43 = 1024.0f / 9;
    const Case cases[] = {
        {"1280 x 720",
         {1280, 720},
         {0, 0, 1280, 720},
         120,
         {160, 140.8f},
         {1120, 140.8f},
         {160, 341.6f},
         40.4f,
         {619.2f, 561.6f, 496.8f},
         {45, 675},
         {1236.8f, 662.4f},
         {1150.4f, 662.4f}},
        {"1280 x 720 inside 1400 x 720",
         {1400, 720},
         {60, 0, 1280, 720},
         120,
         {220, 140.8f},
         {1180, 140.8f},
         {220, 341.6f},
         40.4f,
         {619.2f, 561.6f, 496.8f},
         {105, 675},
         {1296.8f, 662.4f},
         {1210.4f, 662.4f}},
        // The width limits the icons; gy = (0.67 x 768 - 2c) / 3.
        {"1024 x 768",
         {1024, 768},
         {0, 0, 1024, 768},
         c43,
         {128, 95.668f + c43 / 2},
         {896, 95.668f + c43 / 2},
         {128, 2 * 95.668f + 1.5f * c43},
         95.668f / 2,
         {660.48f, 599.04f, 529.92f},
         {48, 720},
         {977.92f, 706.56f},
         {885.76f, 706.56f}},
    };
    for (const Case& c : cases) {
        // The second row's safe area starts at x = 60, so its grid and buttons stand 60 further
        // right than in the first row, at the same heights.
        Page page(c.screen, c.safe);
        page.open();
        std::vector<Button*> icons;
        for (const auto& app : ParentMenuScene::promoApps) {
            icons.push_back(page.button(app.icon));
            ASSERT_NE(icons.back(), nullptr) << c.name << " " << app.icon;
        }
        // The tolerance covers float error and expected values that are rounded to three decimals,
        // such as 95.668.
        auto near = [&](Vec2 actual, Vec2 expected, const std::string& what) {
            EXPECT_NEAR(actual.x, expected.x, 0.01) << c.name << " " << what;
            EXPECT_NEAR(actual.y, expected.y, 0.01) << c.name << " " << what;
        };
        // Measured on screen, because the scale alone would depend on the placeholder picture: a
        // height of 120 is a 100 pixel picture at scale 1.2.
        EXPECT_NEAR(Harness::screenBox(icons[0]).size.height, c.c, 0.01) << c.name;
        near(icons[0]->getPosition(), c.entry0, "entry 0");
        near(icons[3]->getPosition(), c.entry3, "entry 3");
        near(icons[4]->getPosition(), c.entry4, "entry 4");

        auto caption = testing::labelsReading(page.harness,
                                              std::string(ParentMenuScene::promoApps[0].caption));
        ASSERT_EQ(caption.size(), 1u) << c.name;
        // The caption shares its icon's x and sits halfway up the gap below it: 80.8 / 2 = 40.4.
        near(caption[0]->getPosition(), {c.entry0.x, c.captionY}, "caption 0");

        const char* headlines[] = {"Các Trò Chơi Nổi Bật Khác",
                                   "Tất Cả Các Sản Phẩm Bên Dưới Đều MIỄN PHÍ",
                                   "Tải Để Ủng Hộ Chúng Tôi!!!"};
        const float relativeScale[] = {1, 0.66f, 1.2f};
        // The first headline serves as the unit for the other two, so the test holds the ratios of
        // the three scales and not their absolute size.
        auto first = testing::labelsReading(page.harness, headlines[0]);
        ASSERT_EQ(first.size(), 1u) << c.name;
        for (int i = 0; i < 3; ++i) {
            auto line = testing::labelsReading(page.harness, headlines[i]);
            ASSERT_EQ(line.size(), 1u) << c.name << " " << headlines[i];
            // The middle of the screen is also the middle of the safe area in the second row: 1400
            // / 2 = 60 + 1280 / 2 = 700.
            near(line[0]->getPosition(), {c.screen.width / 2, c.headlines[i]}, headlines[i]);
            EXPECT_NEAR(line[0]->getScale(), relativeScale[i] * first[0]->getScale(), 1e-5)
                << c.name << " " << headlines[i];
        }
        near(page.button(kHome)->getPosition(), c.home, "home");
        near(page.button(kRate)->getPosition(), c.rate, "rate");
        near(page.button(kQuit)->getPosition(), c.quit, "quit");
    }
}

// On the default screen c + gx is the column step of 320, so the expected scale is 240 / 384 =
// 0.625 for all captions, whatever their own length.
TEST(ParentMenu, EveryCaptionHasTheScaleOfTheReferenceTitle) {
    Page page;
    page.open();
    std::vector<float> scales;
    for (const auto& app : ParentMenuScene::promoApps) {
        auto caption = testing::labelsReading(page.harness, std::string(app.caption));
        ASSERT_EQ(caption.size(), 1u) << app.caption;
        scales.push_back(caption[0]->getScale());
    }
    // 0.75 (c + gx) over the width of 17 characters at size 40 with an outline of 5.
    const float expected = 0.75f * 320 / (17 * 0.55f * 40 + 10);
    for (size_t i = 0; i < scales.size(); ++i)
        EXPECT_NEAR(scales[i], expected, 1e-5) << i;
}

TEST(ParentMenu, ABadgeBlinksOnEveryAppThatIsNotInstalled) {
    struct Case {
        const char* name;
        std::vector<size_t> installed;
    };
    const Case cases[] = {
        {"none installed", {}},
        {"all installed", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"two installed", {0, 5}},
    };
    for (const Case& c : cases) {
        Page page;
        // Must come before open(), which is when the page asks about the apps.
        for (size_t i : c.installed) {
            page.host->setAnswerFor("isAppInstalled",
                                    std::string(ParentMenuScene::promoApps[i].storeId), true);
        }
        page.open();
        // The whole call log is compared, so a second question about an app, or another order,
        // fails too.
        std::vector<engine::RecordedHostCall> asked;
        for (const auto& app : ParentMenuScene::promoApps)
            asked.push_back(
                {"isAppInstalled", "(Ljava/lang/String;)Z", {std::string(app.storeId)}});
        EXPECT_EQ(page.host->calls(), asked) << c.name;

        auto badges = page.badges();
        ASSERT_EQ(badges.size(), 8 - c.installed.size()) << c.name;
        // Counts badges while i counts apps, so the two drift apart by one at each installed app:
        // with 0 and 5 installed, badge 0 belongs to app 1 and badge 4 to app 6.
        size_t next = 0;
        for (size_t i = 0; i < ParentMenuScene::promoApps.size(); ++i) {
            if (std::find(c.installed.begin(), c.installed.end(), i) != c.installed.end())
                continue;
            Button* icon = page.button(ParentMenuScene::promoApps[i].icon);
            EXPECT_EQ(badges[next]->getPosition(), icon->getPosition()) << c.name << " " << i;
            EXPECT_EQ(badges[next]->getScale(), icon->getScale()) << c.name << " " << i;
            ++next;
        }
        // All in step: faded in, held, faded out, again.
        for (double step : {0.15, 0.35, 2.4, 1.0}) {
            // The steps add up, so the badges are compared about 0.15, 0.5, 2.9 and 3.9 s after
            // opening. With all apps installed the inner loop has nothing to visit, and front() is
            // not called on the empty list.
            page.harness.advanceSeconds(step);
            for (engine::Node* badge : badges)
                EXPECT_EQ(badge->getOpacity(), badges.front()->getOpacity()) << c.name;
        }
    }
}

TEST(ParentMenu, BadgesFadeInHoldAndFadeOutForever) {
    Page page;
    page.open();
    engine::Node* badge = page.badges().front();
    // A badge starts faded, so one frame after opening it has not yet reached full opacity.
    EXPECT_LT(badge->getOpacity(), 255);
    page.harness.advanceSeconds(1);
    EXPECT_EQ(badge->getOpacity(), 255);
    page.harness.advanceSeconds(2.8);  // 3.8 s: one cycle of 3.8 s has ended
    // A bound instead of an exact 0, because open() has already run a frame and the time since the
    // badge was made is not exactly 3.8 s.
    EXPECT_LT(badge->getOpacity(), 40);
    page.harness.advanceSeconds(1);
    EXPECT_EQ(badge->getOpacity(), 255);
}

TEST(ParentMenu, AGridTapOpensThatAppsStorePageAndThePageStays) {
    Page page;
    page.open();
    // Drops the install questions, so that the log counts the taps alone.
    page.host->clearCalls();
    for (const auto& app : ParentMenuScene::promoApps) {
        page.harness.tap(page.button(app.icon));
        // The last call is checked after each tap; together with the total below, this shows that
        // a tap makes exactly one call.
        EXPECT_EQ(page.host->calls().back(), testing::showMoreAppCall(std::string(app.storeId)))
            << app.caption;
    }
    EXPECT_EQ(page.host->calls().size(), ParentMenuScene::promoApps.size());
    // Gives a scene change time to show, had one of the taps started it.
    page.harness.advanceSeconds(0.6);
    EXPECT_NE(pageShown<ParentMenuScene>(page.harness), nullptr);
    EXPECT_EQ(page.badges().size(), 8u);
    EXPECT_TRUE(engine::AudioEngine::instance().effectsPlayed().empty());
}

// The button acts at once: no time passes between the tap and the checks. The day stays unset
// because it is closing the dialog that stores it.
TEST(ParentMenu, ThePagesRateButtonOpensTheOwnStorePageAndStoresOnlyWasReview) {
    Page page;
    page.open();
    page.host->clearCalls();
    page.harness.tap(page.button(kRate));
    EXPECT_EQ(page.host->calls(), std::vector{testing::showMoreAppCall(kOwnStoreId)});
    EXPECT_TRUE(readSetting(settings::kWasReview));
    EXPECT_FALSE(dayStored());
    EXPECT_TRUE(engine::AudioEngine::instance().effectsPlayed().empty());
    EXPECT_NE(pageShown<ParentMenuScene>(page.harness), nullptr);
}

TEST(ParentMenu, ClosingTheDialogStoresTheDayOfTheYearAndRateAlsoWasReview) {
    struct Case {
        const char* button;
        int year, month, day;
        // Counted from 0, so 31 December is 364 in 2025 and 365 in the leap year 2024.
        int dayOfYear;
        bool wasReview;
        std::vector<engine::RecordedHostCall> calls;
    };
    const Case cases[] = {
        {"res/lumabloom/btn_cancel.png", 2026, 1, 1, 0, false, {}},
        {"res/lumabloom/btn_cancel.png", 2025, 12, 31, 364, false, {}},
        {"res/lumabloom/btn_cancel.png", 2024, 12, 31, 365, false, {}},
        {"res/lumabloom/btn_review.png",
         2026,
         1,
         1,
         0,
         true,
         {testing::showMoreAppCall(kOwnStoreId)}},
        {"res/lumabloom/btn_exit.png", 2025, 12, 31, 364, false, {testing::quitAppCall()}},
    };
    for (const Case& c : cases) {
        Page page;
        // Fixes the date for the row, so that the stored day does not depend on the day the test
        // runs.
        page.harness.clock().setLocal(c.year, c.month, c.day, 10, 0, 0);
        page.open();
        page.harness.tap(page.button(kQuit));
        ASSERT_NE(page.dialog(), nullptr) << c.button;
        page.host->clearCalls();
        page.harness.tap(page.button(c.button));
        // The row before has just stored a day, so this check also needs a new Page to begin with
        // empty settings.
        EXPECT_FALSE(dayStored()) << c.button << " before the shrink ends";
        // A little more than the shrink's 0.5 s, so that the steps after it have run too.
        page.harness.advanceSeconds(0.6);
        EXPECT_EQ(page.dialog(), nullptr) << c.button;
        EXPECT_EQ(readSetting(settings::kDayShowReview, -1), c.dayOfYear)
            << c.button << " " << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(readSetting(settings::kWasReview), c.wasReview) << c.button;
        EXPECT_EQ(page.host->calls(), c.calls) << c.button;
    }
}

TEST(ParentMenu, WhileTheDialogIsOpenThePageDoesNothingAndTheBackKeyClosesIt) {
    // The page's own buttons and the first and last grid entries stand for the whole page.
    const std::string targets[] = {kHome, kRate, kQuit,
                                   std::string(ParentMenuScene::promoApps[0].icon),
                                   std::string(ParentMenuScene::promoApps[7].icon)};
    for (const std::string& target : targets) {
        Page page;
        page.open();
        page.harness.backKey();
        ASSERT_NE(page.dialog(), nullptr) << target;
        page.host->clearCalls();
        page.harness.tap(page.button(target));
        page.harness.advanceSeconds(0.6);
        EXPECT_TRUE(page.host->calls().empty()) << target;
        EXPECT_FALSE(readSetting(settings::kWasReview)) << target;
        EXPECT_NE(pageShown<ParentMenuScene>(page.harness), nullptr) << target;
        // For the quit button this shows that the tap did not reach it, since it would have
        // removed the open dialog or closed the page.
        EXPECT_NE(page.dialog(), nullptr) << target;

        // Backspace counts as a back key too. The dialog goes without a shrink, which is why no
        // day gets stored.
        page.harness.backKey(engine::KeyCode::Backspace);
        EXPECT_EQ(page.dialog(), nullptr) << target;
        EXPECT_FALSE(dayStored()) << target;
        // Shows that the page answers taps again once the dialog is gone.
        page.harness.tap(page.button(kRate));
        EXPECT_TRUE(readSetting(settings::kWasReview)) << target;
    }
}

TEST(ParentMenu, TheHomeButtonReturnsToTheStartMenuWithoutAClick) {
    Page page;
    // Any value other than 1 would do: it lets the last check show that a 1 was written on the way
    // to the start menu.
    writeSetting(settings::kLanguage, 7);
    page.open();
    page.harness.tap(page.button(kHome));
    page.harness.advanceSeconds(0.5);
    EXPECT_NE(pageShown<StartMenuScene>(page.harness), nullptr);
    EXPECT_TRUE(engine::AudioEngine::instance().effectsPlayed().empty());
    EXPECT_EQ(readSetting(settings::kLanguage), 1);
}

}  // namespace
}  // namespace tandorel
