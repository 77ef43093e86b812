/*
 * Exercises the node tree through its public calls: geometry, drawing order, lookup, ownership and
 * entry into a running scene. Small trees are built with create() or boxNode(), changed, and read
 * back; for order, the tests collect the child tags in the sequence getChildren() yields and
 * compare them with a list. Hand-traced cases pin single rules, while one seeded random run
 * compares the tree with a plain sorted model. Tests that need a running scene create a Harness
 * first and hand the scene to it.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/testing/Harness.h"

namespace engine {
namespace {

// The anchor is a fraction of the size, and the point it marks lands on the position. With size
// 100 x 50, position (200, 100) and anchor (0.5, 0.5), the lower-left corner is at 200 - 50 = 150
// and 100 - 25 = 75.
RefPtr<Node> boxNode(Size size, Vec2 position, Vec2 anchor) {
    auto n = Node::create();
    n->setContentSize(size);
    n->setPosition(position);
    n->setAnchorPoint(anchor);
    return n;
}

// The tolerance absorbs float trigonometry and expected values rounded to three decimals.
// EXPECT_NEAR carries on after a failure, so the label tells which table row each message belongs
// to.
void expectRectNear(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-3) << what;
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-3) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << what;
}

TEST(Node, BoundingBoxFollowsAnchorScaleAndRotation) {
    struct Case {
        const char* name;
        Vec2 anchor;
        float scaleX, scaleY, rotation;
        Rect expected;
    };
    // A 100 x 50 node at (200, 100).
    const Case cases[] = {
        {"lower-left anchor", {0, 0}, 1, 1, 0, {200, 100, 100, 50}},
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {150, 75, 100, 50}},
        {"uniform scale about the centre", {0.5f, 0.5f}, 2, 2, 0, {100, 50, 200, 100}},
        {"per-axis scale", {0, 0}, 0.5f, 3, 0, {200, 100, 50, 150}},
        {"quarter turn about the centre", {0.5f, 0.5f}, 1, 1, 90, {175, 50, 50, 100}},
        {"quarter turn clockwise about the corner", {0, 0}, 1, 1, 90, {200, 0, 50, 100}},
        {"eighth turn", {0.5f, 0.5f}, 1, 1, 45, {200 - 53.033f, 100 - 53.033f, 106.066f, 106.066f}},
    };
    // A clockwise quarter turn sends (x, y) to (y, -x). About the corner, x from 0 to 100 and y
    // from 0 to 50 become x from 0 to 50 and y from -100 to 0; adding (200, 100) gives the box at
    // (200, 0), 50 wide and 100 high.
    for (const auto& c : cases) {
        auto n = boxNode({100, 50}, {200, 100}, c.anchor);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        expectRectNear(n->getBoundingBox(), c.expected, c.name);
    }
}

TEST(Node, PointsConvertToNodeSpaceAndBackThroughParents) {
    auto parent = boxNode({400, 400}, {100, 100}, {0, 0});
    parent->setScale(2);
    parent->setRotation(90);
    auto child = boxNode({10, 10}, {50, 20}, {0, 0});
    Node* c = child.get();
    parent->addChild(child);

    Vec2 world = c->convertToWorldSpace({0, 0});
    // (50, 20) scaled by 2 is (100, 40); a clockwise quarter turn sends it to (40, -100).
    EXPECT_NEAR(world.x, 140, 1e-3);
    // The parent's position (100, 100) is added after its scale and rotation: 100 + 40 = 140 and
    // 100 - 100 = 0.
    EXPECT_NEAR(world.y, 0, 1e-3);
    Vec2 back = c->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

TEST(Node, ChildrenDrawByZThenInsertionAndAChangedZGoesLast) {
    auto parent = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create();
    parent->addChild(a, 5, 1);
    parent->addChild(b, -1, 2);
    parent->addChild(c, 5, 3);
    auto tags = [&] {
        std::vector<int> out;
        for (auto& n : parent->getChildren())
            out.push_back(n->getTag());
        return out;
    };
    // b comes first with z -1; a and c tie at 5 and keep the order in which they were added.
    EXPECT_EQ(tags(), (std::vector<int>{2, 1, 3}));
    // The z is already 5, yet the call still counts as a change and moves a behind c. Skipping
    // equal values as a shortcut would break this.
    a->setLocalZOrder(5);
    EXPECT_EQ(tags(), (std::vector<int>{2, 3, 1}));
}

TEST(Node, LookupByTagAndNameSeesDirectChildrenOnly) {
    auto parent = Node::create();
    auto child = Node::create();
    auto grandchild = Node::create();
    grandchild->setName("deep");
    child->addChild(grandchild, 0, 7);
    parent->addChild(child, 0, 3);
    // A node that was given no tag reports kNoTag.
    EXPECT_EQ(Node::create()->getTag(), Node::kNoTag);
    EXPECT_EQ(parent->getChildByTag(3), child.get());
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildByName("deep"), nullptr);
    EXPECT_EQ(child->getChildByName("deep"), grandchild.get());
}

TEST(Node, ParentOwnsChildrenAndRemovalReleasesThem) {
    auto parent = Node::create();
    auto child = Node::create();
    Node* raw = child.get();
    parent->addChild(child);
    EXPECT_EQ(raw->referenceCount(), 2);
    // Dropping the local handle leaves the parent's reference as the sole one, which proves that
    // addChild() took its own.
    child = nullptr;
    EXPECT_EQ(raw->referenceCount(), 1);
    EXPECT_EQ(raw->getParent(), parent.get());
    // Taken before the removal: the parent holds the last reference here, so without this one
    // removeChild() would destroy the node and the checks through raw would read freed memory.
    RefPtr<Node> keep(raw);
    parent->removeChild(raw);
    EXPECT_EQ(raw->getParent(), nullptr);
    EXPECT_EQ(keep->referenceCount(), 1);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST(Node, AChildCannotHaveTwoParents) {
    auto first = Node::create(), second = Node::create(), child = Node::create();
    first->addChild(child);
    // The second addChild() must leave both sides as they were: the child still points to first,
    // and second gains no entry.
    second->addChild(child);
    EXPECT_EQ(child->getParent(), first.get());
    EXPECT_EQ(second->getChildrenCount(), 0u);
}

TEST(Node, EnteringAndLeavingTheRunningSceneFollowTheTree) {
    testing::Harness harness;
    auto scene = Scene::create();
    auto child = Node::create();
    harness.runScene(scene);
    // The scene is already running, so the child has to enter as part of being added, not when the
    // scene starts.
    scene->addChild(child);
    EXPECT_TRUE(child->isRunning());
    scene->removeChild(child.get());
    EXPECT_FALSE(child->isRunning());
}

std::vector<int> tagsInDrawingOrder(const Node& parent) {
    std::vector<int> out;
    for (const auto& child : parent.getChildren())
        out.push_back(child->getTag());
    return out;
}

TEST(Node, RemovalsLeaveTheOthersInDrawingOrder) {
    auto parent = Node::create();
    std::vector<Node*> children;
    for (int i = 0; i < 10; ++i) {
        auto child = Node::create();
        children.push_back(child.get());
        parent->addChild(child, i % 3, i);
    }
    // The pointers in children own nothing, so a removed child is not touched again. Taking out 4,
    // 0 and 8 leaves 3, 6, 9 at z 0, then 1, 7 at z 1, then 2, 5 at z 2: seven in all.
    children[4]->removeFromParent();
    parent->removeChildByTag(0);
    parent->removeChild(children[8]);
    EXPECT_EQ(parent->getChildrenCount(), 7u);
    auto late = Node::create();
    parent->addChild(late, 1, 10);
    // No read comes between the z change and the removal, so the removal has to find child 9 while
    // its move may still be pending.
    children[9]->setLocalZOrder(1);
    children[9]->removeFromParent();
    EXPECT_EQ(tagsInDrawingOrder(*parent), (std::vector<int>{3, 6, 1, 7, 10, 2, 5}));
    parent->removeChild(children[1]);
    EXPECT_EQ(tagsInDrawingOrder(*parent), (std::vector<int>{3, 6, 7, 10, 2, 5}));
    EXPECT_EQ(parent->getChildrenCount(), 6u);
}

// Children given new z orders, added and removed in a fixed pseudo-random
// mix, read back now and then: each read must list them by z, then by the
// time each was added or last given a z, as a plain model of the tree does.
TEST(Node, ManyZChangesAdditionsAndRemovalsKeepTheDrawingOrder) {
    struct Case {
        const char* name;
        int children;
        int steps;
        int readEvery;  // a read after this many steps
        int layers;     // z orders from 0 to this, minus one
    };
    const Case cases[] = {
        {"one change between reads", 40, 600, 1, 4},
        {"a few changes between reads", 40, 600, 3, 4},
        {"many changes between reads", 40, 600, 25, 4},
        {"all at one z", 30, 400, 1, 1},
        {"many siblings", 300, 900, 2, 9},
    };
    for (const Case& c : cases) {
        struct Expected {
            int z;
            int stamp;
            int tag;
        };
        auto parent = Node::create();
        // live and model run in parallel: model[i] describes live[i]. Each addition, z change and
        // removal must touch both at the same index.
        std::vector<RefPtr<Node>> live;
        std::vector<Expected> model;
        // A fixed seed makes each case replay the same steps, so a reported step number can be
        // reproduced.
        uint32_t state = 99;
        auto next = [&state] {
            // Unsigned arithmetic wraps at 32 bits, as the generator needs. The low bits of such a
            // sequence repeat after short periods, so they are shifted out before the callers take
            // remainders.
            state = state * 1664525u + 1013904223u;
            return state >> 8;
        };
        int stamp = 0, tag = 0;
        auto add = [&] {
            int z = static_cast<int>(next() % c.layers);
            auto child = Node::create();
            parent->addChild(child, z, tag);
            live.push_back(child);
            model.push_back({z, ++stamp, tag++});
        };
        for (int i = 0; i < c.children; ++i)
            add();
        for (int step = 1; step <= c.steps; ++step) {
            uint32_t what = next() % 10;
            size_t at = next() % live.size();
            // Of ten outcomes, 0 to 5 change a z, 6 and 7 add and 8 and 9 remove, so the number of
            // children stays roughly level. With fewer than two left a removal becomes an
            // addition, which keeps the divisor live.size() above zero.
            if (what < 6) {
                int z = static_cast<int>(next() % c.layers);
                live[at]->setLocalZOrder(z);
                // A new stamp is given even when the drawn z equals the old one, matching the rule
                // that a node whose z is set goes last among its equals.
                model[at] = {z, ++stamp, model[at].tag};
            } else if (what < 8 || live.size() < 2) {
                add();
            } else {
                live[at]->removeFromParent();
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
            }
            if (step % c.readEvery != 0)
                continue;
            std::vector<Expected> sorted = model;
            // Stamps are unique, so no two entries compare equal and the unstable std::sort has
            // just one possible result.
            std::sort(sorted.begin(), sorted.end(), [](const Expected& a, const Expected& b) {
                return a.z != b.z ? a.z < b.z : a.stamp < b.stamp;
            });
            std::vector<int> expected;
            for (const Expected& e : sorted)
                expected.push_back(e.tag);
            // Stops at the first mismatch, since later reads would mostly repeat the same
            // divergence.
            ASSERT_EQ(tagsInDrawingOrder(*parent), expected) << c.name << ", step " << step;
            ASSERT_EQ(parent->getChildrenCount(), live.size()) << c.name << ", step " << step;
        }
    }
}

TEST(Node, TagLookupFollowsTagsZOrdersAndRemovals) {
    // A few children are searched, many are indexed: both answer alike.
    for (int others : {0, 40}) {
        auto parent = Node::create();
        // The filler tags run from 100 to 139, clear of the tags 1, 3, 7 and 9 looked up below,
        // but their z orders overlap those of a, b and c.
        for (int i = 0; i < others; ++i)
            parent->addChild(Node::create(), i % 3, 100 + i);
        auto a = Node::create(), b = Node::create(), c = Node::create();
        parent->addChild(a, 2, 7);
        parent->addChild(b, 1, 7);
        parent->addChild(c, 1, 3);
        struct Step {
            const char* what;
            std::function<void()> change;
            int tag;
            Node* expected;
        };
        const Step steps[] = {
            {"the lower z of two wins", [] {}, 7, b.get()},
            {"then the earlier arrival", [&] { a->setLocalZOrder(1); }, 7, b.get()},
            {"a raised z loses", [&] { b->setLocalZOrder(5); }, 7, a.get()},
            {"a new tag is found", [&] { c->setTag(9); }, 9, c.get()},
            {"the old one is not", [] {}, 3, nullptr},
            {"a removed child is not", [&] { a->removeFromParent(); }, 7, b.get()},
            {"nor one that moved away", [&] { b->removeFromParent(false); }, 7, nullptr},
            {"until it is back", [&] { parent->addChild(b); }, 7, b.get()},
            {"the default tag is found too", [&] { b->setTag(Node::kNoTag); }, Node::kNoTag,
             b.get()},
            {"none after clearing", [&] { parent->removeAllChildren(); }, 9, nullptr},
            {"nor after clearing and adding again", [&] { parent->addChild(a, 0, 1); }, 9, nullptr},
            {"but the new one", [] {}, 1, a.get()},
        };
        // The steps build on one another, so their order matters; an empty change queries the
        // state the previous step left. For example, b returns through addChild() without a tag
        // argument and must still be found under 7.
        for (const Step& step : steps) {
            step.change();
            EXPECT_EQ(parent->getChildByTag(step.tag), step.expected)
                << step.what << ", among " << others << " others";
        }
    }
}

// Changes the z of a sibling as it enters the scene.
class ZChangingNode : public Node {
  public:
    // Not owning; the test's own list of nodes keeps the sibling alive.
    Node* sibling = nullptr;
    int entered = 0;
    // The z changes before the base class call, while the parent is still walking its children.
    void onEnter() override {
        ++entered;
        if (sibling != nullptr)
            sibling->setLocalZOrder(-5);
        Node::onEnter();
    }
};

TEST(Node, AZChangeDuringATraversalTakesEffectAfterIt) {
    testing::Harness harness;
    auto scene = Scene::create();
    auto layer = Node::create();
    scene->addChild(layer);
    std::vector<RefPtr<ZChangingNode>> nodes;
    for (int i = 0; i < 4; ++i) {
        auto n = createNode<ZChangingNode>();
        layer->addChild(n, 0, i);
        nodes.push_back(n);
    }
    // When 1 enters it moves 3 to the front, and when 2 enters it moves 0. Were the list reordered
    // at once, a walk by index would shift under the first move, visiting 1 twice and missing 3;
    // the entry counts of one rule that out.
    nodes[1]->sibling = nodes[3].get();
    nodes[2]->sibling = nodes[0].get();
    harness.runScene(scene);
    for (const auto& n : nodes)
        EXPECT_EQ(n->entered, 1) << "tag " << n->getTag();
    // 3 received z -5 before 0 did, so it leads; 1 and 2 stay at z 0 in the order added.
    EXPECT_EQ(tagsInDrawingOrder(*layer), (std::vector<int>{3, 0, 1, 2}));
}

}  // namespace
}  // namespace engine
