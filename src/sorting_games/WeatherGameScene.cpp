/*
 * Sets up a night and day sorting scene from a constant table and leaves the play to the frame and
 * the round. Starting the scene builds the frame, then a first game, and attaches the listeners
 * last, when there is something to touch.
 */
#include "sorting_games/WeatherGameScene.h"

#include "app/SceneFactory.h"

namespace tandorel {
namespace {

const SceneSortingTable kTable{
    .scenes = {{
        {"night",
         "res/weather/bg_night.png",
         "res/weather/night.mp3",
         {{{195, 247}, {92, 568}, {185, 526}, {147, 109}, {100, 291}, {95, 427}, {213, 393}}}},
        {"day",
         "res/weather/bg_day.png",
         "res/weather/day.mp3",
         {{{67, 543}, {104, 424}, {223, 543}, {113, 275}, {156, 105}, {243, 419}, {256, 291}}}},
    }},
    // The right-hand scene first.
    .announcementOrder = {WeatherGameScene::kNight, WeatherGameScene::kDay},
};

}  // namespace

const SceneSortingTable& WeatherGameScene::table() {
    return kTable;
}

engine::RefPtr<engine::Scene> WeatherGameScene::createScene() {
    return sceneWithLayer<WeatherGameScene>();
}

WeatherGameScene::WeatherGameScene()
    : frame(*this, SceneSortingRound::frameSettings(kEntry, &WeatherGameScene::createScene, round)),
      round(frame, kTable) {}

bool WeatherGameScene::init() {
    if (!Layer::init())
        return false;
    frame.buildFrame();
    createNewGame();
    frame.attachListeners();
    return true;
}

void WeatherGameScene::createNewGame() {
    frame.beginRound();
    round.build();
    frame.finishRound();
}

}  // namespace tandorel
