#pragma once

#include "engine/Node.h"

namespace tandorel {

// The app's home screen.
class StartMenuScene : public engine::Layer {
  public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;
};

}  // namespace tandorel
