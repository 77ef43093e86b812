/*
 * Checks how the director swaps scenes: when a replacement takes effect, what a fade does to the
 * outgoing and incoming scenes, which of several requests is shown, and whether a scene that loses
 * out is released with its timers and actions. Requests go to the Director singleton, and the
 * harness then advances frames so that they can take effect. CountingScene supplies the evidence
 * through its frame, touch and instance counts. Several expectations depend on exact frame counts,
 * so adding or removing an advance before them changes what they test.
 */
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// A scene that counts its frames and the touches that reach it.
class CountingScene : public Scene {
  public:
    int touches = 0;
    int frames = 0;
    // Shared by every instance and carried over between tests, so a test that reads it sets it to
    // zero before creating its own scenes.
    static inline int alive = 0;

    CountingScene() { ++alive; }
    bool init() override {
        Scene::init();
        auto listener = TouchListener::create();
        listener->onBegan = [this](Touch&) {
            ++touches;
            // Returning true claims the touch.
            return true;
        };
        addTouchListener(listener);
        // Interval 0 means every frame, and timers advance only while the node is running and not
        // paused, so this count also reveals a paused scene.
        schedule([this](float) { ++frames; }, 0, "count");
        return true;
    }

  protected:
    ~CountingScene() override { --alive; }
};

class Scenes : public ::testing::Test {
  protected:
    testing::Harness harness;
    Director& director = Director::instance();
};

TEST_F(Scenes, ReplaceTakesEffectAtTheEndOfTheFrame) {
    auto first = createNode<CountingScene>();
    harness.runScene(first);
    EXPECT_EQ(director.getRunningScene(), first.get());
    auto second = createNode<CountingScene>();
    director.replaceScene(second);
    // The request is only recorded here; the old scene stays current until the frame has finished.
    EXPECT_EQ(director.getRunningScene(), first.get());
    harness.advanceFrames(1);
    EXPECT_EQ(director.getRunningScene(), second.get());
    EXPECT_FALSE(first->isRunning());
}

TEST_F(Scenes, FadeDarkensThenLightensAndFreesTheOutgoingScene) {
    CountingScene::alive = 0;
    {
        // The block ends the test's own reference, so afterwards only the engine can keep the
        // outgoing scene alive and the count shows when it lets go.
        auto first = createNode<CountingScene>();
        harness.runScene(first);
    }
    director.replaceScene(createNode<CountingScene>(), 0.5f);
    harness.advanceFrames(1);  // the fade begins at the end of this frame
    EXPECT_TRUE(director.isInTransition());
    EXPECT_EQ(CountingScene::alive, 2);
    // A fade of 0.5 s lasts 30 frames here: after 15 the cover is full, after 15 + 14 = 29 it is
    // still running, and frame 30 ends it and frees the old scene.
    harness.advanceFrames(15);
    EXPECT_NEAR(director.fadeCover(), 1.0f, 1e-3);
    harness.advanceFrames(14);
    EXPECT_TRUE(director.isInTransition());
    harness.advanceFrames(1);
    EXPECT_FALSE(director.isInTransition());
    EXPECT_EQ(CountingScene::alive, 1);
}

TEST_F(Scenes, DuringAFadeTheOutgoingSceneIsPausedAndTheIncomingRuns) {
    auto first = createNode<CountingScene>();
    harness.runScene(first);
    harness.advanceFrames(3);
    auto second = createNode<CountingScene>();
    director.replaceScene(second, 0.5f);
    harness.advanceFrames(1);
    // Read after the fade has begun, so the frames the first scene ran before its pause do not
    // count against it.
    int firstFrames = first->frames;
    harness.advanceFrames(10);
    EXPECT_EQ(first->frames, firstFrames);
    EXPECT_EQ(second->frames, 10);
}

TEST_F(Scenes, ATouchDuringAFadeReachesNobody) {
    auto first = createNode<CountingScene>();
    harness.runScene(first);
    auto second = createNode<CountingScene>();
    director.replaceScene(second, 0.5f);
    harness.advanceFrames(1);
    harness.tap({10, 10});
    // Outlasts the rest of the fade, so the next tap meets a scene that accepts touches again.
    harness.advanceSeconds(0.5);
    EXPECT_EQ(first->touches, 0);
    EXPECT_EQ(second->touches, 0);
    harness.tap({10, 10});
    EXPECT_EQ(second->touches, 1);
}

TEST_F(Scenes, AReplaceRequestedDuringAFadeWaitsAndTheLatestWins) {
    harness.runScene(createNode<CountingScene>());
    director.replaceScene(createNode<CountingScene>(), 0.5f);
    harness.advanceFrames(1);
    auto loser = createNode<CountingScene>();
    auto winner = createNode<CountingScene>();
    director.replaceScene(loser, 0.5f);
    director.replaceScene(winner, 0.5f);
    // Ten frames into a fade of 30 the winner must still be waiting; the 20 that follow complete
    // the 30.
    harness.advanceFrames(10);
    EXPECT_NE(director.getRunningScene(), winner.get());
    harness.advanceFrames(20);  // the first fade ends and the waiting one begins
    EXPECT_EQ(director.getRunningScene(), winner.get());
    EXPECT_FALSE(loser->isRunning());
}

// A scene like CountingScene whose building also started an action on a
// child, as a game's round does.
RefPtr<Scene> busyScene() {
    // The timer from init() and the action on the child are both registered although the scene is
    // not running. If the scene were dropped without cleanup, they would remain in the scheduler
    // and action manager.
    auto scene = createNode<CountingScene>();
    auto child = Node::create();
    scene->addChild(child);
    child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    return scene;
}

TEST_F(Scenes, ASceneThatIsNeverShownIsFreedWithEverythingItStarted) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing and get the director and
        // harness as arguments.
        void (*request)(Director&, testing::Harness&);
        int scenesLeft;
    };
    const Case cases[] = {
        {"superseded in the frame it was asked for",
         [](Director& director, testing::Harness&) {
             director.replaceScene(busyScene(), 0.5f);
             director.replaceScene(createNode<CountingScene>(), 0.5f);
         },
         1},
        {"superseded while it waited for a fade",
         [](Director& director, testing::Harness& harness) {
             director.replaceScene(createNode<CountingScene>(), 0.5f);
             harness.advanceFrames(1);
             director.replaceScene(busyScene(), 0.5f);
             director.replaceScene(createNode<CountingScene>(), 0.5f);
         },
         1},
        {"refused while another scene runs",
         [](Director& director, testing::Harness&) { director.runWithScene(busyScene()); }, 1},
        {"still waiting when the director is reset",
         [](Director& director, testing::Harness&) {
             // Without a duration the scene waits for the end of the frame, and the reset comes
             // before that.
             director.replaceScene(busyScene());
             director.reset();
         },
         0},
    };
    for (const Case& c : cases) {
        CountingScene::alive = 0;
        testing::Harness fresh;
        const size_t nodesBefore = Node::liveCount();
        fresh.runScene(createNode<CountingScene>());
        c.request(director, fresh);
        // Long enough for two fades of 0.5 s in a row, so no request is still pending when the
        // counts are read.
        fresh.advanceSeconds(2);
        EXPECT_EQ(CountingScene::alive, c.scenesLeft) << c.name;
        // A surviving scene is a childless CountingScene and adds exactly one node; a leaked busy
        // scene would add two, itself and its child.
        EXPECT_EQ(Node::liveCount(), nodesBefore + c.scenesLeft) << c.name;
        EXPECT_EQ(director.getActionManager().size(), 0u) << c.name;
        // Each surviving scene owns one timer, "count", so one scene means one entry and none
        // means an empty scheduler.
        EXPECT_EQ(director.getScheduler().size(), static_cast<size_t>(c.scenesLeft)) << c.name;
    }
}

TEST_F(Scenes, TheSameSceneAskedForTwiceIsShownNotDropped) {
    auto scene = busyScene();
    director.replaceScene(scene);
    // The second request supersedes the first, yet both name one scene. Cleaning up the superseded
    // one would stop the child's action, which the size of 1 below rules out.
    director.replaceScene(scene);
    harness.advanceFrames(1);
    EXPECT_EQ(director.getRunningScene(), scene.get());
    EXPECT_EQ(director.getActionManager().size(), 1u);
}

TEST_F(Scenes, ReplacingTheSceneFromItsOwnCallbackIsSafe) {
    auto first = createNode<CountingScene>();
    harness.runScene(first);
    Scene* raw = first.get();
    // Leaves the scene without a reference from the test, so its own callback runs while the
    // engine alone owns it.
    first = nullptr;
    raw->runAction(CallFunc::create([raw] {
        Director::instance().replaceScene(createNode<CountingScene>());
        raw->removeAllChildren();
    }));
    harness.advanceFrames(2);
    // The scene may be gone by now, so raw is compared as an address and not dereferenced.
    EXPECT_NE(director.getRunningScene(), raw);
}

TEST_F(Scenes, StoppedAnimationRunsNoFrames) {
    auto scene = createNode<CountingScene>();
    harness.runScene(scene);
    director.stopAnimation();
    harness.advanceFrames(5);
    EXPECT_EQ(scene->frames, 0);
    director.startAnimation();
    harness.advanceFrames(5);
    // Exactly five: the frames skipped while stopped are not made up later.
    EXPECT_EQ(scene->frames, 5);
}

}  // namespace
}  // namespace engine
