#include "shell/StartMenuScene.h"

namespace tandorel {

engine::RefPtr<engine::Scene> StartMenuScene::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = engine::createNode<StartMenuScene>())
        scene->addChild(layer);
    return scene;
}

bool StartMenuScene::init() {
    return Layer::init();
}

}  // namespace tandorel
