/*
 * Steps the director through scene changes, fades, dropped scenes, a stopped animation and picture
 * loading, and checks what is shown and what is freed. The scenes carry their own counters, so a
 * test can tell a paused scene from a running or a freed one. A requested change happens at the
 * end of a step, after input, timers and actions, so a fade's time starts to run in the following
 * frame. At 60 frames a second, a fade of 0.5 seconds takes one frame to begin and 30 more to end.
 */
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"

namespace engine {
namespace {

// A scene that counts its frames and the touches that reach it.
class CountingScene : public Scene {
  public:
    int touches = 0;
    int frames = 0;
    // Shared by all instances and carried over from test to test, so a test that reads it sets it
    // to zero before creating its scenes.
    static inline int alive = 0;

    CountingScene() { ++alive; }
    bool init() override {
        Scene::init();
        auto listener = TouchListener::create();
        // Capturing the bare this adds no reference, so the callback does not keep its own scene
        // alive.
        listener->onBegan = [this](Touch&) {
            ++touches;
            return true;
        };
        addTouchListener(listener);
        // With interval 0 the timer fires once a frame while the scene is active, so the count
        // stands still when the scene is paused.
        schedule([this](float) { ++frames; }, 0, "count");
        return true;
    }

  protected:
    // Protected, so a scene cannot live on the stack or be deleted directly: it dies with its last
    // reference.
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
    // The request only fills pending_; running_ changes later, in advanceScenes.
    EXPECT_EQ(director.getRunningScene(), first.get());
    harness.advanceFrames(1);
    EXPECT_EQ(director.getRunningScene(), second.get());
    EXPECT_FALSE(first->isRunning());
}

TEST_F(Scenes, FadeDarkensThenLightensAndFreesTheOutgoingScene) {
    CountingScene::alive = 0;
    {
        // The inner scope ends the test's own reference; otherwise the scene would outlive the
        // fade and alive would stay at 2.
        auto first = createNode<CountingScene>();
        harness.runScene(first);
    }
    director.replaceScene(createNode<CountingScene>(), 0.5f);
    harness.advanceFrames(1);  // the fade begins at the end of this frame
    EXPECT_TRUE(director.isInTransition());
    EXPECT_EQ(CountingScene::alive, 2);
    // 15 frames bring the elapsed time to 0.25 s, the middle, where the cover is 0.25 / 0.25 = 1.
    // After 14 more it is 29/60 s, about 0.483, still short of 0.5; the next frame ends the fade
    // and cleans up the outgoing scene.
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
    // Read after the frame of the change: timers tick before scenes change, so the first scene
    // counted that frame and the second did not.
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
    // Events that arrive during a fade are discarded, not postponed, so the tap does not surface
    // once the fade is over.
    harness.tap({10, 10});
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
    harness.advanceFrames(10);
    // Only 10 of the fade's 30 frames have passed, and no new change starts while outgoing_ is
    // set.
    EXPECT_NE(director.getRunningScene(), winner.get());
    harness.advanceFrames(20);  // the first fade ends and the waiting one begins
    // The call of advanceScenes that ends the first fade goes on to start the waiting change, so
    // the winner is already the running scene while its own fade has just begun.
    EXPECT_EQ(director.getRunningScene(), winner.get());
    EXPECT_FALSE(loser->isRunning());
}

// A scene like CountingScene whose building also started an action on a
// child, as a game's round does.
RefPtr<Scene> busyScene() {
    // The action never finishes by itself and its entry holds the child, so only a cleanup of the
    // scene lets both go.
    auto scene = createNode<CountingScene>();
    auto child = Node::create();
    scene->addChild(child);
    child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    return scene;
}

TEST_F(Scenes, ASceneThatIsNeverShownIsFreedWithEverythingItStarted) {
    struct Case {
        const char* name;
        void (*request)(Director&, testing::Harness&);
        // Scenes expected alive at the end. Each is a CountingScene without children, so it also
        // accounts for one node and one timer, and for no action.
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
             director.replaceScene(busyScene());
             // Ends the running scene along with the pending one, hence none left.
             director.reset();
         },
         0},
    };
    for (const Case& c : cases) {
        CountingScene::alive = 0;
        testing::Harness fresh;
        // Taken before the first scene is created, so that scene counts towards the difference.
        const size_t nodesBefore = Node::liveCount();
        fresh.runScene(createNode<CountingScene>());
        c.request(director, fresh);
        // 120 frames outlast the longest case, in which a second fade of 30 frames follows the
        // first.
        fresh.advanceSeconds(2);
        EXPECT_EQ(CountingScene::alive, c.scenesLeft) << c.name;
        EXPECT_EQ(Node::liveCount(), nodesBefore + c.scenesLeft) << c.name;
        EXPECT_EQ(director.getActionManager().size(), 0u) << c.name;
        EXPECT_EQ(director.getScheduler().size(), static_cast<size_t>(c.scenesLeft)) << c.name;
    }
}

TEST_F(Scenes, TheSameSceneAskedForTwiceIsShownNotDropped) {
    auto scene = busyScene();
    director.replaceScene(scene);
    // The swap hands back the very scene that is now pending; dropScene sees this and skips the
    // cleanup, which would have stopped the child's action.
    director.replaceScene(scene);
    harness.advanceFrames(1);
    EXPECT_EQ(director.getRunningScene(), scene.get());
    EXPECT_EQ(director.getActionManager().size(), 1u);
}

TEST_F(Scenes, ReplacingTheSceneFromItsOwnCallbackIsSafe) {
    auto first = createNode<CountingScene>();
    harness.runScene(first);
    Scene* raw = first.get();
    // The director and the running action now hold the scene. Once the frames have run, raw may
    // dangle, so it is only compared, never dereferenced.
    first = nullptr;
    raw->runAction(CallFunc::create([raw] {
        Director::instance().replaceScene(createNode<CountingScene>());
        raw->removeAllChildren();
    }));
    harness.advanceFrames(2);
    EXPECT_NE(director.getRunningScene(), raw);
}

TEST_F(Scenes, StoppedAnimationRunsNoFrames) {
    auto scene = createNode<CountingScene>();
    harness.runScene(scene);
    director.stopAnimation();
    // With the animation stopped, step returns before it ticks any timer.
    harness.advanceFrames(5);
    EXPECT_EQ(scene->frames, 0);
    director.startAnimation();
    harness.advanceFrames(5);
    EXPECT_EQ(scene->frames, 5);
}

// Scenes whose pictures are decoded on the loading thread, as on the desktop.
class PictureScenes : public Scenes {
  protected:
    static constexpr float kFade = 0.5f;

    PictureScenes() {
        FileUtils::instance().setAssetRoot("/assets");
        FileUtils::instance().addMemoryFile("left.png", testing::solidPng(3, 2, 10, 20, 30));
        FileUtils::instance().addMemoryFile("next.png", testing::solidPng(5, 4));
        cache.setKeepPixels(true);
    }
    ~PictureScenes() override { cache.reset(); }

    static RefPtr<Scene> sceneShowing(const std::string& picture) {
        auto scene = Scene::create();
        scene->addChild(Sprite::create(picture));
        return scene;
    }
    static const RefPtr<Texture>& pictureOf(Scene* scene) {
        // The cast is unchecked: it relies on the first child being a Sprite, as in scenes from
        // sceneShowing.
        return static_cast<Sprite*>(scene->getChildren().front().get())->getTexture();
    }
    // Frames as a run that waits for loading between them plays them.
    void advanceWaiting(double seconds) {
        // Rounded to whole frames: 0.1 s gives 6, half a fade 15. Waiting before each step means
        // no picture is late when the step checks, so fades keep their normal length.
        for (int frame = 0; frame < std::lround(seconds * 60); ++frame) {
            cache.waitUntilIdle();
            harness.advanceFrames(1);
        }
    }

    TextureCache& cache = TextureCache::instance();
};

TEST_F(PictureScenes, APictureOfASceneLeftBehindLeavesAndComesBackTheSame) {
    harness.runScene(sceneShowing("left.png"));
    advanceWaiting(0.1);
    // A copy of the pixels, not a reference to the texture, which would keep it in the cache.
    const std::vector<uint8_t> shown = pictureOf(director.getRunningScene())->getPixels();
    ASSERT_FALSE(shown.empty());

    director.replaceScene(sceneShowing("next.png"), kFade);
    // 15 frames: one begins the fade and 14 advance it to about 0.233 s, so the outgoing scene
    // still holds its picture.
    advanceWaiting(kFade / 2);
    EXPECT_TRUE(cache.getTextureForKey("left.png")) << "still shown by the fade";
    advanceWaiting(kFade);
    ASSERT_FALSE(director.isInTransition());
    EXPECT_FALSE(cache.getTextureForKey("left.png"));
    EXPECT_TRUE(cache.getTextureForKey("next.png")) << "the running scene's stays";

    // Held back for the first frame, which would otherwise hand over a
    // decode that the loading thread happened to finish before it.
    cache.setLoadingHeld(true);
    director.replaceScene(sceneShowing("left.png"), kFade);
    harness.advanceFrames(1);
    const RefPtr<Texture>& back = pictureOf(director.getRunningScene());
    EXPECT_TRUE(back->isLoading()) << "decoded again";
    EXPECT_EQ(back->getContentSize(), Size(3, 2)) << "its size at once";
    cache.setLoadingHeld(false);
    // Exactly the 30 frames the fade still needs; its end releases next.png.
    advanceWaiting(kFade);
    EXPECT_EQ(back->getPixels(), shown);
    EXPECT_FALSE(cache.getTextureForKey("next.png"));
}

TEST_F(PictureScenes, FadeHoldsAtBlackUntilTheIncomingPicturesAreIn) {
    harness.runScene(Scene::create());
    cache.setLoadingHeld(true);
    director.replaceScene(sceneShowing("next.png"), kFade);
    // 60 frames would normally finish the fade, but the late picture holds it at 0.25 s less
    // kTimeEpsilon. Progress is then about 0.499998, just under half, and the cover about
    // 0.999996, which rounds to 255.
    harness.advanceSeconds(2 * kFade);
    ASSERT_TRUE(director.isInTransition());
    EXPECT_LT(director.fadeProgress(), 0.5f) << "the incoming scene is not shown";
    EXPECT_EQ(std::lround(director.fadeCover() * 255), 255) << "black";

    cache.setLoadingHeld(false);
    // This frame passes the middle, at about 0.267 s; the 15 frames below take it to about 0.517
    // s, past the end at 0.5.
    advanceWaiting(1.0 / 60);
    EXPECT_FALSE(pictureOf(director.getRunningScene())->isLoading());
    harness.advanceSeconds(kFade / 2);
    EXPECT_FALSE(director.isInTransition()) << "the rest of the fade as ever";
}

}  // namespace
}  // namespace engine
