/*
 * Checks which listeners hear a touch or key, and in what order, by running a real scene and
 * sending input through the harness or the director's queue. Probe attaches a recording listener
 * to a node, and the tests compare what it heard with the expected sequence. The cases cover
 * swallowing, declined touches, hidden nodes, a second finger and a node removed by its own
 * handler.
 */
#include "engine/scene/EventDispatcher.h"

#include <gtest/gtest.h>

#include "engine/actions/InstantActions.h"
#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// A square node that records what its listener hears.
struct Probe {
    RefPtr<Node> node = Node::create();
    RefPtr<TouchListener> listener = TouchListener::create();
    std::vector<std::string> heard;

    Probe(Node* parent, int z, bool swallow, bool claim = true) {
        node->setContentSize({100, 100});
        listener->setSwallowTouches(swallow);
        // The callbacks capture this, so a Probe must stay where it was built for as long as its
        // listener can be called.
        listener->onBegan = [this, claim](Touch&) {
            heard.push_back("began");
            return claim;
        };
        listener->onMoved = [this](Touch&) { heard.push_back("moved"); };
        listener->onEnded = [this](Touch&) { heard.push_back("ended"); };
        listener->onCancelled = [this](Touch&) { heard.push_back("cancelled"); };
        node->addTouchListener(listener);
        parent->addChild(node, z);
    }
};

using Heard = std::vector<std::string>;

class Touches : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = Scene::create();
        // Only running nodes hear input, and children added later enter at once because the scene
        // is already running.
        harness.runScene(scene);
    }
    testing::Harness harness;
    RefPtr<Scene> scene;
};

TEST_F(Touches, SwallowingListenerHidesAClaimedTouchFromTheOneBehind) {
    Probe back(scene.get(), 1, false);
    // The higher z is drawn later and therefore asked first.
    Probe front(scene.get(), 2, true);
    harness.tap({50, 50});
    EXPECT_EQ(front.heard, (Heard{"began", "ended"}));
    EXPECT_EQ(back.heard, Heard{});
}

TEST_F(Touches, NonSwallowingListenerLetsTheTouchThrough) {
    Probe back(scene.get(), 1, false);
    Probe front(scene.get(), 2, false);
    harness.tap({50, 50});
    EXPECT_EQ(front.heard, (Heard{"began", "ended"}));
    EXPECT_EQ(back.heard, (Heard{"began", "ended"}));
}

TEST_F(Touches, SwallowingListenerThatDoesNotClaimSwallowsNothing) {
    Probe back(scene.get(), 1, false);
    // The last argument makes onBegan return false, so this probe gets no "ended" and its swallow
    // setting has no effect.
    Probe front(scene.get(), 2, true, false);
    harness.tap({50, 50});
    EXPECT_EQ(front.heard, (Heard{"began"}));
    EXPECT_EQ(back.heard, (Heard{"began", "ended"}));
}

TEST_F(Touches, HiddenNodesHearNothing) {
    Probe probe(scene.get(), 1, true);
    probe.node->setVisible(false);
    harness.tap({50, 50});
    EXPECT_EQ(probe.heard, Heard{});
}

TEST_F(Touches, OnlyTheFirstFingerIsTheTouch) {
    Probe probe(scene.get(), 1, true);
    auto& director = Director::instance();
    // Queued events are delivered during the frame below. Finger 1 becomes the touch, so the three
    // events of finger 2 are ignored for their id and the probe hears only those of finger 1.
    director.queueTouchBegan(1, {10, 10});
    director.queueTouchBegan(2, {20, 20});
    director.queueTouchMoved(2, {25, 25});
    director.queueTouchEnded(2, {25, 25});
    director.queueTouchMoved(1, {15, 15});
    director.queueTouchCancelled(1, {15, 15});
    harness.advanceFrames(1);
    EXPECT_EQ(probe.heard, (Heard{"began", "moved", "cancelled"}));
}

TEST_F(Touches, ANodeRemovedInItsOwnTouchHandlerLivesUntilItReturns) {
    auto node = Node::create();
    auto listener = TouchListener::create();
    Node* raw = node.get();
    bool intact = false;
    listener->onBegan = [&](Touch&) {
        raw->removeFromParent();
        // Reads the node after its removal, when the test holds no reference to it; this works
        // only if the dispatcher keeps one during the call.
        intact = raw->getParent() == nullptr && raw->touchListeners().size() == 1;
        return true;
    };
    node->addTouchListener(listener);
    scene->addChild(node);
    node = nullptr;
    listener = nullptr;
    harness.tap({1, 1});
    EXPECT_TRUE(intact);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Touches, KeysReachEveryKeyboardListenerOfTheRunningScene) {
    std::vector<KeyCode> released;
    for (int i = 0; i < 2; ++i) {
        auto child = Node::create();
        auto keys = KeyboardListener::create();
        keys->onReleased = [&](KeyCode k) { released.push_back(k); };
        child->addKeyboardListener(keys);
        // The second child is hidden, yet it must hear the key too, hence two entries below.
        child->setVisible(i == 0);
        scene->addChild(child);
    }
    harness.backKey(KeyCode::Backspace);
    EXPECT_EQ(released, (std::vector<KeyCode>{KeyCode::Backspace, KeyCode::Backspace}));
}

}  // namespace
}  // namespace engine
