#pragma once

#include "engine/Node.h"

namespace tandorel {

class MainMenuScene : public engine::Layer {
  public:
    static engine::RefPtr<engine::Scene> createScene();
};

}  // namespace tandorel
