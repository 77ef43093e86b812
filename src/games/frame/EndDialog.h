#pragma once

#include <functional>

#include "engine/nodes/Button.h"
#include "engine/scene/Node.h"

namespace tandorel {

// The dialog that ends a game: a dim cover and the replay, menu and next
// buttons growing in one after another. A press while the house-advertising
// panel is on the layer is ignored; the first press that counts disables all
// three buttons, so a game is left only once.
class EndDialog {
  public:
    struct Choices {
        std::function<void()> backToMenu;
        std::function<void()> replayGame;
        std::function<void()> playNextGame;
    };

    // The dim layer's tint and the buttons' layer order.
    static constexpr engine::Color4 kDimColor{0, 0, 0, 100};
    static constexpr int kDimZ = 1000;
    static constexpr int kButtonZ = 1001;
    static constexpr double kDimFadeSeconds = 0.3;
    static constexpr double kButtonGrowSeconds = 0.5;
    static constexpr double kReplayGrowDelay = 0.0;
    static constexpr double kMenuGrowDelay = 0.3;
    static constexpr double kNextGrowDelay = 0.6;

    // Adds the dialog to the layer, laid out on the visible size.
    static void show(engine::Node& layer, engine::Size visibleSize, Choices choices);

  private:
    EndDialog() = delete;
};

}  // namespace tandorel
