/*
 * Drives the Director's scheduler frame by frame through a Harness and checks which callbacks ran,
 * in what order and on which frame. Targets are either plain Ref objects, which run without a
 * scene, or nodes, whose timers advance only in the running scene. Callbacks record into locals
 * captured by reference, and the checks read these after an advance. Several cases change
 * registrations from inside a callback, where removals take effect at once but additions wait for
 * the next frame.
 */
#include "engine/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// A target that is not a node, so no scene has to run for its updates to be called.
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
    EXPECT_EQ(order, (std::vector<int>{2, 1, 3}));
}

TEST(Scheduler, AnUpdateRegisteredDuringAFrameFirstRunsInTheNext) {
    testing::Harness harness;
    auto& scheduler = Director::instance().getScheduler();
    auto a = make<Counter>(), b = make<Counter>();
    int bRuns = 0;
    scheduler.scheduleUpdate(a.get(), 0, [&](float) {
        // Without this check each later frame would replace b's registration with a new one.
        if (!scheduler.hasUpdate(b.get()))
            scheduler.scheduleUpdate(b.get(), -1, [&](float) { ++bRuns; });
    });
    harness.advanceFrames(1);
    // The list for -1 comes before the one for 0 and has been passed when b joins it, so b first
    // runs at the start of frame 2.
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
    // At 60 frames a second 0.5 s is 30 frames, and 3.2 s ends on frame 192, between the checks at
    // 120 and 240.
    EXPECT_EQ(repeating, (std::vector<uint64_t>{30, 60, 90, 120}));
    harness.advanceSeconds(2.0);
    EXPECT_EQ(once, (std::vector<uint64_t>{192}));
    EXPECT_FALSE(scene->isScheduled("open"));
    scene->unschedule("tick");
    harness.advanceSeconds(1.0);
    // Eight calls fit in the first four seconds, at frames 30 to 240; the fifth second adds none.
    EXPECT_EQ(repeating.size(), 8u);
}

TEST(Scheduler, TimersOfANodeOutsideTheRunningSceneWait) {
    testing::Harness harness;
    auto scene = Scene::create();
    harness.runScene(scene);
    auto node = Node::create();
    int fired = 0;
    node->scheduleOnce([&](float) { ++fired; }, 0.1f, "t");
    // Ten times the timer's delay passes, but none of it counts while the node is outside the
    // scene.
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
    node->schedule([&](float) { ++fired; }, 0, "every frame");
    harness.advanceFrames(3);
    // The local pointer keeps the node alive, so it is the removal that stops the timer and not
    // the node's destruction.
    node->removeFromParent();
    harness.advanceFrames(3);
    EXPECT_EQ(fired, 3);
}

TEST(Scheduler, ATimerUnschedulingItselfAndALaterOneStopsBothAtOnce) {
    testing::Harness harness;
    auto scene = Scene::create();
    harness.runScene(scene);
    auto other = Node::create();
    scene->addChild(other);
    std::vector<std::string> fired;
    scene->schedule([&](float) { fired.push_back("earlier"); }, 0, "earlier");
    scene->schedule(
        [&](float) {
            fired.push_back("self");
            // Drops the callback that is running, yet the lines after it still use its captures.
            // That works because a removed entry keeps its callback until the tick ends.
            scene->unschedule("self");
            other->unschedule("later");
            scene->unschedule("earlier");
        },
        0, "self");
    other->schedule([&](float) { fired.push_back("later"); }, 0, "later");
    scene->schedule([&](float) { fired.push_back("last"); }, 0, "last");
    harness.advanceFrames(2);
    // In frame 1 later is dropped before its turn, while earlier has already fired. Frame 2 has
    // only last.
    EXPECT_EQ(fired, (std::vector<std::string>{"earlier", "self", "last", "last"}));
    EXPECT_FALSE(scene->isScheduled("self"));
    EXPECT_FALSE(other->isScheduled("later"));
    EXPECT_TRUE(scene->isScheduled("last"));
}

TEST(Scheduler, AOneShotTimerMayScheduleItsKeyAgainFromItsCall) {
    testing::Harness harness;
    auto scene = Scene::create();
    harness.runScene(scene);
    int fired = 0;
    std::function<void(float)> again = [&](float) {
        ++fired;
        EXPECT_FALSE(scene->isScheduled("again")) << "a last call finds its timer gone";
        if (fired < 3)
            scene->scheduleOnce(again, 0, "again");
    };
    scene->scheduleOnce(again, 0, "again");
    // Each new registration waits a frame, so frames 1 to 3 fire once each and frames 4 and 5 find
    // nothing.
    harness.advanceFrames(5);
    EXPECT_EQ(fired, 3);
}

TEST(Scheduler, UpdatesKeepTheirOrderWhileOthersComeAndGo) {
    testing::Harness harness;
    auto& scheduler = Director::instance().getScheduler();
    std::vector<int> order;
    std::vector<RefPtr<Counter>> targets;
    for (int i = 0; i < 200; ++i) {
        targets.push_back(make<Counter>());
        scheduler.scheduleUpdate(targets.back().get(), i % 2 == 0 ? 1 : -1,
                                 [&order, i](float) { order.push_back(i); });
    }
    // The first update takes out one of its own priority and one of a
    // lower one, and moves another of its priority to the front.
    scheduler.scheduleUpdate(targets[0].get(), -2, [&](float) {
        order.push_back(0);
        scheduler.unscheduleUpdate(targets[1].get());
        scheduler.unscheduleUpdate(targets[4].get());
        scheduler.scheduleUpdate(targets[2].get(), -3, [&order](float) { order.push_back(2); });
    });
    // These 19 removals, 10 to 190, happen outside a tick, so their entries are freed straight
    // away, unlike those taken out in the callback.
    for (int i = 10; i < 200; i += 10)
        scheduler.unscheduleUpdate(targets[i].get());
    auto expected = [](std::vector<int> front, std::initializer_list<int> gone) {
        std::vector<int> out = std::move(front);
        // Odd indices come first, as they have priority -1 and the even ones 1.
        for (int parity : {1, 0}) {
            for (int i = parity; i < 200; i += 2) {
                bool skip =
                    i == 0 || i % 10 == 0 || std::find(gone.begin(), gone.end(), i) != gone.end();
                if (!skip)
                    out.push_back(i);
            }
        }
        return out;
    };
    harness.advanceFrames(1);
    // 2 is missing here: its old entry at priority 1 is gone before its turn, and the new one at
    // -3 starts a frame later.
    EXPECT_EQ(order, expected({0}, {1, 2, 4}))
        << "a removal shows at once, a registration in the next frame";
    order.clear();
    harness.advanceFrames(1);
    EXPECT_EQ(order, expected({2, 0}, {1, 2, 4}));
    // Besides the 19, targets 1 and 4 are gone. Target 2 still counts, since it only moved.
    EXPECT_EQ(scheduler.size(), 200u - 19 - 2);
}

}  // namespace
}  // namespace engine
