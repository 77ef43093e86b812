#pragma once

#include "engine/Node.h"

namespace tandorel {

class SettingGameScene : public engine::Layer {
  public:
    static engine::RefPtr<engine::Scene> createScene();
};

}  // namespace tandorel
