#pragma once

#include "shell/PageMenu.h"

namespace tandorel {

// The learn menu: 18 pages; page 8 opens the letter cards, every other page
// the spell-the-word puzzles of its topic.
class MainMenuScene : public PageMenu {
  public:
    MainMenuScene();
    static engine::RefPtr<engine::Scene> createScene();
};

}  // namespace tandorel
