#include "sorting_games/SeasonGameScene.h"

#include "app/SceneFactory.h"

namespace tandorel {
namespace {

// The entries must stand in the order of kSummer = 0 and kWinter = 1, because announcementOrder
// refers to them by index.
const SceneSortingTable kTable{
    .scenes = {{
        {"summer",
         "res/weather/summer.png",
         "res/weather/summer.mp3",
         {{{264, 426}, {264, 355}, {251, 136}, {93, 683}, {77, 450}, {108, 287}, {57, 257}}}},
        {"winter",
         "res/weather/winter.png",
         "res/weather/winter.mp3",
         {{{73, 450}, {180, 695}, {314, 538}, {155, 103}, {307, 216}, {309, 453}, {208, 409}}}},
    }},
    // The left-hand scene first.
    .announcementOrder = {SeasonGameScene::kWinter, SeasonGameScene::kSummer},
};

}  // namespace

const SceneSortingTable& SeasonGameScene::table() {
    return kTable;
}

engine::RefPtr<engine::Scene> SeasonGameScene::createScene() {
    return sceneWithLayer<SeasonGameScene>();
}

SeasonGameScene::SeasonGameScene()
    : frame(*this, SceneSortingRound::frameSettings(kEntry, &SeasonGameScene::createScene, round)),
      round(frame, kTable) {}

bool SeasonGameScene::init() {
    if (!Layer::init())
        return false;
    frame.buildFrame();
    createNewGame();
    frame.attachListeners();
    return true;
}

void SeasonGameScene::createNewGame() {
    frame.beginRound();
    round.build();
    frame.finishRound();
}

}  // namespace tandorel
