/*
 * Checks a skeleton node's placement, its animation timing and its handling of bad input, using a
 * skeleton and atlas held in memory. The fixture loads the figure at scale 0.6 into a running
 * scene, so the tests start animations and then advance the harness to see what each track shows.
 * The timings rest on sixty frames a second and on "Normal" lasting 2 s and "Normal2" 3.25 s.
 */
#include "engine/nodes/SkeletonNode.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/testing/FormatFixture.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

constexpr const char* kJson = "res/menu/ConCu.json";
constexpr const char* kAtlas = "res/menu/ConCu.atlas";

class SkeletonNodeTest : public ::testing::Test {
  protected:
    // The files must be registered before create() reads them, and the figure must be in the
    // running scene for its tracks to advance.
    void SetUp() override {
        FileUtils::instance().reset();
        FileUtils::instance().addMemoryFile(kJson, formatFixture("ConCu.json"));
        FileUtils::instance().addMemoryFile(kAtlas, formatFixture("ConCu.atlas"));
        scene = Scene::create();
        harness.runScene(scene);
        figure = SkeletonNode::create(kJson, kAtlas, 0.6f);
        scene->addChild(figure, 99);
    }
    void TearDown() override { FileUtils::instance().reset(); }

    testing::Harness harness;
    RefPtr<Scene> scene;
    RefPtr<SkeletonNode> figure;
};

TEST_F(SkeletonNodeTest, StandsOnItsOriginWithItsBoxTimesTheScale) {
    figure->setPosition(1020, 478);
    EXPECT_NEAR(figure->getContentSize().width, 193 * 0.6f, 1e-3);
    EXPECT_NEAR(figure->getContentSize().height, 250 * 0.6f, 1e-3);
    Rect box = figure->getBoundingBox();
    // The skeleton's origin lies 96.5 from the box's left edge and 4 above its bottom, both scaled
    // by 0.6, so the corner is at 1020 - 57.9 = 962.1 and 478 - 2.4 = 475.6.
    EXPECT_NEAR(box.minX(), 1020 - 96.5f * 0.6f, 1e-3);
    EXPECT_NEAR(box.minY(), 478 - 4 * 0.6f, 1e-3);
    EXPECT_NEAR(box.size.width, 193 * 0.6f, 1e-3);
    // The duration is the unscaled 3.25 s, since the load scale applies to lengths and not to
    // times.
    EXPECT_EQ(figure->getAnimationDuration("Normal2"), 3.25f);
    EXPECT_EQ(figure->getAnimationDuration("Walk"), std::nullopt);
}

TEST_F(SkeletonNodeTest, LoopingAnimationWrapsItsTime) {
    ASSERT_TRUE(figure->setAnimation(0, "Normal2", true));
    harness.advanceSeconds(1);
    EXPECT_EQ(figure->getCurrentAnimationName(0), "Normal2");
    EXPECT_NEAR(figure->getCurrentAnimationTime(0), 1, 1e-4);
    harness.advanceSeconds(3);
    // 4 s played in a cycle of 3.25 s leaves 0.75 s.
    EXPECT_NEAR(figure->getCurrentAnimationTime(0), 0.75, 1e-4);
    EXPECT_EQ(figure->getCurrentAnimationName(0), "Normal2");
}

TEST_F(SkeletonNodeTest, QueuedAnimationFollowsTheOneBeforeIt) {
    // As a right answer plays it: tracks cleared, one cheer, then the idle loop.
    figure->setAnimation(0, "Normal2", true);
    harness.advanceSeconds(1);
    figure->clearTracks();
    EXPECT_EQ(figure->getCurrentAnimationName(0), "");
    figure->setAnimation(0, "Normal", false);
    figure->addAnimation(0, "Normal2", true);
    // "Normal" lasts 2 s, which is 120 frames: after 119 it must still show, and the next frame
    // must hand over with the new animation at time 0. This catches rounding that would delay the
    // change by a frame.
    harness.advanceFrames(119);
    EXPECT_EQ(figure->getCurrentAnimationName(0), "Normal");
    harness.advanceFrames(1);
    EXPECT_EQ(figure->getCurrentAnimationName(0), "Normal2");
    EXPECT_NEAR(figure->getCurrentAnimationTime(0), 0, 1e-4);
    harness.advanceSeconds(10);
    EXPECT_EQ(figure->getCurrentAnimationName(0), "Normal2");
}

TEST_F(SkeletonNodeTest, QueuedAnimationWaitsForItsDelayAndForTheEndOfALoop) {
    // With "Normal" lasting 2 s, a single play hands over at 2, or at 2.5 with a delay of 0.5. A
    // loop joined at 2.5 is in its second cycle, which ends at 4. An entry added at 3, after a
    // single play has ended, starts at once.
    const struct {
        const char* name;
        bool firstLoops;
        float delay;
        double playedBeforeAdding;
        double startsAt;  // seconds after the first started
    } rows[] = {
        {"after a single play", false, 0, 0.5, 2.0},
        {"after a single play and a delay", false, 0.5f, 0.5, 2.5},
        {"at the end of the loop's cycle", true, 0, 2.5, 4.0},
        {"added after a single play ended", false, 0, 3, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        figure->setAnimation(0, "Normal", row.firstLoops);
        harness.advanceSeconds(row.playedBeforeAdding);
        figure->addAnimation(0, "Normal2", false, row.delay);
        double played = row.playedBeforeAdding;
        // The bound of 10 s ends the loop with a failed check if the queued animation never
        // starts.
        while (figure->getCurrentAnimationName(0) == "Normal" && played < 10) {
            harness.advanceFrames(1);
            played += harness.frameInterval();
        }
        // The change is seen only after a whole frame, so the measured time may be one frame late,
        // plus rounding.
        EXPECT_NEAR(played, row.startsAt, harness.frameInterval() * 1.5);
        figure->clearTracks();
    }
}

TEST_F(SkeletonNodeTest, UnknownAnimationIsIgnored) {
    figure->setAnimation(0, "Normal", true);
    EXPECT_FALSE(figure->setAnimation(0, "Dance", true));
    EXPECT_FALSE(figure->addAnimation(0, "Dance", false));
    EXPECT_FALSE(figure->setAnimation(-1, "Normal", true));
    // 3 s runs past the end of the first 2 s cycle, where a wrongly queued entry would have taken
    // over.
    harness.advanceSeconds(3);
    EXPECT_EQ(figure->getCurrentAnimationName(0), "Normal");
}

TEST_F(SkeletonNodeTest, IdleTrackStartsAQueuedAnimationAfterItsDelay) {
    EXPECT_TRUE(figure->addAnimation(1, "Normal", false, 0.5f));
    // Samples at 0.4 s and 0.6 s lie on either side of the 0.5 s delay.
    harness.advanceSeconds(0.4);
    EXPECT_EQ(figure->getCurrentAnimationName(1), "");
    harness.advanceSeconds(0.2);
    EXPECT_EQ(figure->getCurrentAnimationName(1), "Normal");
    EXPECT_EQ(figure->getCurrentAnimationName(0), "");
}

// Either file being unusable empties the whole skeleton, even when the other is good; dropping
// just the atlas's last character is enough. The frames run at the end show that an empty skeleton
// can also be updated in a scene.
TEST_F(SkeletonNodeTest, UnreadableFilesGiveAnEmptySkeleton) {
    std::string atlas = formatFixture("ConCu.atlas");
    const struct {
        const char* name;
        std::string json;
        std::string atlas;
    } cases[] = {
        {"missing skeleton", "", atlas},
        {"missing atlas", formatFixture("ConCu.json"), ""},
        {"skeleton not json", "skeleton: 193 x 250", atlas},
        {"skeleton cut short", R"({"skeleton": {"width": 193, "hei)", atlas},
        {"atlas cut short", formatFixture("ConCu.json"), atlas.substr(0, atlas.size() - 1)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string stem = std::string("res/broken/") + row.name;
        if (!row.json.empty())
            FileUtils::instance().addMemoryFile(stem + ".json", row.json);
        if (!row.atlas.empty())
            FileUtils::instance().addMemoryFile(stem + ".atlas", row.atlas);
        auto empty = SkeletonNode::create(stem + ".json", stem + ".atlas", 0.6f);
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->getContentSize(), (Size{0, 0}));
        EXPECT_FALSE(empty->setAnimation(0, "Normal", true));
        EXPECT_FALSE(empty->addAnimation(0, "Normal", true));
        scene->addChild(empty);
        harness.advanceFrames(2);
        EXPECT_EQ(empty->getCurrentAnimationName(0), "");
        empty->removeFromParent();
    }
}

}  // namespace
}  // namespace engine
