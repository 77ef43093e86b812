#pragma once

#include <array>
#include <vector>

#include "app/GameCatalogue.h"
#include "engine/base/Geometry.h"
#include "engine/input/Touch.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// An open box shows one of seven model shapes; of nine shapes on the right
// the child taps each one of that model, which jumps into the box, while the
// rabbit beside the box cheers right taps and droops at wrong ones.
class ShapeGameScene : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::ShapeGameScene);
    static constexpr int kModelCount = 7;
    static constexpr int kShapeCount = 9;
    // At least this many shapes of the round's model are on show.
    static constexpr int kModelShapesAtLeast = 3;
    // A shape's code is its model times this plus its variant.
    static constexpr int kCodeBase = 10;
    // The code of a shape already in the box.
    static constexpr int kCollected = -1;

    // Where the shapes stand, from the visible size: three rows of cells,
    // two, three and four shapes from the bottom, right-aligned.
    struct RoundLayout {
        float cell = 0;
        std::array<engine::Vec2, kShapeCount> slots;
    };
    static RoundLayout roundLayout(engine::Size visibleSize);

    // A new, initialised game layer; none when it cannot be built.
    static engine::RefPtr<ShapeGameScene> create();
    // A new scene holding the layer of create().
    static engine::RefPtr<engine::Scene> createScene();

    ShapeGameScene();
    bool init() override;
    // Builds the round shortly after: the box with its model and nine shapes.
    void createNewGame();
    // The small sparkle where a touch ended.
    void showEffectAtPoint(engine::Vec2 point, int type);

  private:
    void buildButtons();
    void addRabbit();
    void buildRound();
    void buildBox();
    void drawCodes();
    void placeShapes();
    bool touchBegan(engine::Touch& touch);
    void touchMoved(engine::Touch& touch);
    void touchEnded(engine::Touch& touch);
    void rightTap(engine::Node& shape);
    void wrongTap(engine::Node& shape);
    void rabbitPlays(const char* animation);
    bool modelShapesLeft() const;
    int shapeUnder(engine::Vec2 point, int skipped) const;

    int currentModel = 0;
    std::vector<int> pieces;
    std::array<int, kModelCount> shapesPerModel{};
    int selectedIndex = -1;
    engine::Sprite* boxFront = nullptr;
    engine::SkeletonNode* rabbit = nullptr;
    GameFrame frame;
};

}  // namespace tandorel
