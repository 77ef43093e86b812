#pragma once

#include <vector>

#include "app/GameCatalogue.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// Everyday objects dragged into the box that shows their shape, in two
// rounds: two boxes and ten objects, then a third box in the middle and
// fifteen objects, at most ten of them waiting at a time.
class Shape2GameScene : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::Shape2GameScene);
    static constexpr int kShapeCount = 7;
    static constexpr int kObjectsPerShape = 5;
    static constexpr int kColumns = 5;
    static constexpr int kRows = 2;
    static constexpr int kCellCount = kColumns * kRows;

    // Where a round's nodes stand on a screen, for a box picture of the given size.
    struct Layout {
        float cell = 0;  // u
        engine::Vec2 gridOrigin;
        float boxScale = 0;
        float boxWidth = 0;
        float boxRowY = 0;
        float instructionY = 0;
        // The centre of the cell of object index i (row 0 at the bottom).
        engine::Vec2 cellCentre(int i) const;
        // The centre of box slot s of n.
        engine::Vec2 boxSlot(int s, int n, float screenWidth) const;
    };
    static Layout roundLayout(engine::Size visibleSize, engine::Size boxPicture);

    // A new scene holding a new game with its first round.
    static engine::RefPtr<engine::Scene> createScene();

    Shape2GameScene();
    bool init() override;
    // Builds the first round while it lasts, else the second on top of it.
    void createNewGame();

    const std::vector<int>& getChosenShapes() const { return chosenShapes; }
    const std::vector<int>& getObjectCodes() const { return objectCodes; }

  private:
    void buildFirstRound(const Layout& layout);
    void buildSecondRound(const Layout& layout);
    void addInstruction(const Layout& layout);
    engine::Node* addBox(int j, engine::Vec2 at, float scale);
    engine::Node* addModel(int j, engine::Vec2 at, float scale);
    engine::Node* addObject(int i, engine::Vec2 at, const Layout& layout);
    void jumpToCell(engine::Node& object, int i, double delay, const Layout& layout);
    void rightDrop(engine::Node& object, engine::Node& box);

    std::vector<int> modelCounts;
    std::vector<int> chosenShapes;
    std::vector<int> objectCodes;
    GameFrame frame;
};

}  // namespace tandorel
