/*
 * Checks that reparentInPlace moves a node between parents without changing its box on the screen,
 * and that a parent of scale 0 does not give it an infinite scale. Every case builds its own
 * harness and scene, so nothing carries over from one to the next.
 */
#include "sorting_games/frame/Reparent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "testing/SortingTesting.h"

namespace tandorel {
namespace {

using engine::Vec2;
using engine::testing::Harness;

// A 100 x 100 picture under one parent, moved under another.
TEST(ReparentInPlace, KeepsTheBoxOnTheScreenWhateverTheNewParentsScaleAndTurn) {
    struct Parent {
        Vec2 position;
        float scaleX, scaleY;
        float rotation;
    };
    struct Case {
        const char* name;
        Parent from, to;
        float pieceTurn;
    };
    // The piece's scale of 0.7 becomes 0.7 / 1.62 = 0.43 in the first case and 0.7 x 2 = 1.4 in
    // the third; its turn in the last becomes 10 - 30 = -20. The stretched parent gets an unturned
    // piece, since a turned one would be sheared and could not keep its box.
    const Case cases[] = {
        {"into a larger parent", {{0, 0}, 1, 1, 0}, {{640, 360}, 1.62f, 1.62f, 0}, 10},
        {"into a stretched parent", {{0, 0}, 1, 1, 0}, {{300, 200}, 2.56f, 0.9f, 0}, 0},
        {"out of a scaled parent", {{100, 50}, 2, 2, 0}, {{0, 0}, 1, 1, 0}, 10},
        {"into a turned parent", {{0, 0}, 1, 1, 0}, {{500, 300}, 1.5f, 1.5f, 30}, 10},
    };
    for (const Case& c : cases) {
        Harness harness;
        auto scene = engine::Scene::create();
        auto make = [&scene](const Parent& p) {
            auto node = engine::Sprite::create("parent.png");
            node->setPosition(p.position);
            node->setScale(p.scaleX, p.scaleY);
            node->setRotation(p.rotation);
            scene->addChild(node);
            return node;
        };
        auto from = make(c.from);
        auto to = make(c.to);
        auto piece = engine::Sprite::create("piece.png");
        piece->setPosition(120, 80);
        piece->setScale(0.7f);
        piece->setRotation(c.pieceTurn);
        // The old z of 4 differs from the 35 asked for below, so the checks can tell a new z from
        // a kept one.
        from->addChild(piece, 4, 251);
        harness.runScene(scene);
        const engine::Rect before = Harness::screenBox(piece.get());

        reparentInPlace(*piece, *to, 35, true);
        ASSERT_EQ(piece->getParent(), to.get()) << c.name;
        EXPECT_EQ(piece->getLocalZOrder(), 35) << c.name;
        EXPECT_EQ(piece->getTag(), 251) << c.name;
        EXPECT_TRUE(testing::sameBox(Harness::screenBox(piece.get()), before)) << c.name;
    }
}

TEST(ReparentInPlace, UnderAParentShrunkToNothingKeepsAFiniteScale) {
    Harness harness;
    auto scene = engine::Scene::create();
    auto gone = engine::Sprite::create("parent.png");
    // Converting the scale would divide 0.5 by 0. reparentInPlace skips that step for a zero
    // scale, and the piece stays at 0.5.
    gone->setScale(0);
    scene->addChild(gone);
    auto piece = engine::Sprite::create("piece.png");
    piece->setScale(0.5f);
    scene->addChild(piece);
    harness.runScene(scene);
    reparentInPlace(*piece, *gone, 1, false);
    EXPECT_EQ(piece->getParent(), gone.get());
    EXPECT_TRUE(std::isfinite(piece->getScaleX()));
    EXPECT_TRUE(std::isfinite(piece->getScaleY()));
}

}  // namespace
}  // namespace tandorel
