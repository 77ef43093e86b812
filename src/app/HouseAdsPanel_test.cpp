/*
 * Runs the panel made by GameApp::createAdsNode on a simulated screen and checks which app it
 * offers, where it lies and how its two buttons behave. A queued random number fixes the app, a
 * recording host answers the installation queries, and time moves only when a test advances it.
 * Installed rows and the random number must therefore be set before the panel is created, and the
 * slide must run its 0.3 seconds before positions or taps count. The first tap's mark is read back
 * from the store's file and the store page request from the host's record, so both are seen from
 * outside the panel.
 */
#include "app/HouseAdsPanel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/AdmobHelper.h"
#include "app/GameApp.h"
#include "app/NativeMethods.h"
#include "engine/assets/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/Label.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"

namespace tandorel {
namespace {

using engine::testing::Harness;
using Call = engine::RecordedHostCall;

constexpr float kTolerance = 1e-3f;
// These two must equal the tags the panel gives its buttons, since getChildByTag is how the tests
// reach them.
constexpr int kDownloadTag = 10;
constexpr int kCloseTag = 11;

// The host activity's store page, which notes the time of day the library
// stored when the store page was asked for.
class StorePageHost : public engine::RecordingHost {
  public:
    StorePageHost()
        : RecordingHost({{"isAppInstalled", "(Ljava/lang/String;)Z"},
                         {"showMoreApp", "(Ljava/lang/String;)V"}}) {}

    // Reads the store before handing the call on, so the value shows what was there at the moment
    // of the request. A time written after the store page opened would leave -1 here.
    engine::HostCallResult callStaticMethod(const std::string& name, const std::string& signature,
                                            const std::vector<std::string>& arguments) override {
        if (name == "showMoreApp")
            storedWhenOpened =
                engine::KeyValueStore::instance().getDouble("timeToShowAds_ver3", -1);
        return RecordingHost::callStaticMethod(name, signature, arguments);
    }

    // No time of day gives -1, the smallest being 0 + 1000, so this value means that nothing was
    // stored or that the page was never asked for.
    double storedWhenOpened = -1;
};

// A scene with one layer for the panel to slide over, and a host activity
// that knows the panel's two static methods, holds the library's native
// clickAds and reports as installed only the rows it is told. The apps' pictures are as high as the
// screen, so that the panel's buttons keep their own size.
class HouseAdsPanel : public ::testing::Test {
  protected:
    HouseAdsPanel() {
        // Without this the app's own call of clickAds would find no native method: StorePageHost
        // declares just the two static methods of the panel.
        registerNativeMethods();
        harness.registerHostClass(HostActivityClassName, host);
        for (const HouseAdApp& app : houseAdApps) {
            engine::FileUtils::instance().addMemoryFile(
                "res/lumabloom/full/" + std::string(app.pictureStem) + ".png",
                engine::testing::solidPng(1, 720));
        }
        auto scene = engine::Scene::create();
        auto content = engine::Layer::create();
        // A borrowed pointer: the scene holds the layer, and the layer lives as long as the scene
        // does.
        layer = content.get();
        scene->addChild(content);
        harness.runScene(scene);
    }

    // Takes effect on panels created afterwards, since the choice asks about installation while
    // the panel is being made.
    void install(const std::set<size_t>& rows) {
        for (size_t row : rows)
            host->setAnswerFor("isAppInstalled", houseAdApps[row].packageId, true);
    }

    // The panel, slid in.
    engine::Node* shownPanel() {
        // Unless a test has queued a number the app shown is not fixed, so callers read its
        // package from the panel's name instead of expecting a certain row.
        engine::Node* panel = GameApp::createAdsNode(layer);
        harness.advanceSeconds(0.3);
        return panel;
    }

    // The host calls after the choice's installation queries.
    std::vector<Call> callsAfterTheChoice() const {
        std::vector<Call> calls;
        for (const Call& call : host->calls()) {
            if (call.method != "isAppInstalled")
                calls.push_back(call);
        }
        return calls;
    }

    // Looks at direct children only and in their order, so the front one is the earliest hint.
    // Faded hints count too, because opacity is not considered.
    static std::vector<engine::Node*> hints(const engine::Node* panel) {
        std::vector<engine::Node*> found;
        for (const auto& child : panel->getChildren()) {
            if (dynamic_cast<engine::Label*>(child.get()))
                found.push_back(child.get());
        }
        return found;
    }

    // Reads the file and not the store's memory, which proves the flush as well as the write. A
    // missing file or key gives nullopt, which equals neither true nor false, so a comparison with
    // false also demands that the key was written.
    static std::optional<bool> touchedOnDisk() {
        auto entries =
            engine::KeyValueStore::readFile(engine::KeyValueStore::instance().filePath());
        if (!entries || !entries->contains("ads_touched_time"))
            return std::nullopt;
        return std::get<bool>(entries->at("ads_touched_time"));
    }

    Harness harness;
    std::shared_ptr<StorePageHost> host = std::make_shared<StorePageHost>();
    engine::Layer* layer = nullptr;
};

// A draw is taken modulo 100, so a weight can change only if another balances it: 25 + 20 + 15 +
// 15 + 10 + 10 + 5 = 100.
TEST(HouseAdsPanelTable, WeightsAddUpToTheWhole) {
    float sum = 0;
    for (float weight : houseAdWeights)
        sum += weight;
    EXPECT_FLOAT_EQ(sum, 100);
}

// Each row left is compared by its exact share, but only the whole part of that share is
// subtracted before the next row. With shares 41.67, 33.33 and 25, the number 99 becomes 58, then
// 25, which is not under 25, so no row takes it and the first one left is chosen.
TEST(HouseAdsPanelChoice, WalksTheAppsLeftComparingExactWeightsAndSteppingByWholeOnes) {
    struct Case {
        const char* name;
        std::set<size_t> installed;
        uint32_t random;
        size_t chosen;
    };
    // With rows 3 to 6 installed the weights 25, 20, 15 become 41.67, 33.33 and 25.
    const Case cases[] = {
        {"whole table, the lowest number", {}, 0, 0},
        {"whole table, just under the first weight", {}, 24, 0},
        {"whole table, the first number past it", {}, 25, 1},
        {"whole table, the start of row 3", {}, 60, 3},
        {"whole table, the highest number", {}, 99, 6},
        {"three left, under 41.67", {3, 4, 5, 6}, 41, 0},
        {"three left, past 41.67", {3, 4, 5, 6}, 42, 1},
        {"three left, 74 - 41 = 33 is under 33.33", {3, 4, 5, 6}, 74, 1},
        {"three left, 75 - 41 - 33 = 1", {3, 4, 5, 6}, 75, 2},
        {"three left, 99 - 41 - 33 = 25 passes every row", {3, 4, 5, 6}, 99, 0},
        {"three left, the number taken modulo 100", {3, 4, 5, 6}, 174, 1},
        {"first rows installed", {0, 1}, 0, 2},
    };
    for (const Case& c : cases) {
        // A new harness and host for each case keep the installed rows of one case from reaching
        // the next.
        Harness harness;
        auto host = harness.registerHost(HostActivityClassName,
                                         {{"isAppInstalled", "(Ljava/lang/String;)Z"}});
        for (size_t row : c.installed)
            host->setAnswerFor("isAppInstalled", houseAdApps[row].packageId, true);
        auto scene = engine::Scene::create();
        harness.runScene(scene);
        harness.queueRandomNumbers({c.random});
        engine::Node* panel = GameApp::createAdsNode(scene.get());
        ASSERT_NE(panel, nullptr) << c.name;
        EXPECT_EQ(panel->getName(), houseAdApps[c.chosen].packageId) << c.name;
        // The background is expected as the panel's first child; adding another child before it
        // would break this lookup and the layout test's.
        auto* background = dynamic_cast<engine::Sprite*>(panel->getChildren().front().get());
        ASSERT_NE(background, nullptr) << c.name;
        EXPECT_EQ(background->getPictureName(),
                  "res/lumabloom/full/" + std::string(houseAdApps[c.chosen].pictureStem) + ".png")
            << c.name;
    }
}

// Row 4 alone remains, so its weight of 10 grows to 100 and every number modulo 100 lies under it;
// 123457 counts as 57.
TEST_F(HouseAdsPanel, TheOnlyAppLeftIsChosenWhateverTheNumber) {
    install({0, 1, 2, 3, 5, 6});
    for (uint32_t r : {0u, 50u, 99u, 123457u}) {
        harness.queueRandomNumbers({r});
        engine::Node* panel = GameApp::createAdsNode(layer);
        ASSERT_NE(panel, nullptr) << r;
        EXPECT_EQ(panel->getName(), "qrb.vesperan.ShapeHarbor") << r;
        panel->removeFromParent();
    }
}

TEST_F(HouseAdsPanel, EveryAppInstalledGivesNoPanelAndDrawsNoNumber) {
    install({0, 1, 2, 3, 4, 5, 6});
    harness.queueRandomNumbers({7});
    EXPECT_EQ(GameApp::createAdsNode(layer), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    // The queued 7 is still there to be drawn, which shows that the choice gave up before asking
    // for a number.
    EXPECT_EQ(engine::random32(), 7u);
    // Asked from the last row to the first.
    std::vector<Call> expected;
    // The test comes before the decrement, so the unsigned index runs from 6 down to 0 and never
    // wraps inside the body.
    for (size_t row = houseAdApps.size(); row-- > 0;)
        expected.push_back(
            {"isAppInstalled", "(Ljava/lang/String;)Z", {houseAdApps[row].packageId}});
    EXPECT_EQ(host->calls(), expected);
}

TEST_F(HouseAdsPanel, SlidesUpFromBelowTheScreenAtItsPlaceAboveTheScene) {
    // 30 is not under 25; 30 - 25 = 5 is under 20, so row 1 is chosen.
    harness.queueRandomNumbers({30});
    engine::Node* panel = GameApp::createAdsNode(layer);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), layer);
    EXPECT_EQ(layer->getChildByTag(adsPanelTag), panel);
    EXPECT_EQ(panel->getLocalZOrder(), 1200);
    EXPECT_EQ(panel->getName(), "qrb.vesperan.NumberHill");
    EXPECT_EQ(panel->getPosition(), engine::Vec2(0, -720));
    // Half of the 0.3 seconds covers half of the 720 points, so the slide runs at an even speed.
    harness.advanceSeconds(0.15);
    EXPECT_NEAR(panel->getPositionY(), -360, kTolerance);
    harness.advanceSeconds(0.15);
    EXPECT_EQ(panel->getPosition(), engine::Vec2(0, 0));
}

// The 800 x 200 picture needs 720 / 200 = 3.6 to fill the height and takes the same scale across:
// 2880 points wide, with 800 cut off at each side. The 400 x 300 one is scaled apart, by 1280 /
// 400 = 3.2 and 720 / 300 = 2.4.
TEST(HouseAdsPanelLayout, FillsTheScreenAndScalesItsButtonsWithTheBackground) {
    struct Case {
        const char* name;
        int pictureWidth, pictureHeight;
        float scaleX, scaleY;
    };
    // On 1280 x 720; the other pictures are 100 x 100 placeholders.
    const Case cases[] = {
        {"narrow picture, stretched", 400, 300, 3.2f, 2.4f},
        {"wide picture, cut at the sides", 800, 200, 3.6f, 3.6f},
    };
    for (const Case& c : cases) {
        Harness harness;
        engine::FileUtils::instance().addMemoryFile(
            "res/lumabloom/full/letterbee.png",
            engine::testing::solidPng(c.pictureWidth, c.pictureHeight));
        auto scene = engine::Scene::create();
        harness.runScene(scene);
        // Number 0 picks row 0, the one whose picture was just replaced.
        harness.queueRandomNumbers({0});
        engine::Node* panel = GameApp::createAdsNode(scene.get());
        harness.advanceSeconds(0.3);
        const auto& children = panel->getChildren();
        engine::Node* background = children[0].get();
        EXPECT_FLOAT_EQ(background->getScaleX(), c.scaleX) << c.name;
        EXPECT_FLOAT_EQ(background->getScaleY(), c.scaleY) << c.name;
        EXPECT_EQ(Harness::screenCenter(background), engine::Vec2(640, 360)) << c.name;

        // Buttons follow the background's vertical scale, giving sides of 240 and 360. A centre
        // 0.55 of a side from the screen's edge leaves a gap of 0.05 of a side, 12 or 18 points.
        const float side = 100 * c.scaleY;
        engine::Rect label = Harness::screenBox(children[1].get());
        EXPECT_EQ(label, engine::Rect(0, 0, side, side)) << c.name;
        engine::Rect download = Harness::screenBox(panel->getChildByTag(kDownloadTag));
        EXPECT_NEAR(download.midX(), 640, kTolerance) << c.name;
        EXPECT_NEAR(download.midY(), 0.55f * side, kTolerance) << c.name;
        EXPECT_NEAR(download.size.height, side, kTolerance) << c.name;
        engine::Rect close = Harness::screenBox(panel->getChildByTag(kCloseTag));
        EXPECT_NEAR(close.midX(), 1280 - 0.55f * side, kTolerance) << c.name;
        EXPECT_NEAR(close.midY(), 720 - 0.55f * side, kTolerance) << c.name;
    }
}

TEST_F(HouseAdsPanel, TwoTapsWithinOneAndAHalfSecondsOpenTheStorePage) {
    engine::Node* panel = shownPanel();
    // The second tap takes the panel out of the layer; this reference keeps it alive so that its
    // parent can still be asked for afterwards.
    engine::RefPtr<engine::Node> keep(panel);
    const std::string packageId = panel->getName();
    harness.tap(panel->getChildByTag(kDownloadTag));
    EXPECT_TRUE(callsAfterTheChoice().empty());
    harness.advanceSeconds(1.0);
    // 12 x 3600 + 30 x 60 + 15 = 45015, and the offset of 1000 makes the 46015 expected in the
    // store.
    harness.clock().setLocal(2026, 3, 1, 12, 30, 15);
    harness.tap(panel->getChildByTag(kDownloadTag));
    EXPECT_EQ(callsAfterTheChoice(),
              (std::vector<Call>{{"showMoreApp", "(Ljava/lang/String;)V", {packageId}}}));
    // The host's clickAds is the library's own, run before the store page opens.
    EXPECT_EQ(host->storedWhenOpened, 46015.0);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(layer->getChildByTag(adsPanelTag), nullptr);
}

// A hint fades in over half a second and is gone after two, yet stays a child of the panel, so the
// second tap brings the count to two.
TEST_F(HouseAdsPanel, TapsFurtherApartEachShowTheHintAndOpenNothing) {
    engine::Node* panel = shownPanel();
    engine::Node* download = panel->getChildByTag(kDownloadTag);
    harness.tap(download);
    ASSERT_EQ(hints(panel).size(), 1u);
    auto* hint = dynamic_cast<engine::Label*>(hints(panel).front());
    EXPECT_EQ(hint->getString(), "Bấm một lần nữa để xem!");
    EXPECT_EQ(hint->getFontFile(), "fonts/aachenb.ttf");
    EXPECT_EQ(hint->getFontSize(), 46);  // 720 x 0.77 / 12 = 46.2
    EXPECT_EQ(hint->getTextColor(), (engine::Color4{200, 0, 0, 255}));
    EXPECT_EQ(hint->getLocalZOrder(), 51);
    EXPECT_EQ(hint->getPositionX(), download->getPositionX());
    EXPECT_NEAR(hint->getPositionY(),
                download->getBoundingBox().maxY() + 0.55f * hint->getBoundingBox().size.height,
                kTolerance);
    EXPECT_EQ(hint->getOpacity(), 0);
    harness.advanceSeconds(0.5);
    EXPECT_EQ(hint->getOpacity(), 255);
    harness.advanceSeconds(1.5);
    EXPECT_EQ(hint->getOpacity(), 0);
    EXPECT_EQ(hint->getParent(), panel);

    // Two seconds have passed, more than the one and a half a first tap waits, so this tap counts
    // as a first one again.
    harness.tap(download);
    EXPECT_EQ(hints(panel).size(), 2u);
    EXPECT_TRUE(callsAfterTheChoice().empty());
    EXPECT_EQ(layer->getChildByTag(adsPanelTag), panel);
}

TEST_F(HouseAdsPanel, AFirstTapWaitsOneAndAHalfSecondsForItsSecond) {
    engine::Node* panel = shownPanel();
    // Creating the panel has already written the mark as false, before any tap.
    EXPECT_EQ(touchedOnDisk(), false);
    harness.tap(panel->getChildByTag(kDownloadTag));
    EXPECT_EQ(touchedOnDisk(), true);
    // At 60 frames a second the wait is 90 frames: the mark outlasts the 89th and is cleared on
    // the next.
    harness.advanceFrames(89);
    EXPECT_EQ(touchedOnDisk(), true);
    harness.advanceFrames(1);
    EXPECT_EQ(touchedOnDisk(), false);
}

TEST_F(HouseAdsPanel, ANewPanelForgetsAFirstTapOfTheLastOne) {
    engine::Node* panel = shownPanel();
    harness.tap(panel->getChildByTag(kDownloadTag));
    panel->removeFromParent();
    // Removing the panel ends the wait without clearing the mark, so true stays on disk until the
    // next panel resets it. Without that reset the tap below would pass for a second one and open
    // the store page.
    EXPECT_EQ(touchedOnDisk(), true);
    panel = shownPanel();
    EXPECT_EQ(touchedOnDisk(), false);
    harness.tap(panel->getChildByTag(kDownloadTag));
    EXPECT_TRUE(callsAfterTheChoice().empty());
}

// The way out is longer than the way in: it ends at -864, not -720, in the same 0.3 seconds, so
// halfway lies at -432. The panel keeps its parent until the slide is over.
TEST_F(HouseAdsPanel, CloseSlidesThePanelBelowTheScreenThenRemovesIt) {
    engine::Node* panel = shownPanel();
    engine::RefPtr<engine::Node> keep(panel);
    harness.tap(panel->getChildByTag(kCloseTag));
    harness.advanceSeconds(0.15);
    EXPECT_NEAR(panel->getPositionY(), -0.6f * 720, kTolerance);
    EXPECT_EQ(panel->getParent(), layer);
    harness.advanceSeconds(0.15);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_NEAR(panel->getPositionX(), 0, kTolerance);
    EXPECT_NEAR(panel->getPositionY(), -1.2f * 720, kTolerance);
    EXPECT_TRUE(callsAfterTheChoice().empty());
}

}  // namespace
}  // namespace tandorel
