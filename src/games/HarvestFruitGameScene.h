#pragma once

#include <array>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// A tree full of fruit of five kinds over three buckets, each marked with a
// fruit of one of the first three kinds: every fruit of those kinds goes into
// its bucket; the other two kinds are decoys that stay on the tree.
// Butterflies fly over the scene the whole time.
class HarvestFruitGameScene : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::HarvestFruitGameScene);
    static constexpr int kFruitCount = 26;
    static constexpr int kBucketCount = 3;
    static constexpr int kSlotsPerBucket = 10;
    static constexpr int kKindsPerRound = 5;
    static constexpr int kFruitKinds = 10;
    // The entry of `pieces` of a fruit that lies in its bucket.
    static constexpr int kPlaced = 5;
    static constexpr int kButterflyCount = 15;

    // Where the round's nodes stand, from the visible width and the size of
    // the tree picture: the tree's scale maps its pixels to the screen.
    struct RoundLayout {
        engine::Vec2 treeScale;
        std::array<engine::Vec2, kFruitCount> fruitPositions;
        std::array<engine::Vec2, kBucketCount> bucketPositions;
        // A fruit's place in a bucket, from the bottom-left corner of its box.
        std::array<engine::Vec2, kSlotsPerBucket> bucketSlots;
    };
    static RoundLayout roundLayout(engine::Size visibleSize, engine::Size treePicture);

    // A new scene holding a new game with its round.
    static engine::RefPtr<engine::Scene> createScene();

    HarvestFruitGameScene();
    bool init() override;
    // Clears away an earlier round's fruit and, shortly after, builds the
    // round and then opens touch.
    void createNewGame();
    // Adds one butterfly of a random kind over the scene.
    void addFish();

  private:
    void buildBackground();
    void buildRound();
    void buildBuckets();
    void drawKinds();
    void hangFruits();
    void showSampleFruits();
    bool touchBegan(engine::Touch& touch);
    void touchMoved(engine::Touch& touch);
    void touchEnded(engine::Touch& touch);
    void rightDrop(int kind, engine::Node& fruit, const engine::Node& bucket);
    void fruitBurst(const engine::Node& fruit);
    bool fruitsLeft() const;

    engine::Vec2 treeScale;
    std::vector<int> roundKinds;
    std::vector<int> pieces;
    std::array<int, kBucketCount> bucketCounts{};
    std::array<engine::Vec2, kFruitCount> fruitPositions;
    std::array<engine::Vec2, kSlotsPerBucket> bucketSlots;
    std::array<engine::Vec2, kBucketCount> bucketPositions;
    int selectedIndex = -1;
    // Where the dragged fruit hung when the touch began.
    engine::Vec2 pickUpPosition;
    GameFrame frame;
};

}  // namespace tandorel
