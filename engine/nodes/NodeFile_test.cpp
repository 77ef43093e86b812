/*
 * Loads one fixture scene, and a set of unreadable files, and checks the node tree built from them
 * and the timeline played on it. Files are held in memory and only one page has a real picture, so
 * other sprites exercise the placeholder. At speed 1 one harness frame moves the timeline one
 * frame, which lets the tests count frames exactly. playCarousel() must run before star(), which
 * searches the carousel it leaves behind.
 */
#include "engine/nodes/NodeFile.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/MissingAssets.h"
#include "engine/assets/TextureCache.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/FormatFixture.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"

namespace engine {
namespace {

constexpr const char* kLearnScene = "learn_scene.csb";

class NodeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both stores outlive a test, so leftovers are dropped before this test's own search path
        // and files go in.
        FileUtils::instance().reset();
        TextureCache::instance().reset();
        FileUtils::instance().addSearchPath("res");
        FileUtils::instance().addMemoryFile(std::string("res/") + kLearnScene,
                                            formatFixture(kLearnScene));
        FileUtils::instance().addMemoryFile("res/learn/scene_2.png", testing::solidPng(300, 200));
        scene = Scene::create();
        harness.runScene(scene);
    }
    void TearDown() override {
        TextureCache::instance().reset();
        FileUtils::instance().reset();
    }

    // The learn menu's carousel in the running scene, with its timeline
    // playing as the app plays it.
    RefPtr<NodeFile::Timeline> playCarousel(bool loop, float speed) {
        carousel = NodeFile::load(kLearnScene);
        scene->addChild(carousel);
        auto timeline = NodeFile::createTimeline(kLearnScene);
        // The action runs first, so gotoFrameAndPlay() finds a target and shows frame 0 at once.
        // The speed may come last because no time has passed yet.
        carousel->runAction(timeline);
        timeline->gotoFrameAndPlay(0, loop);
        timeline->setTimeSpeed(speed);
        return timeline;
    }
    Node* star() const { return carousel->getChildByName("bg_scene_1")->getChildByName("star"); }

    testing::Harness harness;
    RefPtr<Scene> scene;
    RefPtr<Node> carousel;
};

TEST_F(NodeFileTest, BuildsThePagesOfTheCarouselFoundByName) {
    RefPtr<Node> root = NodeFile::load(kLearnScene);
    EXPECT_EQ(root->getName(), "carousel");
    EXPECT_EQ(root->getContentSize(), (Size{2400, 800}));
    EXPECT_EQ(root->getAnchorPoint(), (Vec2{0, 0}));
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        auto* sprite =
            dynamic_cast<Sprite*>(root->getChildByName("bg_scene_" + std::to_string(page)));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTag(), 100 + page);
        EXPECT_EQ(sprite->getPosition(), (Vec2{400.0f + 800 * page, 420}));
    }
    // The size written in the file wins over the placeholder's.
    Node* first = root->getChildByName("bg_scene_0");
    EXPECT_TRUE(static_cast<Sprite*>(first)->isMissing());
    // Centred at (400, 420) with size 600 by 700: the left edge is 400 - 300 = 100 and the bottom
    // 420 - 350 = 70.
    EXPECT_EQ(first->getBoundingBox(), (Rect{100, 70, 600, 700}));
    // Without a size the sprite has its picture's.
    auto* third = static_cast<Sprite*>(root->getChildByName("bg_scene_2"));
    EXPECT_FALSE(third->isMissing());
    EXPECT_EQ(third->getBoundingBox(), (Rect{1850, 320, 300, 200}));
    Node* second = root->getChildByName("bg_scene_1");
    EXPECT_EQ(second->getScaleX(), 0.9f);
    EXPECT_EQ(second->getLocalZOrder(), 1);
    EXPECT_EQ(root->getChildren().back().get(), second);  // drawn over its z-0 siblings
}

TEST_F(NodeFileTest, GivesEachNodeItsLooks) {
    RefPtr<Node> root = NodeFile::load(kLearnScene);
    auto* star = dynamic_cast<Sprite*>(root->getChildByName("bg_scene_1")->getChildByName("star"));
    ASSERT_NE(star, nullptr);
    // No star.png was added to the file store, so the sprite keeps the wanted name but takes the
    // placeholder's size.
    EXPECT_TRUE(star->isMissing());
    EXPECT_EQ(star->getPictureName(), "star.png");
    EXPECT_EQ(star->getContentSize(), (Size{Sprite::kPlaceholderSize, Sprite::kPlaceholderSize}));
    EXPECT_EQ(star->getAnchorPoint(), (Vec2{0.5f, 0}));
    EXPECT_EQ(star->getRotation(), 15);
    EXPECT_EQ(star->getOpacity(), 200);
    EXPECT_EQ(star->getColor(), (Color3{255, 230, 120}));

    Node* shade = root->getChildByName("shade");
    ASSERT_NE(dynamic_cast<Layer*>(shade), nullptr);
    EXPECT_FALSE(shade->isVisible());
    EXPECT_EQ(shade->getOpacity(), 0);
    EXPECT_EQ(shade->getContentSize(), (Size{1280, 720}));  // a layer is born screen-sized
}

// The star climbs 40 points over frames 0 to 60 and sinks back by frame 120, turning 3 degrees a
// frame. After 200 steps the timeline has covered 140 frames, which wraps to 20: y = 650 + 40 * 20
// / 60 = 663.3 and the rotation is 15 + 60 = 75.
TEST_F(NodeFileTest, TimelineAtSpeedPointSevenPutsTheStarWhereTheKeyframesSay) {
    // 0.7 of a frame a frame: after n frames the timeline stands at frame 0.7 n.
    const struct {
        int frames;
        float y;
        float rotation;
    } rows[] = {
        {0, 650, 15},
        {50, 650 + 40 * 35 / 60.0f, 15 + 3 * 35},   // frame 35, going up
        {100, 690 - 40 * 10 / 60.0f, 15 + 3 * 70},  // frame 70, coming down
        {200, 650 + 40 * 20 / 60.0f, 15 + 3 * 20},  // frame 140: wrapped to 20
    };
    playCarousel(true, 0.7f);
    int played = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE("after " + std::to_string(row.frames) + " frames");
        // Rows hold totals, so only the difference from the last row is played; the first row
        // plays nothing and checks the start frame.
        harness.advanceFrames(row.frames - played);
        played = row.frames;
        EXPECT_NEAR(star()->getPositionY(), row.y, 1e-2);
        EXPECT_NEAR(star()->getPositionX(), 300, 1e-3);
        EXPECT_NEAR(star()->getRotation(), row.rotation, 1e-2);
    }
}

TEST_F(NodeFileTest, TimelineStepsPicturesVisibilityAndStepKeyframes) {
    playCarousel(true, 1);
    Node* page = carousel->getChildByName("bg_scene_0");
    Node* shade = carousel->getChildByName("shade");
    // The counts add up to frames 59, 60, 89, 90, 100 and 110. Looking one frame before a keyframe
    // and then on it shows that the picture and the scale switch there without blending.
    harness.advanceFrames(59);
    EXPECT_EQ(static_cast<Sprite*>(star())->getPictureName(), "star.png");
    harness.advanceFrames(1);
    EXPECT_EQ(static_cast<Sprite*>(star())->getPictureName(), "star_shine.png");
    harness.advanceFrames(29);  // frame 89: the step keyframe still holds
    EXPECT_EQ(page->getScaleX(), 1);
    harness.advanceFrames(1);
    EXPECT_NEAR(page->getScaleX(), 1.1f, 1e-5);
    EXPECT_FALSE(shade->isVisible());
    harness.advanceFrames(10);  // frame 100
    EXPECT_TRUE(shade->isVisible());
    harness.advanceFrames(10);
    EXPECT_EQ(shade->getOpacity(), 64);
}

TEST_F(NodeFileTest, LoopingTimelineNeverEndsAndAOnceThroughOneStopsOnItsLastFrame) {
    auto looping = playCarousel(true, 1);
    EXPECT_LT(looping->duration(), 0);
    harness.advanceFrames(500);
    EXPECT_EQ(carousel->getNumberOfRunningActions(), 1);
    // playCarousel() loads a fresh tree, so the looping one leaves the scene first.
    carousel->removeFromParent();

    auto once = playCarousel(false, 0.5f);
    EXPECT_NEAR(once->duration(), 4.0, 1e-9);
    // At half speed 120 frames at 60 a second take 4 seconds, or 240 steps; after 239 the timeline
    // stands at 119.5 and must still be running.
    harness.advanceFrames(239);
    EXPECT_EQ(carousel->getNumberOfRunningActions(), 1);
    harness.advanceFrames(1);
    EXPECT_EQ(carousel->getNumberOfRunningActions(), 0);
    EXPECT_EQ(star()->getPosition(), (Vec2{300, 650}));
    // This is 15 + 3 * 120: the last frame is held, where wrapping to frame 0 would give 15.
    EXPECT_EQ(star()->getRotation(), 375);
    EXPECT_EQ(once->getCurrentFrame(), 120);
}

TEST_F(NodeFileTest, UnreadableFileGivesAnEmptyNodeAndATimelineThatDoesNothing) {
    std::string fixture = formatFixture(kLearnScene);
    std::string deep = R"({"root": )";
    // The braces and brackets balance, so only the depth of 70 can make the parser refuse this
    // text.
    for (int level = 0; level < 70; ++level)
        deep += R"({"children": [)";
    deep += "{}";
    for (int level = 0; level < 70; ++level)
        deep += "]}";
    deep += "}";
    // Each row must be refused as a whole, even the well-formed one whose track names no node.
    // Empty bytes mean the file is not added, and the binary row states its length because its
    // first byte is zero.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"missing", ""},
        {"not json", "root = carousel"},
        {"cut short", fixture.substr(0, fixture.size() * 2 / 3)},
        {"cut at the first brace", fixture.substr(0, 1)},
        {"root of the wrong kind", R"({"root": 5})"},
        {"track for no node", R"({"root": {}, "timeline": {"duration": 10, "tracks": [
            {"node": "nobody", "property": "opacity", "keyframes": [{"frame": 0, "value": 1}]}]}})"},
        {"nested too deep", deep},
        {"binary", std::string("\x00\xff\xfe{\"root\"", 10)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string file = std::string(row.name) + ".csb";
        if (!row.bytes.empty())
            FileUtils::instance().addMemoryFile(file, row.bytes);
        // Earlier rows noted their files here, and the check below wants this row's alone.
        MissingAssets::instance().clear();
        RefPtr<Node> root = NodeFile::load(file);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->getName(), "");
        EXPECT_EQ(root->getChildrenCount(), 0u);
        EXPECT_EQ(root->getContentSize(), (Size{0, 0}));
        EXPECT_EQ(root->getChildByName("bg_scene_0"), nullptr);
        scene->addChild(root);
        auto once = NodeFile::createTimeline(file);
        auto looping = NodeFile::createTimeline(file);
        // Named once, however often it is read.
        EXPECT_EQ(MissingAssets::instance().entries(),
                  (std::vector<MissingAssets::Entry>{{MissingAssets::Kind::File, file}}));
        root->runAction(once);
        root->runAction(looping);
        looping->gotoFrameAndPlay(0, true);
        harness.advanceFrames(2);
        // The once-through timeline has no length and ends on its first step; the looping one
        // stays, animating nothing.
        EXPECT_EQ(root->getNumberOfRunningActions(), 1);
        root->removeFromParent();
    }
}

}  // namespace
}  // namespace engine
