#pragma once

#include "engine/scene/Node.h"

namespace tandorel {

// A new scene holding one new, initialised layer of type L; when the layer's
// initialisation fails the scene is returned without it.
template <class L>
engine::RefPtr<engine::Scene> sceneWithLayer() {
    auto scene = engine::Scene::create();
    if (auto layer = engine::createNode<L>())
        scene->addChild(layer);
    return scene;
}

}  // namespace tandorel
