#pragma once

#include <vector>

#include "app/GameCatalogue.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"
#include "sorting_games/frame/SortingRound.h"

namespace tandorel {

// Three workers and their twenty-one tools, seven of each, to be dragged to
// the worker who uses them.
class ProfessionGameScene : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::ProfessionGameScene);
    static constexpr int kWorkerCount = 6;
    static constexpr int kToolsPerWorker = 7;

    // A new scene holding a new game with its round.
    static engine::RefPtr<engine::Scene> createScene();

    ProfessionGameScene();
    bool init() override;
    // Chooses three workers, takes all their tools and lays them out.
    void createNewGame();

  private:
    void chooseWorkers();

    std::vector<int> pieceCodes;
    std::vector<int> chosenWorkers;
    // The round only keeps the frame's address until the frame is built.
    SortingRound round;
    GameFrame frame;
};

}  // namespace tandorel
