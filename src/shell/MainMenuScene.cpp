#include "shell/MainMenuScene.h"

#include "app/SceneFactory.h"

namespace tandorel {

engine::RefPtr<engine::Scene> MainMenuScene::createScene() {
    return sceneWithLayer<MainMenuScene>();
}

}  // namespace tandorel
