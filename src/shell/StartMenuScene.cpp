#include "shell/StartMenuScene.h"

#include "app/SceneFactory.h"

namespace tandorel {

engine::RefPtr<engine::Scene> StartMenuScene::createScene() {
    return sceneWithLayer<StartMenuScene>();
}

bool StartMenuScene::init() {
    return Layer::init();
}

}  // namespace tandorel
