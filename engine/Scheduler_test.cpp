/*
 * Drives the scheduler through whole frames of a test harness and checks the order, timing and
 * removal of callbacks. The expected frame numbers rest on 60 frames a second.
 */
#include "engine/Scheduler.h"

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Not a Node, so its updates run without being in a scene.
class Counter : public Ref {};

TEST(Scheduler, UpdatesRunByPriorityThenRegistration) {
    testing::Harness harness;
    auto& scheduler = Director::instance().getScheduler();
    std::vector<int> order;
    auto a = make<Counter>(), b = make<Counter>(), c = make<Counter>();
    scheduler.scheduleUpdate(a.get(), 5, [&](float) { order.push_back(1); });
    scheduler.scheduleUpdate(b.get(), -3, [&](float) { order.push_back(2); });
    scheduler.scheduleUpdate(c.get(), 5, [&](float) { order.push_back(3); });
    harness.advanceFrames(1);
    // Priority -3 goes first; the two at 5 keep their registration order.
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST(Scheduler, AnUpdateRegisteredDuringAFrameFirstRunsInTheNext) {
    testing::Harness harness;
    auto& scheduler = Director::instance().getScheduler();
    auto a = make<Counter>(), b = make<Counter>();
    int bRuns = 0;
    scheduler.scheduleUpdate(a.get(), 0, [&](float) {
        // Priority -1 sorts ahead of the running update, yet the new one joins the list only after
        // the walk, so it misses this frame.
        if (!scheduler.hasUpdate(b.get()))
            scheduler.scheduleUpdate(b.get(), -1, [&](float) { ++bRuns; });
    });
    harness.advanceFrames(1);
    EXPECT_EQ(bRuns, 0);
    harness.advanceFrames(1);
    EXPECT_EQ(bRuns, 1);
}

TEST(Scheduler, OneShotAndRepeatingTimersFireOnTheirFrames) {
    testing::Harness harness;
    auto scene = Scene::create();
    harness.runScene(scene);
    std::vector<uint64_t> once, repeating;
    scene->scheduleOnce([&](float) { once.push_back(Director::instance().getFrameCount()); }, 3.2f,
                        "open");
    scene->schedule([&](float) { repeating.push_back(Director::instance().getFrameCount()); }, 0.5f,
                    "tick");
    harness.advanceSeconds(2.0);
    EXPECT_TRUE(once.empty());
    // 0.5 s is 30 frames, so two seconds hold four firings.
    EXPECT_EQ(repeating, (std::vector<uint64_t>{30, 60, 90, 120}));
    harness.advanceSeconds(2.0);
    // 3.2 s at 60 frames a second is frame 192.
    EXPECT_EQ(once, (std::vector<uint64_t>{192}));
    EXPECT_FALSE(scene->isScheduled("open"));
    scene->unschedule("tick");
    harness.advanceSeconds(1.0);
    // Four seconds gave eight firings; the fifth second, after unscheduling, adds none.
    EXPECT_EQ(repeating.size(), 8u);
}

TEST(Scheduler, TimersOfANodeOutsideTheRunningSceneWait) {
    testing::Harness harness;
    auto scene = Scene::create();
    harness.runScene(scene);
    auto node = Node::create();
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.1f, "t");
    // Time spent outside the scene is not counted, so the full 0.1 s delay still lies ahead once
    // the node is added.
    harness.advanceSeconds(1);
    EXPECT_EQ(fired, 0);
    scene->addChild(node);
    harness.advanceSeconds(0.2);
    EXPECT_EQ(fired, 1);
}

TEST(Scheduler, RemovingANodeStopsItsTimers) {
    testing::Harness harness;
    auto scene = Scene::create();
    harness.runScene(scene);
    auto node = Node::create();
    scene->addChild(node);
    int fired = 0;
    // An interval of 0 is due in each frame, so three frames give three firings.
    node->schedule([&](float) { ++fired; }, 0, "every frame");
    harness.advanceFrames(3);
    node->removeFromParent();
    // The count must stay at three through these further frames.
    harness.advanceFrames(3);
    EXPECT_EQ(fired, 3);
}

}  // namespace
}  // namespace engine
