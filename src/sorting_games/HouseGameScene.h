#pragma once

#include <vector>

#include "app/GameCatalogue.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"
#include "sorting_games/frame/SortingRound.h"

namespace tandorel {

// Three rooms of a house, each with some of its objects drawn in, and fifteen
// loose objects, five of each room, to be dragged into their rooms.
class HouseGameScene : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::HouseGameScene);
    static constexpr int kRoomCount = 5;
    static constexpr int kObjectsPerRoom = 5;

    // A new scene holding a new game with its round.
    static engine::RefPtr<engine::Scene> createScene();

    HouseGameScene();
    bool init() override;
    // Chooses three rooms and five loose objects of each, and lays them out.
    void createNewGame();

  private:
    void chooseRoomsAndObjects();

    std::vector<int> pieceCodes;
    std::vector<int> chosenRooms;
    // The round only keeps the frame's address until the frame is built.
    SortingRound round;
    GameFrame frame;
};

}  // namespace tandorel
