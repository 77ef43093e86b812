#include "shell/SettingGameScene.h"

#include "app/SceneFactory.h"

namespace tandorel {

engine::RefPtr<engine::Scene> SettingGameScene::createScene() {
    return sceneWithLayer<SettingGameScene>();
}

}  // namespace tandorel
