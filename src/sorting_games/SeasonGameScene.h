#pragma once

#include "app/GameCatalogue.h"
#include "engine/scene/Node.h"
#include "games/frame/GameFrame.h"
#include "sorting_games/SceneSortingRound.h"

namespace tandorel {

// Pictures sorted into a winter scene on the left and a summer scene on the
// right; winter is announced first.
class SeasonGameScene : public engine::Layer {
  public:
    static constexpr const GameEntry& kEntry = gameEntry(GameId::SeasonGameScene);
    // Scene indexes of the round's table.
    static constexpr int kSummer = 0;
    static constexpr int kWinter = 1;

    // The scenes, their pictures, announcements and spots.
    static const SceneSortingTable& table();

    // A new scene holding a new game with its round.
    static engine::RefPtr<engine::Scene> createScene();

    SeasonGameScene();
    bool init() override;
    // Builds the scene's one round.
    void createNewGame();

  private:
    GameFrame frame;
    SceneSortingRound round;
};

}  // namespace tandorel
