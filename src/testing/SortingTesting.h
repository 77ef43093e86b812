#pragma once

// Helpers for the tests of the sorting games: the round's pieces and targets
// as a child sees them, and a drag of a piece onto a target.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TestPng.h"

namespace tandorel::testing {

// The round's node: the node of the game layer that holds its target pictures.
inline engine::Node* sortingRoundNode(const engine::testing::Harness& harness) {
    engine::Node* target = harness.find([](const engine::Node& n) { return n.getTag() == 101; });
    return target ? target->getParent() : nullptr;
}

// The loose piece of index i (tag 251 + i) or target k (tag 101 + k); none when absent.
inline engine::Sprite* sortingPiece(const engine::testing::Harness& harness, int i) {
    engine::Node* node = sortingRoundNode(harness);
    return node ? static_cast<engine::Sprite*>(node->getChildByTag(251 + i)) : nullptr;
}
inline engine::Sprite* sortingTarget(const engine::testing::Harness& harness, int k) {
    engine::Node* node = sortingRoundNode(harness);
    return node ? static_cast<engine::Sprite*>(node->getChildByTag(101 + k)) : nullptr;
}

// The kind a piece's or target's picture names: "res/house/store_3.png" and
// "res/house/store.png" both give "store".
inline std::string kindOfPicture(const engine::Sprite& sprite, const std::string& folder) {
    std::string name = sprite.getPictureName().substr(folder.size());
    name = name.substr(0, name.size() - 4);  // ".png"
    size_t cut = name.rfind('_');
    return cut == std::string::npos ? name : name.substr(0, cut);
}

// The number a piece's picture carries after its kind ("store_3" gives 3).
inline int numberOfPicture(const engine::Sprite& sprite) {
    const std::string& name = sprite.getPictureName();
    size_t cut = name.rfind('_');
    return std::stoi(name.substr(cut + 1, name.size() - 4 - cut - 1));
}

// The target k whose picture is of the piece's kind; -1 for none.
inline int ownTargetOf(const engine::testing::Harness& harness, const engine::Sprite& piece,
                       const std::string& folder) {
    for (int k = 0; k < 3; ++k) {
        engine::Sprite* target = sortingTarget(harness, k);
        if (target && kindOfPicture(*target, folder) == kindOfPicture(piece, folder))
            return k;
    }
    return -1;
}

// Drags piece i by its centre onto the centre of target k.
inline void dragPieceOnto(engine::testing::Harness& harness, int i, int k) {
    engine::Vec2 from = sortingPiece(harness, i)->getPosition();
    harness.drag(from, sortingTarget(harness, k)->getPosition());
}

// Places the shown piece of the lowest index on its own target; false when
// no piece is shown.
inline bool placeNextPiece(engine::testing::Harness& harness, const std::string& folder,
                           int pieceCount) {
    for (int i = 0; i < pieceCount; ++i) {
        if (engine::Sprite* piece = sortingPiece(harness, i)) {
            dragPieceOnto(harness, i, ownTargetOf(harness, *piece, folder));
            return true;
        }
    }
    return false;
}

// Whether two boxes on the screen are the same, to a hundredth of a point.
inline ::testing::AssertionResult sameBox(const engine::Rect& a, const engine::Rect& b) {
    const float tolerance = 1e-2f;
    if (std::abs(a.origin.x - b.origin.x) <= tolerance &&
        std::abs(a.origin.y - b.origin.y) <= tolerance &&
        std::abs(a.size.width - b.size.width) <= tolerance &&
        std::abs(a.size.height - b.size.height) <= tolerance)
        return ::testing::AssertionSuccess();
    auto text = [](const engine::Rect& r) {
        return "(" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ") " +
               std::to_string(r.size.width) + " x " + std::to_string(r.size.height);
    };
    return ::testing::AssertionFailure() << text(a) << " is not " << text(b);
}

// The spaceship game's pictures in the art's proportions: a ship 400 x 600,
// doors 80 x 60 and shapes 40 x 40.
inline void registerSpaceshipPictures() {
    auto& files = engine::FileUtils::instance();
    files.addMemoryFile("res/shape3/spaceship.png", engine::testing::solidPng(400, 600));
    for (const char* name : {"circle", "square", "star", "triangle"}) {
        files.addMemoryFile("res/shape3/box_" + std::string(name) + ".png",
                            engine::testing::solidPng(80, 60));
        for (int m = 0; m < 10; ++m)
            files.addMemoryFile(
                "res/shape3/" + std::string(name) + "_" + std::to_string(m) + ".png",
                engine::testing::solidPng(40, 40));
    }
}

}  // namespace tandorel::testing
