#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/base/Geometry.h"
#include "engine/nodes/Button.h"
#include "engine/nodes/SkeletonNode.h"
#include "engine/scene/Node.h"

namespace tandorel {

// The app's home screen: starts the music and offers the learn menu, the test
// menu, a random switched-on game, the settings page behind the turning gear,
// the music toggle and, behind a press-and-hold, the parents' menu. The back
// key opens the quit dialog.
class StartMenuScene : public engine::Layer {
  public:
    // A new scene holding one new, initialised start menu.
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    // Opens the quit dialog, or removes it at once when it is open; the
    // menu's buttons ignore taps while it is open.
    void showQuit();

  private:
    void addBackground();
    void addGear();
    void addParentsButton();
    void addPageButtons();
    void addMusicToggle();
    void addSkeleton();
    void addListeners();

    // Makes a button that acts on a touch ending on it while no dialog is open.
    engine::RefPtr<engine::Button> menuButton(const char* normal, const char* pressed,
                                              std::function<void()> action);
    void openLearnMenu();
    void openTestMenu();
    void openRandomGame();
    void onParentsTouch(engine::Button* button, engine::Button::TouchEvent event);
    void showHoldHint(const engine::Button* button);

    engine::Size visibleSize;
    // The background's stretch: its x and y scales.
    engine::Vec2 backgroundScale{1, 1};
    bool buttonsEnabled = false;
    // The wall-clock millisecond of the parents' button's press, while the
    // touch that made it lasts and began with no dialog open.
    std::optional<int64_t> pressStartMs;
    // The animated figure of the menu.
    engine::RefPtr<engine::SkeletonNode> menuSkeleton;
};

}  // namespace tandorel
