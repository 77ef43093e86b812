/*
 * Drives real buttons in a running scene with simulated taps and drags, and compares the events
 * that their handlers record. A Probe joins a button to the list of what it heard, so a test
 * places probes, touches screen points and reads the lists. The points are chosen around a button
 * side of 100, which reaches 50 from the centre each way.
 */
#include "engine/nodes/Button.h"

#include <gtest/gtest.h>

#include "engine/testing/Harness.h"

namespace engine {
namespace {

using Event = Button::TouchEvent;

// A 100 x 100 button (its picture is missing, so the placeholder sizes it).
struct Probe {
    RefPtr<Button> button = Button::create("res/none.png");
    std::vector<Event> heard;
    Probe(Node* parent, Vec2 position) {
        button->setPosition(position);
        // The handler keeps the address of this Probe, so a Probe must stay where it was built for
        // as long as its button can be touched.
        button->addTouchEventListener([this](Button*, Event e) { heard.push_back(e); });
        parent->addChild(button);
    }
};

class Buttons : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = Scene::create();
        harness.runScene(scene);
    }
    // Declared before the scene, so the test's own reference to the scene is released before the
    // harness is destroyed.
    testing::Harness harness;
    RefPtr<Scene> scene;
};

TEST_F(Buttons, EndedInsideAndCancelledOutside) {
    Probe probe(scene.get(), {200, 200});
    // 40 from the centre on both axes, so inside but well off the middle.
    harness.tap({160, 240});
    EXPECT_EQ(probe.heard, (std::vector<Event>{Event::Began, Event::Ended}));
    probe.heard.clear();
    // Ends 200 from the centre on both axes. The two moves are both heard although the touch has
    // left the button, because it was claimed at the start.
    harness.drag({200, 200}, {400, 400}, 2);
    EXPECT_EQ(probe.heard,
              (std::vector<Event>{Event::Began, Event::Moved, Event::Moved, Event::Canceled}));
}

TEST_F(Buttons, TwoButtonsTappedInOneFrameBothActInThatFrame) {
    Probe left(scene.get(), {200, 200});
    Probe right(scene.get(), {600, 200});
    const uint64_t frameBefore = Director::instance().getFrameCount();
    harness.inOneFrame([&] {
        harness.tap({200, 200});
        harness.tap({600, 200});
    });
    EXPECT_EQ(Director::instance().getFrameCount(), frameBefore + 1);
    EXPECT_EQ(left.heard, (std::vector<Event>{Event::Began, Event::Ended}));
    EXPECT_EQ(right.heard, (std::vector<Event>{Event::Began, Event::Ended}));
}

TEST_F(Buttons, TheEdgeCountsAsInside) {
    Probe probe(scene.get(), {200, 200});
    harness.tap({250, 250});
    // The right edge is at 200 + 50 = 250. This tap lies just past it and must add nothing to the
    // events of the first.
    harness.tap({250.01f, 250});
    EXPECT_EQ(probe.heard, (std::vector<Event>{Event::Began, Event::Ended}));
}

TEST_F(Buttons, HiddenDisabledOrHiddenByAParentHearNothing) {
    auto parent = Node::create();
    scene->addChild(parent);
    Probe hidden(scene.get(), {100, 100});
    Probe disabled(scene.get(), {300, 100});
    Probe underHiddenParent(parent.get(), {500, 100});
    hidden.button->setVisible(false);
    disabled.button->setEnabled(false);
    parent->setVisible(false);
    for (float x : {100.0f, 300.0f, 500.0f})
        harness.tap({x, 100});
    EXPECT_TRUE(hidden.heard.empty());
    EXPECT_TRUE(disabled.heard.empty());
    EXPECT_TRUE(underHiddenParent.heard.empty());
}

TEST_F(Buttons, AButtonScaledToNothingIsNotThereToBePressed) {
    auto parent = Node::create();
    scene->addChild(parent);
    Probe own(scene.get(), {200, 200});
    Probe byParent(parent.get(), {400, 200});
    own.button->setScale(0);
    // One axis at zero is enough to make the determinant zero, even though the other keeps its
    // scale.
    parent->setScaleX(0);
    // Where the button stands, and where a point without an inverse would land.
    for (Vec2 at : {Vec2{200, 200}, Vec2{400, 200}, Vec2{20, 20}, Vec2{0, 200}})
        harness.tap(at);
    EXPECT_TRUE(own.heard.empty());
    EXPECT_TRUE(byParent.heard.empty());
}

TEST_F(Buttons, ASwallowedTouchDoesNotReachTheLayerBehind) {
    int layerTouches = 0;
    auto listener = TouchListener::create();
    listener->onBegan = [&](Touch&) {
        ++layerTouches;
        return true;
    };
    scene->addTouchListener(listener);
    Probe probe(scene.get(), {200, 200});
    harness.tap({200, 200});
    EXPECT_EQ(layerTouches, 0);
    // Shows that the layer does listen, so the zero above comes from the button swallowing the
    // touch.
    harness.tap({600, 600});
    EXPECT_EQ(layerTouches, 1);
}

TEST_F(Buttons, HitTestFollowsAScaledAndRotatedParent) {
    auto parent = Node::create();
    parent->setPosition(640, 360);
    parent->setScale(2);
    parent->setRotation(90);
    scene->addChild(parent);
    // 100 x 100 at (50, 0) in the parent: turned a quarter clockwise and doubled it
    // covers x 540..740 and y 160..360 on the screen.
    Probe probe(parent.get(), {50, 0});
    harness.tap({800, 420});  // where it would stand unturned
    EXPECT_TRUE(probe.heard.empty());
    // The offset (50, 0) doubled is (100, 0), and a quarter turn clockwise makes it (0, -100), so
    // the centre is at (640, 260). This point is 80 from it on each axis, within the doubled half
    // side of 100.
    harness.tap({560, 180});
    EXPECT_EQ(probe.heard, (std::vector<Event>{Event::Began, Event::Ended}));
}

TEST_F(Buttons, ContentSizeIsTheNormalPictureEvenWithNineSlice) {
    Probe probe(scene.get(), {0, 0});
    probe.button->setScale9Enabled(true);
    // Scaling is part of the node's transform and must leave the content size alone.
    probe.button->setScale(0.5f);
    EXPECT_EQ(probe.button->getContentSize(), Size(100, 100));
    probe.button->loadTextures("res/other.png", "res/others.png", "", PictureSource::SpriteFrame);
    EXPECT_EQ(probe.button->getContentSize(), Size(100, 100));
    EXPECT_TRUE(probe.button->getShownPicture()->isMissing());
}

TEST_F(Buttons, AButtonRemovedByItsOwnHandlerIsSafe) {
    auto button = Button::create("res/none.png");
    button->setPosition(200, 200);
    Button* raw = button.get();
    // Captures a plain pointer: a RefPtr held by the button's own handler would keep the button
    // alive for good.
    button->addTouchEventListener([raw](Button*, Event e) {
        if (e == Event::Ended)
            raw->removeFromParent();
    });
    scene->addChild(button);
    // Leaves the button to the scene, so removing it in the handler drops the last reference
    // outside the call that is still running.
    button = nullptr;
    harness.tap({200, 200});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace engine
