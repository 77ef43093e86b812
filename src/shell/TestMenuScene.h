#pragma once

#include "shell/PageMenu.h"

namespace tandorel {

// The test menu: 19 pages; page 7 opens the counting test, page 8 the letter
// test and every other page the picture quiz.
class TestMenuScene : public PageMenu {
  public:
    TestMenuScene();
    static engine::RefPtr<engine::Scene> createScene();
};

}  // namespace tandorel
