#include "shell/TestMenuScene.h"

#include "app/SceneFactory.h"

namespace tandorel {

engine::RefPtr<engine::Scene> TestMenuScene::createScene() {
    return sceneWithLayer<TestMenuScene>();
}

}  // namespace tandorel
