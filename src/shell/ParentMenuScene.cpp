#include "shell/ParentMenuScene.h"

#include "app/SceneFactory.h"

namespace tandorel {

engine::RefPtr<engine::Scene> ParentMenuScene::createScene() {
    return sceneWithLayer<ParentMenuScene>();
}

}  // namespace tandorel
