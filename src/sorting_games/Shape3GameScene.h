#pragma once

#include <vector>

#include "app/GameCatalogue.h"
#include "engine/base/Geometry.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"

namespace tandorel {

// Shapes posted into the matching doors of a spaceship, in two rounds: two
// doors and ten shapes, then three new doors and eighteen shapes, at most ten
// of them waiting at a time; at the end the ship flies off with its doors.
class Shape3GameScene : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::Shape3GameScene);
    static constexpr int kShapeCount = 4;
    static constexpr int kSquare = 1;
    static constexpr int kSpotCount = 10;

    // The ship's scale on a screen, for a ship picture of the given size.
    static float shipScale(engine::Size visibleSize, engine::Size shipPicture);
    // Where shape spot j stands on a screen.
    static engine::Vec2 spot(engine::Size visibleSize, int j);
    // Door d's offset from the ship's centre, in ship-picture units.
    static engine::Vec2 doorOffset(int d);

    // A new scene holding a new game with its first round.
    static engine::RefPtr<engine::Scene> createScene();

    Shape3GameScene();
    bool init() override;
    // Builds the first round while it lasts, else the second at the same ship.
    void createNewGame();

    const std::vector<int>& getChosenShapes() const { return chosenShapes; }
    const std::vector<int>& getObjectCodes() const { return objectCodes; }
    engine::Sprite* getSpaceship() const { return spaceship; }

  private:
    void chooseShapes(int shapes, int perShape);
    void addShape(int i, engine::Vec2 at);
    void addDoors(int count);
    void rightDrop(engine::Node& shape, engine::Node& door);
    void shrinkDoors();
    void flyOff();

    std::vector<int> chosenShapes;
    std::vector<int> objectCodes;
    // Owned by the round's node, which keeps it until the scene ends.
    engine::Sprite* spaceship = nullptr;
    float shipScaleNow = 0;
    GameFrame frame;
};

}  // namespace tandorel
