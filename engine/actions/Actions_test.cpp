/*
 * Drives actions through a running scene, frame by frame, and checks when they step, where they
 * end and how they hold or release their nodes. The fixture puts one node into a scene run by the
 * harness; a test starts actions and then advances time, with expected values that follow from 60
 * frames per second. A derived fixture adds nodes that log their steps, for cases where actions
 * start, stop or lose their node during a frame or between frames. The curve test evaluates its
 * easing directly and needs no scene.
 */
#include <gtest/gtest.h>

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// The node made here is a child of the scene, so a test that counts the scene's children finds one
// more than it added itself.
class Actions : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = Scene::create();
        harness.runScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // Being declared first, the harness is destroyed last, after the fixture's own references to
    // the scene and the node are gone.
    testing::Harness harness;
    RefPtr<Scene> scene;
    RefPtr<Node> node;
};

TEST_F(Actions, FirstStepComesOneFrameAfterTheStart) {
    // 60 units in one second make 1 unit per frame, the distance expected after the first step.
    // Starting the action must not move the node by itself.
    node->runAction(MoveBy::create(1.0, {60, 0}));
    EXPECT_EQ(node->getPosition().x, 0);
    harness.advanceFrames(1);
    EXPECT_NEAR(node->getPosition().x, 1, 1e-4);
}

TEST_F(Actions, AnActionStartedInsideAFrameStepsFromTheNextFrame) {
    // The delay of zero ends in the first frame, so the callback starts the move while that
    // frame's steps are still under way.
    node->runAction(Sequence::create({DelayTime::create(0), CallFunc::create([&] {
                                          node->runAction(MoveBy::create(1.0, {60, 0}));
                                      })}));
    harness.advanceFrames(1);  // the callback runs and starts the move
    EXPECT_EQ(node->getPosition().x, 0);
    harness.advanceFrames(1);
    EXPECT_NEAR(node->getPosition().x, 1, 1e-4);
}

TEST_F(Actions, DelayThenCallbackFiresInTheFrameTheDelayEnds) {
    // Delays of whole frames and of frames that sum up inexactly in floats.
    const std::pair<double, int> cases[] = {{0.1, 6}, {0.3, 18}, {1.0, 60}, {2.8, 168}, {3.2, 192}};
    for (auto [delay, frame] : cases) {
        int firedAt = -1;
        int frames = 0;
        node->runAction(Sequence::create(
            {DelayTime::create(delay), CallFunc::create([&] { firedAt = frames; })}));
        // The limit of 400 frames ends the loop if the callback never fires; the longest delay
        // here needs 192.
        while (firedAt < 0 && frames < 400) {
            // Counted before the frame runs, so the callback reads the number of its own frame: a
            // delay of 0.1 seconds must give 6, not 5.
            ++frames;
            harness.advanceFrames(1);
        }
        EXPECT_EQ(firedAt, frame) << "delay " << delay;
    }
}

TEST_F(Actions, ZeroLengthActionEndsOnItsFirstStep) {
    node->runAction(MoveTo::create(0, {5, 5}));
    harness.advanceFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(5, 5));
    // Checked besides the position because an action could reach its end value and still stay on
    // the node.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(Actions, RepeatForeverOfAnInstantRunsOneCyclePerFrame) {
    int calls = 0;
    // The callback takes no time, so a loop that tried to fill the frame with cycles would never
    // finish. One cycle per frame gives 5 calls in 5 frames.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    harness.advanceFrames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(Actions, EndValuesAreExact) {
    struct Case {
        const char* name;
        RefPtr<Action> action;
        Vec2 end;
    };
    node->setPosition(13.7f, 91.3f);
    // The order of the rows matters, since each action starts where the one before it ended. The
    // relative jump goes from (123.45, 67.89) by (-10.1, 20.2) to (113.35, 88.09), and the
    // relative curve from (17.3, 42.1) by (1.1, 2.2) to (18.4, 44.3).
    const Case cases[] = {
        {"jump to", JumpTo::create(0.6, {123.45f, 67.89f}, 288, 1), {123.45f, 67.89f}},
        {"jump by", JumpBy::create(0.7, {-10.1f, 20.2f}, 50, 3), {113.35f, 88.09f}},
        {"bezier to",
         BezierTo::create(0.9, {{0, 500}, {300, -200}, {17.3f, 42.1f}}),
         {17.3f, 42.1f}},
        {"bezier by", BezierBy::create(0.5, {{10, 10}, {20, 20}, {1.1f, 2.2f}}), {18.4f, 44.3f}},
        {"move to", MoveTo::create(0.35, {640.5f, 359.25f}), {640.5f, 359.25f}},
    };
    for (const auto& c : cases) {
        node->runAction(c.action);
        // One second is longer than the longest row, 0.9, so each action is over before the next
        // one starts.
        harness.advanceSeconds(1.0);
        EXPECT_NEAR(node->getPositionX(), c.end.x, 1e-4) << c.name;
        EXPECT_NEAR(node->getPositionY(), c.end.y, 1e-4) << c.name;
    }
    // These four run at the same time; each changes a different property, so none disturbs
    // another's end value.
    node->runAction(ScaleTo::create(0.5, 0.37f, 1.9f));
    node->runAction(RotateBy::create(1.0, 30));
    node->runAction(FadeTo::create(0.3, 100));
    node->runAction(TintTo::create(0.4, {150, 40, 140}));
    harness.advanceSeconds(1.0);
    // A scale with a given target must land on it exactly, so no tolerance is allowed here. The
    // rotation below is relative and gets a small one.
    EXPECT_EQ(node->getScaleX(), 0.37f);
    EXPECT_EQ(node->getScaleY(), 1.9f);
    EXPECT_FLOAT_EQ(node->getRotation(), 30);
    EXPECT_EQ(node->getOpacity(), 100);
    EXPECT_EQ(node->getColor(), (Color3{150, 40, 140}));
}

TEST_F(Actions, JumpRisesToItsHeightHalfwayThroughAHop) {
    node->runAction(JumpBy::create(1.0, {0, 0}, 100, 1));
    // 30 frames are half of the single one-second hop. The jump covers no distance, so the
    // position shows the height alone.
    harness.advanceFrames(30);
    EXPECT_NEAR(node->getPositionY(), 100, 1e-3);
}

TEST(EaseBack, MatchesTheBackCurve) {
    // The delay is only something to wrap; the curve is read through ease() and no action is run.
    auto in = EaseBackIn::create(DelayTime::create(1));
    auto out = EaseBackOut::create(DelayTime::create(1));
    const float s = 1.70158f;
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        // At 0.5 this gives 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975, the value checked again
        // after the loop.
        EXPECT_NEAR(in->ease(t), t * t * ((s + 1) * t - s), 1e-6) << t;
        float u = t - 1;
        // The out curve is the in curve turned around, 1 - in(1 - t), so its value at 0.5 is 1 +
        // 0.0876975.
        EXPECT_NEAR(out->ease(t), u * u * ((s + 1) * u + s) + 1, 1e-6) << t;
    }
    // Known points of the curve: the dip below 0 and the overshoot above 1.
    EXPECT_NEAR(in->ease(0.5f), -0.0876975f, 1e-6);
    EXPECT_NEAR(out->ease(0.5f), 1.0876975f, 1e-6);
}

TEST_F(Actions, EaseBackOutScaleEndsExactlyOnTheTarget) {
    node->setScale(0);
    node->runAction(EaseBackOut::create(ScaleTo::create(1.0, 0.8f)));
    // At 40 of 60 frames the progress is 2/3, where the curve stands at about 1.089 and the scale
    // at about 0.87.
    harness.advanceFrames(40);
    EXPECT_GT(node->getScale(), 0.8f);  // it overshoots on the way
    harness.advanceFrames(20);
    // Exact equality: after the overshoot nothing may remain of the curve's rounding.
    EXPECT_EQ(node->getScale(), 0.8f);
}

TEST_F(Actions, SpawnRunsTogetherAndEndsWithTheLongest) {
    int done = 0;
    node->runAction(
        Sequence::create({Spawn::create({MoveBy::create(0.5, {10, 0}), ScaleTo::create(1.0, 2)}),
                          CallFunc::create([&] { ++done; })}));
    // The move is over after these 30 frames, but the group lasts as long as its one-second scale,
    // so the callback must still wait.
    harness.advanceFrames(30);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_EQ(done, 0);
    harness.advanceFrames(30);
    // The callback belongs to the same frame in which the scale ends, not to the one after it.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(node->getScale(), 2);
}

TEST_F(Actions, RepeatRunsItsCountAndStops) {
    node->runAction(Repeat::create(RotateBy::create(0.5, 30), 3));
    // Three turns take 1.5 seconds. The rest of the time would let a fourth one show as more than
    // 90 degrees.
    harness.advanceSeconds(5);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(Actions, TagsFindAndStopActions) {
    // The test holds no reference to this action, so the pointer is used only while the action
    // runs; after the stop, the test just looks up the tag.
    Action* a = node->runAction(RepeatForever::create(RotateBy::create(1, 30)));
    a->setTag(42);
    EXPECT_EQ(node->getActionByTag(42), a);
    node->stopActionByTag(42);
    EXPECT_EQ(node->getActionByTag(42), nullptr);
    // No frame passes between starting and stopping these two moves, so the node must still be at
    // the origin after the frames below.
    node->runAction(MoveBy::create(1, {1, 1}));
    node->runAction(MoveBy::create(1, {1, 1}));
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    harness.advanceFrames(2);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

TEST_F(Actions, RunningActionKeepsItsNodeAlive) {
    auto loose = Node::create();
    scene->addChild(loose);
    Node* raw = loose.get();
    loose->runAction(MoveBy::create(1, {1, 1}));
    EXPECT_EQ(raw->referenceCount(), 3);  // ours, the parent's and the action's
    // From here only the parent and the action hold the node, which is what keeps the raw pointer
    // usable in the next call.
    loose = nullptr;
    scene->removeChild(raw);  // with clean-up: the action stops and lets go
    // Nothing is asserted here; the frames just have to run without touching the released node.
    harness.advanceFrames(2);
}

TEST_F(Actions, NodeRemovingItselfFromItsOwnCallbackIsSafe) {
    auto doomed = Node::create();
    Node* raw = doomed.get();
    scene->addChild(doomed);
    doomed = nullptr;
    // Set inside the callback, because the raw pointer must not be read once the callback has
    // returned and the node may be gone.
    bool after = false;
    raw->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([&] {
                                         // This drops the parent's reference while the node's own
                                         // action is in the middle of a step, and the lines below
                                         // still read the node.
                                         raw->removeFromParent();
                                         // Still alive until the callback returns.
                                         after = raw->getParent() == nullptr &&
                                                 raw->getTag() == Node::kNoTag;
                                     })}));
    harness.advanceSeconds(0.5);
    EXPECT_TRUE(after);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // the fixture's own node is left
}

TEST_F(Actions, RemoveSelfEndsTheSequenceAndTheNode) {
    auto doomed = Node::create();
    // The tag 5 lets the test look for the node after it has given up its own reference.
    scene->addChild(doomed, 0, 5);
    doomed->runAction(Sequence::create({DelayTime::create(0.2), RemoveSelf::create()}));
    doomed = nullptr;
    // Half of the delay: the node must still be there. The next advance brings the total to 0.3
    // seconds, past the 0.2 at which it is removed.
    harness.advanceSeconds(0.1);
    EXPECT_NE(scene->getChildByTag(5), nullptr);
    harness.advanceSeconds(0.2);
    EXPECT_EQ(scene->getChildByTag(5), nullptr);
}

TEST_F(Actions, ActionsWaitWhileTheNodeIsOutsideTheRunningScene) {
    auto offstage = Node::create();
    offstage->runAction(MoveBy::create(1, {60, 0}));
    // These frames must not count towards the move. If they did, the node would be at 11 rather
    // than 1 after its first frame in the scene.
    harness.advanceFrames(10);
    EXPECT_EQ(offstage->getPositionX(), 0);
    scene->addChild(offstage);
    harness.advanceFrames(1);
    EXPECT_NEAR(offstage->getPositionX(), 1, 1e-4);
}

TEST_F(Actions, ANodeMovedToAnotherParentKeepsItsActions) {
    auto first = Node::create(), second = Node::create(), moving = Node::create();
    scene->addChild(first);
    scene->addChild(second);
    first->addChild(moving);
    moving->runAction(MoveBy::create(1, {60, 0}));
    harness.advanceFrames(30);
    // The argument false removes the node without clean-up, so its move survives. The 30 frames
    // before and the 30 after then add up to the full 60 units.
    moving->removeFromParent(false);
    second->addChild(moving);
    harness.advanceFrames(30);
    EXPECT_NEAR(moving->getPositionX(), 60, 1e-4);
    EXPECT_EQ(moving->getParent(), second.get());
}

// Nodes that record, frame by frame, which of them stepped.
class StepOrder : public Actions {
  protected:
    // Adds a node that logs the given name once per frame for as long as its action runs. The
    // order of these calls is the order in which the names are expected in the log.
    RefPtr<Node> stepper(int name) {
        auto n = Node::create();
        scene->addChild(n);
        n->runAction(
            RepeatForever::create(CallFunc::create([this, name] { steps.push_back(name); })));
        return n;
    }
    std::vector<int> frame() {
        // Cleared first, so the returned list holds the names of this one frame only.
        steps.clear();
        harness.advanceFrames(1);
        return steps;
    }
    std::vector<int> steps;
};

TEST_F(StepOrder, AStepThatRemovesNodesLeavesTheRestOfTheFrameInOrder) {
    auto first = stepper(1), second = stepper(2);
    // The callback below needs the third node before it exists. It captures this variable by
    // reference, and the variable is set before the first frame runs.
    Node* third = nullptr;
    // Started between the second's and the third's: it removes the third,
    // whose step has not come yet, and stops the first, whose step has.
    second->runAction(CallFunc::create([&] {
        third->removeFromParent();
        first->stopAllActions();
    }));
    // The reference returned here ends with the statement, which leaves the third node to its
    // parent and its action; the removal during the frame may therefore free it.
    third = stepper(3).get();
    auto fourth = stepper(4);
    // The first has already logged when it is stopped, the third is removed before its turn, and
    // the fourth must not be skipped because of the gap.
    EXPECT_EQ(frame(), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(frame(), (std::vector<int>{2, 4}));
    // Stopping the first node's actions doesn't take it out of the scene, so it still counts here.
    EXPECT_EQ(scene->getChildrenCount(), 4u) << "the fixture's node and three of ours";
}

TEST_F(StepOrder, AnActionStoppedByItsOwnStepEndsAndItsNodeMayStartAnother) {
    auto n = Node::create();
    scene->addChild(n);
    // The callback has to name the very action that runs it, and that pointer is known only once
    // runAction returns; capturing the variable by reference bridges the gap.
    Action* looping = nullptr;
    int moves = 0;
    looping = n->runAction(RepeatForever::create(CallFunc::create([&] {
        // The loop is stopped from within its own step. If it still began another cycle, a second
        // sequence would start and moves would end above 1.
        n->stopAction(looping);
        n->runAction(Sequence::create({DelayTime::create(0), CallFunc::create([&] { ++moves; })}));
    })));
    harness.advanceFrames(1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1) << "only the one it started";
    harness.advanceFrames(3);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
}

TEST_F(StepOrder, ManyRemovalsBetweenFramesKeepTheOthersInTheirOrder) {
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 300; ++i)
        nodes.push_back(stepper(i));
    // All the nodes step once before the removals, so those hit actions that are already in use.
    // The returned list isn't needed.
    frame();
    std::vector<int> expected;
    for (int i = 0; i < 300; ++i) {
        // Takes out 100 of the 300 nodes. The vector still holds references to them, so they stay
        // alive, and their silence in the next frame comes from the removal alone.
        if (i % 3 == 0)
            nodes[i]->removeFromParent();
        else
            expected.push_back(i);
    }
    EXPECT_EQ(frame(), expected);
    // Stopped by tag and by pointer, the others still run in the order they started.
    Action* tagged = nodes[1]->runAction(RepeatForever::create(DelayTime::create(1)));
    // Node 1 is not a multiple of 3, so it is still in the scene and now runs two actions.
    // Stopping the tagged one must leave its logging action in place.
    tagged->setTag(9);
    EXPECT_EQ(nodes[1]->getActionByTag(9), tagged);
    nodes[1]->stopActionByTag(9);
    EXPECT_EQ(nodes[1]->getActionByTag(9), nullptr);
    EXPECT_EQ(nodes[1]->getNumberOfRunningActions(), 1);
    EXPECT_EQ(frame(), expected);
}

TEST_F(Actions, ANodeHeldOnlyByItsParentAndItsActionsIsFreedWhenRemoved) {
    // Taken as a baseline, so the nodes that already exist, such as the fixture's, cancel out in
    // the final comparison.
    const size_t before = Node::liveCount();
    auto doomed = Node::create();
    scene->addChild(doomed);
    doomed->runAction(MoveBy::create(1, {1, 1}));
    doomed->runAction(RotateBy::create(1, 30));
    Node* raw = doomed.get();
    // Now only the parent and the two actions hold the node.
    doomed = nullptr;
    harness.advanceFrames(1);
    // No frame follows this call before the count is read, so the actions must let go of the node
    // during the removal itself, not at the next step.
    raw->removeFromParent();
    EXPECT_EQ(Node::liveCount(), before) << "between frames it goes at once";
}

}  // namespace
}  // namespace engine
